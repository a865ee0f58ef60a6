#include "batch/XlsxFile.h"

#include "platform/VeldoraError.h"

#include <QBuffer>
#include <QLibrary>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <zip.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace {

#define VELDORA_ZIP_CALLS(X) \
    X(close) X(discard) X(error_fini) X(error_init) X(error_strerror) X(fclose) X(file_add) X(fopen_index) \
    X(fread) X(name_locate) X(open_from_source) X(source_buffer) X(source_buffer_create) X(source_close) \
    X(source_free) X(source_keep) X(source_open) X(source_read)

// The ZIP library's calls. Off Windows the library is loaded when a workbook is first read or
// made: linked, it was loaded at every start of the program and of veldora-cli, and with it the
// system's libcrypto it needs, 1.6 to 1.9 ms of every start (a process given the library
// against one without it, taskset -c 3, medians of 40). On Windows the program's own build of
// the library (without crypto) is linked as usual, which keeps it among the installer's DLLs.
struct ZipCalls {
#define VELDORA_ZIP_MEMBER(name) decltype(&zip_##name) name = nullptr;
    VELDORA_ZIP_CALLS(VELDORA_ZIP_MEMBER)
#undef VELDORA_ZIP_MEMBER
};

const ZipCalls &zipCalls()
{
    static const ZipCalls calls = [] {
        ZipCalls loaded;
#if defined(Q_OS_WIN)
#define VELDORA_ZIP_LINKED(name) loaded.name = &zip_##name;
        VELDORA_ZIP_CALLS(VELDORA_ZIP_LINKED)
#undef VELDORA_ZIP_LINKED
#else
        QLibrary library(QStringLiteral("zip"), 4);
        if (library.load()) {
#define VELDORA_ZIP_RESOLVED(name) loaded.name = reinterpret_cast<decltype(&zip_##name)>(library.resolve("zip_" #name));
            VELDORA_ZIP_CALLS(VELDORA_ZIP_RESOLVED)
#undef VELDORA_ZIP_RESOLVED
        }
#endif
        return loaded;
    }();
#define VELDORA_ZIP_MISSING(name) || !calls.name
    if (false VELDORA_ZIP_CALLS(VELDORA_ZIP_MISSING))
        throw VeldoraError(QStringLiteral("Книги Excel (.xlsx) недоступны: не загружается библиотека libzip."));
#undef VELDORA_ZIP_MISSING
    return calls;
}
#undef VELDORA_ZIP_CALLS

// No claims sheet comes near these: a part larger than this is a damaged or hostile file,
// not a spreadsheet to unpack into memory.
constexpr zip_int64_t MaxPartBytes = 256LL * 1024 * 1024;
constexpr int MaxColumns = 16384; // what the format itself allows
constexpr int MaxRows = 1048576;

QString damaged(const QString &what)
{
    return QStringLiteral("Файл не читается как книга Excel (.xlsx): %1.").arg(what);
}

struct ArchiveCloser {
    void operator()(zip_t *archive) const { zipCalls().discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

Archive openArchive(const QByteArray &bytes)
{
    zip_error_t error;
    zipCalls().error_init(&error);
    zip_source_t *source = zipCalls().source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source) {
        zipCalls().error_fini(&error);
        throw VeldoraError(damaged(QStringLiteral("нет памяти")));
    }
    zip_t *archive = zipCalls().open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        const QString reason = QString::fromLocal8Bit(zipCalls().error_strerror(&error));
        zipCalls().source_free(source);
        zipCalls().error_fini(&error);
        throw VeldoraError(damaged(reason));
    }
    zipCalls().error_fini(&error);
    return Archive(archive);
}

// The part `name`, or nothing when the archive has no such entry.
std::optional<QByteArray> readPart(zip_t *archive, const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    const zip_int64_t index = zipCalls().name_locate(archive, utf8.constData(), ZIP_FL_NOCASE);
    if (index < 0)
        return std::nullopt;
    zip_file_t *file = zipCalls().fopen_index(archive, zip_uint64_t(index), 0);
    if (!file)
        throw VeldoraError(damaged(QStringLiteral("часть %1 не открывается").arg(name)));
    QByteArray content;
    char chunk[65536];
    for (;;) {
        const zip_int64_t got = zipCalls().fread(file, chunk, sizeof chunk);
        if (got < 0) {
            zipCalls().fclose(file);
            throw VeldoraError(damaged(QStringLiteral("часть %1 повреждена").arg(name)));
        }
        if (got == 0)
            break;
        if (content.size() + got > MaxPartBytes) {
            zipCalls().fclose(file);
            throw VeldoraError(damaged(QStringLiteral("часть %1 слишком велика").arg(name)));
        }
        content.append(chunk, qsizetype(got));
    }
    zipCalls().fclose(file);
    return content;
}

