// The INI profile reader and updater on arbitrary bytes: no crash, no hang, values never
// longer than the profile routines give, and an update that reads back as written.
#include "details/DetailsFiles.h"
#include "details/PayerDetails.h"
#include "details/RecipientDetails.h"
#include "platform/IniProfile.h"

#include <QLocale>

#include <cstdint>
#include <cstdlib>

namespace {
template <typename Record>
void checkLengths(const Record &record)
{
    for (const auto &field : Record::fields()) {
        const DetailsValue &value = field.of(record);
        if (value.isText() && value.toText().size() > IniProfile::MaxValueLength)
            std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool localeSet = [] {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        return true;
    }();
    (void)localeSet;

    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    IniProfile profile = IniProfile::fromBytes(bytes);
    checkLengths(DetailsFiles::recipientFrom(profile));
    checkLengths(DetailsFiles::payerFrom(profile));

    const QString section = QStringLiteral("data");
    const QString key = QStringLiteral("name_court");
    const QString version = profile.value(section, QStringLiteral("ver"), QStringLiteral("<none>"));
    // A value with line breaks must not start a section or key of its own.
    profile.setValue(section, key, QStringLiteral("Суд\r\n[data]\nver=2"));
    const IniProfile again = IniProfile::fromBytes(profile.toBytes());
    if (again.encoding() != profile.encoding())
        std::abort();
    if (again.value(section, key, QString()) != QStringLiteral("Суд [data] ver=2"))
        std::abort();
    if (again.value(section, QStringLiteral("ver"), QStringLiteral("<none>")) != version)
        std::abort();
    return 0;
}
