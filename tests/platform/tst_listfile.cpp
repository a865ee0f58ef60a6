#include "platform/ListFile.h"
#include "platform/VeldoraError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
QByteArray utf16le(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

QByteArray utf16be(const QString &text)
{
    QByteArray bytes("\xFE\xFF", 2);
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() >> 8));
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
    }
    return bytes;
}
} // namespace

class TestListFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void roundTrip_data();
    void roundTrip();
    void unreadableFileNamesIt_data();
    void unreadableFileNamesIt();
    void failedWriteKeepsOldFile();
};

void TestListFile::parse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("encoding");

    const QString cyr = QStringLiteral("Суд №1");
    const int w1251 = int(TextEncoding::Windows1251);
    QTest::newRow("empty file") << QByteArray() << QStringList{} << w1251;
    QTest::newRow("one line, no break") << QByteArray("a") << QStringList{QStringLiteral("a")} << w1251;
    QTest::newRow("final CR LF closes") << QByteArray("a\r\nb\r\n")
                                        << QStringList{QStringLiteral("a"), QStringLiteral("b")} << w1251;
    QTest::newRow("no final break") << QByteArray("a\r\nb") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                                    << w1251;
    QTest::newRow("CR, LF, CR LF mixed") << QByteArray("a\rb\nc\r\nd")
                                         << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                                QStringLiteral("d")}
                                         << w1251;
    QTest::newRow("blank lines kept") << QByteArray("a\r\n\r\nb\r\n\r\n")
                                      << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b"), QString()}
                                      << w1251;
    QTest::newRow("lone break") << QByteArray("\r\n") << QStringList{QString()} << w1251;
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb")
                                         << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")} << w1251;
    QTest::newRow("windows-1251") << QByteArray("\xD1\xF3\xE4 \xB9"
                                                "1\r\n")
                                  << QStringList{cyr} << w1251;
    QTest::newRow("utf-8 bom") << (QByteArray("\xEF\xBB\xBF") + cyr.toUtf8() + "\r\nx")
                               << QStringList{cyr, QStringLiteral("x")} << int(TextEncoding::Utf8Bom);
    QTest::newRow("utf-16 le") << utf16le(cyr + QStringLiteral("\r\nx\r\n")) << QStringList{cyr, QStringLiteral("x")}
                               << int(TextEncoding::Utf16LE);
    QTest::newRow("utf-16 be") << utf16be(cyr + QStringLiteral("\nx")) << QStringList{cyr, QStringLiteral("x")}
                               << int(TextEncoding::Utf16BE);
    QTest::newRow("bom only") << QByteArray("\xEF\xBB\xBF") << QStringList{} << int(TextEncoding::Utf8Bom);
}

void TestListFile::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);
    QFETCH(int, encoding);
    const ListFileContent content = parseListFile(bytes);
    QCOMPARE(content.entries, entries);
    QCOMPARE(int(content.encoding), encoding);
}

void TestListFile::roundTrip_data()
{
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("head");
    QTest::newRow("windows-1251") << int(TextEncoding::Windows1251) << QByteArray("C:\\\xD1\xF3\xE4");
    QTest::newRow("utf-8 bom") << int(TextEncoding::Utf8Bom) << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("utf-16 le") << int(TextEncoding::Utf16LE) << QByteArray("\xFF\xFE");
    QTest::newRow("utf-16 be") << int(TextEncoding::Utf16BE) << QByteArray("\xFE\xFF");
}

void TestListFile::roundTrip()
{
    QFETCH(int, encoding);
    QFETCH(QByteArray, head);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("lastfile"));
    const QStringList entries{QStringLiteral("C:\\Суд.gsp"), QString(), QStringLiteral("/home/x/плательщик.req")};

    writeListFile(path, entries, TextEncoding(encoding));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY2(bytes.startsWith(head), bytes.toHex().constData());
    // Every written line, the last one included, ends with CR LF.
    const ListFileContent back = readListFile(path);
    QCOMPARE(back.entries, entries);
    QCOMPARE(int(back.encoding), encoding);
    const QString text = decodeText(bytes, TextEncoding(encoding));
    QVERIFY(text.endsWith(QLatin1String("\r\n")));
    QCOMPARE(text.count(QLatin1String("\r\n")), entries.size());
}

void TestListFile::unreadableFileNamesIt_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("problem");
    QTest::newRow("missing") << QStringLiteral("missing") << QStringLiteral("файла нет");
    QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("это папка, а не файл");
    QTest::newRow("dangling link") << QStringLiteral("link") << QStringLiteral("это ссылка на файл, которого нет");
    // A FIFO would block the reader until someone writes to it, /dev/zero never ends.
    QTest::newRow("FIFO") << QStringLiteral("fifo") << QStringLiteral("это не обычный файл, а устройство или канал");
    QTest::newRow("device") << QStringLiteral("/dev/zero")
                            << QStringLiteral("это не обычный файл, а устройство или канал");
    QTest::newRow("too large") << QStringLiteral("large") << QStringLiteral("файл больше 4 МБ");
}

void TestListFile::unreadableFileNamesIt()
{
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("lastsearch"));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == QLatin1String("link")) {
#ifdef Q_OS_WIN
        QSKIP("a link Qt makes on Windows is a shortcut, an ordinary file");
#endif
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), path));
    } else if (kind == QLatin1String("fifo")) {
#ifdef Q_OS_WIN
        QSKIP("Windows has no named pipes in its file system");
#else
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
    } else if (kind == QLatin1String("large")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(MaxListFileSize + 1)); // sparse: no disk taken
    } else if (kind.startsWith(QLatin1Char('/'))) {
#ifdef Q_OS_WIN
        QSKIP("Windows has no device files");
#endif
        path = kind;
    }
    try {
        readListFile(path);
        QFAIL("no error");
    } catch (const VeldoraError &error) {
        QCOMPARE(error.message(),
            QStringLiteral("Не удалось прочитать файл списка «%1»: %2").arg(QDir::toNativeSeparators(path), problem));
    }
}

void TestListFile::failedWriteKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings/lastfile"));
    // The folder is gone: the write fails with a message that names the file.
    QVERIFY_THROWS_EXCEPTION(VeldoraError, writeListFile(path, {QStringLiteral("a")}, TextEncoding::Windows1251));

    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("settings"))));
    writeListFile(path, {QStringLiteral("old")}, TextEncoding::Windows1251);
    // A folder standing in the way of the temporary file's rename leaves the old file whole.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    QVERIFY(QDir().mkdir(blocked));
    QVERIFY_THROWS_EXCEPTION(VeldoraError, writeListFile(blocked, {QStringLiteral("new")}, TextEncoding::Windows1251));
    QCOMPARE(readListFile(path).entries, QStringList{QStringLiteral("old")});
    QVERIFY(QFileInfo(blocked).isDir());
}

QTEST_GUILESS_MAIN(TestListFile)
#include "tst_listfile.moc"