void checkXml(const QXmlStreamReader &xml, const QString &part)
{
    if (xml.hasError())
        throw VeldoraError(damaged(QStringLiteral("часть %1: %2").arg(part, xml.errorString())));
}

// The text of a string item (<si> or <is>) the reader stands on: its <t> and the <t> of its
// runs, without the phonetic hints (<rPh>).
QString stringItem(QXmlStreamReader &xml)
{
    QString text;
    int depth = 1;
    bool inPhonetic = false;
    while (depth > 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (xml.name() == QLatin1String("rPh"))
                inPhonetic = true;
            else if (xml.name() == QLatin1String("t") && !inPhonetic)
                text += xml.readElementText(), --depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (xml.name() == QLatin1String("rPh"))
                inPhonetic = false;
        }
    }
    return text;
}

QStringList sharedStrings(zip_t *archive, const QString &path)
{
    QStringList strings;
    const std::optional<QByteArray> bytes = readPart(archive, path);
    if (!bytes)
        return strings;
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
            strings.append(stringItem(xml));
    }
    checkXml(xml, path);
    return strings;
}

// "xl/worksheets/sheet1.xml" from a relationship's target, relative to the folder "xl/" or
// absolute within the package.
QString partPath(const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    return QStringLiteral("xl/") + target;
}

// The path of the workbook's first sheet and of its shared strings.
std::pair<QString, QString> firstSheet(zip_t *archive)
{
    QString sheetId;
    if (const std::optional<QByteArray> workbook = readPart(archive, QStringLiteral("xl/workbook.xml"))) {
        QXmlStreamReader xml(*workbook);
        while (!xml.atEnd() && sheetId.isEmpty()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("sheet")) {
                for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                    if (attribute.name() == QLatin1String("id"))
                        sheetId = attribute.value().toString();
                }
            }
        }
        checkXml(xml, QStringLiteral("xl/workbook.xml"));
    } else {
        throw VeldoraError(damaged(QStringLiteral("нет части xl/workbook.xml")));
    }
    QString sheet = QStringLiteral("xl/worksheets/sheet1.xml");
    QString strings = QStringLiteral("xl/sharedStrings.xml");
    if (const std::optional<QByteArray> rels = readPart(archive, QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        QXmlStreamReader xml(*rels);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Relationship"))
                continue;
            const QXmlStreamAttributes attributes = xml.attributes();
            const QString target = attributes.value(QLatin1String("Target")).toString();
            if (!sheetId.isEmpty() && attributes.value(QLatin1String("Id")) == sheetId)
                sheet = partPath(target);
            else if (attributes.value(QLatin1String("Type")).endsWith(QLatin1String("/sharedStrings")))
                strings = partPath(target);
        }
        checkXml(xml, QStringLiteral("xl/_rels/workbook.xml.rels"));
    }
    return {sheet, strings};
}

} // namespace

namespace XlsxFile {

int columnIndex(QStringView reference)
{
    int column = 0;
    qsizetype letters = 0;
    for (const QChar c : reference) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            break;
        column = column * 26 + (u - u'A' + 1);
        if (column > MaxColumns)
            return -1;
        ++letters;
    }
    return letters == 0 ? -1 : column - 1;
}

