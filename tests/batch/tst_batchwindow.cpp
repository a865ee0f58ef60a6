#include "batch/BatchWindow.h"
#include "platform/Clock.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"
#include "richtext/DocumentFonts.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Treasury = QStringLiteral("Казначейство России (ФНС России);7727406020;770801001;03100643000000018500;"
                                        "ОТДЕЛЕНИЕ ТУЛА БАНКА РОССИИ//УФК по Тульской области, г Тула;017003983;"
                                        "40102810445370000059;45379000;18210803010011050110");

// Claims whose price column has a name of its own, which no usual name matches.
QByteArray sheet(int rows)
{
    QString csv = QStringLiteral("Взыскатель;ИНН;Суд;Получатель;ИНН получателя;КПП получателя;Счет получателя;"
                                 "Банк получателя;БИК получателя;Корсчет;ОКТМО;КБК;Долг\n");
    for (int i = 1; i <= rows; ++i)
        csv += QStringLiteral("Иванов %1;;Мировой судья;%2;%3\n").arg(i).arg(Treasury).arg(1000 * i);
    return csv.toUtf8();
}

} // namespace

class TestBatchWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedPrompts *m_prompts = nullptr;

    QString writeSheet(int rows)
    {
        const QString path = m_dir->filePath(QStringLiteral("заявления.csv"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(sheet(rows));
        return path;
    }

    std::unique_ptr<BatchWindow> window()
    {
        auto w = std::make_unique<BatchWindow>(
            nullptr, nullptr, QStringLiteral(VELDORA_PROGRAM_DIR), QStringLiteral(VELDORA_PROGRAM_DIR "/Plugins"));
        w->findChild<QLineEdit *>(QStringLiteral("folderEdit"))->setText(m_dir->filePath(QStringLiteral("out")));
        return w;
    }

    static QComboBox *combo(BatchWindow &w, const char *key)
    {
        return w.findChild<QComboBox *>(QStringLiteral("map_") + QLatin1String(key));
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestEnvironment::enterTestMode();
        DocumentFonts::install(QStringLiteral(VELDORA_PROGRAM_DIR));
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2027, 1, 10), QTime(9, 0))));
    }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        SettingsStore::setFileOverride(m_dir->filePath(QStringLiteral("settings.ini")));
        auto prompts = std::make_unique<ScriptedPrompts>();
        m_prompts = prompts.get();
        Prompts::install(std::move(prompts));
    }
    void cleanup()
    {
        Prompts::install(nullptr);
        SettingsStore::setFileOverride(QString());
    }

    void mapRunAndRemember()
    {
        const QString path = writeSheet(3);
        {
            auto w = window();
            QVERIFY(!w->findChild<QPushButton *>(QStringLiteral("startButton"))->isEnabled());
            // The sheet chosen in the dialog: its first rows shown, the usual names mapped.
            m_prompts->queueFile({true, path, 0});
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("sheetButton")), Qt::LeftButton);
            auto *preview = w->findChild<QTableWidget *>(QStringLiteral("previewTable"));
            QCOMPARE(preview->rowCount(), 3);
            QCOMPARE(preview->item(1, 0)->text(), QStringLiteral("Иванов 2"));
            QCOMPARE(combo(*w, "payer")->currentText(), QStringLiteral("Взыскатель"));
            QCOMPARE(combo(*w, "price")->currentText(), QStringLiteral("(нет)"));
            combo(*w, "price")->setCurrentText(QStringLiteral("Долг"));

            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("startButton")), Qt::LeftButton);
            const QString summary = w->findChild<QLabel *>(QStringLiteral("summaryLabel"))->text();
            QVERIFY2(summary.contains(QStringLiteral("Сделано документов: 3, не сделано: 0")), qPrintable(summary));
            QCOMPARE(w->findChild<QProgressBar *>(QStringLiteral("progressBar"))->value(), 3);
            QVERIFY(w->findChild<QPushButton *>(QStringLiteral("openFolderButton"))->isEnabled());
            QCOMPARE(QDir(m_dir->filePath(QStringLiteral("out"))).entryList({QStringLiteral("*.pdf")}).size(), 3);
        }
        // The same set of header names: the mapping as the user left it.
        auto again = window();
        QVERIFY(again->openSheet(path));
        QCOMPARE(combo(*again, "price")->currentText(), QStringLiteral("Долг"));

        // The register is there now: replacing it needs the user's word; "No" makes nothing.
        m_prompts->queueButton(Prompts::No);
        QTest::mouseClick(again->findChild<QPushButton *>(QStringLiteral("startButton")), Qt::LeftButton);
        QVERIFY(m_prompts->messageTexts().last().contains(QStringLiteral("Заменить")));
        QVERIFY(again->findChild<QLabel *>(QStringLiteral("summaryLabel"))->text().startsWith(QStringLiteral("Строк")));
    }

    void stopAfterTheCurrentRow()
    {
        auto w = window();
        QVERIFY(w->openSheet(writeSheet(5)));
        combo(*w, "price")->setCurrentText(QStringLiteral("Долг"));
        auto *progress = w->findChild<QProgressBar *>(QStringLiteral("progressBar"));
        auto *stop = w->findChild<QPushButton *>(QStringLiteral("stopButton"));
        QVERIFY(!stop->isEnabled());
        bool wasEnabled = false;
        connect(progress, &QProgressBar::valueChanged, stop, [&](int value) {
            wasEnabled = wasEnabled || stop->isEnabled();
            if (value == 2)
                stop->click();
        });
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("startButton")), Qt::LeftButton);
        QVERIFY(wasEnabled);
        QVERIFY(!w->isRunning());
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("rowLabel"))->text(), QStringLiteral("Прервано."));
        const QString summary = w->findChild<QLabel *>(QStringLiteral("summaryLabel"))->text();
        QVERIFY2(summary.contains(QStringLiteral("Сделано документов: 2, не сделано: 0, всего строк: 5")),
            qPrintable(summary));
        QCOMPARE(QDir(m_dir->filePath(QStringLiteral("out"))).entryList({QStringLiteral("*.pdf")}).size(), 2);
    }

    void unreadableSheetIsSaidSo()
    {
        auto w = window();
        QVERIFY(!w->openSheet(m_dir->filePath(QStringLiteral("нет.xlsx"))));
        QVERIFY(m_prompts->messageTexts().last().contains(QStringLiteral("нет.xlsx")));
        QVERIFY(!w->findChild<QPushButton *>(QStringLiteral("startButton"))->isEnabled());
    }

    void opensWithinTheScreen()
    {
        // On a screen lower than the window's own 720 pixels (the test screen is) the window, its
        // title bar and its buttons at the bottom stay on it.
        auto w = window();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QRect room = w->screen()->availableGeometry();
        QVERIFY(w->frameGeometry().width() <= room.width());
        QVERIFY(w->frameGeometry().height() <= room.height());
        QVERIFY(w->findChild<QPushButton *>(QStringLiteral("startButton"))->isVisible());
    }

    void keyboardReachesEveryControl()
    {
        auto w = window();
        const QString path = writeSheet(1);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        auto *sheetEdit = w->findChild<QLineEdit *>(QStringLiteral("sheetEdit"));
        sheetEdit->setFocus();
        sheetEdit->setText(path);
        QTest::keyClick(sheetEdit, Qt::Key_Return);
        QCOMPARE(w->findChild<QTableWidget *>(QStringLiteral("previewTable"))->rowCount(), 1);
        // Enter read the sheet and pressed no button: no file dialog, no batch.
        QVERIFY(m_prompts->asked().isEmpty());
        QVERIFY(!QDir(m_dir->filePath(QStringLiteral("out"))).exists());
        // A focused button takes Enter: «Выбрать...» asks for the sheet.
        w->findChild<QPushButton *>(QStringLiteral("sheetButton"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(m_prompts->asked().size(), 1);
        // Every control that takes input takes focus by the keyboard, and every label that names
        // one has a mnemonic for it.
        for (QWidget *control : w->findChildren<QWidget *>()) {
            if (qobject_cast<QLineEdit *>(control) || qobject_cast<QPushButton *>(control)
                || qobject_cast<QCheckBox *>(control) || qobject_cast<QTableWidget *>(control))
                QVERIFY2(control->focusPolicy() & Qt::TabFocus, qPrintable(control->objectName()));
        }
        // The mapping's boxes one after another by Tab.
        combo(*w, "number")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), combo(*w, "court"));
        QCOMPARE(combo(*w, "payer")->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        // (The thirty fields of the mapping are reached by Tab from its mnemonic instead.)
        const QWidget *mapping = w->findChild<QWidget *>(QStringLiteral("mappingArea"));
        for (QLabel *label : w->findChildren<QLabel *>()) {
            if (label->buddy() && !mapping->isAncestorOf(label))
                QVERIFY2(label->text().contains(QLatin1Char('&')), qPrintable(label->text()));
        }
    }
};

QTEST_MAIN(TestBatchWindow)
#include "tst_batchwindow.moc"
