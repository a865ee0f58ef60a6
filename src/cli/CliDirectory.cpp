#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliTsvCell.h"
#include "data/DMUNIT.h"
#include "data/DataSet.h"
#include "data/StoreConnection.h"
#include "platform/VeldoraError.h"

namespace {

int listDirectory(const QString &file, int kind, QTextStream &out)
{
    StoreConnection connection;
    connection.open(file);
    DataSet list(connection, QStringLiteral("ADODataSet4"));
    list.setCommandText(QStringLiteral("select * from Rekvizits where RCV_types=?"));
    list.setParameters(QVariantList{kind});
    list.setDeclaredFields(TDM::directoryFields());
    list.open();
    for (int row = 0; row < list.recordCount(); ++row) {
        QStringList cells;
        for (int field = 0; field < list.fieldCount(); ++field) {
            if (list.fieldKind(field) == ColumnKind::DateTime) {
                const QVariant value = list.rowValue(row, field);
                cells << (value.typeId() == QMetaType::QDateTime ? value.toDateTime().toString(Qt::ISODate)
                                                                 : value.toString());
            } else {
                cells << escapedCell(list.rowText(row, field));
            }
        }
        out << cells.join(QLatin1Char('\t')) << '\n';
    }
    return 0;
}

} // namespace

QString cliDirectoryUsage()
{
    return QStringLiteral("directory list БАЗА --kind 0|1\n"
                          "    БАЗА — файл или адрес postgresql://[пользователь@]сервер[:порт]/база;\n"
                          "    записи справочника реквизитов: 0 получатели, 1 плательщики; по строке на запись,\n"
                          "    столбцы через табуляцию в порядке списка справочника");
}

int cliDirectoryRun(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CliArguments arguments({QStringLiteral("kind")});
    const bool parsed = arguments.parse(args);
    const QStringList positional = arguments.positional();
    bool ok = false;
    const int kind = arguments.value(QStringLiteral("kind")).toInt(&ok);
    if (!parsed || positional.size() != 2 || positional.at(0) != QLatin1String("list") || !ok
        || (kind != 0 && kind != 1)) {
        err << "использование: veldora-cli directory list БАЗА --kind 0|1\n";
        return 2;
    }
    try {
        return listDirectory(positional.at(1), kind, out);
    } catch (const VeldoraError &error) {
        err << error.message() << '\n';
        return 1;
    }
}
