#include "platform/Clock.h"
#include "platform/Currency.h"
#include "platform/FileMask.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"
#include "platform/ShellFolders.h"
#include "platform/TextEncoding.h"
#include "platform/VeldoraError.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

#ifdef Q_OS_WIN
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace {
// The system's own Windows-1251 converter: ICU's through Qt, or where Qt has none (Windows,
// which Qt is built for without ICU) the system's code page functions.
QString systemDecode1251(const QByteArray &bytes)
{
#ifdef Q_OS_WIN
    QString text(bytes.size(), Qt::Uninitialized);
    const int n = MultiByteToWideChar(
        1251, 0, bytes.constData(), int(bytes.size()), reinterpret_cast<wchar_t *>(text.data()), int(text.size()));
    text.resize(n);
    return text;
#else
    QStringDecoder decoder("windows-1251", QStringDecoder::Flag::Stateless);
    return decoder.isValid() ? decoder.decode(bytes) : QStringLiteral("<no converter>");
#endif
}

// `text` in Windows-1251, '?' for a character the code page lacks; `exact` tells whether the
// converter took every character there and back unchanged.
QByteArray systemEncode1251(const QString &text, bool *exact)
{
#ifdef Q_OS_WIN
    QByteArray bytes(text.size() * 2 + 1, Qt::Uninitialized);
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, reinterpret_cast<const wchar_t *>(text.utf16()),
        int(text.size()), bytes.data(), int(bytes.size()), "?", &usedDefault);
    bytes.resize(n);
    *exact = !usedDefault && systemDecode1251(bytes) == text;
#else
    QStringEncoder encoder("windows-1251", QStringEncoder::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    *exact = !encoder.hasError() && systemDecode1251(bytes) == text;
    if (!*exact)
        bytes.replace('\x1A', '?'); // ICU marks an unmappable character with SUB
#endif
    return bytes;
}
} // namespace

class TestPlatform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void currency_data();
    void currency();
    void currencyOutOfRange();
    void roundedToKopecks_data();
    void roundedToKopecks();
    void settingsRoundTrip();
    void settingsAreTheRegistryKeyOnWindows();
    void appDataFolderHasNoTrailingSeparator();
    void fixedClock();
    void windows1251UnmappableBecomesQuestionMark();
    void scriptedPromptsAnswerInOrder();
    void fileMaskAgreesWithNameFilters();
    void windows1251TableAgreesWithTheSystemConverter();
};

void TestPlatform::currency_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("whole") << 1000.0 << Q_INT64_C(10000000);
    QTest::newRow("kopecks") << 0.01 << Q_INT64_C(100);
    // Amounts whose product with 10000 is an exact half.
    QTest::newRow("half to even, down") << 0.00025 << Q_INT64_C(2);
    QTest::newRow("half to even, up") << 0.00035 << Q_INT64_C(4);
    QTest::newRow("product below half") << 0.00015 << Q_INT64_C(1); // 1.4999999999999998
    QTest::newRow("negative half") << -0.00035 << Q_INT64_C(-4);
    QTest::newRow("negative") << -1234.5678 << Q_INT64_C(-12345678);
}

void TestPlatform::currency()
{
    QFETCH(double, amount);
    QFETCH(qint64, expected);
    QCOMPARE(currencyFromDouble(amount), expected);
    QCOMPARE(currencyToDouble(expected), static_cast<double>(expected) / 10000.0);
}

void TestPlatform::currencyOutOfRange()
{
    QVERIFY_THROWS_EXCEPTION(VeldoraError, currencyFromDouble(std::numeric_limits<double>::quiet_NaN()));
    QVERIFY_THROWS_EXCEPTION(VeldoraError, currencyFromDouble(std::numeric_limits<double>::infinity()));
    QVERIFY_THROWS_EXCEPTION(VeldoraError, currencyFromDouble(1e15));
    QCOMPARE(currencyFromDouble(9e14), Q_INT64_C(9000000000000000000));
}

void TestPlatform::roundedToKopecks_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("whole kopecks stay") << Q_INT64_C(12345600) << Q_INT64_C(12345600);
    QTest::newRow("below half") << Q_INT64_C(12345649) << Q_INT64_C(12345600);
    QTest::newRow("above half") << Q_INT64_C(12345651) << Q_INT64_C(12345700);
    QTest::newRow("half, even stays") << Q_INT64_C(1250) << Q_INT64_C(1200);
    QTest::newRow("half, odd goes up") << Q_INT64_C(12349950) << Q_INT64_C(12350000);
    QTest::newRow("negative half, odd") << Q_INT64_C(-1350) << Q_INT64_C(-1400);
    QTest::newRow("negative below half") << Q_INT64_C(-1349) << Q_INT64_C(-1300);
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << Q_INT64_C(9223372036854775800);
}

void TestPlatform::roundedToKopecks()
{
    QFETCH(qint64, value);
    QFETCH(qint64, expected);
    QCOMPARE(::roundedToKopecks(value), expected);
}

