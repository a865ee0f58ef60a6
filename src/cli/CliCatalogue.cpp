#include "app/DataFolder.h"
#include "catalogue/CatalogueQuery.h"
#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliTsvCell.h"
#include "data/DMUNIT.h"
#include "data/DataSet.h"
#include "data/StoreConnection.h"
#include "platform/Money.h"
#include "platform/VeldoraError.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString usageLine = QStringLiteral(
    "использование: veldora-cli catalogue search [--store БАЗА] [--type ТИП] [--subtype ПОДТИП] [ТЕКСТ]\n");

// Amounts for scripts: the shortest exact figures with a point, empty when there is none.
QString amountText(const DataSet &rows, const QString &field)
{
    return rows.isNull(field) ? QString() : Money::exactText(rows.asCurrency(field), QLocale::c());
}

QString defaultStore()
{
    const QString path = configuredStoreLocation(dataFolderPath());
    if (!StoreLocation::looksLikeUrl(path) && !QFileInfo(path).isFile())
        throw VeldoraError(QStringLiteral("Нет базы данных программы «%1»; укажите файл базы в --store")
                               .arg(QDir::toNativeSeparators(path)));
    return path;
}

int search(const QString &store, const CatalogueFilter &filter, QTextStream &out)
{
    StoreConnection connection;
    connection.open(store.isEmpty() ? defaultStore() : store);
    DataSet rows(connection, QStringLiteral("adsMain"));
    rows.setDeclaredFields(TDM::mainFields());
    CatalogueQuery::apply(rows, filter);
    for (int row = 0; row < rows.recordCount(); ++row) {
        rows.moveTo(row);
        out << escapedCell(rows.asString(QStringLiteral("Type"))) << '\t'
            << escapedCell(rows.asString(QStringLiteral("Subtype"))) << '\t' << amountText(rows, QStringLiteral("Summa"))
            << '\t' << amountText(rows, QStringLiteral("SummaPro")) << '\t'
            << escapedCell(rows.asString(QStringLiteral("Name"))) << '\n';
    }
    return 0;
}

int run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CliArguments arguments({QStringLiteral("store"), QStringLiteral("type"), QStringLiteral("subtype")});
    if (!arguments.parse(args)) {
        if (arguments.valueMissing())
            err << "после " << arguments.failedArgument() << " нужно значение\n" << usageLine;
        else
            err << "неизвестный ключ: " << arguments.failedArgument() << '\n' << usageLine;
        return 2;
    }
    QStringList words = arguments.positional();
    if (words.isEmpty() || words.takeFirst() != QLatin1String("search")) {
        err << usageLine;
        return 2;
    }
    CatalogueFilter filter;
    // The words, with or without a dash, are the text of the search box.
    filter.text = words.isEmpty() ? CatalogueQuery::all() : words.join(QLatin1Char(' '));
    filter.type = arguments.valueOr(QStringLiteral("type"), CatalogueQuery::all());
    filter.subtype = arguments.valueOr(QStringLiteral("subtype"), CatalogueQuery::all());
    const QString store = arguments.value(QStringLiteral("store"));
    try {
        return search(store, filter, out);
    } catch (const VeldoraError &error) {
        err << error.message() << '\n';
        return 1;
    }
}

} // namespace

QString cliCatalogueUsage()
{
    return QStringLiteral("catalogue search [--store БАЗА] [--type ТИП] [--subtype ПОДТИП] [ТЕКСТ]\n"
                          "    ставки госпошлины, которые показал бы каталог при этих текстах полей поиска, типа и\n"
                          "    подтипа (без текста: «Все»); по строке на ставку: тип, подтип, сумма, сумма в %,\n"
                          "    описание через табуляцию. БАЗА — файл или адрес postgresql://...; без --store:\n"
                          "    база из настройки «Store», иначе файл в папке данных программы");
}

int cliCatalogueRun(const QStringList &args, QTextStream &out, QTextStream &err)
{
    return run(args, out, err);
}
