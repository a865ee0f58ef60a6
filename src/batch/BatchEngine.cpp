#include "batch/BatchEngine.h"

#include "batch/BatchFileNames.h"
#include "batch/BatchRegister.h"
#include "calc/VersionInForce.h"
#include "calc/uGSPEnginee.h"
#include "data/CourtTables.h"
#include "details/DetailsCheck.h"
#include "details/DetailsFiles.h"
#include "details/DetailsFillText.h"
#include "details/DetailsSession.h"
#include "document/BankExchange.h"
#include "document/DocumentFill.h"
#include "document/PaymentQr.h"
#include "platform/Clock.h"
#include "platform/FileReplace.h"
#include "platform/Money.h"
#include "platform/SafeFile.h"
#include "platform/VeldoraError.h"
#include "richtext/BodyDrawCache.h"
#include "richtext/PdfBook.h"
#include "richtext/PdfSplit.h"
#include "richtext/RichDocument.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <map>

RecipientFillText NoCourtsTable::details(const QString &code, const QDate &) const
{
    throw VeldoraError(QStringLiteral("Неизвестный суд «%1»: таблица судов не подключена; укажите файл реквизитов "
                                      "суда или реквизиты получателя в столбцах таблицы.")
                           .arg(code));
}

namespace {

const QString PreferredCountry = QStringLiteral("Россия");

// A row's failure: its message goes to the register.
struct RowError {
    QString message;
};

[[noreturn]] void fail(const QString &message)
{
    throw RowError{message};
}

bool isCourtCode(const QString &text)
{
    static const QRegularExpression code(QStringLiteral("^[0-9]{2}[A-Z]{2}[0-9]{4}$"));
    return code.match(text).hasMatch();
}

bool isYes(const QString &text)
{
    static const QStringList yes = {QStringLiteral("да"), QStringLiteral("1"), QStringLiteral("+"), QStringLiteral("x"),
        QStringLiteral("х"), QStringLiteral("истина"), QStringLiteral("true"), QStringLiteral("yes"),
        QStringLiteral("v")};
    return yes.contains(text.trimmed().toLower());
}

// The entry of a calculator's list that `value` names: the same name, or the only entry that
// begins with it or holds it (letter case, blanks and punctuation not counting).
int optionIndex(const QStringList &entries, const QString &value)
{
    const QString wanted = ClaimMapping::normalised(value);
    if (wanted.isEmpty())
        return -1;
    for (int pass = 0; pass < 3; ++pass) {
        int found = -1;
        int count = 0;
        for (int i = 0; i < entries.size(); ++i) {
            const QString entry = ClaimMapping::normalised(entries.at(i));
            const bool hit = pass == 0 ? entry == wanted
                : pass == 1            ? entry.startsWith(wanted)
                                       : entry.contains(wanted);
            if (hit) {
                found = found < 0 ? i : found;
                ++count;
            }
        }
        if (count == 1 || (pass == 0 && count > 0))
            return found;
        if (count > 1)
            return -1;
    }
    return -1;
}

QString listText(const QStringList &entries)
{
    return QStringLiteral("«") + entries.join(QStringLiteral("», «")) + QStringLiteral("»");
}

std::optional<QDate> parseDate(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *format : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd", "dd.MM.yy", "dd/MM/yyyy"}) {
        QDate date = QDate::fromString(t, QLatin1String(format));
        if (date.isValid()) {
            if (QLatin1String(format) == QLatin1String("dd.MM.yy"))
                date = date.addYears(100 * ((Clock::instance().today().year() / 100) - (date.year() / 100)));
            return date;
        }
    }
    // A spreadsheet's date cell: days from 30 December 1899.
    bool ok = false;
    const double serial = t.toDouble(&ok);
    if (ok && serial >= 1 && serial < 2958466)
        return QDate(1899, 12, 30).addDays(qint64(serial));
    return std::nullopt;
}

