#include "catalogue/SearchHistory.h"

#include <QTest>

class TestSearchHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void remember_data();
    void remember();
};

void TestSearchHistory::remember_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("changed");

    const QStringList list{QStringLiteral("иск"), QStringLiteral("Развод"), QStringLiteral("апелляция")};
    QTest::newRow("new text goes on top") << list << QStringLiteral("суд")
                                          << QStringList{QStringLiteral("суд"), QStringLiteral("иск"),
                                                 QStringLiteral("Развод"), QStringLiteral("апелляция")}
                                          << true;
    QTest::newRow("known text moves up") << list << QStringLiteral("апелляция")
                                         << QStringList{QStringLiteral("апелляция"), QStringLiteral("иск"),
                                                QStringLiteral("Развод")}
                                         << true;
    QTest::newRow("other letter case is the same entry")
        << list << QStringLiteral("РАЗВОД")
        << QStringList{QStringLiteral("Развод"), QStringLiteral("иск"), QStringLiteral("апелляция")} << true;
    QTest::newRow("already on top") << list << QStringLiteral("ИСК") << list << false;
    QTest::newRow("empty text never added") << list << QString() << list << false;
    QTest::newRow("into an empty list") << QStringList{} << QStringLiteral("Все") << QStringList{QStringLiteral("Все")}
                                        << true;
}

void TestSearchHistory::remember()
{
    QFETCH(QStringList, before);
    QFETCH(QString, text);
    QFETCH(QStringList, after);
    QFETCH(bool, changed);
    SearchHistory history;
    history.assign(before, TextEncoding::Utf8Bom);
    QCOMPARE(history.remember(text), changed);
    QCOMPARE(history.entries(), after);
    QCOMPARE(history.encoding(), TextEncoding::Utf8Bom);
}

QTEST_GUILESS_MAIN(TestSearchHistory)
#include "tst_searchhistory.moc"
