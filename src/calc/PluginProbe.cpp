#include "calc/PluginProbe.h"

#include "calc/GSPBoundary.h"
#include "platform/VeldoraError.h"

#include "sdk/GSPCalcSDK.h"

#include <QLibrary>
#include <QList>

#include <cstring>

namespace {

using Outcome = PluginProbeResult::Outcome;

const QByteArray VerdictTag = QByteArrayLiteral("VERDICT\t");

PluginProbeResult notPlugin(const QString &reason)
{
    return {Outcome::NotPlugin, reason};
}

// The default inputs of the calculation window: first entries, no ticks, 10 000 roubles.
TGSCalculationData defaultRequest(const GSPParamOption &options)
{
    GSPCalculationData data;
    data.OtherOpt = QList<bool>(options.OtherOptionsParams.size(), false);
    data.Sum = 10000 * CurrencyScale;
    data.Mrot = options.MROTDefValue;
    data.CalcString = true;
    data.CalcValue = true;
    return GSPBoundary::makeCalculationData(data);
}

void trial(iGSPCalc_Plugin *object)
{
    const iGSPCalc_PluginVtbl *table = object->lpVtbl;
    if (table->SetTranslateProc != nullptr) {
        const TGSPNotifyGetTranslate none{nullptr, nullptr};
        table->SetTranslateProc(object, &none);
    }
    TGSPPlugInfo info;
    std::memset(&info, 0, sizeof info);
    if (table->GetPlugInfo != nullptr)
        table->GetPlugInfo(object, &info);
    GSPBoundary::takePlugInfo(info);

    TGSPParamOption record;
    std::memset(&record, 0, sizeof record);
    if (table->GetParamOption != nullptr)
        table->GetParamOption(object, &record);
    const GSPParamOption options = GSPBoundary::takeParamOption(record);

    if (table->CalculateGSP != nullptr) {
        TGSCalculationData request = defaultRequest(options);
        TGSPResult answer;
        std::memset(&answer, 0, sizeof answer);
        table->CalculateGSP(object, &request, &answer);
        GSPCalculationDataFree(&request);
        GSPBoundary::takeResult(answer);
    }
}

} // namespace

PluginProbeResult probePlugin(const QString &path)
{
    QLibrary library(path);
    if (!library.load())
        return notPlugin(QStringLiteral("библиотека не загружается: %1").arg(library.errorString()));
    const auto proc = reinterpret_cast<TGSPQueryProc>(library.resolve("GSPQueryProc"));
    if (proc == nullptr)
        return notPlugin(QStringLiteral("в библиотеке нет функции GSPQueryProc"));
    iGSPCalc_Plugin *object = nullptr;
    proc(&object);
    if (object == nullptr || object->lpVtbl == nullptr)
        return notPlugin(QStringLiteral("модуль не выдал объект расчета"));
    PluginProbeResult result;
    if (const QString missing = GSPBoundary::missingFunction(*object); !missing.isEmpty())
        return {Outcome::Rejected, missing}; // not released: Release itself may be the one missing
    try {
        trial(object);
    } catch (const VeldoraError &error) {
        result = {Outcome::Rejected, error.message()};
    }
    if (object->lpVtbl->Release != nullptr)
        object->lpVtbl->Release(object);
    return result;
}

QByteArray verdictLine(const PluginProbeResult &result)
{
    QString reason = result.reason;
    reason.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    switch (result.outcome) {
    case Outcome::Usable:
        return VerdictTag + "OK\n";
    case Outcome::NotPlugin:
        return VerdictTag + "NOPLUGIN\t" + reason.toUtf8() + '\n';
    case Outcome::Rejected:
        break;
    }
    return VerdictTag + "REJECTED\t" + reason.toUtf8() + '\n';
}

bool parseVerdict(const QByteArray &output, PluginProbeResult *result)
{
    const qsizetype at = output.lastIndexOf("\n" + VerdictTag) + 1;
    if (at == 0 && !output.startsWith(VerdictTag))
        return false;
    QByteArray line = output.mid(at + VerdictTag.size());
    const qsizetype end = line.indexOf('\n');
    if (end < 0)
        return false; // the line was never finished
    line.truncate(end);
    const qsizetype tab = line.indexOf('\t');
    const QByteArray word = tab < 0 ? line : line.left(tab);
    const QString reason = tab < 0 ? QString() : QString::fromUtf8(line.mid(tab + 1));
    if (word == "OK")
        *result = {Outcome::Usable, QString()};
    else if (word == "NOPLUGIN")
        *result = notPlugin(reason);
    else if (word == "REJECTED")
        *result = {Outcome::Rejected, reason};
    else
        return false;
    return true;
}
