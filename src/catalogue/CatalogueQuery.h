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
    // A search box that restricts nothing still lists only the rates that have a
    // description, when it was the box changed last: a search is over the descriptions, and
    // a rate without one is found by the type and subtype boxes instead.
    bool describedOnly = false;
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
// stay editable ("select * from main ..."): the search text, type and subtype conditions,
// all of them the store's, letter case ignored as the program ignores it (Cyrillic
// included). A file matches through the program's own LIKE; a server folds both sides
// through its casefold, the description's fold stored ahead where the store keeps it.
struct Command {
    QString sql;
    QVariantList parameters;
    // On a file with the search index, for a search text of three letters or more: the
    // rates that may hold it, from the file's trigram index (see DataSet::setKeySource);
    // empty otherwise.
    QString keySource;
    QVariantList keyParameters;
};
enum class Engine {
    File,
    IndexedFile, // a file with the search index (schema version 3 on)
    Server,      // a server before the stored fold (schema version 6)
    FoldedServer // a server with it
};
Command command(const CatalogueFilter &filter, Engine engine = Engine::File);

// Shows the rates of `filter` in the catalogue data set: when the data set is closed or its
// command changes, it is closed, given the new command and opened again, which reads its
// first page only; otherwise the rates it holds stay as they are (a rate added since stays
// listed until the filter changes). The record that was current stays current when it is
// among the rates shown. The caller decides first what becomes of a row being edited: this
// refuses to drop one.
void apply(DataSet &catalogue, const CatalogueFilter &filter);

} // namespace CatalogueQuery