void TestPlatform::settingsRoundTrip()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    {
        SettingsStore store(file);
        QVERIFY(!store.contains(QStringLiteral("Country")));
        QCOMPARE(store.readInteger(QStringLiteral("SubVersion"), -1), -1);
        store.writeString(QStringLiteral("Country"), QStringLiteral("Россия"));
        store.writeInteger(QStringLiteral("SubVersion"), 3);
    }
    SettingsStore::setFileOverride(file);
    SettingsStore store;
    QCOMPARE(store.readString(QStringLiteral("Country")), QStringLiteral("Россия"));
    QCOMPARE(store.readInteger(QStringLiteral("SubVersion")), 3);
    SettingsStore::setFileOverride(QString());

    // The same values written again leave the file as it is (a mark the settings would not
    // write stays); a changed one rewrites it.
    {
        QFile ini(file);
        QVERIFY(ini.open(QIODevice::Append));
        ini.write("; mark\n");
    }
    auto marked = [&file] {
        QFile ini(file);
        return ini.open(QIODevice::ReadOnly) && ini.readAll().contains("; mark");
    };
    {
        SettingsStore again(file);
        again.writeString(QStringLiteral("Country"), QStringLiteral("Россия"));
        again.writeInteger(QStringLiteral("SubVersion"), 3);
    }
    QVERIFY(marked());
    {
        SettingsStore changed(file);
        changed.writeInteger(QStringLiteral("SubVersion"), 4);
        QCOMPARE(changed.readInteger(QStringLiteral("SubVersion")), 4);
    }
    QVERIFY(!marked());
    QCOMPARE(SettingsStore(file).readInteger(QStringLiteral("SubVersion")), 4);
}

void TestPlatform::settingsAreTheRegistryKeyOnWindows()
{
#ifdef Q_OS_WIN
    // What another tool reads of the key: a text and a number, by the Win32 calls.
    const wchar_t *key = L"SOFTWARE\\Quorvel\\Veldora\\4.3\\Settings";
    const auto text = [key](const wchar_t *name) {
        wchar_t value[256] = {};
        DWORD size = sizeof value;
        const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, value, &size);
        return status == ERROR_SUCCESS ? QString::fromWCharArray(value) : QStringLiteral("<none>");
    };
    const auto number = [key](const wchar_t *name) {
        DWORD value = 0;
        DWORD size = sizeof value;
        const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_DWORD, nullptr, &value, &size);
        return status == ERROR_SUCCESS ? qint64(value) : qint64(-1);
    };
    SettingsStore::setFileOverride(QString());
    SettingsStore store;
    // A machine's own settings are put back afterwards.
    const bool hadCountry = store.contains(QStringLiteral("Country"));
    const QString country = store.readString(QStringLiteral("Country"));
    const bool hadVersion = store.contains(QStringLiteral("SubVersion"));
    const int version = store.readInteger(QStringLiteral("SubVersion"));
    store.writeString(QStringLiteral("Country"), QStringLiteral("Тестландия"));
    store.writeInteger(QStringLiteral("SubVersion"), 7);
    QCOMPARE(text(L"Country"), QStringLiteral("Тестландия"));
    QCOMPARE(number(L"SubVersion"), qint64(7));
    if (hadCountry)
        store.writeString(QStringLiteral("Country"), country);
    else
        RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"Country");
    if (hadVersion)
        store.writeInteger(QStringLiteral("SubVersion"), version);
    else
        RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"SubVersion");
#else
    QSKIP("the registry is Windows' own");
#endif
}

void TestPlatform::appDataFolderHasNoTrailingSeparator()
{
    TestEnvironment env(TestEnvironment::TemporaryHome);
    // The folder the system gives for this home, not the one the environment puts in its place.
    ShellFolders::setAppDataOverride(QString());
    const QString path = GetSpecialFolderPath(CSIDL_APPDATA);
    QVERIFY(!path.isEmpty());
    QVERIFY(!path.endsWith(QDir::separator()));
#ifdef Q_OS_WIN
    // The roaming folder of the user's profile, whatever HOME says.
    QVERIFY2(path.endsWith(QStringLiteral("\\AppData\\Roaming"), Qt::CaseInsensitive), qPrintable(path));
#else
    QVERIFY(QDir::fromNativeSeparators(path).startsWith(env.home()));
#endif
    QCOMPARE(GetSpecialFolderPath(5), QString());

    // A folder put in its place is given back in the system's form, without the separator.
    ShellFolders::setAppDataOverride(env.home() + QStringLiteral("/data/"));
    QCOMPARE(GetSpecialFolderPath(CSIDL_APPDATA), QDir::toNativeSeparators(env.home() + QStringLiteral("/data")));
    ShellFolders::setAppDataOverride(QString());
    QCOMPARE(GetSpecialFolderPath(CSIDL_APPDATA), path);
}

void TestPlatform::fixedClock()
{
    const QDateTime moment(QDate(2026, 3, 1), QTime(9, 30));
    Clock::install(std::make_unique<FixedClock>(moment));
    QCOMPARE(Clock::instance().today(), QDate(2026, 3, 1));
    Clock::install(nullptr);
    QVERIFY(Clock::instance().today() != QDate(2026, 3, 1) || QDate::currentDate() == QDate(2026, 3, 1));
}

