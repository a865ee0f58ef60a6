#include "platform/IniProfile.h"
#include "platform/TextEncoding.h"
#include "platform/VeldoraError.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {
QByteArray cp1251(const QString &text)
{
    return encodeWindows1251(text); // checked against the system converter by tst_platform
}

QByteArray utf16le(const QString &text)
{
    return QByteArray("\xFF\xFE", 2) + QStringEncoder(QStringEncoder::Utf16LE).encode(text);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}
} // namespace

// The INI profile routines: how a value is found and cut, and how an update keeps the rest
// of the file.
class TestIniProfile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void value_data();
    void value();
    void longValueIsCut_data();
    void longValueIsCut();
    void update_data();
    void update();
    void updateOfUtf16FileStaysUtf16();
    void fileRoundTrip();
    void missingOrUnreadableFileGivesDefaults();
    void failedWriteNamesThePathAndKeepsTheFile_data();
    void failedWriteNamesThePathAndKeepsTheFile();

private:
    QTemporaryDir m_dir;
};

void TestIniProfile::value_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QString dflt = QStringLiteral("<default>");
    const QString data = QStringLiteral("data");
    const QString k = QStringLiteral("k");
    QTest::newRow("plain") << QByteArray("[data]\r\nk=v\r\n") << data << k << QStringLiteral("v");
    QTest::newRow("blanks trimmed") << QByteArray("[data]\r\n  k  =   v w  \r\n") << data << k << QStringLiteral("v w");
    QTest::newRow("tabs trimmed") << QByteArray("[data]\r\nk=\tv\t\r\n") << data << k << QStringLiteral("v");
    QTest::newRow("four blanks are empty") << QByteArray("[data]\r\nk=    \r\n") << data << k << QString();
    QTest::newRow("empty value") << QByteArray("[data]\r\nk=\r\n") << data << k << QString();
    QTest::newRow("double quotes dropped")
        << QByteArray("[data]\r\nk=\"a b\"\r\n") << data << k << QStringLiteral("a b");
    QTest::newRow("single quotes dropped") << QByteArray("[data]\r\nk='a b'\r\n") << data << k << QStringLiteral("a b");
    QTest::newRow("quotes inside blanks")
        << QByteArray("[data]\r\nk= \" a \" \r\n") << data << k << QStringLiteral(" a ");
    QTest::newRow("one pair only") << QByteArray("[data]\r\nk=\"\"a\"\"\r\n") << data << k << QStringLiteral("\"a\"");
    QTest::newRow("unmatched quotes kept") << QByteArray("[data]\r\nk=\"a'\r\n") << data << k << QStringLiteral("\"a'");
    QTest::newRow("lone quote kept") << QByteArray("[data]\r\nk=\"\r\n") << data << k << QStringLiteral("\"");
    QTest::newRow("inner quote kept") << QByteArray("[data]\r\nk=a\"b\r\n") << data << k << QStringLiteral("a\"b");
    QTest::newRow("first = splits") << QByteArray("[data]\r\nk=a=b\r\n") << data << k << QStringLiteral("a=b");
    QTest::newRow("key case ignored") << QByteArray("[data]\r\nNAME_Court=v\r\n") << data
                                      << QStringLiteral("name_court") << QStringLiteral("v");
    QTest::newRow("section case ignored") << QByteArray("[DaTa]\r\nk=v\r\n") << data << k << QStringLiteral("v");
    QTest::newRow("blanks around section") << QByteArray("  [ data ]  \r\nk=v\r\n") << data << k << QStringLiteral("v");
    QTest::newRow("Cyrillic key case") << cp1251(QStringLiteral("[Данные]\r\nКлюч=v\r\n")) << QStringLiteral("данные")
                                       << QStringLiteral("ключ") << QStringLiteral("v");
    QTest::newRow("first key wins") << QByteArray("[data]\r\nk=1\r\nk=2\r\n") << data << k << QStringLiteral("1");
    QTest::newRow("first section wins") << QByteArray("[data]\r\nx=1\r\n[data]\r\nk=2\r\n") << data << k << dflt;
    QTest::newRow("key of another section") << QByteArray("[other]\r\nk=v\r\n[data]\r\n") << data << k << dflt;
    QTest::newRow("key before any section") << QByteArray("k=v\r\n[data]\r\n") << data << k << dflt;
    QTest::newRow("missing section") << QByteArray("[other]\r\nk=v\r\n") << data << k << dflt;
    QTest::newRow("missing key") << QByteArray("[data]\r\nx=v\r\n") << data << k << dflt;
    QTest::newRow("line without =") << QByteArray("[data]\r\nk\r\n") << data << k << dflt;
    QTest::newRow("prefix is no match") << QByteArray("[data]\r\nkk=v\r\n") << data << k << dflt;
    QTest::newRow("empty file") << QByteArray() << data << k << dflt;
    QTest::newRow("LF only") << QByteArray("[data]\nk=v\n") << data << k << QStringLiteral("v");
    QTest::newRow("CR only") << QByteArray("[data]\rx=1\rk=v") << data << k << QStringLiteral("v");
    QTest::newRow("no break at the end") << QByteArray("[data]\r\nk=v") << data << k << QStringLiteral("v");
    QTest::newRow("windows-1251") << cp1251(QStringLiteral("[data]\r\nk=Суд №1\r\n")) << data << k
                                  << QStringLiteral("Суд №1");
    QTest::newRow("UTF-16 LE") << utf16le(QStringLiteral("[data]\r\nk=Суд 😀\r\n")) << data << k
                               << QStringLiteral("Суд 😀");
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF[data]\r\nk=\xD0\xA1\r\n") << data << k
                                << QStringLiteral("С");
    QTest::newRow("NUL bytes") << QByteArray("[data]\r\nk=a\0b\r\n", 14) << data << k
                               << QStringLiteral("a") + QChar(0) + QStringLiteral("b");
}

