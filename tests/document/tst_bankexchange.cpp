// The payment order as a file for the bank's client program, read back by a reader written here
// from the format's description and compared field by field with the printed order.
#include "details/DetailsFiles.h"
#include "details/DetailsFillText.h"
#include "details/DetailsSession.h"
#include "document/BankExchange.h"
#include "document/DocumentFill.h"
#include "platform/VeldoraError.h"
#include "richtext/DocumentFonts.h"
#include "richtext/RichDocument.h"
#include "tests/CliRun.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Windows-1251 as the format's files use it: the Cyrillic letters and the few signs a payment
// text holds. Any other byte above 0x7f fails the reading.
std::optional<QString> fromWindows1251(const QByteArray &bytes)
{
    QString out;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out += QLatin1Char(ch);
        else if (b >= 0xc0)
            out += QChar(0x0410 + (b - 0xc0));
        else if (b == 0xa8)
            out += QChar(0x0401);
        else if (b == 0xb8)
            out += QChar(0x0451);
        else if (b == 0xab || b == 0xbb || b == 0xa0)
            out += QChar(char16_t(b));
        else if (b == 0xb9)
            out += QChar(0x2116);
        else if (b == 0x96)
            out += QChar(0x2013);
        else if (b == 0x97)
            out += QChar(0x2014);
        else
            return std::nullopt;
    }
    return out;
}

// A file of the exchange format as its description has it: the mark line, the header's
// pairs, document sections from "СекцияДокумент=" to "КонецДокумента", "КонецФайла" last.
struct ExchangeFile {
    QMultiMap<QString, QString> header;
    QList<QMap<QString, QString>> documents;
    QString error; // empty when the file keeps the rules
};

ExchangeFile readExchange(const QByteArray &bytes)
{
    ExchangeFile file;
    if (!bytes.endsWith("\r\n")) {
        file.error = QStringLiteral("the last line has no CR LF");
        return file;
    }
    const QList<QByteArray> rawLines = bytes.chopped(2).split('\n');
    QStringList lines;
    for (const QByteArray &raw : rawLines) {
        if (raw.contains('\r') && !raw.endsWith('\r')) {
            file.error = QStringLiteral("a CR inside a line");
            return file;
        }
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        if (&raw != &rawLines.last() && !raw.endsWith('\r')) {
            file.error = QStringLiteral("a line ended by LF alone");
            return file;
        }
        const std::optional<QString> text = fromWindows1251(line);
        if (!text) {
            file.error = QStringLiteral("a byte that is no Windows-1251 letter");
            return file;
        }
        lines << *text;
    }
    if (lines.value(0) != QLatin1String("1CClientBankExchange")) {
        file.error = QStringLiteral("no mark line");
        return file;
    }
    if (lines.last() != QStringLiteral("КонецФайла")) {
        file.error = QStringLiteral("no end of file");
        return file;
    }
    QMap<QString, QString> *document = nullptr;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line == QStringLiteral("КонецДокумента")) {
            if (!document) {
                file.error = QStringLiteral("end of a document that did not begin");
                return file;
            }
            document = nullptr;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            file.error = QStringLiteral("a line with no key: ") + line;
            return file;
        }
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 1);
        if (key == QStringLiteral("СекцияДокумент")) {
            if (document) {
                file.error = QStringLiteral("a document inside a document");
                return file;
            }
            file.documents.append({{key, value}});
            document = &file.documents.last();
        } else if (document) {
            if (document->contains(key)) {
                file.error = QStringLiteral("a key twice in a document: ") + key;
                return file;
            }
            document->insert(key, value);
        } else if (!file.documents.isEmpty()) {
            file.error = QStringLiteral("a header key after the documents: ") + key;
            return file;
        } else {
            file.header.insert(key, value);
        }
    }
    if (document)
        file.error = QStringLiteral("a document with no end");
    for (const char *key : {"ВерсияФормата", "Кодировка", "Отправитель", "ДатаНачала", "ДатаКонца", "РасчСчет"}) {
        if (file.error.isEmpty() && !file.header.contains(QString::fromUtf8(key)))
            file.error = QStringLiteral("the header lacks ") + QString::fromUtf8(key);
    }
    for (const auto &d : std::as_const(file.documents)) {
        for (const char *key : {"Номер", "Дата", "Сумма", "ПлательщикСчет", "ПлательщикИНН", "Плательщик",
                 "ПолучательСчет", "ПолучательИНН", "Получатель"}) {
            if (file.error.isEmpty() && d.value(QString::fromUtf8(key)).isEmpty())
                file.error = QStringLiteral("a document lacks ") + QString::fromUtf8(key);
        }
    }
    return file;
}