int documentKindOf(const QString &text)
{
    const QString kind = ClaimMapping::normalised(text);
    if (kind.isEmpty() || kind.startsWith(QStringLiteral("квит")) || kind == QStringLiteral("пд4"))
        return ReceiptKind;
    if (kind.startsWith(QStringLiteral("плат")) || kind.contains(QStringLiteral("поручени")))
        return PaymentOrderKind;
    fail(QStringLiteral("Вид документа «%1» не распознан: «Квитанция» или «Платежка».").arg(text.trimmed()));
}

struct PreparedRow {
    FillInput input;
    GSPCalculationData calc;
    QDate date;
};

} // namespace

struct BatchEngine::Impl {
    BatchEngine &engine;
    const SheetTable &table;
    const ClaimMapping &mapping;
    const BatchOptions &options;
    QString country;
    std::map<int, int> versionByYear; // year -> position in the version list, -1: none
    int activeVersion = -1;

    QString value(qsizetype row, ClaimField field) const { return table.cell(row, mapping.column(field)).trimmed(); }
    bool has(ClaimField field) const { return mapping.column(field) >= 0; }

    // Makes the plug-in in force in `year` the current calculator; its version entry.
    QString activate(int year)
    {
        auto found = versionByYear.find(year);
        if (found == versionByYear.end())
            found = versionByYear.emplace(year, versionInForce(engine.m_manager.ListOfInfo(), country, year)).first;
        if (found->second < 0)
            fail(QStringLiteral("Нет модуля расчета госпошлины, действующего в %1 году.").arg(year));
        if (found->second != activeVersion) {
            if (!engine.m_manager.SetVersionByIndex(found->second) || !engine.m_manager.HasCalculator())
                fail(QStringLiteral("Модуль расчета госпошлины не подключился."));
            activeVersion = found->second;
        }
        QStringList versions;
        engine.m_manager.GetVersionsList(versions);
        return versions.value(activeVersion);
    }

    RecipientFillText recipientFromFile(const QString &path) const
    {
        const QString full = QDir(options.sheetFolder).filePath(path);
        DetailsSession session;
        DetailsFiles files(session);
        if (!QFileInfo(full).isFile() || !files.RDATEiniGSP(full))
            fail(QStringLiteral("Не найден файл реквизитов суда «%1».").arg(QDir::toNativeSeparators(full)));
        return recipientFillText(session.recipient);
    }

    RecipientFillText recipientFromColumns(qsizetype row, const QString &name) const
    {
        RecipientFillText r;
        r.name_court = name;
        r.dest = value(row, ClaimField::Recipient);
        r.destINN = value(row, ClaimField::RecipientInn);
        r.destKPP = value(row, ClaimField::RecipientKpp);
        r.numer = value(row, ClaimField::RecipientAccount);
        r.bank_name = value(row, ClaimField::RecipientBank);
        r.bik = value(row, ClaimField::RecipientBik);
        r.ks = value(row, ClaimField::RecipientCorrAccount);
        r.kbk = value(row, ClaimField::Kbk);
        r.OKATO = value(row, ClaimField::Oktmo);
        r.purpose = value(row, ClaimField::Purpose);
        return r;
    }

    RecipientFillText recipient(qsizetype row, const QDate &date, QString &courtShown) const
    {
        const QString code = value(row, ClaimField::CourtCode);
        const QString court = value(row, ClaimField::Court);
        const QString file = value(row, ClaimField::RecipientFile);
        auto fromCode = [&](const QString &c) {
            try {
                RecipientFillText r = engine.m_courts.details(c, date);
                courtShown = r.name_court.isEmpty() ? c : r.name_court;
                return r;
            } catch (const VeldoraError &error) {
                fail(error.message());
            }
        };
        if (!code.isEmpty())
            return fromCode(code.toUpper());
        if (isCourtCode(court.toUpper()))
            return fromCode(court.toUpper());
        if (!file.isEmpty() || court.endsWith(QLatin1String(".gsp"), Qt::CaseInsensitive)) {
            RecipientFillText r = recipientFromFile(file.isEmpty() ? court : file);
            courtShown = r.name_court.isEmpty() ? court : r.name_court;
            return r;
        }
        RecipientFillText r = recipientFromColumns(row, court);
        if (court.isEmpty() && r.dest.isEmpty())
            fail(QStringLiteral("Не указан суд: нет ни кода суда, ни файла его реквизитов, ни получателя."));
        courtShown = court.isEmpty() ? r.dest : court;
        return r;
    }

