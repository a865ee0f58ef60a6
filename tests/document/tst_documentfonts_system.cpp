// The shipped fonts on a machine that has the stand-ins itself (Debian with
// fonts-liberation2): nothing is read twice, and the office faces still get the stand-ins.
#include "richtext/DocumentFonts.h"
#include "tests/support/TestEnvironment.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTest>

class TestDocumentFontsSystem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void systemStandInsAreNotRegisteredAgain()
    {
        TestEnvironment::enterTestMode();
        for (const char *family : {"Liberation Serif", "Liberation Sans", "Liberation Mono"})
            QVERIFY2(QFontDatabase::styles(QLatin1String(family)).contains(QStringLiteral("Bold Italic")), family);
        QVERIFY(!QFontDatabase::hasFamily(QStringLiteral("Times New Roman")));

        const DocumentFonts::Report report = DocumentFonts::install(QStringLiteral(VELDORA_PROGRAM_DIR));
        QCOMPARE(report.failedFiles, QStringList());
        QCOMPARE(report.registeredFiles, QStringList());
        QCOMPARE(report.substituted,
            (QStringList{QStringLiteral("Times New Roman"), QStringLiteral("Arial"), QStringLiteral("Courier New")}));
        QCOMPARE(QFontInfo(QFont(QStringLiteral("Times New Roman"))).family(), QStringLiteral("Liberation Serif"));
        QFont boldItalic(QStringLiteral("Courier New"));
        boldItalic.setBold(true);
        boldItalic.setItalic(true);
        QCOMPARE(QFontInfo(boldItalic).family(), QStringLiteral("Liberation Mono"));
        QVERIFY(QFontInfo(boldItalic).bold());
        QVERIFY(QFontInfo(boldItalic).italic());
    }
};

QTEST_MAIN(TestDocumentFontsSystem)
#include "tst_documentfonts_system.moc"