// The printed order read by the numbers of its fields from the text of the filled template,
// row by row as the form lays them out.
QMap<int, QString> readPrintedOrder(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    QMap<int, QString> f;
    auto cells = [&](qsizetype i) { return lines.value(i).split(QLatin1Char('\t')); };
    auto after = [](const QString &cell, const QString &caption) {
        return cell.startsWith(caption) ? cell.mid(caption.size()) : QStringLiteral("<no %1>").arg(caption);
    };
    auto before = [](const QString &cell, const QString &caption) {
        return cell.endsWith(caption) ? cell.chopped(caption.size()).trimmed() : QStringLiteral("<no %1>").arg(caption);
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList c = cells(i);
        if (c.first().startsWith(QStringLiteral("ПЛАТЕЖНОЕ ПОРУЧЕНИЕ"))) {
            f[3] = c.value(1);
            f[4] = c.value(3);
            f[101] = c.value(7);
        } else if (c.first() == QStringLiteral("Сумма прописью")) {
            f[6] = c.value(1);
        } else if (c.first().startsWith(QStringLiteral("ИНН ")) && !f.contains(60)) {
            f[60] = after(c.value(0), QStringLiteral("ИНН "));
            f[102] = after(c.value(1), QStringLiteral("КПП "));
            f[7] = c.value(3);
            f[8] = before(cells(i + 1).value(0), QStringLiteral("Плательщик"));
            f[9] = cells(i + 1).value(2);
            f[10] = cells(i + 2).value(0);
            f[11] = cells(i + 2).value(2);
            f[12] = cells(i + 3).value(2);
            f[13] = cells(i + 4).value(0);
            f[14] = cells(i + 4).value(2);
            f[15] = cells(i + 5).value(2);
            f[61] = after(cells(i + 6).value(0), QStringLiteral("ИНН "));
            f[103] = after(cells(i + 6).value(1), QStringLiteral("КПП "));
            f[17] = cells(i + 6).value(3);
            f[16] = cells(i + 7).value(0);
            f[18] = cells(i + 7).value(2);
            f[21] = cells(i + 8).value(4);
            f[22] = cells(i + 9).value(2);
            const QStringList budget = cells(i + 10);
            for (int n = 0; n < 6; ++n)
                f[104 + n] = budget.value(n);
            f[24] = before(cells(i + 11).value(0), QStringLiteral("Назначение платежа"));
        }
    }
    return f;
}

// The keys of the exchange file that carry each printed field.
const QList<std::pair<int, QStringList>> fieldKeys = {
    {3, {QStringLiteral("Номер")}},
    {4, {QStringLiteral("Дата")}},
    {8, {QStringLiteral("Плательщик"), QStringLiteral("Плательщик1")}},
    {9, {QStringLiteral("ПлательщикСчет"), QStringLiteral("ПлательщикРасчСчет")}},
    {10, {QStringLiteral("ПлательщикБанк1")}},
    {11, {QStringLiteral("ПлательщикБИК")}},
    {12, {QStringLiteral("ПлательщикКорсчет")}},
    {13, {QStringLiteral("ПолучательБанк1")}},
    {14, {QStringLiteral("ПолучательБИК")}},
    {15, {QStringLiteral("ПолучательКорсчет")}},
    {16, {QStringLiteral("Получатель"), QStringLiteral("Получатель1")}},
    {17, {QStringLiteral("ПолучательСчет"), QStringLiteral("ПолучательРасчСчет")}},
    {18, {QStringLiteral("ВидОплаты")}},
    {21, {QStringLiteral("Очередность")}},
    {22, {QStringLiteral("Код")}},
    {24, {QStringLiteral("НазначениеПлатежа")}},
    {60, {QStringLiteral("ПлательщикИНН")}},
    {61, {QStringLiteral("ПолучательИНН")}},
    {101, {QStringLiteral("СтатусСоставителя")}},
    {102, {QStringLiteral("ПлательщикКПП")}},
    {103, {QStringLiteral("ПолучательКПП")}},
    {104, {QStringLiteral("ПоказательКБК")}},
    {105, {QStringLiteral("ОКАТО")}},
    {106, {QStringLiteral("ПоказательОснования")}},
    {107, {QStringLiteral("ПоказательПериода")}},
    {108, {QStringLiteral("ПоказательНомера")}},
    {109, {QStringLiteral("ПоказательДаты")}},
};