void TestIniProfile::value()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(IniProfile::fromBytes(bytes).value(section, key, QStringLiteral("<default>")), expected);
}

void TestIniProfile::longValueIsCut_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");

    const QString a2047(2047, QLatin1Char('a'));
    QTest::newRow("2047 kept") << a2047 << a2047;
    QTest::newRow("2048 cut") << a2047 + QLatin1Char('b') << a2047;
    QTest::newRow("cut after quotes") << QLatin1Char('"') + a2047 + QStringLiteral("bc\"") << a2047;
    QTest::newRow("Cyrillic counts as one") << QString(3000, QChar(0x0416)) << QString(2047, QChar(0x0416));
    // 2046 letters, then a pair that would straddle the cut: the pair goes whole.
    QTest::newRow("no half surrogate") << QString(2046, QLatin1Char('a')) + QStringLiteral("😀😀")
                                       << QString(2046, QLatin1Char('a'));
}

void TestIniProfile::longValueIsCut()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    const QByteArray bytes = utf16le(QStringLiteral("[data]\r\nk=") + stored + QStringLiteral("\r\n"));
    QCOMPARE(IniProfile::fromBytes(bytes).value(QStringLiteral("data"), QStringLiteral("k"), {}), expected);
}

void TestIniProfile::update_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    const QString k = QStringLiteral("k");
    QTest::newRow("new file") << QByteArray() << k << QStringLiteral("v") << QByteArray("[data]\r\nk=v\r\n");
    QTest::newRow("replaced where it stands, spelling kept")
        << QByteArray("[data]\r\na=1\r\n  K = old \r\nb=2\r\n") << k << QStringLiteral("new")
        << QByteArray("[data]\r\na=1\r\nK=new\r\nb=2\r\n");
    QTest::newRow("added at the end of its section, before the blank lines")
        << QByteArray("[data]\r\na=1\r\n\r\n[next]\r\nk=x\r\n") << k << QStringLiteral("v")
        << QByteArray("[data]\r\na=1\r\nk=v\r\n\r\n[next]\r\nk=x\r\n");
    QTest::newRow("added to an empty section")
        << QByteArray("[data]\r\n[next]\r\n") << k << QStringLiteral("v") << QByteArray("[data]\r\nk=v\r\n[next]\r\n");
    QTest::newRow("section added at the end") << QByteArray("; note\r\n[other]\r\nk=x") << k << QStringLiteral("v")
                                              << QByteArray("; note\r\n[other]\r\nk=x\r\n\r\n[data]\r\nk=v\r\n");
    QTest::newRow("foreign lines kept byte for byte, breaks become CR LF")
        << QByteArray("[data]\n\xD1\xF3\xE4=\x98\xFF\nk=1\nodd line\n") << k << QStringLiteral("2")
        << QByteArray("[data]\r\n\xD1\xF3\xE4=\x98\xFF\r\nk=2\r\nodd line\r\n");
    QTest::newRow("line breaks in the value become blanks")
        << QByteArray("[data]\r\nk=1\r\n") << k << QStringLiteral("a\r\nb\nc\r[x]")
        << QByteArray("[data]\r\nk=a b c [x]\r\n");
    QTest::newRow("Cyrillic written in windows-1251, missing letters as ?")
        << QByteArray() << k << QStringLiteral("Суд ✓") << QByteArray("[data]\r\nk=\xD1\xF3\xE4 ?\r\n");
}

