#include "tests/CliRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
QString fixture(const char *name)
{
    return QStringLiteral(VELDORA_FIXTURES "/details/") + QLatin1String(name);
}

using Run = CliRun;

Run cli(const QStringList &args)
{
    return runCli(QStringList{QStringLiteral("details")} + args);
}
} // namespace

// veldora-cli details: the readers and writers from the command line.
class TestCliDetails : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showPrintsFieldsInFileOrder();
    void saveUpdatesInPlace();
    void failures_data();
    void failures();
    void check();

private:
    QTemporaryDir m_dir;
};

void TestCliDetails::showPrintsFieldsInFileOrder()
{
    const Run run =
        cli({QStringLiteral("show"), fixture("payer-utf16.req"), QStringLiteral("--as"), QStringLiteral("req")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out,
        QStringLiteral("name_court=ООО «Ромашка» 😀\nFIOplt=Петров Пётр Петрович\n"
                       "numer=40817810000000000001\nbik=044525225\nbank_name=ПАО Сбербанк\n"
                       "INN=772800000000\nAdres=г. Москва, ул. Тверская, д. 1\nKPP=\n"
                       "date_actual=01.02.2025\nautor=\nks=\nUIN=\nkind=\n"));
}

void TestCliDetails::saveUpdatesInPlace()
{
    const QString path = m_dir.filePath(QStringLiteral("cli.gsp"));
    QVERIFY(QFile::copy(fixture("foreign.gsp"), path));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    Run run = cli({QStringLiteral("save"), path, QStringLiteral("--as"), QStringLiteral("gsp"),
        QStringLiteral("bik=044525000"), QStringLiteral("date_actual=14.12.2026"), QStringLiteral("autor=<NoValue>")});
    QCOMPARE(run.exitCode, 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("; written by hand\r\n[data]\r\nver=1\r\nnote=keep me\r\n"));
    QVERIFY(bytes.endsWith("\r\n\r\n[extra]\r\nnumer=999\r\n"));

    run = cli({QStringLiteral("show"), path, QStringLiteral("--as=gsp")});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 15);
    QCOMPARE(lines.at(0), QStringLiteral("name_court=старое имя"));
    QCOMPARE(lines.at(3), QStringLiteral("numer=0")); // missing before the save: its default
    QCOMPARE(lines.at(5), QStringLiteral("bik=044525000"));
    QCOMPARE(lines.at(13), QStringLiteral("date_actual=14.12.2026"));
    QCOMPARE(lines.at(14), QStringLiteral("autor="));

    // A file that does not exist starts from the initial values.
    const QString fresh = m_dir.filePath(QStringLiteral("fresh.req"));
    QCOMPARE(
        cli({QStringLiteral("save"), fresh, QStringLiteral("--as"), QStringLiteral("req"), QStringLiteral("INN=1")})
            .exitCode,
        0);
    run = cli({QStringLiteral("show"), fresh, QStringLiteral("--as"), QStringLiteral("req")});
    QVERIFY(run.out.startsWith(QStringLiteral("name_court=\nFIOplt=\nnumer=\n")));
    QVERIFY(run.out.contains(QStringLiteral("\nINN=1\n")));
    QVERIFY(run.out.contains(QStringLiteral("\ndate_actual=30.12.1899\n")));
}

void TestCliDetails::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");

    const QString ro = m_dir.filePath(QStringLiteral("ro.req"));
    const QString as = QStringLiteral("--as");
    QTest::newRow("read-only file")
        << QStringList{QStringLiteral("save"), ro, as, QStringLiteral("req")} << 1
        << QStringLiteral("Не удалось сохранить файл «%1»: файл только для чтения").arg(QDir::toNativeSeparators(ro));
    QTest::newRow("no such file") << QStringList{QStringLiteral("show"), m_dir.filePath(QStringLiteral("none.gsp")), as,
        QStringLiteral("gsp")} << 1
                                  << QStringLiteral("Нет файла");
    QTest::newRow("unknown field") << QStringList{QStringLiteral("save"), m_dir.filePath(QStringLiteral("x.gsp")), as,
        QStringLiteral("gsp"), QStringLiteral("FIOplt=x")}
                                   << 2 << QStringLiteral("Не поле реквизитов: FIOplt=x");
    QTest::newRow("bad date") << QStringList{QStringLiteral("save"), m_dir.filePath(QStringLiteral("x.gsp")), as,
        QStringLiteral("gsp"), QStringLiteral("date_actual=вчера")}
                              << 2 << QStringLiteral("Не дата");
    QTest::newRow("no kind") << QStringList{QStringLiteral("show"), fixture("foreign.gsp")} << 2
                             << QStringLiteral("--as gsp");
}

void TestCliDetails::failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    const QString ro = m_dir.filePath(QStringLiteral("ro.req"));
    if (!QFile::exists(ro)) {
        QVERIFY(QFile::copy(fixture("payer-utf16.req"), ro));
        QVERIFY(QFile::setPermissions(ro, QFileDevice::ReadOwner));
    }
    const Run run = cli(args);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(error), qPrintable(run.err));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("x.gsp"))));
}

// One problem a line and exit status 1; nothing and 0 for sound details.
void TestCliDetails::check()
{
    const QString documents = QStringLiteral(VELDORA_FIXTURES "/document/");
    Run run = cli({QStringLiteral("check"), documents + QStringLiteral("recipient.gsp"), QStringLiteral("--as"),
        QStringLiteral("gsp")});
    // The file was written before two of the treasury's values changed.
    const QString changed = QStringLiteral(
        "КПП получателя: «770801001» сменилось 05.12.2025, с этого дня — «770701001»\n"
        "Наименование банка получателя: «ОТДЕЛЕНИЕ ТУЛА БАНКА РОССИИ//УФК по Тульской области, г Тула» сменилось "
        "27.10.2025, с этого дня — «ОКЦ № 7 ГУ Банка России по ЦФО//УФК по Тульской области, г Тула»\n");
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, changed);

    run = cli({QStringLiteral("check"), documents + QStringLiteral("payer.req"), QStringLiteral("--as"),
        QStringLiteral("req")});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out,
        QStringLiteral("ИНН плательщика: неверное контрольное число\n"
                       "Счет плательщика: не сходится контрольный ключ с БИК 044525225\n"));

    const QString path = m_dir.filePath(QStringLiteral("check.gsp"));
    QVERIFY(QFile::copy(documents + QStringLiteral("recipient.gsp"), path));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(cli({QStringLiteral("save"), path, QStringLiteral("--as"), QStringLiteral("gsp"), QStringLiteral("OKATO="),
                     QStringLiteral("destINN=7727406021")})
                 .exitCode,
        0);
    run = cli({QStringLiteral("check"), path, QStringLiteral("--as"), QStringLiteral("gsp")});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out,
        QStringLiteral("ИНН получателя: неверное контрольное число\n"
                       "ОКТМО не указан: это код места, где находится суд (он есть на сайте суда)\n")
            + changed);

    run = cli({QStringLiteral("check"), m_dir.filePath(QStringLiteral("none.gsp")), QStringLiteral("--as"),
        QStringLiteral("gsp")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.contains(QStringLiteral("none.gsp")));
}

QTEST_GUILESS_MAIN(TestCliDetails)
#include "tst_clidetails.moc"
