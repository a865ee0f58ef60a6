#include "rtf/RtfTextDecoder.h"

#include "platform/TextEncoding.h"

#ifdef Q_OS_WIN
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace {

#ifdef Q_OS_WIN
// Qt for Windows is built without ICU: its converters know the Unicode forms and Latin-1
// only. The system's own know every code page an RTF file names; an unknown one is read as
// Windows-1252, as elsewhere.
QString systemDecode(QByteArrayView bytes, int codePage)
{
    if (bytes.isEmpty())
        return {};
    const UINT page = IsValidCodePage(UINT(codePage)) ? UINT(codePage) : 1252;
    const int size = int(bytes.size());
    const int length = MultiByteToWideChar(page, 0, bytes.data(), size, nullptr, 0);
    QString text(length, Qt::Uninitialized);
    MultiByteToWideChar(page, 0, bytes.data(), size, reinterpret_cast<wchar_t *>(text.data()), length);
    return text;
}
#endif

[[maybe_unused]] QByteArray codecName(int codePage)
{
    switch (codePage) {
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 10000:
        return "macintosh";
    case 10007:
        return "x-mac-cyrillic";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 28591:
        return "ISO-8859-1";
    case 28595:
        return "ISO-8859-5";
    case 65001:
        return "UTF-8";
    default:
        if (codePage >= 1250 && codePage <= 1258)
            return "windows-" + QByteArray::number(codePage);
        if (codePage == 874)
            return "windows-874";
        return "IBM" + QByteArray::number(codePage);
    }
}

} // namespace

QString RtfTextDecoder::take()
{
    if (m_bytes.empty())
        return {};
    QString text;
    if (const ByteTable *table = tableFor(m_codePage)) {
        text.resize(qsizetype(m_bytes.size()));
        QChar *out = text.data();
        for (const char byte : m_bytes)
            *out++ = QChar((*table)[static_cast<unsigned char>(byte)]);
    } else {
        text = decodeBytes(QByteArrayView(m_bytes.data(), qsizetype(m_bytes.size())), m_codePage);
    }
    m_bytes.clear();
    return text;
}

const RtfTextDecoder::ByteTable *RtfTextDecoder::tableFor(int codePage)
{
    auto it = m_tables.find(codePage);
    if (it == m_tables.end()) {
        std::optional<ByteTable> table;
        // The Windows, DOS, KOI8, ISO and Mac code pages of one byte a character, whose
        // decoding of a byte does not depend on its neighbours.
        const bool singleByte = (codePage >= 1250 && codePage <= 1258) || codePage == 874 || codePage == 437
            || codePage == 850 || codePage == 866 || codePage == 20866 || codePage == 21866 || codePage == 28591
            || codePage == 28595 || codePage == 10000 || codePage == 10007;
        if (singleByte) {
            table.emplace();
            for (int byte = 0; byte < 256 && table; ++byte) {
                const char c = char(byte);
                const QString one = decode(QByteArray(&c, 1), codePage);
                if (one.size() == 1)
                    (*table)[size_t(byte)] = one.front().unicode();
                else
                    table.reset(); // a byte of no single character: the decoder decides
            }
        }
        it = m_tables.emplace(codePage, table).first;
    }
    return it->second ? &*it->second : nullptr;
}

QString RtfTextDecoder::decode(const QByteArray &bytes, int codePage)
{
    // The templates' code page, read by a table of the program's own: the system's converters
    // would load the whole conversion library at start-up for it.
    if (codePage == 1251)
        return decodeWindows1251(bytes);
    return decodeBytes(bytes, codePage);
}

QString RtfTextDecoder::decodeBytes(QByteArrayView bytes, int codePage)
{
#ifdef Q_OS_WIN
    return systemDecode(bytes, codePage);
#else
    return decoderFor(codePage)(bytes);
#endif
}

QStringDecoder &RtfTextDecoder::decoderFor(int codePage)
{
    auto it = m_decoders.find(codePage);
    if (it != m_decoders.end())
        return it->second;
    QStringDecoder decoder(codecName(codePage).constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        decoder = QStringDecoder("windows-1252", QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Latin1, QStringDecoder::Flag::Stateless);
    return m_decoders.emplace(codePage, std::move(decoder)).first->second;
}
