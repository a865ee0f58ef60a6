#pragma once

#include <QString>
#include <QVariantList>

class DataSet;

// Which rates of the catalogue are listed: the texts of the search, type and subtype boxes.
// The three apply together; a box that reads "Все" (or is empty) restricts nothing.
struct CatalogueFilter {
    QString text;
    QString type;
    QString subtype;
};

namespace CatalogueQuery {

// The entry of every box that means "no restriction".
inline QString all()
{
    return QStringLiteral("Все");
}
bool restricts(const QString &boxText);

// The LIKE pattern that finds `text` anywhere in a description, letter case ignored: the
// characters of the text stand for themselves ("%", "_" and the escape "\" included).
QString containsPattern(const QString &text);

// The statement over the catalogue table with its parameters, for a data set whose rows
// stay editable ("select * from main ..."): the type and subtype conditions. The search text
// is matched on the rows read (see apply), with the store's own LIKE.
struct Command {
    QString sql;
    QVariantList parameters;
};
Command command(const CatalogueFilter &filter);

enum class Reload {
    WhenFiltersChange,
    Always
};

// Shows the rates of `filter` in the catalogue data set. The type and subtype are the
// command's: when they change (or `reload` says so) the data set is closed, given the new
// command and opened again. The search text then hides the other rows on the client side,
// so that a keystroke in the search box reads nothing from the store. The caller decides
// first what becomes of a row being edited: this refuses to drop one.
void apply(DataSet &catalogue, const CatalogueFilter &filter, Reload reload = Reload::WhenFiltersChange);

} // namespace CatalogueQuery