    // The calculator's choices for the row; the options are those of the active version.
    void choose(qsizetype row, const RecipientFillText &recipient, const QString &code, GSPCalculationData &data) const
    {
        const GSPParamOption &o = engine.m_manager.GSPProperties();
        auto pick = [&](ClaimField field, const QStringList &entries, int fallback, const QString &what) {
            const QString text = value(row, field);
            if (text.isEmpty())
                return fallback;
            const int index = optionIndex(entries, text);
            if (index < 0)
                fail(QStringLiteral("%1 «%2» не распознан(а): модуль расчета знает %3.")
                         .arg(what, text, listText(entries)));
            return index;
        };
        // Without a column the kind of court follows from its code or name.
        int courtKind = 0;
        const CourtTables::Kind *kindOfCode = CourtTables::kind(code.mid(2, 2));
        if ((kindOfCode && kindOfCode->arbitration)
            || (!kindOfCode && recipient.name_court.contains(QStringLiteral("рбитраж"))))
            courtKind = std::max(0, optionIndex(o.SudParams, QStringLiteral("Арбитражный")));
        data.Sud = pick(ClaimField::CourtKind, o.SudParams, courtKind, QStringLiteral("Вид суда"));
        data.Instance = pick(ClaimField::Instance, o.InstanceParams, 0, QStringLiteral("Инстанция"));
        // A ten-digit ИНН is an organisation's, a twelve-digit one a person's.
        int payerKind = 0;
        const QString inn = value(row, ClaimField::PayerInn);
        if (inn.size() == 12)
            payerKind = std::max(0, optionIndex(o.FaceParams, QStringLiteral("Физическое")));
        else if (inn.size() == 10)
            payerKind = std::max(0, optionIndex(o.FaceParams, QStringLiteral("Юридическое")));
        data.Face = pick(ClaimField::PayerKind, o.FaceParams, payerKind, QStringLiteral("Вид плательщика"));

        const QStringList ticks = o.OtherOptionsEnable ? o.OtherOptionsParams : QStringList();
        data.OtherOpt = QList<bool>(ticks.size(), false);
        auto tick = [&](const QString &name, const QString &shown) {
            const int index = optionIndex(ticks, name);
            if (index < 0)
                fail(QStringLiteral("Особый случай «%1» не найден у модуля расчета: он знает %2.")
                         .arg(shown, listText(ticks)));
            data.OtherOpt[index] = true;
        };
        const QString claimKind = value(row, ClaimField::ClaimKind);
        const QString kind = ClaimMapping::normalised(claimKind);
        const bool orderColumn = ClaimMapping::normalised(table.header.value(mapping.column(ClaimField::ClaimKind)))
                                     .contains(QStringLiteral("приказ"));
        if (kind.contains(QStringLiteral("приказ")) || (orderColumn && isYes(claimKind)))
            tick(QStringLiteral("судебного приказа"), claimKind);
        else if (kind.contains(QStringLiteral("неимущ")))
            tick(QStringLiteral("неимущественного"), claimKind);
        else if (kind.contains(QStringLiteral("расторж")) || kind.contains(QStringLiteral("развод")))
            tick(QStringLiteral("Расторжение брака"), claimKind);
        else if (!kind.isEmpty() && !kind.startsWith(QStringLiteral("иск")) && !(orderColumn && !isYes(claimKind))
            && !QStringList{QStringLiteral("нет"), QStringLiteral("0")}.contains(kind))
            tick(claimKind, claimKind);
        static const QRegularExpression separators(QStringLiteral("[;,\\n]"));
        for (const QString &name : value(row, ClaimField::Ticks).split(separators, Qt::SkipEmptyParts)) {
            if (!name.trimmed().isEmpty())
                tick(name, name.trimmed());
        }
    }

