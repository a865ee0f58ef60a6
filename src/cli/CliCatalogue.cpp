#include "app/DataFolder.h"
#include "catalogue/CatalogueQuery.h"
#include "cli/CliCommands.h"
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

// As in "directory list": one row a line, so tabs and line breaks inside a value are written
// as \t, \n and \r (and the backslash as \\).
QString escaped(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return text;
}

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
        out << escaped(rows.asString(QStringLiteral("Type"))) << '\t'
            << escaped(rows.asString(QStringLiteral("Subtype"))) << '\t' << amountText(rows, QStringLiteral("Summa"))
            << '\t' << amountText(rows, QStringLiteral("SummaPro")) << '\t'
            << escaped(rows.asString(QStringLiteral("Name"))) << '\n';
    }
    return 0;
}

int run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.isEmpty() || args.first() != QLatin1String("search")) {
        err << usageLine;
        return 2;
    }
    QString store;
    CatalogueFilter filter{CatalogueQuery::all(), CatalogueQuery::all(), CatalogueQuery::all()};
    QStringList words;
    bool options = true;
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        QString *target = nullptr;
        if (options && arg == QLatin1String("--"))
            options = false;
        else if (options && arg == QLatin1String("--store"))
            target = &store;
        else if (options && arg == QLatin1String("--type"))
            target = &filter.type;
        else if (options && arg == QLatin1String("--subtype"))
            target = &filter.subtype;
        else if (options && arg.startsWith(QLatin1String("--"))) {
            err << "неизвестный ключ: " << arg << '\n' << usageLine;
            return 2;
        } else
            words << arg;
        if (target) {
            if (++i >= args.size()) {
                err << "после " << arg << " нужно значение\n" << usageLine;
                return 2;
            }
            *target = args.at(i);
        }
    }
    if (!words.isEmpty())
        filter.text = words.join(QLatin1Char(' '));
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