SheetTable read(const QByteArray &bytes)
{
    const Archive archive = openArchive(bytes);
    const auto [sheetPath, stringsPath] = firstSheet(archive.get());
    const QStringList strings = sharedStrings(archive.get(), stringsPath);
    const std::optional<QByteArray> sheet = readPart(archive.get(), sheetPath);
    if (!sheet)
        throw VeldoraError(damaged(QStringLiteral("нет листа %1").arg(sheetPath)));

    SheetTable table;
    QXmlStreamReader xml(*sheet);
    QStringList row;
    int rowNumber = 0;
    int nextColumn = 0;
    auto endRow = [&] {
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
        if (row.isEmpty())
            return;
        if (table.header.isEmpty()) {
            table.header = row;
            for (QString &name : table.header)
                name = name.trimmed();
        } else {
            table.rows.append(row);
            table.sourceLines.append(rowNumber);
        }
        row.clear();
    };
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("row")) {
            endRow();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("row")) {
            const int given = xml.attributes().value(QLatin1String("r")).toInt();
            rowNumber = given > 0 ? given : rowNumber + 1;
            if (rowNumber > MaxRows)
                throw VeldoraError(damaged(QStringLiteral("строк больше, чем бывает на листе")));
            row.clear();
            nextColumn = 0;
        } else if (xml.name() == QLatin1String("c")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            const QStringView reference = attributes.value(QLatin1String("r"));
            int column = reference.isEmpty() ? nextColumn : columnIndex(reference);
            if (column < 0)
                throw VeldoraError(damaged(QStringLiteral("ячейка «%1»").arg(reference.toString())));
            const QString type = attributes.value(QLatin1String("t")).toString();
            QString value;
            bool hasValue = false;
            while (!xml.atEnd()) {
                const QXmlStreamReader::TokenType inner = xml.readNext();
                if (inner == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c"))
                    break;
                if (inner != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == QLatin1String("v")) {
                    value = xml.readElementText();
                    hasValue = true;
                } else if (xml.name() == QLatin1String("is")) {
                    value = stringItem(xml);
                    hasValue = true;
                }
            }
            // A number cell holds the shortest text that reads back as the same double, which
            // for very large or small values is in exponent form ("1.5E+5"); amounts and day
            // numbers are read as plain decimals.
            if (hasValue && (type.isEmpty() || type == QLatin1String("n"))
                && value.contains(QLatin1Char('E'), Qt::CaseInsensitive)) {
                bool ok = false;
                const double number = value.toDouble(&ok);
                if (ok && std::isfinite(number)) {
                    value = QString::number(number, 'f', 10);
                    while (value.contains(QLatin1Char('.'))
                        && (value.endsWith(QLatin1Char('0')) || value.endsWith(QLatin1Char('.'))))
                        value.chop(1);
                }
            }
            if (hasValue && type == QLatin1String("s")) {
                bool ok = false;
                const qsizetype index = value.trimmed().toLongLong(&ok);
                if (!ok || index < 0 || index >= strings.size())
                    throw VeldoraError(damaged(QStringLiteral("ссылка на строку %1").arg(value)));
                value = strings.at(index);
            }
            if (hasValue) {
                while (row.size() <= column)
                    row.append(QString());
                row[column] = value;
            }
            nextColumn = column + 1;
        }
    }
    checkXml(xml, sheetPath);
    endRow();
    if (table.header.isEmpty())
        throw VeldoraError(QStringLiteral("На первом листе книги нет строки заголовков."));
    return table;
}

} // namespace XlsxFile

namespace {

// XML 1.0 has no form for most control characters: they are left out of a cell.
QString xmlSafe(const QString &text)
{
    QString safe;
    safe.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 || u == u'\t' || u == u'\n' || u == u'\r')
            safe.append(c);
    }
    return safe;
}

QString columnName(int column)
{
    QString name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

QByteArray xmlPart(const std::function<void(QXmlStreamWriter &)> &body)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    body(xml);
    xml.writeEndDocument();
    return bytes;
}

const QString SpreadsheetNs = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QString RelationshipsNs = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString OfficeRelNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

void relationship(QXmlStreamWriter &xml, const QString &id, const QString &type, const QString &target)
{
    xml.writeEmptyElement(QStringLiteral("Relationship"));
    xml.writeAttribute(QStringLiteral("Id"), id);
    xml.writeAttribute(QStringLiteral("Type"), type);
    xml.writeAttribute(QStringLiteral("Target"), target);
}

