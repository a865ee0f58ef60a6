#include "calc/PluginProbe.h"

#include "calc/GSPBoundary.h"
#include "platform/VeldoraError.h"

#include "sdk/GSPCalcSDK.h"

#include <QLibrary>
#include <QList>

#include <csignal>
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

// What ended a helper that crashed: a signal on POSIX systems; on Windows QProcess gives the
// exception's NTSTATUS code as the exit code.
QString crashText(int code)
{
#ifdef Q_OS_WIN
    switch (static_cast<quint32>(code)) {
    case 0xC0000005: // access violation
    case 0xC00000FD: // stack overflow
        return QStringLiteral("обращение к чужой памяти или переполнение стека");
    case 0xC0000409: // fast fail, the C runtime's abort on a broken check
        return QStringLiteral("аварийный останов");
    case 0xC000001D: // illegal instruction
    case 0xC0000096: // privileged instruction
        return QStringLiteral("недопустимая команда");
    case 0xC0000094: // integer division by zero
    case 0xC0000095: // integer overflow
    case 0xC000008E: // floating-point division by zero
        return QStringLiteral("арифметическая ошибка");
    default:
        break;
    }
    return QStringLiteral("исключение 0x%1")
        .arg(QString::number(static_cast<quint32>(code), 16).toUpper().rightJustified(8, QLatin1Char('0')));
#else
    switch (code) {
    case SIGSEGV:
        return QStringLiteral("обращение к чужой памяти или переполнение стека");
    case SIGABRT:
        return QStringLiteral("аварийный останов");
#ifdef SIGBUS
    case SIGBUS:
        return QStringLiteral("ошибка шины");
#endif
    case SIGFPE:
        return QStringLiteral("арифметическая ошибка");
    case SIGILL:
        return QStringLiteral("недопустимая команда");
    default:
        break;
    }
    return QStringLiteral("сигнал %1").arg(code);
#endif
}

QByteArray beginLine(const QByteArray &token)
{
    return "BEGIN\t" + token + '\n';
}

QByteArray outcomeWord(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Usable:
        return "OK";
    case Outcome::NotPlugin:
        return "NOPLUGIN";
    case Outcome::Rejected:
        break;
    }
    return "REJECTED";
}

bool outcomeOfWord(const QByteArray &word, Outcome *outcome)
{
    if (word == "OK")
        *outcome = Outcome::Usable;
    else if (word == "NOPLUGIN")
        *outcome = Outcome::NotPlugin;
    else if (word == "REJECTED")
        *outcome = Outcome::Rejected;
    else
        return false;
    return true;
}

QByteArray verdictLine(const QByteArray &token, const PluginProbeResult &result)
{
    QString reason = result.reason;
    reason.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    QByteArray line = VerdictTag + token + '\t' + outcomeWord(result.outcome);
    if (result.outcome != Outcome::Usable)
        line += '\t' + reason.toUtf8();
    return line + '\n';
}

bool parseBegin(const QByteArray &output, const QByteArray &token)
{
    return output.startsWith(beginLine(token)) || output.contains('\n' + beginLine(token));
}

bool parseVerdict(const QByteArray &output, const QByteArray &token, PluginProbeResult *result)
{
    const QByteArray head = VerdictTag + token + '\t';
    const qsizetype at = output.startsWith(head) ? 0 : output.lastIndexOf('\n' + head) + 1;
    if (at == 0 && !output.startsWith(head))
        return false;
    QByteArray line = output.mid(at + head.size());
    const qsizetype end = line.indexOf('\n');
    if (end < 0)
        return false; // the line was never finished
    line.truncate(end);
    const qsizetype tab = line.indexOf('\t');
    Outcome outcome;
    if (!outcomeOfWord(tab < 0 ? line : line.left(tab), &outcome))
        return false;
    *result = {outcome, outcome == Outcome::Usable || tab < 0 ? QString() : QString::fromUtf8(line.mid(tab + 1))};
    return true;
}