void TestIniProfile::update()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    IniProfile profile = IniProfile::fromBytes(before);
    profile.setValue(QStringLiteral("data"), key, value);
    QCOMPARE(profile.toBytes(), after);
}

void TestIniProfile::updateOfUtf16FileStaysUtf16()
{
    IniProfile profile = IniProfile::fromBytes(utf16le(QStringLiteral("[Data]\r\nимя=старое\r\nk=1")));
    profile.setValue(QStringLiteral("data"), QStringLiteral("ИМЯ"), QStringLiteral("новое 😀"));
    profile.setValue(QStringLiteral("data"), QStringLiteral("j"), QStringLiteral("2"));
    QCOMPARE(profile.encoding(), TextEncoding::Utf16LE);
    QCOMPARE(profile.toBytes(), utf16le(QStringLiteral("[Data]\r\nимя=новое 😀\r\nk=1\r\nj=2\r\n")));
}

void TestIniProfile::fileRoundTrip()
{
    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath(QStringLiteral("round.gsp"));
    QFile::remove(path);
    IniProfile::writeString(path, QStringLiteral("data"), QStringLiteral("name"), QStringLiteral("Суд"));
    IniProfile::writeString(path, QStringLiteral("DATA"), QStringLiteral("ver"), QStringLiteral("1"));
    IniProfile::writeString(path, QStringLiteral("data"), QStringLiteral("NAME"), QStringLiteral("Суд №2"));
    QCOMPARE(readAll(path), cp1251(QStringLiteral("[data]\r\nname=Суд №2\r\nver=1\r\n")));
    QCOMPARE(
        IniProfile::readString(path, QStringLiteral("data"), QStringLiteral("name"), {}), QStringLiteral("Суд №2"));
}

void TestIniProfile::missingOrUnreadableFileGivesDefaults()
{
    const QString dflt = QStringLiteral("d");
    QCOMPARE(IniProfile::readString(
                 m_dir.filePath(QStringLiteral("absent")), QStringLiteral("data"), QStringLiteral("k"), dflt),
        dflt);
    // A folder is no file.
    QCOMPARE(IniProfile::readString(m_dir.path(), QStringLiteral("data"), QStringLiteral("k"), dflt), dflt);
    // Nor is a file larger than any details file: it is not loaded.
    const QString big = m_dir.filePath(QStringLiteral("big.gsp"));
    {
        QFile file(big);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[data]\r\nk=v\r\n");
        QVERIFY(file.resize(IniProfile::MaxFileSize + 1));
    }
    QCOMPARE(IniProfile::readString(big, QStringLiteral("data"), QStringLiteral("k"), dflt), dflt);
    QVERIFY_THROWS_EXCEPTION(VeldoraError, IniProfile::readForUpdate(big));
}

void TestIniProfile::failedWriteNamesThePathAndKeepsTheFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("readOnly");

    QTest::newRow("read-only file") << m_dir.filePath(QStringLiteral("ro.gsp")) << true;
    QTest::newRow("missing folder") << m_dir.filePath(QStringLiteral("no/such/folder.gsp")) << false;
    QTest::newRow("a folder") << m_dir.path() << false;
}

void TestIniProfile::failedWriteNamesThePathAndKeepsTheFile()
{
    QFETCH(QString, path);
    QFETCH(bool, readOnly);
    const QByteArray before("[data]\r\nk=old\r\n");
    if (readOnly) {
        writeAll(path, before);
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }
    try {
        IniProfile::writeString(path, QStringLiteral("data"), QStringLiteral("k"), QStringLiteral("new"));
        QFAIL("the write should have failed");
    } catch (const VeldoraError &error) {
        // Russian, naming the file and why.
        const QString head = QStringLiteral("Не удалось сохранить файл «%1»: ").arg(QDir::toNativeSeparators(path));
        QVERIFY2(error.message().startsWith(head) && error.message().size() > head.size(), qPrintable(error.message()));
    }
    if (readOnly) {
        QCOMPARE(readAll(path), before);
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    // No temporary file is left behind.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*.gsp.*")}, QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(TestIniProfile)
#include "tst_iniprofile.moc"
