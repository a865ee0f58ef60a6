#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// What a column of a claims sheet can mean.
enum class ClaimField : int {
    Number,        // the row's own number, for file names
    Court,         // a court code, a recipient details file (.gsp) or the court's name
    CourtCode,     // a code of the courts table
    RecipientFile, // a recipient details file (.gsp)
    Recipient,     // the payee's name, when the row carries the recipient's own fields
    RecipientInn,
    RecipientKpp,
    RecipientAccount,
    RecipientBank,
    RecipientBik,
    RecipientCorrAccount,
    Kbk,
    Oktmo,
    Purpose,
    Payer,
    PayerAddress,
    PayerInn,
    PayerKpp,
    PayerAccount,
    PayerBank,
    PayerBik,
    Price,
    CourtKind,  // general jurisdiction or arbitration, by the calculator's own names
    Instance,   // by the calculator's names ("Первая", "Апелляционная"...)
    PayerKind,  // by the calculator's names ("Физическое лицо"...)
    ClaimKind,  // "судебный приказ", "иск", "да" in a column "Судебный приказ"
    Ticks,      // further boxes of the calculator by their names, separated by ';'
    CaseNumber, // the case or reference number
    DocumentKind,
    PaymentDate,
};
inline constexpr int ClaimFieldCount = int(ClaimField::PaymentDate) + 1;

namespace ClaimFields {
// "price": the key of a field in a map.
QString key(ClaimField field);
// "Цена иска": its caption in the window.
QString caption(ClaimField field);
std::optional<ClaimField> byKey(const QString &keyOrCaption);
} // namespace ClaimFields

// Which column of the header holds which field (-1: none).
class ClaimMapping
{
public:
    ClaimMapping() { m_columns.fill(-1); }

    int column(ClaimField field) const { return m_columns[std::size_t(field)]; }
    void setColumn(ClaimField field, int column) { m_columns[std::size_t(field)] = column; }
    bool operator==(const ClaimMapping &other) const = default;

    // The usual Russian names of a header ("Цена иска", "ИНН плательщика", "Код суда"...):
    // letter case, "ё", blanks and punctuation do not count. The first column of a name wins.
    static ClaimMapping recognise(const QStringList &header);

    // A map in the form "поле=Заголовок" separated by line breaks or ';' (поле: a key such as
    // "price" or a caption such as "Цена иска"; an empty header unmaps the field), applied
    // over `base`. Throws VeldoraError naming the entry that names no field or no column.
    static ClaimMapping applyMap(const QString &map, const QStringList &header, ClaimMapping base);
    // The same mapping written as a map (keys and header names), for remembering it.
    QString toMap(const QStringList &header) const;

    // The fields the header set is remembered under: its names, normalised, in order.
    static QString headerSetKey(const QStringList &header);

    // How a header name is compared: lower case, "ё" as "е", letters, digits and "№" only.
    static QString normalised(const QString &name);

private:
    std::array<int, ClaimFieldCount> m_columns;
};