const QString recipientIni =
    QStringLiteral("[data]\r\nver=1\r\n"
                   "name_court=Арбитражный суд Тульской области\r\n"
                   "instant=Первая\r\n"
                   "purpose=Государственная пошлина по иску к ООО «Ромашка», дело № А68-1/2027\r\n"
                   "numer=03100643000000018500\r\n"
                   "ks=40102810445370000059\r\n"
                   "bik=017003983\r\n"
                   "bank_name=ОТДЕЛЕНИЕ ТУЛА БАНКА РОССИИ//УФК по Тульской области, г Тула\r\n"
                   "dest=Казначейство России (ФНС России)\r\n"
                   "destINN=7727406020\r\n"
                   "destKPP=770801001\r\n"
                   "kbk=18210801000011000110\r\n"
                   "OKATO=70701000\r\n"
                   "date_actual=16.01.2023\r\n");

QString payerIni(
    const QString &name, const QString &inn, const QString &kpp, const QString &account, const QString &more = {})
{
    return QStringLiteral("[data]\r\nver=1\r\nFIOplt=%1\r\nnumer=%2\r\nbik=044525225\r\n"
                          "bank_name=ПАО Сбербанк г. Москва\r\nINN=%3\r\nKPP=%4\r\nAdres=г. Тула, ул. Ленина, д. 1\r\n")
               .arg(name, account, inn, kpp)
        + more;
}

QByteArray encoded(const QString &text, bool utf8)
{
    if (utf8)
        return QByteArray("\xef\xbb\xbf") + text.toUtf8();
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            out += char(u);
        else if (u >= 0x0410 && u <= 0x044f)
            out += char(0xc0 + (u - 0x0410));
        else if (u == 0xab || u == 0xbb)
            out += char(u);
        else if (u == 0x2116)
            out += char(0xb9);
        else
            out += '?';
    }
    return out;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

BankFields::PaymentOrderFields sampleOrder()
{
    FillInput input;
    input.payer.FIOplt = QStringLiteral("Иванов Иван Иванович");
    input.payer.numer = QStringLiteral("40817810000000000002");
    input.payer.INN = QStringLiteral("771234567890");
    input.recipient.dest = QStringLiteral("Казначейство России (ФНС России)");
    input.recipient.numer = QStringLiteral("03100643000000018500");
    input.recipient.destINN = QStringLiteral("7727406020");
    input.orderNumber = QStringLiteral("12");
    input.orderDate = QStringLiteral("04.01.2027");
    return BankFields::paymentOrderFields(input, 1000 * CurrencyScale);
}

const QDateTime created(QDate(2027, 1, 4), QTime(9, 30, 5));

} // namespace

class TestBankExchange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { DocumentFonts::install(QStringLiteral(VELDORA_PROGRAM_DIR)); }
    void exportedEqualsPrinted_data();
    void exportedEqualsPrinted();
    void fileKeepsTheFormat();
    void refusedOrders_data();
    void refusedOrders();
    void characterWithoutByteIsNamed();
    void failedWriteLeavesNoFile();
    void commandLine();
};