    PreparedRow prepare(qsizetype row, BatchRowResult &result)
    {
        PreparedRow p;
        result.payer = value(row, ClaimField::Payer);
        result.caseNumber = value(row, ClaimField::CaseNumber);
        result.price = value(row, ClaimField::Price);
        if (result.payer.isEmpty())
            fail(QStringLiteral("Не указан плательщик."));

        const QString dateText = value(row, ClaimField::PaymentDate);
        if (dateText.isEmpty()) {
            p.date = Clock::instance().today();
        } else if (const std::optional<QDate> date = parseDate(dateText)) {
            p.date = *date;
        } else {
            fail(QStringLiteral("Дата платежа «%1» не распознана: нужна дата вида 31.12.2026.").arg(dateText));
        }

        Currency price = 0;
        if (!result.price.isEmpty()) {
            const std::optional<Currency> parsed = Money::parse(result.price);
            if (!parsed)
                fail(QStringLiteral("Цена иска «%1» — не сумма.").arg(result.price));
            if (*parsed < 0)
                fail(QStringLiteral("Цена иска «%1» меньше нуля.").arg(result.price));
            price = *parsed;
        }
        p.input.documentKind = documentKindOf(value(row, ClaimField::DocumentKind));
        const QString number = value(row, ClaimField::Number);
        p.input.orderNumber = number.isEmpty() ? QString::number(row + 1) : number;
        p.input.orderDate = p.date.toString(QStringLiteral("dd.MM.yyyy"));
        p.input.caseNumber = result.caseNumber;

        QString courtShown;
        p.input.recipient = recipient(row, p.date, courtShown);
        result.court = courtShown;
        if (!result.caseNumber.isEmpty()) {
            QString &purpose = p.input.recipient.purpose;
            purpose = (purpose.isEmpty() ? QStringLiteral("Государственная пошлина") : purpose)
                + QStringLiteral(", дело ") + result.caseNumber;
        }

        PayerFillText &payer = p.input.payer;
        payer.FIOplt = result.payer;
        payer.Adres = value(row, ClaimField::PayerAddress);
        payer.INN = value(row, ClaimField::PayerInn);
        payer.KPP = value(row, ClaimField::PayerKpp);
        payer.numer = value(row, ClaimField::PayerAccount);
        payer.bik = value(row, ClaimField::PayerBik);
        payer.bank_name = value(row, ClaimField::PayerBank);

        result.rulesVersion = activate(p.date.year());
        QString code = value(row, ClaimField::CourtCode).toUpper();
        if (code.isEmpty() && isCourtCode(value(row, ClaimField::Court).toUpper()))
            code = value(row, ClaimField::Court).toUpper();
        choose(row, p.input.recipient, code, p.calc);
        p.calc.Sum = price;
        p.calc.Mrot = engine.m_manager.GSPProperties().MROTDefValue;
        p.calc.CalcString = true;
        p.calc.CalcValue = true;
        return p;
    }

    // The duty of the row; a refusal or nothing to pay fails the row with the plug-in's words.
    Currency duty(const PreparedRow &p, BatchRowResult &result)
    {
        GSPResult answer;
        try {
            answer = engine.m_manager.Calculate(p.calc);
        } catch (const VeldoraError &error) {
            fail(QStringLiteral("Модуль расчета отказал: %1").arg(error.message()));
        }
        result.explanation = answer.StringValue.trimmed();
        result.duty = answer.Value;
        if (answer.Value <= 0) {
            const QStringList lines = result.explanation.split(QLatin1Char('\n'));
            QString reason;
            for (const QString &line : lines) {
                if (line.contains(QStringLiteral("не рассчитана")))
                    reason = line.trimmed();
            }
            fail(reason.isEmpty() ? QStringLiteral("Госпошлина к уплате не начислена (0 руб.); документ не нужен.")
                                  : reason);
        }
        return answer.Value;
    }
};

