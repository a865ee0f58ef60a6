#pragma once

#include "calc/GSPRecords.h"
#include "calc/PluginHostProtocol.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QProcess;

// One calculator plug-in running in a process of its own (veldora-plughost) for the session,
// asked over a pipe. A crash, an exit or a hang of the plug-in at any call ends that process
// only: the call fails with a message naming the plug-in and the call, and every later call
// to the same host fails at once with the same message. A plug-in that hangs is given up after
// the time limit and its process is killed.
class PluginHost
{
public:
    static constexpr int DefaultTimeoutMs = 10000;
    // The program's translation of a text a plug-in asks for.
    using Translator = std::function<QString(const QString &value, bool inUpCase)>;

    PluginHost(const QString &hostProgram, const QString &pluginPath, int timeoutMs, Translator translator);
    ~PluginHost();
    PluginHost(const PluginHost &) = delete;
    PluginHost &operator=(const PluginHost &) = delete;

    // Starts the host process without waiting for it, so that several start at once; start()
    // then waits for it.
    void launch();
    // Starts the host (unless launched), which loads the library and asks it for its calculator. False when the
    // library is no plug-in (with the reason in `notPlugin`); throws VeldoraError when the
    // host fails.
    bool start(QString *notPlugin);

    // The plug-in's operations. Throw VeldoraError: with the boundary's words when an answer
    // breaks its rules (the host goes on), or with failure() when the host is gone.
    GSPPlugInfo plugInfo();
    GSPParamOption paramOption();
    void setTranslate(bool enabled);
    GSPResult calculate(const GSPCalculationData &data);

    bool failed() const { return !m_failure.isEmpty(); }
    // "Модуль расчета «PATH» аварийно завершился при вызове CalculateGSP (...)..." once failed.
    const QString &failure() const { return m_failure; }
    // What went wrong at the last failed call, without the plug-in's name: "аварийно
    // завершился (...) при вызове GetPlugInfo", or the boundary's words.
    const QString &reason() const { return m_reason; }
    const QString &pluginPath() const { return m_plugin; }

private:
    QByteArray call(PluginHostProtocol::Kind request, const QByteArray &payload);
    // Waits for the next frame of the host; throws after failing the host.
    void nextFrame(PluginHostProtocol::Kind request, PluginHostProtocol::Kind *kind, QByteArray *payload);
    [[noreturn]] void fail(PluginHostProtocol::Kind request, const QString &what);

    QString m_program;
    QString m_plugin;
    int m_timeoutMs;
    Translator m_translator;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_buffer;
    QString m_failure;
    QString m_reason;
};
