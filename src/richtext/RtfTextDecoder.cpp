#include "richtext/RtfTextDecoder.h"

#include "platform/TextEncoding.h"

namespace {

QByteArray codecName(int codePage)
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

QString RtfTextDecoder::append(char byte, int codePage)
{
    QString done;
    if (!m_bytes.isEmpty() && codePage != m_codePage)
        done = take();
    m_codePage = codePage;
    m_bytes.append(byte);
    return done;
}

QString RtfTextDecoder::take()
{
    if (m_bytes.isEmpty())
        return {};
    QString text = decode(m_bytes, m_codePage);
    m_bytes.clear();
    return text;
}

QString RtfTextDecoder::decode(const QByteArray &bytes, int codePage)
{
    // The templates' code page, read by a table of the program's own: the system's converters
    // would load the whole conversion library at start-up for it.
    if (codePage == 1251)
        return decodeWindows1251(bytes);
    return decoderFor(codePage)(bytes);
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
