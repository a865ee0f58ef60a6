#include "platform/QtTranslations.h"
#include "platform/ScriptedPrompts.h"
#include "platform/VeldoraApplication.h"
#include "platform/VeldoraError.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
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

    // Qt's own buttons and dialogs speak Russian once the catalogues the build ships are in.
    void standardTextsInRussian()
    {
        QVERIFY(QFile::exists(QStringLiteral(VELDORA_PROGRAM_DIR "/translations/qtbase_ru.qm")));
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Yes"));

        // From the program folder alone: Qt's own folder is not asked for what the build ships.
        QCOMPARE(QtTranslations::folders(QStringLiteral(VELDORA_PROGRAM_DIR)).first(),
            QStringLiteral(VELDORA_PROGRAM_DIR "/translations"));
        QCOMPARE(QtTranslations::install(QStringLiteral(VELDORA_PROGRAM_DIR)), QtTranslations::catalogues().size());
        QMessageBox translated;
        translated.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(translated.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Да"));
        QCOMPARE(translated.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Нет"));
        QCOMPARE(translated.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Отмена"));
        // The file dialogs' «Тип» column, which the catalogue leaves in English.
        const QString folderType = QFileIconProvider().type(QFileInfo(QDir::tempPath()));
        QVERIFY2(folderType.startsWith(QStringLiteral("Папка")), qPrintable(folderType));
    }

    // A file's failure reaches the user in Russian: through Qt's catalogue (installed by the
    // test before) or, for what the C library says in English, the program's own words.
    void systemReasonsInRussian()
    {
        const QTemporaryDir folder;
        QFile missing(folder.filePath(QStringLiteral("нет/такого.txt")));
        QVERIFY(!missing.open(QIODevice::ReadOnly));
        const QString reason = QtTranslations::systemMessage(missing.errorString());
        QVERIFY2(
            !reason.isEmpty() && !reason.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(reason));
        QCOMPARE(
            QtTranslations::systemMessage(QStringLiteral("Is a directory")), QStringLiteral("это папка, а не файл"));
        QCOMPARE(QtTranslations::systemMessage(QStringLiteral("Permission denied")), QStringLiteral("нет доступа"));
        QCOMPARE(QtTranslations::systemMessage(QStringLiteral("что-то своё")), QStringLiteral("что-то своё"));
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
