#include "batch/BatchFileNames.h"
#include "batch/ClaimMapping.h"
#include "batch/CsvReader.h"
#include "batch/SheetTable.h"
#include "batch/XlsxFile.h"
#include "platform/TextEncoding.h"
#include "platform/VeldoraError.h"
#include "tests/support/TestEnvironment.h"

#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

namespace {

// A workbook as a spreadsheet program writes one: shared strings (one with rich text runs
// and a phonetic hint), an inline string, numbers, a sparse row and an empty one.
QByteArray handMadeWorkbook()
{
    const QList<std::pair<const char *, QByteArray>> parts = {
        {"[Content_Types].xml",
            "<?xml version=\"1.0\"?><Types "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
        {"xl/workbook.xml",
            "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
            "<sheet name=\"Заявления\" sheetId=\"3\" r:id=\"rId7\"/><sheet name=\"Другой\" sheetId=\"1\" "
            "r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
            "<?xml version=\"1.0\"?><Relationships "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
            "<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "worksheet\" Target=\"/xl/worksheets/claims.xml\"/>"
            "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "sharedStrings\" Target=\"strings.xml\"/></Relationships>"},
        {"xl/strings.xml",
            QStringLiteral("<?xml version=\"1.0\"?><sst "
                           "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                           "<si><t>Плательщик</t></si><si><t>Цена иска</t></si>"
                           "<si><r><t>ООО </t></r><r><rPr><b/></rPr><t>«Ромашка»</t></r>"
                           "<rPh><t>ромашка</t></rPh></si><si><t xml:space=\"preserve\"> Код суда </t></si>"
                           "</sst>")
                .toUtf8()},
        {"xl/worksheets/sheet1.xml",
            "<?xml version=\"1.0\"?><worksheet><sheetData><row r=\"1\"><c r=\"A1\" "
            "t=\"inlineStr\"><is><t>не тот лист</t></is></c></row></sheetData></worksheet>"},
        {"xl/worksheets/claims.xml",
            QStringLiteral("<?xml version=\"1.0\"?><worksheet "
                           "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                           "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"B2\" t=\"s\"><v>1</v></c><c r=\"D2\" "
                           "t=\"s\"><v>3</v></c></row>"
                           "<row r=\"3\"/>"
                           "<row r=\"4\"><c r=\"A4\" t=\"s\"><v>2</v></c><c r=\"B4\"><v>150000.5</v></c>"
                           "<c r=\"D4\" t=\"inlineStr\"><is><t>77AS0040</t></is></c></row>"
                           "<row r=\"5\"><c r=\"B5\"><f>B4*2</f><v>300001</v></c><c r=\"C5\"><v>1.2345E-2</v></c><c "
                           "r=\"D5\"><v>1.5E+5</v></c>"
                           "<c r=\"AB5\" t=\"b\"><v>1</v></c></row>"
                           "</sheetData></worksheet>")
                .toUtf8()},
    };
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t *archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    zip_source_keep(target);
    for (const auto &[name, bytes] : parts)
        zip_file_add(archive, name, zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0), 0);
    zip_close(archive);
    QByteArray result;
    zip_source_open(target);
    char chunk[4096];
    zip_int64_t got = 0;
    while ((got = zip_source_read(target, chunk, sizeof chunk)) > 0)
        result.append(chunk, qsizetype(got));
    zip_source_close(target);
    zip_source_free(target);
    zip_error_fini(&error);
    return result;
}

} // namespace

class TestBatchInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestEnvironment::enterTestMode(); }

    void csvEncodingsAndSeparators_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QStringLiteral("Плательщик;Цена иска;Адрес\r\n"
                                            "\"ООО \"\"Ромашка\"\"\";150000,50;\"г. Москва;\r\nул. Ленина, 1\"\r\n"
                                            "\r\n"
                                            "Иванов И. И.;1 000;\n");
        QString comma = text;
        comma.replace(QLatin1String(";"), QLatin1String(","));
        comma.replace(QLatin1String("150000,50"), QLatin1String("\"150000,50\""));
        comma.replace(QLatin1String("Москва,"), QLatin1String("Москва;"));
        comma.replace(QLatin1String("Ленина, 1"), QLatin1String("Ленина; 1"));
        QTest::newRow("windows-1251 ;") << *encodeWindows1251Exactly(text);
        QTest::newRow("utf-8 ;") << text.toUtf8();
        QTest::newRow("utf-8 bom ;") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        QTest::newRow("utf-8 bom ,") << QByteArray("\xEF\xBB\xBF") + comma.toUtf8();
        QTest::newRow("utf-8 ,") << comma.toUtf8();
    }
    void csvEncodingsAndSeparators()
    {
        QFETCH(QByteArray, bytes);
        const SheetTable table = CsvReader::parse(bytes);
        QCOMPARE(table.header,
            (QStringList{QStringLiteral("Плательщик"), QStringLiteral("Цена иска"), QStringLiteral("Адрес")}));
        QCOMPARE(table.rows.size(), 2);
        QCOMPARE(table.rows.at(0).at(0), QStringLiteral("ООО \"Ромашка\""));
        QCOMPARE(table.rows.at(0).at(1), QStringLiteral("150000,50"));
        QVERIFY2(table.rows.at(0).at(2).startsWith(QStringLiteral("г. Москва")), qPrintable(table.rows.at(0).at(2)));
        QVERIFY(table.rows.at(0).at(2).contains(QLatin1Char('\n')));
        QVERIFY(!table.rows.at(0).at(2).contains(QLatin1Char('\r')));
        QCOMPARE(table.rows.at(1).at(0), QStringLiteral("Иванов И. И."));
        QCOMPARE(table.sourceLines, (QList<int>{2, 5}));
    }

    void csvErrors()
    {
        QVERIFY_THROWS_EXCEPTION(VeldoraError, CsvReader::parse("a;b\n\"open;1\n2;3\n"));
        QVERIFY_THROWS_EXCEPTION(VeldoraError, CsvReader::parse("\r\n\r\n"));
    }

    void xlsxAsSpreadsheetsWriteIt()
    {
        const SheetTable table = XlsxFile::read(handMadeWorkbook());
        QCOMPARE(table.header,
            (QStringList{
                QStringLiteral("Плательщик"), QStringLiteral("Цена иска"), QString(), QStringLiteral("Код суда")}));
        QCOMPARE(table.rows.size(), 2);
        QCOMPARE(table.rows.at(0),
            (QStringList{
                QStringLiteral("ООО «Ромашка»"), QStringLiteral("150000.5"), QString(), QStringLiteral("77AS0040")}));
        QCOMPARE(table.cell(1, 1), QStringLiteral("300001"));
        QCOMPARE(table.cell(1, XlsxFile::columnIndex(u"AB")), QStringLiteral("1"));
        QCOMPARE(table.cell(1, 2), QStringLiteral("0.012345"));
        QCOMPARE(table.cell(1, 3), QStringLiteral("150000"));
        QCOMPARE(table.sourceLines, (QList<int>{4, 5}));
    }

    void xlsxRoundTrip()
    {
        const QStringList header = {QStringLiteral("№"), QStringLiteral("Текст")};
        const QList<QList<XlsxFile::Cell>> rows = {
            {XlsxFile::numberCell(QStringLiteral("1")), {QStringLiteral(" с пробелами и <&> \"кавычками\" ")}},
            {XlsxFile::numberCell(QStringLiteral("12500.00")), {QStringLiteral("две\nстроки\x01")}},
        };
        const SheetTable table = XlsxFile::read(XlsxFile::write(QStringLiteral("Реестр/1"), header, rows));
        QCOMPARE(table.header, header);
        QCOMPARE(
            table.rows.at(0), (QStringList{QStringLiteral("1"), QStringLiteral(" с пробелами и <&> \"кавычками\" ")}));
        QCOMPARE(table.rows.at(1), (QStringList{QStringLiteral("12500.00"), QStringLiteral("две\nстроки")}));
    }

    void xlsxErrors()
    {
        QByteArray cut = handMadeWorkbook();
        cut.truncate(cut.size() / 2);
        QVERIFY_THROWS_EXCEPTION(VeldoraError, XlsxFile::read(cut));
        // A shared string index past the table.
        const QByteArray damaged = XlsxFile::write(QStringLiteral("x"), {QStringLiteral("a")}, {});
        QVERIFY_THROWS_EXCEPTION(VeldoraError, XlsxFile::read(QByteArray("PK\x03\x04garbage")));
        QTemporaryDir dir;
        const QString xls = dir.filePath(QStringLiteral("old.xls"));
        QFile file(xls);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 rest");
        file.close();
        try {
            readSheetFile(xls);
            QFAIL("an .xls was read");
        } catch (const VeldoraError &error) {
            QVERIFY2(error.message().contains(QStringLiteral(".xlsx")), qPrintable(error.message()));
        }
        // A workbook with only its header: a table without rows, not an error.
        QCOMPARE(XlsxFile::read(damaged).rows.size(), 0);
        QVERIFY_THROWS_EXCEPTION(VeldoraError, readSheetFile(dir.filePath(QStringLiteral("missing.csv"))));
    }

    void recognisesUsualHeaders()
    {
        const QStringList header = {QStringLiteral("№ п/п"), QStringLiteral("ПЛАТЕЛЬЩИК"), QStringLiteral("Адрес"),
            QStringLiteral("инн"), QStringLiteral("КПП плательщика"), QStringLiteral("Сумма иска, руб."),
            QStringLiteral("Код суда"), QStringLiteral("Номер дела"), QStringLiteral("Вид документа"),
            QStringLiteral("Дата платежа"), QStringLiteral("Судебный приказ"), QStringLiteral("Примечание"),
            QStringLiteral("ИНН получателя")};
        const ClaimMapping m = ClaimMapping::recognise(header);
        QCOMPARE(m.column(ClaimField::Number), 0);
        QCOMPARE(m.column(ClaimField::Payer), 1);
        QCOMPARE(m.column(ClaimField::PayerAddress), 2);
        QCOMPARE(m.column(ClaimField::PayerInn), 3);
        QCOMPARE(m.column(ClaimField::PayerKpp), 4);
        QCOMPARE(m.column(ClaimField::Price), 5);
        QCOMPARE(m.column(ClaimField::CourtCode), 6);
        QCOMPARE(m.column(ClaimField::CaseNumber), 7);
        QCOMPARE(m.column(ClaimField::DocumentKind), 8);
        QCOMPARE(m.column(ClaimField::PaymentDate), 9);
        QCOMPARE(m.column(ClaimField::ClaimKind), 10);
        QCOMPARE(m.column(ClaimField::RecipientInn), 12);
        QCOMPARE(m.column(ClaimField::Court), -1);

        // A map over it: by key, by caption, unmapping; and remembered as a map.
        const ClaimMapping mapped =
            ClaimMapping::applyMap(QStringLiteral("price=примечание; Плательщик = Адрес\ninn="), header, m);
        QCOMPARE(mapped.column(ClaimField::Price), 11);
        QCOMPARE(mapped.column(ClaimField::Payer), 2);
        QCOMPARE(mapped.column(ClaimField::PayerInn), -1);
        QCOMPARE(ClaimMapping::applyMap(mapped.toMap(header), header, ClaimMapping()), mapped);
        QCOMPARE(ClaimMapping::headerSetKey(header),
            ClaimMapping::headerSetKey(
                QStringList(header).replaceInStrings(QStringLiteral("ПЛАТЕЛЬЩИК"), QStringLiteral("плательщик"))));
        QVERIFY(ClaimMapping::headerSetKey(header) != ClaimMapping::headerSetKey(header.mid(1)));

        QVERIFY_THROWS_EXCEPTION(VeldoraError, ClaimMapping::applyMap(QStringLiteral("цвет=Адрес"), header, m));
        QVERIFY_THROWS_EXCEPTION(VeldoraError, ClaimMapping::applyMap(QStringLiteral("price=Нет такого"), header, m));
        QVERIFY_THROWS_EXCEPTION(VeldoraError, ClaimMapping::applyMap(QStringLiteral("price"), header, m));
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("payer");
        QTest::addColumn<QString>("expected");
        const QString p = BatchFileNames::DefaultPattern;
        QTest::newRow("cyrillic") << p << QStringLiteral("Иванов Иван") << QStringLiteral("7_Иванов Иван_Суд.pdf");
        QTest::newRow("quotes dropped") << p << QStringLiteral("ООО \"Ромашка\"")
                                        << QStringLiteral("7_ООО Ромашка_Суд.pdf");
        QTest::newRow("slashes") << p << QStringLiteral("../../etc/passwd")
                                 << QStringLiteral("7_.._.._etc_passwd_Суд.pdf");
        QTest::newRow("reserved chars") << p << QStringLiteral("a<b>c:d|e?f*g\\h\ti")
                                        << QStringLiteral("7_a_b_c_d_e_f_g_h_i_Суд.pdf");
        QTest::newRow("device name") << QStringLiteral("{плательщик}") << QStringLiteral("con")
                                     << QStringLiteral("_con.pdf");
        QTest::newRow("dots and blanks at the end")
            << QStringLiteral("{плательщик}. .") << QStringLiteral("  x  ") << QStringLiteral("x.pdf");
        QTest::newRow("empty") << QStringLiteral("{плательщик}") << QString() << QStringLiteral("документ.pdf");
        QTest::newRow("unknown field kept")
            << QStringLiteral("{цвет}_{ПЛАТЕЛЬЩИК}") << QStringLiteral("Я") << QStringLiteral("{цвет}_Я.pdf");
        QTest::newRow("pattern with folders")
            << QStringLiteral("/tmp/{плательщик}") << QStringLiteral("Я") << QStringLiteral("_tmp_Я.pdf");
    }
    void fileNames()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, payer);
        QFETCH(QString, expected);
        const QMap<QString, QString> fields = {{QStringLiteral("№"), QStringLiteral("7")},
            {QStringLiteral("плательщик"), payer}, {QStringLiteral("суд"), QStringLiteral("Суд")}};
        QCOMPARE(BatchFileNames::expand(pattern, fields), expected);
    }

    void longNamesAndDuplicates()
    {
        const QString name = BatchFileNames::expand(
            QStringLiteral("{плательщик}"), {{QStringLiteral("плательщик"), QString(300, QChar(u'ж'))}});
        QVERIFY(name.toUtf8().size() <= 255);
        QVERIFY(name.endsWith(QLatin1String(".pdf")));
        QVERIFY(!BatchFileNames::safe(QString(200, QChar(u'ж')) + QStringLiteral("😀😀")).contains(QChar(0xFFFD)));

        BatchFileNames::Distinct names;
        QCOMPARE(names.take(QStringLiteral("Иванов.pdf")), QStringLiteral("Иванов.pdf"));
        QCOMPARE(names.take(QStringLiteral("ИВАНОВ.pdf")), QStringLiteral("ИВАНОВ (2).pdf"));
        QCOMPARE(names.take(QStringLiteral("Иванов.pdf")), QStringLiteral("Иванов (3).pdf"));
        QCOMPARE(names.take(QStringLiteral("Иванов (2).pdf")), QStringLiteral("Иванов (2) (2).pdf"));
        QCOMPARE(names.take(QStringLiteral("Петров.pdf")), QStringLiteral("Петров.pdf"));
    }
};

QTEST_GUILESS_MAIN(TestBatchInput)
#include "tst_batchinput.moc"
