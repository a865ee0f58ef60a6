#include "batch/BatchEngine.h"
#include "batch/BatchRegister.h"
#include "batch/CsvReader.h"
#include "batch/StoreCourts.h"
#include "batch/XlsxFile.h"
#include "calc/VersionInForce.h"
#include "calc/uGSPEnginee.h"
#include "data/CourtTables.h"
#include "details/Courts.h"
#include "platform/Clock.h"
#include "platform/Money.h"
#include "platform/TextEncoding.h"
#include "platform/VeldoraError.h"
#include "richtext/DocumentFonts.h"
#include "tests/CliRun.h"
#include "tests/data/StoreFixture.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestTools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Treasury = QStringLiteral("Казначейство России (ФНС России);7727406020;770801001;03100643000000018500;"
                                        "ОТДЕЛЕНИЕ ТУЛА БАНКА РОССИИ//УФК по Тульской области, г Тула;017003983;"
                                        "40102810445370000059;45379000");
const QString Header = QStringLiteral("№;Плательщик;ИНН;Адрес;Суд;Код суда;Получатель;ИНН получателя;КПП получателя;"
                                      "Счет получателя;Банк получателя;БИК получателя;Корсчет;ОКТМО;КБК;Цена иска;"
                                      "Вид заявления;Особые случаи;Дата платежа;Дело\r\n");

QString row(const QString &number, const QString &payer, const QString &inn, const QString &court, const QString &code,
    const QString &kbk, const QString &price, const QString &kind = {}, const QString &ticks = {},
    const QString &date = QStringLiteral("15.01.2027"))
{
    return QStringList{number, payer, inn, QStringLiteral("г. Тула, ул. Ленина, д. 1"), court, code, Treasury, kbk,
               price, kind, ticks, date, QStringLiteral("А40-") + number}
               .join(QLatin1Char(';'))
        + QStringLiteral("\r\n");
}

const QString Arbitration = QStringLiteral("18210801000011050110");
const QString General = QStringLiteral("18210803010011050110");

// Three good rows and one of each kind of bad row; the last good one has the first one's name.
QString mixedSheet()
{
    return Header
        + row(QStringLiteral("1"), QStringLiteral("ООО \"Ромашка\""), QStringLiteral("7707083893"),
            QStringLiteral("Арбитражный суд г. Москвы"), {}, Arbitration, QStringLiteral("150000"))
        + row(QStringLiteral("2"), QStringLiteral("Иванов Иван Иванович"), QStringLiteral("500100732259"),
            QStringLiteral("Мировой судья участка № 1"), {}, General, QStringLiteral("50 000,50"),
            QStringLiteral("судебный приказ"))
        + row(QStringLiteral("3"), {}, {}, QStringLiteral("Суд"), {}, General, QStringLiteral("100"))
        + row(QStringLiteral("4"), QStringLiteral("Петров"), {}, QStringLiteral("Суд"), {}, General,
            QStringLiteral("много"))
        + row(QStringLiteral("5"), QStringLiteral("Сидоров"), {}, {}, QStringLiteral("77AS0040"), General,
            QStringLiteral("100"))
        + row(QStringLiteral("6"), QStringLiteral("Кузнецов"), {}, QStringLiteral("Суд"), {}, General,
            QStringLiteral("100"), {}, QStringLiteral("неимущественного, судебного приказа"))
        + row(QStringLiteral("7"), QStringLiteral("Смирнов"), {}, QStringLiteral("Суд"), {}, General,
            QStringLiteral("100"), {}, {}, QStringLiteral("31.02.2026"))
        + row(QStringLiteral("1"), QStringLiteral("ООО «Ромашка»"), QStringLiteral("7707083893"),
            QStringLiteral("Арбитражный суд г. Москвы"), {}, Arbitration, QStringLiteral("1000000"));
}