void TestBankExchange::exportedEqualsPrinted_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("kpp");
    QTest::addColumn<QString>("account");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("more");  // further keys of the payer's file
    QTest::addColumn<QString>("name8"); // what field 8 shows
    const QString person = QStringLiteral("Иванов Иван Иванович");
    const QString firm = QStringLiteral("ООО «Вектор-Ъ»");
    QTest::newRow("individual, Windows-1251")
        << person << QStringLiteral("771234567890") << QStringLiteral("0") << QStringLiteral("40817810000000000002")
        << false << QStringLiteral("13") << QString() << person;
    QTest::newRow("individual, UTF-8") << person << QStringLiteral("771234567890") << QStringLiteral("0")
                                       << QStringLiteral("40817810000000000002") << true << QStringLiteral("13")
                                       << QString() << person;
    QTest::newRow("organisation, Windows-1251")
        << firm << QStringLiteral("7707083893") << QStringLiteral("773601001") << QStringLiteral("40702810200000000001")
        << false << QStringLiteral("01") << QString() << firm;
    // An entrepreneur with no ИНН who has a УИН, and the correspondent account of the bank.
    QTest::newRow("entrepreneur without ИНН, UTF-8")
        << QStringLiteral("Петров Петр Петрович") << QString() << QString() << QStringLiteral("40817810000000000002")
        << true << QStringLiteral("13")
        << QStringLiteral("kind=ИП\r\nUIN=18810177230001234567\r\nks=30101810400000000225\r\n")
        << QStringLiteral("Петров Петр Петрович (ИП)");
    QTest::newRow("organisation, UTF-8") << firm << QStringLiteral("7707083893") << QStringLiteral("773601001")
                                         << QStringLiteral("40702810200000000001") << true << QStringLiteral("01")
                                         << QString() << firm;
}

// Details read from files as the program reads them, the order printed from the shipped
// template and exported: every field the bank reads is the same in both.
void TestBankExchange::exportedEqualsPrinted()
{
    QFETCH(QString, name);
    QFETCH(QString, inn);
    QFETCH(QString, kpp);
    QFETCH(QString, account);
    QFETCH(bool, utf8);
    QFETCH(QString, status);
    QFETCH(QString, more);
    QFETCH(QString, name8);

    QTemporaryDir dir;
    const QString gsp = dir.filePath(QStringLiteral("суд.gsp"));
    const QString req = dir.filePath(QStringLiteral("плательщик.req"));
    writeFile(gsp, encoded(recipientIni, utf8));
    writeFile(req, encoded(payerIni(name, inn, kpp, account, more), utf8));
    DetailsSession session;
    DetailsFiles files(session);
    QVERIFY(files.RDATEiniGSP(gsp));
    QVERIFY(files.RDATEiniPLT(req));

    FillInput input;
    input.documentKind = PaymentOrderKind;
    input.recipient = recipientFillText(session.recipient);
    input.payer = payerFillText(session.payer);
    input.amount = {QStringLiteral("70 000,00 ₽"), 70000 * CurrencyScale};
    input.orderNumber = QStringLiteral("12");
    input.orderDate = QStringLiteral("04.01.2027");
    QCOMPARE(input.payer.FIOplt, name);

    RichDocument document;
    DocumentFill fill(document, QStringLiteral(VELDORA_PROGRAM_DIR));
    fill.ReplaceAll(input);
    const QMap<int, QString> printed = readPrintedOrder(document.plainText());

    const QString out = dir.filePath(QStringLiteral("выгрузка.txt"));
    BankExchange::write(out, {BankFields::paymentOrderFields(input, input.amount.value)}, created);
    const ExchangeFile file = readExchange(readBytes(out));
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.documents.size(), 1);
    const QMap<QString, QString> &exported = file.documents.first();
    QCOMPARE(exported.value(QStringLiteral("СекцияДокумент")), QStringLiteral("Платежное поручение"));

    for (const auto &[field, keys] : fieldKeys) {
        QVERIFY2(printed.contains(field), qPrintable(QString::number(field)));
        for (const QString &key : keys)
            QVERIFY2(exported.value(key) == printed.value(field),
                qPrintable(QStringLiteral("field %1, %2: exported «%3», printed «%4»")
                               .arg(field)
                               .arg(key, exported.value(key), printed.value(field))));
    }
    // The sum: a point in the file, a dash on paper.
    QCOMPARE(printed.value(7), QStringLiteral("70000-00"));
    QCOMPARE(exported.value(QStringLiteral("Сумма")), QStringLiteral("70000.00"));
    QCOMPARE(printed.value(6), QStringLiteral("Семьдесят тысяч рублей 00 копеек"));

    // Not merely equal: the values are the details' and the budget payment's.
    QCOMPARE(printed.value(8), name8);
    QCOMPARE(printed.value(60), inn.isEmpty() ? QStringLiteral("0") : inn);
    QCOMPARE(printed.value(101), status);
    QCOMPARE(printed.value(3), QStringLiteral("12"));
    QCOMPARE(printed.value(105), QStringLiteral("70701000"));
    QCOMPARE(printed.value(22),
        more.contains(QStringLiteral("UIN=")) ? QStringLiteral("18810177230001234567") : QStringLiteral("0"));
    QCOMPARE(
        printed.value(12), more.contains(QStringLiteral("ks=")) ? QStringLiteral("30101810400000000225") : QString());
    QCOMPARE(printed.value(21), QStringLiteral("5"));
    QCOMPARE(file.header.values(QStringLiteral("РасчСчет")), QStringList{account});
    QCOMPARE(file.header.value(QStringLiteral("Кодировка")), QStringLiteral("Windows"));
}

