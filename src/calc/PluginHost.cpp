#include "calc/PluginHost.h"

#include "calc/PluginProbe.h"
#include "platform/VeldoraError.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

using PluginHostProtocol::Kind;

PluginHost::PluginHost(const QString &hostProgram, const QString &pluginPath, int timeoutMs, Translator translator)
    : m_program(hostProgram),
      m_plugin(QFileInfo(pluginPath).absoluteFilePath()),
      m_timeoutMs(timeoutMs),
      m_translator(std::move(translator))
{
}

PluginHost::~PluginHost()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        // Closing its input ends the host; one that does not end is not waited for long.
        m_process->closeWriteChannel();
        if (!m_process->waitForFinished(500)) {
            m_process->kill();
            m_process->waitForFinished(1000);
        }
    }
}

void PluginHost::launch()
{
    if (m_process)
        return;
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(m_program);
    m_process->setArguments({m_plugin});
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->start();
}

bool PluginHost::start(QString *notPlugin)
{
    launch();
    if (!m_process->waitForStarted(m_timeoutMs)) {
        fail(Kind::Ready,
            QStringLiteral("не запускается программа «%1» (%2)")
                .arg(QDir::toNativeSeparators(m_program), m_process->errorString()));
    }
    Kind kind;
    QByteArray payload;
    nextFrame(Kind::Ready, &kind, &payload);
    if (kind == Kind::Ready)
        return true;
    QString reason;
    if (kind != Kind::NotPlugin || !PluginHostProtocol::unpack(payload, &reason))
        fail(Kind::Ready, QStringLiteral("ответ не по правилам"));
    *notPlugin = reason;
    m_reason = reason;
    m_failure = QStringLiteral("Модуль расчета «%1» не подключен: %2").arg(QDir::toNativeSeparators(m_plugin), reason);
    return false;
}

GSPPlugInfo PluginHost::plugInfo()
{
    GSPPlugInfo info;
    if (!PluginHostProtocol::unpack(call(Kind::PlugInfo, {}), &info))
        fail(Kind::PlugInfo, QStringLiteral("ответ не по правилам"));
    return info;
}

GSPParamOption PluginHost::paramOption()
{
    GSPParamOption options;
    if (!PluginHostProtocol::unpack(call(Kind::ParamOption, {}), &options))
        fail(Kind::ParamOption, QStringLiteral("ответ не по правилам"));
    return options;
}

void PluginHost::setTranslate(bool enabled)
{
    call(Kind::SetTranslate, PluginHostProtocol::pack(enabled));
}

GSPResult PluginHost::calculate(const GSPCalculationData &data)
{
    GSPResult result;
    if (!PluginHostProtocol::unpack(call(Kind::Calculate, PluginHostProtocol::pack(data)), &result))
        fail(Kind::Calculate, QStringLiteral("ответ не по правилам"));
    return result;
}

QByteArray PluginHost::call(Kind request, const QByteArray &payload)
{
    if (failed())
        throw VeldoraError(m_failure);
    if (!m_process)
        throw VeldoraError(QStringLiteral("Модуль расчета «%1» не запущен").arg(QDir::toNativeSeparators(m_plugin)));
    m_process->write(PluginHostProtocol::frame(request, payload));
    for (;;) {
        Kind kind;
        QByteArray answer;
        nextFrame(request, &kind, &answer);
        switch (kind) {
        case Kind::Answer:
            return answer;
        case Kind::Breach: {
            QString text;
            PluginHostProtocol::unpack(answer, &text);
            m_reason = text;
            throw VeldoraError(QStringLiteral("Модуль расчета «%1», вызов %2: %3")
                                   .arg(QDir::toNativeSeparators(m_plugin),
                                       QLatin1String(PluginHostProtocol::callName(request)), text));
        }
        case Kind::Translate: {
            QString value;
            bool inUpCase = false;
            if (!PluginHostProtocol::unpack(answer, &value, &inUpCase))
                fail(request, QStringLiteral("ответ не по правилам"));
            QString translated = value;
            if (m_translator) {
                try {
                    translated = m_translator(value, inUpCase);
                } catch (...) {
                    translated = value; // the plug-in gets its own text back
                }
            }
            m_process->write(PluginHostProtocol::frame(Kind::Translation, PluginHostProtocol::pack(translated)));
            break;
        }
        default:
            fail(request, QStringLiteral("ответ не по правилам"));
        }
    }
}

void PluginHost::nextFrame(Kind request, Kind *kind, QByteArray *payload)
{
    const QDeadlineTimer deadline(m_timeoutMs);
    for (;;) {
        bool broken = false;
        if (PluginHostProtocol::takeFrame(m_buffer, kind, payload, &broken))
            return;
        if (broken)
            fail(request, QStringLiteral("ответ не по правилам"));
        if (m_process->state() == QProcess::NotRunning) {
            m_buffer += m_process->readAllStandardOutput();
            if (PluginHostProtocol::takeFrame(m_buffer, kind, payload, &broken))
                return;
            if (m_process->exitStatus() == QProcess::CrashExit)
                fail(request, QStringLiteral("аварийно завершился (%1)").arg(crashText(m_process->exitCode())));
            fail(request, QStringLiteral("завершил работу программы (код %1)").arg(m_process->exitCode()));
        }
        if (deadline.hasExpired()) {
            m_process->kill();
            m_process->waitForFinished(-1);
            fail(request, QStringLiteral("не ответил за %1 с и остановлен").arg(m_timeoutMs / 1000.0, 0, 'g', 3));
        }
        if (m_process->waitForReadyRead(int(deadline.remainingTime())))
            m_buffer += m_process->readAllStandardOutput();
    }
}

void PluginHost::fail(Kind request, const QString &what)
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(-1);
    }
    m_reason = QStringLiteral("%1 при вызове %2").arg(what, QLatin1String(PluginHostProtocol::callName(request)));
    m_failure = QStringLiteral("Модуль расчета «%1» %2; расчеты по нему невозможны до перезапуска программы, "
                               "выберите другой вид госпошлины")
                    .arg(QDir::toNativeSeparators(m_plugin), m_reason);
    throw VeldoraError(m_failure);
}
