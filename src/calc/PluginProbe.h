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

// What ended a helper process that crashed, in Russian: a signal on POSIX systems; on Windows
// QProcess gives the exception's NTSTATUS code as the exit code.
QString crashText(int code);

// The helper talks on a channel of its own: its standard output as it was when it started,
// moved to another descriptor before the plug-in is loaded (the plug-in's own output goes
// nowhere). The program hands it a token on its standard input, which the helper reads and
// closes before the plug-in is loaded; every line it writes carries that token, so that
// nothing the plug-in writes can pass for the helper's word:
//   "BEGIN\t<token>"                       the trial starts (the plug-in is loaded next)
//   "VERDICT\t<token>\tOK"                  usable
//   "VERDICT\t<token>\tNOPLUGIN\t<reason>"   no plug-in at all
//   "VERDICT\t<token>\tREJECTED\t<reason>"   refused
QByteArray beginLine(const QByteArray &token);
QByteArray verdictLine(const QByteArray &token, const PluginProbeResult &result);
// Whether the helper began the trial, and its verdict if it gave one.
bool parseBegin(const QByteArray &output, const QByteArray &token);
bool parseVerdict(const QByteArray &output, const QByteArray &token, PluginProbeResult *result);
// The verdict words of verdictLine ("OK", "NOPLUGIN", "REJECTED") and back.
QByteArray outcomeWord(PluginProbeResult::Outcome outcome);
bool outcomeOfWord(const QByteArray &word, PluginProbeResult::Outcome *outcome);