// Two orders from two accounts, a purpose broken over lines: the file keeps its lines and its
// sections, one "РасчСчет" per account, the period from the first date to the last.
void TestBankExchange::fileKeepsTheFormat()
{
    BankFields::PaymentOrderFields first = sampleOrder();
    first.purpose = QStringLiteral("Госпошлина\r\nпо делу\nА68-1/2027");
    BankFields::PaymentOrderFields second = sampleOrder();
    second.number = QStringLiteral("13");
    second.date = QStringLiteral("02.01.2027");
    second.payerAccount = QStringLiteral("40817810000000000099");
    BankFields::PaymentOrderFields third = sampleOrder();
    third.date = QStringLiteral("05.01.2027");

    const QByteArray bytes = BankExchange::fileBytes({first, second, third}, created);
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    const ExchangeFile file = readExchange(bytes);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.documents.size(), 3);
    QCOMPARE(file.documents.at(0).value(QStringLiteral("НазначениеПлатежа")),
        QStringLiteral("Госпошлина  по делу А68-1/2027"));
    QCOMPARE(file.documents.at(1).value(QStringLiteral("Номер")), QStringLiteral("13"));
    QCOMPARE(file.header.values(QStringLiteral("РасчСчет")).size(), 2);
    QCOMPARE(file.header.value(QStringLiteral("ДатаНачала")), QStringLiteral("02.01.2027"));
    QCOMPARE(file.header.value(QStringLiteral("ДатаКонца")), QStringLiteral("05.01.2027"));
    QCOMPARE(file.header.value(QStringLiteral("ДатаСоздания")), QStringLiteral("04.01.2027"));
    QCOMPARE(file.header.value(QStringLiteral("ВремяСоздания")), QStringLiteral("09:30:05"));
    QCOMPARE(file.header.value(QStringLiteral("ВерсияФормата")), QStringLiteral("1.03"));
}

void TestBankExchange::refusedOrders_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no number") << "number" << QString() << QStringLiteral("не указан номер");
    QTest::newRow("number zero") << "number" << QStringLiteral("0") << QStringLiteral("от 1 до 6 цифр");
    QTest::newRow("seven digits") << "number" << QStringLiteral("1234567") << QStringLiteral("от 1 до 6 цифр");
    QTest::newRow("letters") << "number" << QStringLiteral("12а") << QStringLiteral("от 1 до 6 цифр");
    QTest::newRow("no date") << "date" << QString() << QStringLiteral("ДД.ММ.ГГГГ");
    QTest::newRow("impossible date") << "date" << QStringLiteral("31.02.2027") << QStringLiteral("ДД.ММ.ГГГГ");
    QTest::newRow("no amount") << "amount" << QString() << QStringLiteral("не указана сумма");
    QTest::newRow("no payer") << "payerName" << QString() << QStringLiteral("не указан плательщик");
    QTest::newRow("no payer's account") << "payerAccount" << QString() << QStringLiteral("счет плательщика");
    QTest::newRow("no recipient") << "recipientAccount" << QString() << QStringLiteral("получатель");
}