QByteArray sheetXml(const QStringList &header, const QList<QList<XlsxFile::Cell>> &rows)
{
    return xmlPart([&](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("worksheet"));
        xml.writeDefaultNamespace(SpreadsheetNs);
        xml.writeStartElement(QStringLiteral("sheetData"));
        auto writeRow = [&](int number, const QList<XlsxFile::Cell> &cells, bool bold) {
            xml.writeStartElement(QStringLiteral("row"));
            xml.writeAttribute(QStringLiteral("r"), QString::number(number));
            for (qsizetype c = 0; c < cells.size(); ++c) {
                const XlsxFile::Cell &cell = cells.at(c);
                const QString reference = columnName(int(c)) + QString::number(number);
                if (cell.number && !cell.text.isEmpty()) {
                    xml.writeStartElement(QStringLiteral("c"));
                    xml.writeAttribute(QStringLiteral("r"), reference);
                    xml.writeTextElement(QStringLiteral("v"), cell.text);
                    xml.writeEndElement();
                    continue;
                }
                const QString text = xmlSafe(cell.text);
                if (text.isEmpty())
                    continue;
                xml.writeStartElement(QStringLiteral("c"));
                xml.writeAttribute(QStringLiteral("r"), reference);
                xml.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
                if (bold)
                    xml.writeAttribute(QStringLiteral("s"), QStringLiteral("1"));
                xml.writeStartElement(QStringLiteral("is"));
                xml.writeStartElement(QStringLiteral("t"));
                if (text.front().isSpace() || text.back().isSpace())
                    xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                xml.writeCharacters(text);
                xml.writeEndElement();
                xml.writeEndElement();
                xml.writeEndElement();
            }
            xml.writeEndElement();
        };
        QList<XlsxFile::Cell> headerCells;
        for (const QString &name : header)
            headerCells.append({name});
        writeRow(1, headerCells, true);
        for (qsizetype r = 0; r < rows.size(); ++r)
            writeRow(int(r) + 2, rows.at(r), false);
        xml.writeEndElement();
        xml.writeEndElement();
    });
}

QByteArray stylesXml()
{
    return xmlPart([](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("styleSheet"));
        xml.writeDefaultNamespace(SpreadsheetNs);
        xml.writeStartElement(QStringLiteral("fonts"));
        xml.writeAttribute(QStringLiteral("count"), QStringLiteral("2"));
        xml.writeStartElement(QStringLiteral("font"));
        xml.writeEmptyElement(QStringLiteral("sz"));
        xml.writeAttribute(QStringLiteral("val"), QStringLiteral("11"));
        xml.writeEmptyElement(QStringLiteral("name"));
        xml.writeAttribute(QStringLiteral("val"), QStringLiteral("Calibri"));
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("font"));
        xml.writeEmptyElement(QStringLiteral("b"));
        xml.writeEmptyElement(QStringLiteral("sz"));
        xml.writeAttribute(QStringLiteral("val"), QStringLiteral("11"));
        xml.writeEmptyElement(QStringLiteral("name"));
        xml.writeAttribute(QStringLiteral("val"), QStringLiteral("Calibri"));
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("fills"));
        xml.writeAttribute(QStringLiteral("count"), QStringLiteral("2"));
        for (const char *pattern : {"none", "gray125"}) {
            xml.writeStartElement(QStringLiteral("fill"));
            xml.writeEmptyElement(QStringLiteral("patternFill"));
            xml.writeAttribute(QStringLiteral("patternType"), QLatin1String(pattern));
            xml.writeEndElement();
        }
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("borders"));
        xml.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
        xml.writeEmptyElement(QStringLiteral("border"));
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("cellStyleXfs"));
        xml.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
        xml.writeEmptyElement(QStringLiteral("xf"));
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("cellXfs"));
        xml.writeAttribute(QStringLiteral("count"), QStringLiteral("2"));
        for (const char *font : {"0", "1"}) {
            xml.writeEmptyElement(QStringLiteral("xf"));
            xml.writeAttribute(QStringLiteral("fontId"), QLatin1String(font));
            xml.writeAttribute(QStringLiteral("fillId"), QStringLiteral("0"));
            xml.writeAttribute(QStringLiteral("borderId"), QStringLiteral("0"));
            xml.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
            if (font[0] == '1')
                xml.writeAttribute(QStringLiteral("applyFont"), QStringLiteral("1"));
        }
        xml.writeEndElement();
        xml.writeEndElement();
    });
}

} // namespace

