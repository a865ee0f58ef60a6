#include "tests/CliRun.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

// veldora-cli plugins and calc, run as a user runs them, over the test plug-ins.
class TestCalcCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void listsAcceptedPlugins();
    void calc_data();
    void calc();

private:
    using Run = CliRun;
    Run run(const QStringList &arguments) const;

    const QString m_folder = QStringLiteral(VELDORA_CALC_TEST_PLUGINS);
};

void TestCalcCli::initTestCase()
{
    QVERIFY(QFileInfo::exists(QStringLiteral(VELDORA_PROGRAM_DIR "/veldora-cli" VELDORA_EXE_SUFFIX)));
}

TestCalcCli::Run TestCalcCli::run(const QStringList &arguments) const
{
    return runCli(arguments);
}

void TestCalcCli::listsAcceptedPlugins()
{
    const Run listed = run({QStringLiteral("plugins"), QStringLiteral("--dir"), m_folder});
    QCOMPARE(listed.exitCode, 0);
    const QString dir = QDir::toNativeSeparators(m_folder + QLatin1Char('/'));
    QCOMPARE(listed.out,
        dir + QStringLiteral("a_alpha.dll\tTestland\t2010 - Не ограничено (Alpha)\n") + dir
            + QStringLiteral("B_beta.dll\tTestland\t2020 - 9998 (Beta 9998)\n") + dir
            + QStringLiteral("c_gamma.dll\tTESTLAND\t2015 - 2016 (Gamma)\n") + dir
            + QStringLiteral("d_broken.dll\tErrorland\t2000 - Не ограничено (Broken)\n") + dir
            + QStringLiteral("E_cplugin.dll\tCland\t1999 - 2000 (C version)\n") + dir
            + QStringLiteral("f_other.dll\tOtherland\t2001 - Не ограничено (Other)\n"));

    const Run empty =
        run({QStringLiteral("plugins"), QStringLiteral("--dir"), m_folder + QStringLiteral("/subfolder.dll")});
    QCOMPARE(empty.exitCode, 0);
    QCOMPARE(empty.out, QString());
}

void TestCalcCli::calc_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err"); // a part of it

    const QString echo = QStringLiteral("sud=1 instance=0 face=0 opt=101 sum=10000005000 mrot=1000000 "
                                        "calcString=1 calcValue=1\nвторая строка\n");
    QTest::newRow("ticks and text") << QStringList{QStringLiteral("--country"), QStringLiteral("testland"),
        QStringLiteral("--version"), QStringLiteral("0"), QStringLiteral("--sum"), QStringLiteral("1 000 000,50"),
        QStringLiteral("--sud"), QStringLiteral("1"), QStringLiteral("--opt"), QStringLiteral("0,2")}
                                    << 0 << QStringLiteral("40200.02\n") + echo << QString();
    QTest::newRow("no text, own МРОТ") << QStringList{QStringLiteral("--country"), QStringLiteral("Testland"),
        QStringLiteral("--version"), QStringLiteral("1"), QStringLiteral("--sum"), QStringLiteral("100"),
        QStringLiteral("--mrot"), QStringLiteral("5"), QStringLiteral("--no-text")}
                                       << 0 << QStringLiteral("2.00\n") << QString();
    QTest::newRow("plug-in error") << QStringList{QStringLiteral("--country"), QStringLiteral("Errorland"),
        QStringLiteral("--version"), QStringLiteral("0")}
                                   << 0 << QStringLiteral("0.00\nСбой в модуле: деление на ноль\n") << QString();
    QTest::newRow("options") << QStringList{QStringLiteral("--country"), QStringLiteral("Testland"),
        QStringLiteral("--version"), QStringLiteral("1"), QStringLiteral("--options")}
                             << 0
                             << QStringLiteral(
                                    "Суд (--sud): скрыто, «Скрытый суд»\n  0: Не показывать\n"
                                    "Инстанция (--instance): показывается, « Пустая инстанция »\n"
                                    "Плательщик (--face): показывается, « Плательщик (бета) »\n"
                                    "  0: Первый\n  1: Второй\n  2: Третий\n"
                                    "МРОТ (--mrot): скрыто, «», по умолчанию 55.50\n"
                                    "Прочие условия (--opt): показывается, « Одна опция »\n  0: Единственная\n")
                             << QString();
    QTest::newRow("unknown country") << QStringList{QStringLiteral("--country"), QStringLiteral("Atlantis"),
        QStringLiteral("--version"), QStringLiteral("0")}
                                     << 1 << QString()
                                     << QStringLiteral(
                                            "Нет страны «Atlantis». Есть: Testland, Errorland, Cland, Otherland");
    QTest::newRow("unknown version") << QStringList{QStringLiteral("--country"), QStringLiteral("Testland"),
        QStringLiteral("--version"), QStringLiteral("2")}
                                     << 1 << QString() << QStringLiteral("Нет версии 2 у страны «Testland»");
    QTest::newRow("no such box") << QStringList{QStringLiteral("--country"), QStringLiteral("Testland"),
        QStringLiteral("--version"), QStringLiteral("1"), QStringLiteral("--opt"), QStringLiteral("1")}
                                 << 1 << QString() << QStringLiteral("Нет флажка 1: у этой версии их 1");
    QTest::newRow("not an amount") << QStringList{QStringLiteral("--country"), QStringLiteral("Testland"),
        QStringLiteral("--version"), QStringLiteral("0"), QStringLiteral("--sum"), QStringLiteral("много")}
                                   << 2 << QString() << QStringLiteral("Не сумма: много");
    QTest::newRow("no version") << QStringList{QStringLiteral("--country"), QStringLiteral("Testland")} << 2
                                << QString() << QStringLiteral("Нужны --country и --version");
}

void TestCalcCli::calc()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const Run result = run(QStringList{QStringLiteral("calc"), QStringLiteral("--dir"), m_folder} + arguments);
    QCOMPARE(result.exitCode, code);
    QCOMPARE(result.out, out);
    if (err.isEmpty())
        QCOMPARE(result.err, QString());
    else
        QVERIFY2(result.err.contains(err), qPrintable(result.err));
}

QTEST_GUILESS_MAIN(TestCalcCli)
#include "tst_calccli.moc"