void TestPlatform::windows1251UnmappableBecomesQuestionMark()
{
    const QByteArray bytes = encodeText(QStringLiteral("Я€\u4E2D"), TextEncoding::Windows1251);
    QCOMPARE(bytes, QByteArray("\xDF\x88?"));
    QCOMPARE(decodeText(QByteArray("\xDF\x88"), TextEncoding::Windows1251), QStringLiteral("Я€"));
}

void TestPlatform::scriptedPromptsAnswerInOrder()
{
    ScriptedPrompts prompts;
    prompts.queueButton(Prompts::No);
    QVERIFY(!prompts.question(QStringLiteral("Удалить?")));
    QVERIFY(prompts.question(QStringLiteral("Ещё?"))); // default: Yes
    prompts.queueFile({true, QStringLiteral("/tmp/a.gsp"), 1});
    const Prompts::FileAnswer answer =
        prompts.openFile({QStringLiteral("Открыть"), {QStringLiteral("a"), QStringLiteral("b")}, 0, {}, {}});
    QVERIFY(answer.accepted);
    QCOMPARE(answer.filterIndex, 1);
    QCOMPARE(prompts.saveFile({}).accepted, false);
    QCOMPARE(prompts.messageTexts(), (QStringList{QStringLiteral("Удалить?"), QStringLiteral("Ещё?")}));
}

void TestPlatform::fileMaskAgreesWithNameFilters()
{
    // The masks are matched by hand; a folder listing's name filter (a wildcard turned into a
    // regular expression, letter case not counting) must give the same answer.
    const QStringList masks = {QStringLiteral("*.dll"), QStringLiteral("*"), QStringLiteral("?"),
        QStringLiteral("a*b*c"), QStringLiteral("*.*"), QStringLiteral("ru_??_*.DLL"), QStringLiteral("**x"),
        QStringLiteral("plain.txt"), QStringLiteral("*a"), QStringLiteral("Ж*.dll"), QStringLiteral("a\\b*")};
    QStringList names = {QStringLiteral("ru_nk_2024.dll"), QStringLiteral("RU_NK_2010.DLL"), QStringLiteral("a"),
        QStringLiteral(""), QStringLiteral("abc"), QStringLiteral("aXbYc"), QStringLiteral("acb"),
        QStringLiteral("x.dll.bak"), QStringLiteral("noext"), QStringLiteral("Plain.TXT"), QStringLiteral("xx"),
        QStringLiteral("aaa"), QStringLiteral("жук.DLL"), QStringLiteral(".dll")};
#ifndef Q_OS_WIN
    // A backslash in a file name: Windows has none (it separates folders, and Qt's wildcards
    // treat it so there).
    names.append(QStringLiteral("a\\b.c"));
#endif
    for (const QString &mask : masks) {
        QVERIFY(FileMask::isSimple(mask));
        const QRegularExpression filter = QRegularExpression::fromWildcard(mask, Qt::CaseInsensitive);
        for (const QString &name : names)
            QVERIFY2(FileMask::matches(name, mask) == filter.match(name).hasMatch(),
                qPrintable(mask + QLatin1Char(' ') + name));
    }
    QVERIFY(!FileMask::isSimple(QStringLiteral("x-[0-9].bak")));
}

void TestPlatform::windows1251TableAgreesWithTheSystemConverter()
{
    // The program reads Windows-1251 through a table of its own; it must read every byte as
    // the system's converter does, and call a text exactly encodable when the converter can
    // take it there and back unchanged.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString system = systemDecode1251(all);
    QCOMPARE(decodeWindows1251(all), system);
    QCOMPARE(decodeText(all, TextEncoding::Windows1251), system);

    // Without a character outside the Basic Multilingual Plane (which converters write as one
    // '?' or as two), the table encodes as the system does.
    const QStringList texts = {system, QStringLiteral("Получатель №5 «ФНС» — 1 000 €"), QStringLiteral("Müller"),
        QStringLiteral("a\u0098b"), QStringLiteral("Ґґ Її Єє Ўў"), QStringLiteral("ё\u0451\u0401"),
        QStringLiteral("\u20BD"), QStringLiteral("中文"), QString()};
    for (const QString &text : texts) {
        bool exact = false;
        const QByteArray bytes = systemEncode1251(text, &exact);
        const std::optional<QByteArray> ours = encodeWindows1251Exactly(text);
        QCOMPARE(ours.has_value(), exact);
        if (ours)
            QCOMPARE(*ours, bytes);
        QCOMPARE(encodeWindows1251(text), bytes);
        QCOMPARE(encodeText(text, TextEncoding::Windows1251), bytes);
    }
    QCOMPARE(encodeWindows1251(QString::fromUtf8("\xF0\x9F\x98\x80!")), QByteArray("?!"));
    QVERIFY(!encodeWindows1251Exactly(QString::fromUtf8("\xF0\x9F\x98\x80")));
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