namespace {

// Rows whose documents are painted into one book and cut into a file each when the book is
// full: the book embeds each font once for all its pages, and at most a book's worth of pages
// is held in memory.
constexpr int ChunkRows = 50;

struct Chunk {
    struct Row {
        qsizetype result; // index in the results
        int firstPage;
        int lastPage;
        QString name;
    };
    QList<Row> rows;
    std::unique_ptr<QBuffer> buffer;
    std::unique_ptr<PdfBook> book;
    // The drawings of the bodies outlive the books: the rows of a batch share a few shapes.
    BodyDrawCache bodies;

    int pageCount() const { return book ? book->pageCount() : 0; }
    void add(const RichDocument &document)
    {
        if (!book) {
            buffer = std::make_unique<QBuffer>();
            buffer->open(QIODevice::WriteOnly);
            book = std::make_unique<PdfBook>(*buffer, QStringLiteral("PDF"), &bodies);
        }
        book->add(document);
    }

    // Cuts the book into its rows' files. A row whose file cannot be written gets the reason.
    void flush(QList<BatchRowResult> &results, const BatchOptions &options)
    {
        if (!book)
            return;
        book->finish();
        QList<std::pair<int, int>> ranges;
        for (const Row &row : std::as_const(rows))
            ranges.append({row.firstPage, row.lastPage});
        QList<QByteArray> parts;
        QString failure;
        try {
            parts = PdfSplit::split(buffer->data(), ranges);
        } catch (const VeldoraError &error) {
            failure = error.message();
        }
        for (qsizetype i = 0; i < rows.size(); ++i) {
            BatchRowResult &result = results[rows.at(i).result];
            const QString path = QDir(options.outputFolder).filePath(rows.at(i).name);
            QString reason;
            if (!failure.isEmpty())
                result.error = failure;
            else if (!options.overwrite && QFileInfo::exists(path))
                result.error = QStringLiteral("Файл «%1» уже есть и не заменен.").arg(rows.at(i).name);
            else if (!SafeFile::tryWrite(path, parts.at(i), &reason))
                result.error = SafeFile::failureText(path, reason);
            if (!result.made())
                result.file.clear();
        }
        rows.clear();
        book.reset();
        buffer.reset();
    }
};

} // namespace

BatchEngine::BatchEngine(TGSPManager &manager, const CourtDetailsSource &courts, QString programFolder)
    : m_manager(manager), m_courts(courts), m_programFolder(std::move(programFolder))
{
}

QString BatchEngine::bankFilePath(const BatchOptions &options)
{
    return options.bankFile.isEmpty() ? QDir(options.outputFolder).filePath(QStringLiteral("Выгрузка в банк.txt"))
                                      : options.bankFile;
}

void BatchEngine::writeBankFile(const QList<std::pair<qsizetype, BankFields::PaymentOrderFields>> &orders,
    const BatchOptions &options, BatchSummary &summary) const
{
    QList<BankFields::PaymentOrderFields> made;
    for (const auto &[result, order] : orders) {
        if (m_results.at(result).made())
            made.append(order);
    }
    if (made.isEmpty())
        return;
    const QString path = bankFilePath(options);
    if (!options.overwrite && QFileInfo::exists(path)) {
        summary.bankProblem = QStringLiteral("Файл «%1» уже есть и не заменен: выгрузка в банк не записана.")
                                  .arg(QDir::toNativeSeparators(path));
        return;
    }
    try {
        BankExchange::write(path, made, Clock::instance().now());
        summary.bankFile = path;
    } catch (const VeldoraError &error) {
        summary.bankProblem = QStringLiteral("Выгрузка в банк не записана: %1").arg(error.message());
    }
}

