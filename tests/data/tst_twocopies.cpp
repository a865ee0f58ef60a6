// Two copies of the program posting to one store at once, as two real processes: no post
// that was reported done is lost, and every post that did not get through was reported. Runs
// on a file and, as tst_twocopies_pg, on a server.

#include "StoreFixture.h"

#include "data/StoreConnection.h"

#include <QHash>
#include <QProcess>
#include <QSqlQuery>

namespace {
const QString Poster = QStringLiteral(VELDORA_POSTER);
}

class TestTwoCopies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpTestEnvironment(); }
    void noPostLostNoneUnreported();
};

void TestTwoCopies::noPostLostNoneUnreported()
{
    // Enough rounds to meet each other many times; a short busy wait so that some posts are
    // refused and their reports are checked too.
    const int rounds = qEnvironmentVariableIntValue("VELDORA_TWOCOPIES_ROUNDS") > 0
        ? qEnvironmentVariableIntValue("VELDORA_TWOCOPIES_ROUNDS")
        : 150;
    StoreFixture store;
    QProcess first;
    QProcess second;
    const QString tags[] = {QStringLiteral("A"), QStringLiteral("B")};
    QProcess *copies[] = {&first, &second};
    for (int c = 0; c < 2; ++c)
        copies[c]->start(Poster, {store.path, tags[c], QString::number(rounds), QStringLiteral("20")});
    QHash<QString, QString> inserts; // name -> POSTED or REFUSED
    QHash<QString, QString> edits;
    int refused = 0;
    for (QProcess *copy : copies) {
        QVERIFY(copy->waitForFinished(300000));
        QCOMPARE(copy->exitStatus(), QProcess::NormalExit);
        QVERIFY2(copy->exitCode() == 0, copy->readAllStandardError().constData());
        // Line ends as the poster's C runtime writes them: LF, or CR LF on Windows.
        const QStringList lines = QString::fromUtf8(copy->readAllStandardOutput())
                                      .remove(QLatin1Char('\r'))
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            const QStringList words = line.section(QLatin1Char(':'), 0, 0).split(QLatin1Char(' '));
            QCOMPARE(words.size(), 3);
            if (words.at(0) == QLatin1String("REFUSED")) {
                ++refused;
                QVERIFY2(line.contains(QStringLiteral("занята другой копией")), qPrintable(line));
            }
            (words.at(1) == QLatin1String("insert") ? inserts : edits).insert(words.at(2), words.at(0));
        }
    }
    // Every insert was answered one way or the other, and each answered edit followed a
    // posted insert.
    QCOMPARE(inserts.size(), 2 * rounds);

    StoreConnection check;
    check.open(store.path);
    QSqlQuery query(check.database());
    QVERIFY(query.exec(
        QStringLiteral("SELECT RCV_name, RCV_Autor FROM Rekvizits WHERE RCV_name LIKE 'A-%' OR RCV_name LIKE 'B-%'")));
    QHash<QString, QString> rows;
    while (query.next()) {
        QVERIFY2(!rows.contains(query.value(0).toString()), "a row was written twice");
        rows.insert(query.value(0).toString(), query.value(1).toString());
    }
    for (auto it = inserts.cbegin(); it != inserts.cend(); ++it) {
        if (it.value() == QLatin1String("REFUSED")) {
            QVERIFY2(!rows.contains(it.key()), qPrintable(it.key() + QStringLiteral(": refused, yet written")));
            continue;
        }
        QVERIFY2(rows.contains(it.key()), qPrintable(it.key() + QStringLiteral(": reported posted, but lost")));
        QVERIFY2(edits.contains(it.key()), qPrintable(it.key() + QStringLiteral(": edit not reported")));
        const QString expected =
            edits.value(it.key()) == QLatin1String("POSTED") ? QStringLiteral("1") : QStringLiteral("0");
        QCOMPARE(rows.value(it.key()), expected);
    }
    QCOMPARE(rows.size(), qsizetype(std::count(inserts.cbegin(), inserts.cend(), QStringLiteral("POSTED"))));
    qInfo("%d posts, %d refused", int(inserts.size() + edits.size()), refused);
}

QTEST_GUILESS_MAIN(TestTwoCopies)
#include "tst_twocopies.moc"