void TestBankExchange::refusedOrders()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, reason);
    BankFields::PaymentOrderFields order = sampleOrder();
    QVERIFY(BankExchange::orderProblems(order).isEmpty());
    if (field == QLatin1String("number"))
        order.number = value;
    else if (field == QLatin1String("date"))
        order.date = value;
    else if (field == QLatin1String("amount"))
        order.amount = 0;
    else if (field == QLatin1String("payerName"))
        order.payerName = value;
    else if (field == QLatin1String("payerAccount"))
        order.payerAccount = value;
    else
        order.recipientAccount = value;
    const QStringList problems = BankExchange::orderProblems(order);
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first().contains(reason), qPrintable(problems.first()));
    try {
        BankExchange::fileBytes({sampleOrder(), order}, created);
        QFAIL("an order the bank cannot read must not be written");
    } catch (const VeldoraError &error) {
        QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
    }
}

void TestBankExchange::characterWithoutByteIsNamed()
{
    BankFields::PaymentOrderFields order = sampleOrder();
    order.payerName = QStringLiteral("Őrs Ilona");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("было.txt"));
    writeFile(path, "old");
    try {
        BankExchange::write(path, {order}, created);
        QFAIL("a name Windows-1251 cannot hold must not be written with question marks");
    } catch (const VeldoraError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("«Плательщик»")), qPrintable(error.message()));
        QVERIFY2(error.message().contains(QStringLiteral("«Ő»")), qPrintable(error.message()));
        QVERIFY2(error.message().contains(QStringLiteral("№ 12")), qPrintable(error.message()));
    }
    QCOMPARE(readBytes(path), QByteArray("old"));
}

void TestBankExchange::failedWriteLeavesNoFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("нет/выгрузка.txt"));
    QVERIFY_THROWS_EXCEPTION(VeldoraError, BankExchange::write(path, {sampleOrder()}, created));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// veldora-cli bank-export: the details' problems and an existing file stop it unless told.
void TestBankExchange::commandLine()
{
    QTemporaryDir dir;
    const QString gsp = dir.filePath(QStringLiteral("суд.gsp"));
    const QString req = dir.filePath(QStringLiteral("плательщик.req"));
    const QString out = dir.filePath(QStringLiteral("выгрузка.txt"));
    writeFile(gsp, encoded(recipientIni, false));
    // The account's key does not match the БИК: a problem the checks name.
    writeFile(req,
        encoded(payerIni(QStringLiteral("Иванов Иван Иванович"), QStringLiteral("771234567890"), QStringLiteral("0"),
                    QStringLiteral("40817810000000000001")),
            false));
    const QStringList args{QStringLiteral("bank-export"), QStringLiteral("--recipient"), gsp, QStringLiteral("--payer"),
        req, QStringLiteral("--amount"), QStringLiteral("3000"), QStringLiteral("--number"), QStringLiteral("7"),
        QStringLiteral("--date"), QStringLiteral("04.01.2027"), QStringLiteral("--out"), out};

    CliRun run = runCli(args);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("Счет плательщика")), qPrintable(run.err));
    QVERIFY(!QFile::exists(out));

    run = runCli(args + QStringList{QStringLiteral("--accept-problems")});
    QCOMPARE(run.exitCode, 0);
    const ExchangeFile file = readExchange(readBytes(out));
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.documents.first().value(QStringLiteral("Сумма")), QStringLiteral("3000.00"));
    QCOMPARE(file.documents.first().value(QStringLiteral("Номер")), QStringLiteral("7"));
    QCOMPARE(file.documents.first().value(QStringLiteral("ПоказательКБК")), QStringLiteral("18210801000011000110"));

    writeFile(out, "old");
    run = runCli(args + QStringList{QStringLiteral("--accept-problems")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("уже существует")), qPrintable(run.err));
    QCOMPARE(readBytes(out), QByteArray("old"));
    run = runCli(args + QStringList{QStringLiteral("--accept-problems"), QStringLiteral("--replace")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(readBytes(out).startsWith("1CClientBankExchange\r\n"));

    run = runCli({QStringLiteral("bank-export"), QStringLiteral("--recipient"), gsp});
    QCOMPARE(run.exitCode, 2);
}

QTEST_MAIN(TestBankExchange)
#include "tst_bankexchange.moc"