QString BatchEngine::registerBase(const BatchOptions &options)
{
    QString base = options.registerPath.isEmpty() ? QDir(options.outputFolder).filePath(QStringLiteral("Реестр"))
                                                  : options.registerPath;
    for (const char *extension : {".csv", ".xlsx"}) {
        if (base.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
            base.chop(qsizetype(std::strlen(extension)));
    }
    return base;
}

void BatchEngine::checkOutput(const BatchOptions &options)
{
    const QString folder = options.outputFolder;
    const QString shown = QDir::toNativeSeparators(folder);
    if (folder.isEmpty())
        throw VeldoraError(QStringLiteral("Не выбрана папка для документов."));
    if (!QDir().mkpath(folder))
        throw VeldoraError(QStringLiteral("Не удалось создать папку «%1».").arg(shown));
    {
        QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".veldora-XXXXXX")));
        if (!probe.open())
            throw VeldoraError(
                QStringLiteral("В папку «%1» нельзя записать файлы: %2").arg(shown, probe.errorString()));
    }
    if (options.overwrite)
        return;
    const QString base = registerBase(options);
    QStringList existing;
    for (const QString &path :
        {base + QStringLiteral(".csv"), base + QStringLiteral(".xlsx"), options.combinedPdf, options.bankFile}) {
        if (!path.isEmpty() && QFileInfo::exists(path))
            existing.append(QDir::toNativeSeparators(path));
    }
    if (!existing.isEmpty())
        throw VeldoraError(QStringLiteral("Файлы уже есть и не будут заменены без разрешения: %1.")
                               .arg(existing.join(QStringLiteral(", "))));
}

