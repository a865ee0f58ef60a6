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
        // The file's LIKE is the program's, which ignores letter case itself.
        conditions << (engine == Engine::Server ? QStringLiteral("casefold(Name) like casefold(?) escape '\\'")
                                                : QStringLiteral("Name like ? escape '\\'"));
        result.parameters << containsPattern(filter.text);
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

void apply(DataSet &catalogue, const CatalogueFilter &filter, Reload reload)
{
    if (catalogue.state() == DataSet::State::Edit || catalogue.state() == DataSet::State::Insert)
        throw VeldoraError(QStringLiteral("Запись о госпошлине ещё не сохранена: сохраните или отмените её, "
                                          "прежде чем искать"));
    const bool server = catalogue.connection() && catalogue.connection()->isServer();
    const Command query = command(filter, server ? Engine::Server : Engine::File);
    if (reload == Reload::Always || !catalogue.isActive() || catalogue.commandText() != query.sql
        || catalogue.positionalParameters() != query.parameters) {
        const qint64 current = catalogue.isActive() ? catalogue.currentKey() : -1;
        catalogue.close();
        catalogue.setCommandText(query.sql);
        catalogue.setParameters(query.parameters);
        catalogue.open();
        if (current >= 0)
            catalogue.locateKey(current);
    }
}

} // namespace CatalogueQuery
