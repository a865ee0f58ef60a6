#pragma once

#include <QString>

// The trial a plug-in goes through before the program loads it, run inside the checking
// helper (veldora-plugcheck) so that a plug-in that crashes, exits or hangs takes only the
// helper with it. The trial loads the library and calls every operation the program calls:
// GSPQueryProc, SetTranslateProc, GetPlugInfo, GetParamOption and one CalculateGSP with the
// default inputs, checking every answer against the rules of the boundary.
struct PluginProbeResult {
    enum class Outcome {
        Usable,    // passed
        NotPlugin, // no plug-in at all: not a library, no GSPQueryProc, no object
        Rejected,  // a plug-in whose answers break the rules
    };
    Outcome outcome = Outcome::Usable;
    QString reason; // in Russian, empty when usable
};

PluginProbeResult probePlugin(const QString &path);

// The helper's answer is one line on its standard output, the last one that starts with
// "VERDICT\t": "VERDICT\tOK", "VERDICT\tNOPLUGIN\t<reason>" or "VERDICT\tREJECTED\t<reason>".
QByteArray verdictLine(const PluginProbeResult &result);
// The verdict in the helper's output; false when there is none (the helper did not finish).
bool parseVerdict(const QByteArray &output, PluginProbeResult *result);
