#include "details/DetailsFiles.h"

#include "details/DetailsSession.h"
#include "platform/IniProfile.h"

#include <QFileInfo>

namespace {
QString section()
{
    return QStringLiteral("data");
}

QString versionKey()
{
    return QStringLiteral("ver");
}

// Every field of a record from the file's keys, in file order (ver first, whose value goes
// nowhere).
template <typename Record>
Record readRecord(const IniProfile &profile, const QStringList &keys)
{
    Record record;
    profile.value(section(), versionKey(), QStringLiteral("1"));
    for (const QString &key : keys) {
        const auto *field = Record::field(key);
        if (!field)
            continue;
        if (field->isDate) {
            // Missing, empty and unreadable dates all give DayZero.
            const auto date = DetailsValue::parseDate(profile.value(section(), key, QString()));
            field->of(record) = date ? DetailsValue::date(*date) : field->missingKey;
        } else {
            field->of(record) = DetailsValue::text(profile.value(section(), key, field->missingKey.toText()));
        }
    }
    return record;
}

template <typename Record>
void writeRecord(IniProfile &profile, const Record &record, const QStringList &keys)
{
    profile.setValue(section(), versionKey(), QStringLiteral("1"));
    for (const QString &key : keys) {
        const auto *field = Record::field(key);
        if (!field)
            continue;
        // No value becomes an empty value; a date its short date text.
        profile.setValue(section(), key, field->of(record).toText());
    }
}

bool exists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}
} // namespace

DetailsFiles::DetailsFiles(DetailsSession &session, std::function<void(const QString &)> setCaption)
    : m_session(session), m_setCaption(std::move(setCaption))
{
}

const QStringList &DetailsFiles::recipientKeys()
{
    static const QStringList keys = {
        QStringLiteral("ver"),
        QStringLiteral("name_court"),
        QStringLiteral("instant"),
        QStringLiteral("purpose"),
        QStringLiteral("numer"),
        QStringLiteral("ks"),
        QStringLiteral("bik"),
        QStringLiteral("bank_name"),
        QStringLiteral("dest"),
        QStringLiteral("destINN"),
        QStringLiteral("type"),
        QStringLiteral("kbk"),
        QStringLiteral("destKPP"),
        QStringLiteral("OKATO"),
        QStringLiteral("date_actual"),
        QStringLiteral("autor"),
    };
    return keys;
}

const QStringList &DetailsFiles::payerKeys()
{
    static const QStringList keys = {
        QStringLiteral("ver"),
        QStringLiteral("name_court"),
        QStringLiteral("FIOplt"),
        QStringLiteral("numer"),
        QStringLiteral("bik"),
        QStringLiteral("bank_name"),
        QStringLiteral("INN"),
        QStringLiteral("Adres"),
        QStringLiteral("KPP"),
        QStringLiteral("date_actual"),
        QStringLiteral("autor"),
        // Keys added later; a file without them reads them as empty.
        QStringLiteral("ks"),
        QStringLiteral("UIN"),
        QStringLiteral("kind"),
    };
    return keys;
}

RecipientDetails DetailsFiles::recipientFrom(const IniProfile &profile)
{
    return readRecord<RecipientDetails>(profile, recipientKeys());
}

PayerDetails DetailsFiles::payerFrom(const IniProfile &profile)
{
    return readRecord<PayerDetails>(profile, payerKeys());
}

void DetailsFiles::write(IniProfile &profile, const RecipientDetails &recipient)
{
    writeRecord(profile, recipient, recipientKeys());
}

void DetailsFiles::write(IniProfile &profile, const PayerDetails &payer)
{
    writeRecord(profile, payer, payerKeys());
}

bool DetailsFiles::RDATEiniGSP(const QString &path)
{
    if (!exists(path))
        return false;
    // Read before anything changes: a file that cannot be read is named in the error and
    // the record stays as it was.
    m_session.recipient = recipientFrom(IniProfile::readChecked(path));
    return true;
}

bool DetailsFiles::RDATEiniPLT(const QString &path)
{
    if (!exists(path))
        return false;
    m_session.payer = payerFrom(IniProfile::readChecked(path));
    if (m_setCaption)
        m_setCaption(QStringLiteral("Велдора - ") + QFileInfo(path).fileName());
    return true;
}

bool DetailsFiles::WDATEiniGSP(const QString &path)
{
    IniProfile profile = IniProfile::readForUpdate(path);
    write(profile, m_session.recipient);
    profile.save(path);
    return true;
}

bool DetailsFiles::WDATEiniPLT(const QString &path)
{
    IniProfile profile = IniProfile::readForUpdate(path);
    write(profile, m_session.payer);
    profile.save(path);
    return true;
}