namespace XlsxFile {

QByteArray write(const QString &sheetName, const QStringList &header, const QList<QList<Cell>> &rows)
{
    const QList<std::pair<const char *, QByteArray>> parts = {
        {"[Content_Types].xml", xmlPart([](QXmlStreamWriter &xml) {
             xml.writeStartElement(QStringLiteral("Types"));
             xml.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
             xml.writeEmptyElement(QStringLiteral("Default"));
             xml.writeAttribute(QStringLiteral("Extension"), QStringLiteral("rels"));
             xml.writeAttribute(QStringLiteral("ContentType"),
                 QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
             xml.writeEmptyElement(QStringLiteral("Default"));
             xml.writeAttribute(QStringLiteral("Extension"), QStringLiteral("xml"));
             xml.writeAttribute(QStringLiteral("ContentType"), QStringLiteral("application/xml"));
             const std::pair<const char *, const char *> overrides[] = {
                 {"/xl/workbook.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"},
                 {"/xl/worksheets/sheet1.xml",
                     "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"},
                 {"/xl/styles.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"},
             };
             for (const auto &[part, type] : overrides) {
                 xml.writeEmptyElement(QStringLiteral("Override"));
                 xml.writeAttribute(QStringLiteral("PartName"), QLatin1String(part));
                 xml.writeAttribute(QStringLiteral("ContentType"), QLatin1String(type));
             }
             xml.writeEndElement();
         })},
        {"_rels/.rels", xmlPart([](QXmlStreamWriter &xml) {
             xml.writeStartElement(QStringLiteral("Relationships"));
             xml.writeDefaultNamespace(RelationshipsNs);
             relationship(xml, QStringLiteral("rId1"), OfficeRelNs + QStringLiteral("/officeDocument"),
                 QStringLiteral("xl/workbook.xml"));
             xml.writeEndElement();
         })},
        {"xl/workbook.xml", xmlPart([&](QXmlStreamWriter &xml) {
             xml.writeStartElement(QStringLiteral("workbook"));
             xml.writeDefaultNamespace(SpreadsheetNs);
             xml.writeNamespace(OfficeRelNs, QStringLiteral("r"));
             xml.writeStartElement(QStringLiteral("sheets"));
             xml.writeEmptyElement(QStringLiteral("sheet"));
             // A sheet's name: at most 31 characters, none of []:*?/\ .
             QString name = xmlSafe(sheetName).left(31);
             for (const QChar bad : QStringLiteral("[]:*?/\\"))
                 name.replace(bad, QLatin1Char('_'));
             xml.writeAttribute(QStringLiteral("name"), name.isEmpty() ? QStringLiteral("Лист1") : name);
             xml.writeAttribute(QStringLiteral("sheetId"), QStringLiteral("1"));
             xml.writeAttribute(OfficeRelNs, QStringLiteral("id"), QStringLiteral("rId1"));
             xml.writeEndElement();
             xml.writeEndElement();
         })},
        {"xl/_rels/workbook.xml.rels", xmlPart([](QXmlStreamWriter &xml) {
             xml.writeStartElement(QStringLiteral("Relationships"));
             xml.writeDefaultNamespace(RelationshipsNs);
             relationship(xml, QStringLiteral("rId1"), OfficeRelNs + QStringLiteral("/worksheet"),
                 QStringLiteral("worksheets/sheet1.xml"));
             relationship(
                 xml, QStringLiteral("rId2"), OfficeRelNs + QStringLiteral("/styles"), QStringLiteral("styles.xml"));
             xml.writeEndElement();
         })},
        {"xl/styles.xml", stylesXml()},
        {"xl/worksheets/sheet1.xml", sheetXml(header, rows)},
    };

    zip_error_t error;
    zipCalls().error_init(&error);
    zip_source_t *target = zipCalls().source_buffer_create(nullptr, 0, 0, &error);
    zip_t *archive = target ? zipCalls().open_from_source(target, ZIP_TRUNCATE, &error) : nullptr;
    if (!archive) {
        if (target)
            zipCalls().source_free(target);
        zipCalls().error_fini(&error);
        throw VeldoraError(QStringLiteral("Не удалось составить книгу Excel: нет памяти."));
    }
    zipCalls().error_fini(&error);
    zipCalls().source_keep(target); // its bytes are read after the archive is closed
    bool ok = true;
    for (const auto &[name, bytes] : parts) {
        zip_source_t *part = zipCalls().source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!part || zipCalls().file_add(archive, name, part, ZIP_FL_ENC_UTF_8) < 0) {
            if (part)
                zipCalls().source_free(part);
            ok = false;
            break;
        }
    }
    // The parts' bytes live until zip_close has compressed them.
    if (!ok || zipCalls().close(archive) < 0) {
        zipCalls().discard(archive);
        zipCalls().source_free(target);
        throw VeldoraError(QStringLiteral("Не удалось составить книгу Excel."));
    }
    QByteArray result;
    if (zipCalls().source_open(target) == 0) {
        char chunk[65536];
        zip_int64_t got = 0;
        while ((got = zipCalls().source_read(target, chunk, sizeof chunk)) > 0)
            result.append(chunk, qsizetype(got));
        zipCalls().source_close(target);
        if (got < 0)
            result.clear();
    }
    zipCalls().source_free(target);
    if (result.isEmpty())
        throw VeldoraError(QStringLiteral("Не удалось составить книгу Excel."));
    return result;
}

} // namespace XlsxFile