int pdfPages(const QByteArray &pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    return int(pdf.count("/Type /Page") - pdf.count("/Type /Pages"));
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestBatch : public QObject
{
    Q_OBJECT

private:
    TGSPManager m_manager;
    QString m_country;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestEnvironment> m_home;
    SheetTable m_sheet;

    BatchOptions options(const QString &folder = QStringLiteral("out")) const
    {
        BatchOptions o;
        o.outputFolder = m_dir->filePath(folder);
        o.sheetFolder = m_dir->path();
        return o;
    }

    // The duty the plug-in in force gives for a claim, asked directly.
    Currency dutyOf(int year, int sud, int face, Currency price, int tick = -1)
    {
        m_manager.setCountry(QStringLiteral("Россия"));
        m_manager.SetVersionByIndex(versionInForce(m_manager.ListOfInfo(), m_manager.Country(), year));
        GSPCalculationData data;
        data.Sud = sud;
        data.Instance = 0;
        data.Face = face;
        data.Sum = price;
        data.CalcValue = true;
        data.OtherOpt = QList<bool>(m_manager.GSPProperties().OtherOptionsParams.size(), false);
        if (tick >= 0)
            data.OtherOpt[tick] = true;
        return m_manager.Calculate(data).Value;
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestEnvironment::enterTestMode();
        // veldora-cli batch writes into the journal of the user's store: a home of its own.
        m_home = std::make_unique<TestEnvironment>(TestEnvironment::TemporaryHome);
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2027, 1, 10), QTime(9, 0))));
        DocumentFonts::install(QStringLiteral(VELDORA_PROGRAM_DIR));
        m_manager.setModulesFindPath(QStringLiteral(VELDORA_PROGRAM_DIR "/Plugins"));
        QVERIFY(m_manager.FindModules() >= 2);
        m_sheet = CsvReader::parse(mixedSheet().toUtf8());
    }
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void eachRowItsDocumentOrItsReason()
    {
        const NoCourtsTable courts;
        BatchEngine engine(m_manager, courts, QStringLiteral(VELDORA_PROGRAM_DIR));
        const BatchOptions o = options();
        const BatchSummary summary = engine.run(m_sheet, ClaimMapping::recognise(m_sheet.header), o);
        QCOMPARE(summary.total, 8);
        QCOMPARE(summary.made, 3);
        QCOMPARE(summary.failed, 5);

        const QList<BatchRowResult> &rows = engine.results();
        const QStringList expectedErrors = {{}, {}, QStringLiteral("Не указан плательщик"), QStringLiteral("не сумма"),
            QStringLiteral("Неизвестный суд «77AS0040»"), QStringLiteral("несовместимые"),
            QStringLiteral("«31.02.2026» не распознана"), {}};
        for (int i = 0; i < rows.size(); ++i) {
            QVERIFY2(
                expectedErrors.at(i).isEmpty() ? rows.at(i).made() : rows.at(i).error.contains(expectedErrors.at(i)),
                qPrintable(QStringLiteral("%1: %2").arg(i + 1).arg(rows.at(i).error)));
            QVERIFY(rows.at(i).made() || rows.at(i).file.isEmpty());
        }
        QCOMPARE(rows.at(0).file, QStringLiteral("1_ООО Ромашка_Арбитражный суд г. Москвы.pdf"));
        QCOMPARE(rows.at(7).file, QStringLiteral("1_ООО «Ромашка»_Арбитражный суд г. Москвы.pdf"));
        QCOMPARE(rows.at(1).sourceLine, 3);

        // The duties are the plug-in's own for the same claims: arbitration for an organisation,
        // a court order of general jurisdiction for a person (twelve-digit ИНН).
        const Currency first = dutyOf(2027, 1, 0, 150000 * 10000LL);
        const Currency order = dutyOf(2027, 0, 1, 500005000LL, 1);
        QCOMPARE(*rows.at(0).duty, first);
        QCOMPARE(*rows.at(1).duty, order);
        QVERIFY(order > 0 && first > order);
        QCOMPARE(summary.totalDuty, first + order + dutyOf(2027, 1, 0, 1000000 * 10000LL));
        QVERIFY(rows.at(0).rulesVersion.contains(QStringLiteral("259-ФЗ")));
        QVERIFY(rows.at(1).explanation.contains(QStringLiteral("приказ")));

        // One page per document, no temporary file left beside them.
        QStringList files = QDir(o.outputFolder).entryList(QDir::Files, QDir::Name);
        QCOMPARE(files.size(), 5);
        for (int i : {0, 1, 7})
            QCOMPARE(pdfPages(readAll(QDir(o.outputFolder).filePath(rows.at(i).file))), 1);

        // The register in both forms, line for line what the engine made.
        const SheetTable csv = CsvReader::parse(readAll(summary.registerCsv));
        const SheetTable xlsx = XlsxFile::read(readAll(summary.registerXlsx));
        QCOMPARE(csv.header, BatchRegister::header());
        QCOMPARE(xlsx.header, csv.header);
        QCOMPARE(csv.rows.size(), 8);
        for (int i = 0; i < rows.size(); ++i) {
            QStringList expected = BatchRegister::cells(rows.at(i));
            QCOMPARE(csv.rows.at(i), expected);
            while (!expected.isEmpty() && expected.last().isEmpty())
                expected.removeLast();
            QCOMPARE(xlsx.rows.at(i), expected);
        }
        QCOMPARE(csv.cell(0, 6), Money::plainText(first));
        QVERIFY(csv.cell(0, 10).startsWith(QStringLiteral("ST0001")));
        QVERIFY(
            csv.cell(0, 10).contains(QStringLiteral("|Sum=") + QString::number(Money::roundToKopecks(first) / 100)));
    }

    void theCodeOnTheReceiptIsTheRegistersPayload()
    {
        VELDORA_REQUIRE_TOOL("pdftoppm");
        VELDORA_REQUIRE_TOOL("zbarimg");
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        QVERIFY2(!pdftoppm.isEmpty() && !zbarimg.isEmpty(), "scripts/deps installs poppler-utils and zbar-tools");
        const NoCourtsTable courts;
        BatchEngine engine(m_manager, courts, QStringLiteral(VELDORA_PROGRAM_DIR));
        const BatchOptions o = options();
        engine.run(m_sheet, ClaimMapping::recognise(m_sheet.header), o);
        const BatchRowResult &made = engine.results().at(1);
        QProcess render;
        render.start(pdftoppm,
            {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                QDir(o.outputFolder).filePath(made.file), m_dir->filePath(QStringLiteral("page"))});
        QVERIFY(render.waitForFinished(60000) && render.exitCode() == 0);
        QProcess zbar;
        zbar.start(zbarimg,
            {QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sbinary"), QStringLiteral("--nodbus"),
                m_dir->filePath(QStringLiteral("page.png"))});
        QVERIFY(zbar.waitForFinished(60000));
        const QString read = decodeWindows1251(zbar.readAllStandardOutput());
        QVERIFY2(read.startsWith(made.qr), qPrintable(read));
    }

    void combinedPdfHasAPagePerDocument()
    {
        const NoCourtsTable courts;
        BatchEngine engine(m_manager, courts, QStringLiteral(VELDORA_PROGRAM_DIR));
        BatchOptions o = options();
        o.combinedPdf = m_dir->filePath(QStringLiteral("все/Все.pdf"));
        const BatchSummary summary = engine.run(m_sheet, ClaimMapping::recognise(m_sheet.header), o);
        QCOMPARE(summary.combinedPdf, o.combinedPdf);
        QCOMPARE(pdfPages(readAll(o.combinedPdf)), 3);
        QCOMPARE(QDir(o.outputFolder).entryList(QDir::Files).size(), 2); // the register alone
        QCOMPARE(QDir(m_dir->filePath(QStringLiteral("все"))).entryList(QDir::Files),
            QStringList{QStringLiteral("Все.pdf")});
        QCOMPARE(engine.results().at(0).file, QStringLiteral("Все.pdf"));
    }

    void cancelKeepsWhatWasMade()
    {
        const NoCourtsTable courts;
        BatchEngine engine(m_manager, courts, QStringLiteral(VELDORA_PROGRAM_DIR));
        const BatchOptions o = options();
        QList<int> told;
        const BatchSummary summary =
            engine.run(m_sheet, ClaimMapping::recognise(m_sheet.header), o, [&](const BatchProgress &p) {
                told.append(p.done);
                return p.done < 2;
            });
        QVERIFY(summary.cancelled);
        QCOMPARE(told, (QList<int>{0, 1, 2, 2}));
        QCOMPARE(engine.results().size(), 2);
        QCOMPARE(summary.made, 2);
        QCOMPARE(CsvReader::parse(readAll(summary.registerCsv)).rows.size(), 2);
        QCOMPARE(QDir(o.outputFolder).entryList(QDir::Files).size(), 4);
    }

    void existingFilesNeedTheUsersWord()
    {
        const NoCourtsTable courts;
        BatchEngine engine(m_manager, courts, QStringLiteral(VELDORA_PROGRAM_DIR));
        BatchOptions o = options();
        QVERIFY(QDir().mkpath(o.outputFolder));
        const QString taken =
            QDir(o.outputFolder).filePath(QStringLiteral("1_ООО Ромашка_Арбитражный суд г. Москвы.pdf"));
        QFile file(taken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
        file.close();
        engine.run(m_sheet, ClaimMapping::recognise(m_sheet.header), o);
        QVERIFY(engine.results().at(0).error.contains(QStringLiteral("уже есть")));
        QCOMPARE(readAll(taken), QByteArray("old"));
        QVERIFY(engine.results().at(7).made());

        // The register of that run is there now: a second run stops before it begins.
        QVERIFY_THROWS_EXCEPTION(VeldoraError, engine.run(m_sheet, ClaimMapping::recognise(m_sheet.header), o));
        o.overwrite = true;
        engine.run(m_sheet, ClaimMapping::recognise(m_sheet.header), o);
        QVERIFY(engine.results().at(0).made());
        QCOMPARE(pdfPages(readAll(taken)), 1);
    }

    void unwritableFolderStopsBeforeAnyRow()
    {
        const QString blocker = m_dir->filePath(QStringLiteral("файл"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        BatchOptions o = options();
        o.outputFolder = blocker + QStringLiteral("/папка");
        const NoCourtsTable courts;
        BatchEngine engine(m_manager, courts, QStringLiteral(VELDORA_PROGRAM_DIR));
        try {
            engine.run(m_sheet, ClaimMapping::recognise(m_sheet.header), o);
            QFAIL("a batch ran into a folder that cannot be made");
        } catch (const VeldoraError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("папку")), qPrintable(error.message()));
        }
        QVERIFY(engine.results().isEmpty());
    }

    void recipientFromDetailsFile()
    {
        QFile gsp(m_dir->filePath(QStringLiteral("суд.gsp")));
        QVERIFY(gsp.open(QIODevice::WriteOnly));
        gsp.write(*encodeWindows1251Exactly(QStringLiteral(
            "[data]\r\nver=1\r\nname_court=Тульский областной суд\r\ndest=Казначейство России (ФНС России)\r\n"
            "numer=03100643000000018500\r\nks=40102810445370000059\r\nbik=017003983\r\n"
            "bank_name=ОТДЕЛЕНИЕ ТУЛА БАНКА РОССИИ\r\ndestINN=7727406020\r\ndestKPP=770801001\r\n"
            "kbk=18210803010011050110\r\nOKATO=70701000\r\npurpose=Госпошлина\r\n")));
        gsp.close();
        const SheetTable sheet = CsvReader::parse(QStringLiteral("Плательщик,Суд,Цена иска\nИванов,суд.gsp,1000\n"
                                                                 "Петров,нет.gsp,1000\n")
                                                      .toUtf8());
        const NoCourtsTable courts;
        BatchEngine engine(m_manager, courts, QStringLiteral(VELDORA_PROGRAM_DIR));
        const BatchSummary summary = engine.run(sheet, ClaimMapping::recognise(sheet.header), options());
        QCOMPARE(summary.made, 1);
        QCOMPARE(engine.results().at(0).court, QStringLiteral("Тульский областной суд"));
        QCOMPARE(engine.results().at(0).file, QStringLiteral("1_Иванов_Тульский областной суд.pdf"));
        QVERIFY(engine.results().at(1).error.contains(QStringLiteral("нет.gsp")));
    }

    void courtsOfTheStore()
    {
        StoreFixture fixture;
        StoreConnection store;
        store.open(fixture.path);
        const StoreCourts courts{Courts(store)};
        const SheetTable sheet = CsvReader::parse(QStringLiteral("Плательщик;ИНН;Код суда;Цена иска;Дата платежа\n"
                                                                 "ООО Ромашка;7707083893;71as0068;150000;15.01.2027\n"
                                                                 "Иванов;;71OS0000;150000;15.01.2027\n"
                                                                 "Петров;;99XX0000;1000;15.01.2027\n")
                                                      .toUtf8());
        BatchEngine engine(m_manager, courts, QStringLiteral(VELDORA_PROGRAM_DIR));
        const BatchSummary summary = engine.run(sheet, ClaimMapping::recognise(sheet.header), options());
        const QList<BatchRowResult> &rows = engine.results();
        QVERIFY2(rows.at(0).made(), qPrintable(rows.at(0).error));
        QCOMPARE(rows.at(0).court, QStringLiteral("Арбитражный суд Тульской области"));
        // The court's kind follows from its code: an arbitration court's duty.
        QCOMPARE(*rows.at(0).duty, dutyOf(2027, 1, 0, 150000 * 10000LL));
        QVERIFY2(rows.at(0).qr.contains(QStringLiteral("|PayeeINN=7727406020|")), qPrintable(rows.at(0).qr));
        QVERIFY(rows.at(0).qr.contains(QStringLiteral("|CBC=18210801000011050110|")));
        QVERIFY2(rows.at(1).made(), qPrintable(rows.at(1).error));
        QCOMPARE(rows.at(1).court, QStringLiteral("Тульский областной суд"));
        QCOMPARE(*rows.at(1).duty, dutyOf(2027, 0, 0, 150000 * 10000LL));
        QVERIFY(*rows.at(1).duty != *rows.at(0).duty);
        QVERIFY(rows.at(2).error.contains(QStringLiteral("Неизвестный суд «99XX0000»")));
        QCOMPARE(summary.made, 2);

        // A store made by an older program has no courts: a code says what to do.
        const StoreCourts none(QStringLiteral("база данных не открыта."));
        try {
            none.details(QStringLiteral("71AS0068"), QDate(2027, 1, 15));
            QFAIL("a court found without a store");
        } catch (const VeldoraError &error) {
            QVERIFY(error.message().contains(QStringLiteral("не открыта")));
        }
    }

    // A thousand claims against the courts of the table, made by the command line: a
    // one-page PDF each, the codes of a sample read back with zbar, and the duties of a sample
    // as veldora-cli calc gives them for the same claims.
    void thousandClaimsAgainstTheCourtsTable()
    {
        VELDORA_REQUIRE_TOOL("pdftoppm");
        VELDORA_REQUIRE_TOOL("zbarimg");
        StoreFixture fixture;
        QList<Court> courts;
        {
            StoreConnection store;
            store.open(fixture.path);
            for (const Court &court : Courts(store).all()) {
                if (!court.row.code.isEmpty() && !court.row.oktmo.isEmpty())
                    courts.append(court);
            }
        }
        QVERIFY(courts.size() > 200);
        constexpr int Rows = 1000;
        QString csv = QStringLiteral("№;Плательщик;ИНН;Адрес;Код суда;Цена иска;Дата платежа\n");
        for (int i = 0; i < Rows; ++i) {
            const bool person = i % 3 == 0;
            csv += QStringLiteral("%1;%2;%3;г. Тула, ул. Ленина, д. %1;%4;%5;15.01.2027\n")
                       .arg(i + 1)
                       .arg(person ? QStringLiteral("Иванов Иван %1").arg(i + 1)
                                   : QStringLiteral("ООО «Заря-%1»").arg(i + 1))
                       .arg(person ? QStringLiteral("500100732259") : QStringLiteral("7707083893"))
                       .arg(courts.at(i % courts.size()).row.code)
                       .arg(QString::number(5000 + 1237 * i) + QStringLiteral(",50"));
        }
        const QString sheet = m_dir->filePath(QStringLiteral("тысяча.csv"));
        QFile file(sheet);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(csv.toUtf8());
        file.close();
        const QString out = m_dir->filePath(QStringLiteral("тысяча"));
        const CliRun run = runCli(
            {QStringLiteral("batch"), sheet, QStringLiteral("--out"), out, QStringLiteral("--store"), fixture.path});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err.right(2000)));

        const SheetTable reg = CsvReader::parse(readAll(QDir(out).filePath(QStringLiteral("Реестр.csv"))));
        QCOMPARE(reg.rows.size(), Rows);
        QCOMPARE(QDir(out).entryList({QStringLiteral("*.pdf")}).size(), Rows);
        for (int i : {0, 1, 499, 998, 999}) {
            const QString pdf = QDir(out).filePath(reg.cell(i, 9));
            QCOMPARE(pdfPages(readAll(pdf)), 1);
            const CourtTables::Kind *kind = CourtTables::kind(courts.at(i % courts.size()).row.kind);
            QVERIFY(kind);
            const int sud = kind->arbitration ? 1 : 0;
            const QString version =
                QString::number(versionInForce(m_manager.ListOfInfo(), QStringLiteral("Россия"), 2027));
            const CliRun calc = runCli({QStringLiteral("calc"), QStringLiteral("--country"), QStringLiteral("Россия"),
                QStringLiteral("--version"), version, QStringLiteral("--sud"), QString::number(sud),
                QStringLiteral("--face"), QString::number(i % 3 == 0 ? 1 : 0), QStringLiteral("--sum"), reg.cell(i, 5),
                QStringLiteral("--no-text")});
            QCOMPARE(calc.exitCode, 0);
            QCOMPARE(Money::parse(reg.cell(i, 6)), Money::parse(calc.out.trimmed()));
        }
        for (int i : {0, 777}) {
            QProcess render;
            render.start(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                    QDir(out).filePath(reg.cell(i, 9)), m_dir->filePath(QStringLiteral("sample"))});
            QVERIFY(render.waitForFinished(60000) && render.exitCode() == 0);
            QProcess zbar;
            zbar.start(QStringLiteral("zbarimg"),
                {QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sbinary"), QStringLiteral("--nodbus"),
                    m_dir->filePath(QStringLiteral("sample.png"))});
            QVERIFY(zbar.waitForFinished(60000));
            const QString read = decodeWindows1251(zbar.readAllStandardOutput());
            QVERIFY2(read.startsWith(reg.cell(i, 10)), qPrintable(read));
            QVERIFY(reg.cell(i, 10).contains(QStringLiteral("|OKTMO=") + courts.at(i % courts.size()).row.oktmo));
        }
    }

    void paymentOrdersGoToTheBankInOneFile()
    {
        const QString header = QStringLiteral("№;Плательщик;ИНН;КПП;Счет;БИК;Банк;Суд;")
            + Header.section(QLatin1Char(';'), 6, 14) + QStringLiteral(";Цена иска;Вид документа\n");
        auto order = [](const QString &number, const QString &account, const QString &kind) {
            return QStringLiteral("%1;ООО Ромашка;7707083893;770701001;%2;044525225;ПАО СБЕРБАНК;Суд;")
                       .arg(number, account)
                + Treasury + QStringLiteral(";") + General + QStringLiteral(";100000;") + kind + QStringLiteral("\n");
        };
        const SheetTable sheet = CsvReader::parse(
            (header + order(QStringLiteral("11"), QStringLiteral("40702810900000000001"), QStringLiteral("Платежка"))
                + order(QStringLiteral("12"), {}, QStringLiteral("платежное поручение"))
                + order(QStringLiteral("13"), QStringLiteral("40702810900000000001"), {})
                + order(QStringLiteral("14"), QStringLiteral("40702810900000000001"), QStringLiteral("платежка")))
                .toUtf8());
        const NoCourtsTable courts;
        BatchEngine engine(m_manager, courts, QStringLiteral(VELDORA_PROGRAM_DIR));
        const BatchOptions o = options();
        const BatchSummary summary = engine.run(sheet, ClaimMapping::recognise(sheet.header), o);
        QCOMPARE(summary.made, 4);
        QCOMPARE(summary.bankFile, QDir(o.outputFolder).filePath(QStringLiteral("Выгрузка в банк.txt")));
        const QString bank = decodeWindows1251(readAll(summary.bankFile));
        QVERIFY(bank.startsWith(QStringLiteral("1CClientBankExchange")));
        QCOMPARE(bank.count(QStringLiteral("СекцияДокумент=Платежное поручение")), 2);
        QVERIFY(bank.contains(QStringLiteral("Номер=11\r\n")));
        QVERIFY(bank.contains(QStringLiteral("Номер=14\r\n")));
        // An order without the payer's account is printed, not sent: the register says so.
        QVERIFY2(engine.results().at(1).problems.join(QLatin1Char(' ')).contains(QStringLiteral("Не выгружено в банк")),
            qPrintable(engine.results().at(1).problems.join(QLatin1Char(' '))));
        QVERIFY(summary.bankProblem.isEmpty());
    }

    void commandLine()
    {
        const QString sheet = m_dir->filePath(QStringLiteral("claims.csv"));
        QFile file(sheet);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(*encodeWindows1251Exactly(mixedSheet()));
        file.close();
        const QString out = m_dir->filePath(QStringLiteral("cli"));

        // No store here: the row with a court code cannot be made, and says why.
        const QString noStore = m_dir->filePath(QStringLiteral("нет.mdb"));
        CliRun run =
            runCli({QStringLiteral("batch"), sheet, QStringLiteral("--out"), out, QStringLiteral("--store"), noStore});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("Строк: 8 из 8 (100 %)")), qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("Строка 4: Не указан плательщик")), qPrintable(run.err));
        QVERIFY2(run.out.contains(QStringLiteral("Сделано: 3, не сделано: 5")), qPrintable(run.out));
        QVERIFY2(run.err.contains(QStringLiteral("Строка 6: Суд «77AS0040» не найден")), qPrintable(run.err));

        // Only the good rows, mapped by --map onto other names: every row made.
        QString renamed = mixedSheet().replace(QStringLiteral("Цена иска"), QStringLiteral("Долг"));
        QStringList lines = renamed.split(QStringLiteral("\r\n"));
        const QString good = QStringList{lines.at(0), lines.at(1), lines.at(2)}.join(QStringLiteral("\r\n"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("\xEF\xBB\xBF") + good.toUtf8());
        file.close();
        run = runCli({QStringLiteral("batch"), sheet, QStringLiteral("--out"), out, QStringLiteral("--combined"),
            m_dir->filePath(QStringLiteral("all.pdf")), QStringLiteral("--register"),
            m_dir->filePath(QStringLiteral("реестр.csv")), QStringLiteral("--map"), QStringLiteral("price=Долг")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(pdfPages(readAll(m_dir->filePath(QStringLiteral("all.pdf")))), 2);
        QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("реестр.xlsx"))));

        // The same again: the register and the PDF are there and are not replaced.
        QCOMPARE(runCli({QStringLiteral("batch"), sheet, QStringLiteral("--out"), out, QStringLiteral("--combined"),
                            m_dir->filePath(QStringLiteral("all.pdf"))})
                     .exitCode,
            2);
        QCOMPARE(
            runCli({QStringLiteral("batch"), m_dir->filePath(QStringLiteral("нет.csv")), QStringLiteral("--out"), out})
                .exitCode,
            2);
        QCOMPARE(runCli({QStringLiteral("batch"), sheet}).exitCode, 2);
        // An output folder that cannot be made: said before any row, nothing written.
        const CliRun blocked =
            runCli({QStringLiteral("batch"), sheet, QStringLiteral("--out"), sheet + QStringLiteral("/папка")});
        QCOMPARE(blocked.exitCode, 2);
        QVERIFY2(blocked.err.contains(QStringLiteral("Не удалось создать папку")), qPrintable(blocked.err));
        QCOMPARE(runCli({QStringLiteral("batch"), sheet, QStringLiteral("--out"), out, QStringLiteral("--map"),
                            QStringLiteral("price=Нет")})
                     .exitCode,
            2);
    }
};

QTEST_MAIN(TestBatch)
#include "tst_batch.moc"