BatchSummary BatchEngine::run(const SheetTable &table, const ClaimMapping &mapping, const BatchOptions &options,
    const std::function<bool(const BatchProgress &)> &progress)
{
    checkOutput(options);
    m_results.clear();
    Impl impl{*this, table, mapping, options, {}, {}, -1};
    QStringList countries;
    m_manager.GetCountryList(countries);
    impl.country = countries.contains(PreferredCountry, Qt::CaseInsensitive) ? PreferredCountry : countries.value(0);
    if (impl.country.isEmpty())
        throw VeldoraError(QStringLiteral("Нет модулей расчета госпошлины: папка Plugins пуста."));
    m_manager.setCountry(impl.country);
    impl.country = m_manager.Country();

    const QString pattern = options.namePattern.isEmpty() ? BatchFileNames::DefaultPattern : options.namePattern;
    BatchFileNames::Distinct names;
    Chunk chunk;
    QList<std::pair<qsizetype, BankFields::PaymentOrderFields>> orders; // by the row's result
    RichDocument document;
    DocumentFill fill(document, m_programFolder);

    // The combined PDF is written as it goes into a temporary file beside its place.
    std::unique_ptr<QTemporaryFile> combinedFile;
    std::unique_ptr<PdfBook> book;
    if (!options.combinedPdf.isEmpty()) {
        const QFileInfo target(options.combinedPdf);
        if (!QDir().mkpath(target.absolutePath()))
            throw VeldoraError(
                QStringLiteral("Не удалось создать папку «%1».").arg(QDir::toNativeSeparators(target.absolutePath())));
        combinedFile = std::make_unique<QTemporaryFile>(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
        if (!combinedFile->open())
            throw VeldoraError(SafeFile::failureText(options.combinedPdf, combinedFile->errorString()));
        book = std::make_unique<PdfBook>(*combinedFile, QDir::toNativeSeparators(options.combinedPdf));
    }

    BatchSummary summary;
    summary.total = int(table.rows.size());
    for (qsizetype row = 0; row < table.rows.size(); ++row) {
        BatchRowResult result;
        result.number = int(row) + 1;
        result.sourceLine = table.sourceLines.value(row);
        if (progress
            && !progress({int(row), summary.total,
                QStringLiteral("%1 из %2: %3")
                    .arg(row + 1)
                    .arg(summary.total)
                    .arg(impl.value(row, ClaimField::Payer))})) {
            summary.cancelled = true;
            break;
        }
        try {
            PreparedRow p = impl.prepare(row, result);
            // The document's figures, its words and its code all come from the duty in kopecks.
            const Currency amount = roundedToKopecks(impl.duty(p, result));
            result.duty = amount;
            p.input.amount = PaymentAmount{Money::currencyText(amount), amount};
            result.problems = DetailsCheck::documentProblems(p.input);
            if (p.input.documentKind == PaymentOrderKind) {
                const BankFields::PaymentOrderFields order = BankFields::paymentOrderFields(p.input, amount);
                const QStringList problems = BankExchange::orderProblems(order);
                if (problems.isEmpty())
                    orders.append({m_results.size(), order});
                else
                    result.problems.append(
                        QStringLiteral("Не выгружено в банк: ") + problems.join(QStringLiteral("; ")));
            }
            const PaymentQrPayload qr = PaymentQr::payload(p.input);
            result.qr = qr.isEmpty() ? QStringLiteral("нет кода: ") + qr.reason : qr.text;
            fill.ReplaceAll(p.input);
            result.input = p.input;
            if (book) {
                book->add(document);
                result.file = QFileInfo(options.combinedPdf).fileName();
            } else {
                QMap<QString, QString> fields;
                const QString number = impl.value(row, ClaimField::Number);
                fields.insert(QStringLiteral("№"), number.isEmpty() ? QString::number(row + 1) : number);
                fields.insert(QStringLiteral("плательщик"), result.payer);
                fields.insert(QStringLiteral("суд"), result.court);
                fields.insert(QStringLiteral("дело"), result.caseNumber);
                fields.insert(QStringLiteral("инн"), p.input.payer.INN);
                fields.insert(QStringLiteral("дата"), p.date.toString(QStringLiteral("dd.MM.yyyy")));
                const QString name = names.take(BatchFileNames::expand(pattern, fields));
                if (!options.overwrite && QFileInfo::exists(QDir(options.outputFolder).filePath(name)))
                    fail(QStringLiteral("Файл «%1» уже есть и не заменен.").arg(name));
                const int first = chunk.pageCount() + 1;
                chunk.add(document);
                chunk.rows.append({m_results.size(), first, chunk.pageCount(), name});
                result.file = name;
            }
        } catch (const RowError &error) {
            result.error = error.message;
            result.file.clear();
        } catch (const VeldoraError &error) {
            result.error = error.message();
            result.file.clear();
        }
        m_results.append(result);
        if (chunk.rows.size() >= ChunkRows)
            chunk.flush(m_results, options);
    }
    chunk.flush(m_results, options);
    for (const BatchRowResult &result : std::as_const(m_results)) {
        if (result.made()) {
            ++summary.made;
            summary.totalDuty += *result.duty;
        } else {
            ++summary.failed;
        }
    }
    if (progress)
        progress({int(m_results.size()), summary.total, QString()});

    if (book) {
        book->finish();
        if (book->pageCount() > 0) {
            if (!combinedFile->flush() || combinedFile->error() != QFileDevice::NoError)
                throw VeldoraError(SafeFile::failureText(options.combinedPdf, combinedFile->errorString()));
            combinedFile->close();
            if (!options.overwrite && QFileInfo::exists(options.combinedPdf))
                throw VeldoraError(QStringLiteral("Файл «%1» уже есть и не заменен.").arg(options.combinedPdf));
            // Qt keeps a temporary file open until the object goes (on Windows that holds the
            // file in place): the book and the file object go first, the file stays.
            const QString temporary = combinedFile->fileName();
            book.reset();
            combinedFile->setAutoRemove(false);
            combinedFile.reset();
            // The rename replaces the target in one step: a reader sees the old file or the new one.
            QString reason;
            if (!replaceFile(temporary, options.combinedPdf, &reason)) {
                QFile::remove(temporary);
                throw VeldoraError(SafeFile::failureText(options.combinedPdf, reason));
            }
            summary.combinedPdf = options.combinedPdf;
        }
    }
    writeBankFile(orders, options, summary);
    const QString base = registerBase(options);
    summary.registerCsv = base + QStringLiteral(".csv");
    summary.registerXlsx = base + QStringLiteral(".xlsx");
    BatchRegister::write(m_results, summary.registerCsv, summary.registerXlsx);
    return summary;
}
