#include "catalogue/CatalogueQuery.h"

#include "data/DataSet.h"
#include "platform/VeldoraError.h"

namespace CatalogueQuery {

bool restricts(const QString &boxText)
{
    return !boxText.isEmpty() && boxText != all();
}

QString containsPattern(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

Command command(const CatalogueFilter &filter, Engine engine)
{
    Command result;
    QStringList conditions;
    if (restricts(filter.text)) {
        // The file's LIKE is the program's, which ignores letter case itself. A server
        // compares the folded pattern with the folded description, the stored one where
        // the store keeps it (a plain LIKE per rate, and its own trigram index).
        conditions << (engine == Engine::FoldedServer
                ? QStringLiteral("rowid in (select rowid from main_folded where folded like casefold(?) escape '\\')")
                : engine == Engine::Server ? QStringLiteral("casefold(Name) like casefold(?) escape '\\'")
                                           : QStringLiteral("Name like ? escape '\\'"));
        result.parameters << containsPattern(filter.text);
        // The trigram index finds a text of three letters or more without a pass over every
        // rate: the rates it gives are those whose description holds the text with letter
        // case folded, which the LIKE above then confirms.
        if (engine == Engine::IndexedFile && QStringView(filter.text).toUcs4().size() >= 3) {
            QString phrase = filter.text;
            phrase.replace(QLatin1Char('"'), QLatin1String("\"\""));
            result.keySource = QStringLiteral("select rowid from main_search where main_search match ?");
            result.keyParameters << QLatin1Char('"') + phrase + QLatin1Char('"');
        }
    } else if (filter.describedOnly) {
        // What the pattern of "anything" finds: every description there is, none where
        // there is no description at all.
        conditions << QStringLiteral("Name is not null");
    }
    // casefold() folds every letter's case, Cyrillic included; each store, file or server,
    // has its own.
    if (restricts(filter.type)) {
        conditions << QStringLiteral("casefold(Type) = casefold(?)");
        result.parameters << filter.type;
    }
    if (restricts(filter.subtype)) {
        conditions << QStringLiteral("casefold(Subtype) = casefold(?)");
        result.parameters << filter.subtype;
    }
    result.sql = QStringLiteral("select * from main");
    if (!conditions.isEmpty())
        result.sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    return result;
}

void apply(DataSet &catalogue, const CatalogueFilter &filter)
{
    if (catalogue.state() == DataSet::State::Edit || catalogue.state() == DataSet::State::Insert)
        throw VeldoraError(QStringLiteral("Запись о госпошлине ещё не сохранена: сохраните или отмените её, "
                                          "прежде чем искать"));
    const StoreConnection *store = catalogue.connection();
    const int version = store ? store->schemaVersion() : 0;
    const Engine engine = !store ? Engine::File
        : store->isServer()      ? (version >= StoreConnection::FoldedSearchVersion ? Engine::FoldedServer : Engine::Server)
        : version >= StoreConnection::SearchIndexVersion ? Engine::IndexedFile
                                                         : Engine::File;
    const Command query = command(filter, engine);
    if (!catalogue.isActive() || catalogue.commandText() != query.sql
        || catalogue.positionalParameters() != query.parameters) {
        const qint64 current = catalogue.isActive() ? catalogue.currentKey() : -1;
        catalogue.close();
        catalogue.setCommandText(query.sql);
        catalogue.setParameters(query.parameters);
        catalogue.setKeySource(query.keySource, query.keyParameters);
        catalogue.open();
        if (current >= 0)
            catalogue.locateKey(current);
    }
}

} // namespace CatalogueQuery
