#include "platform/ScriptedPrompts.h"
#include "platform/VeldoraApplication.h"
#include "platform/VeldoraError.h"

#include <QEvent>
#include <QTest>
#include <functional>

#include <stdexcept>

namespace {

// An object whose handler fails the way a command does.
class Failing final : public QObject
{
public:
    explicit Failing(std::function<void()> failure) : m_failure(std::move(failure)) { }
    int handled = 0;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        ++handled;
        m_failure();
        return true;
    }

private:
    std::function<void()> m_failure;
};

} // namespace

// An error that escapes an event handler is shown and the program goes on.
class TestApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        auto prompts = std::make_unique<ScriptedPrompts>();
        m_prompts = prompts.get();
        Prompts::install(std::move(prompts));
    }
    void cleanup() { Prompts::install(nullptr); }

    void errorsReachTheUser_data()
    {
        QTest::addColumn<bool>("veldoraError");
        QTest::addColumn<QString>("shown");
        QTest::newRow("VeldoraError") << true << QStringLiteral("Не удалось открыть файл «a.gsp»");
        QTest::newRow("other exception") << false << QStringLiteral("bad thing");
    }

    void errorsReachTheUser()
    {
        QFETCH(bool, veldoraError);
        QFETCH(QString, shown);
        Failing failing([&] {
            if (veldoraError)
                throw VeldoraError(shown);
            throw std::runtime_error("bad thing");
        });
        for (int i = 0; i < 2; ++i)
            QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        // Both events were handled: the first error did not stop the loop.
        QCOMPARE(failing.handled, 2);
        QCOMPARE(m_prompts->messageTexts(), QStringList({shown, shown}));
        QCOMPARE(m_prompts->asked().first().message.icon, Prompts::Icon::Critical);
    }

private:
    ScriptedPrompts *m_prompts = nullptr;
};

int main(int argc, char **argv)
{
    VeldoraApplication app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
