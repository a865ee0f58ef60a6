#include "cli/CliRegistry.h"
#include "data/StoreConnection.h"
#include "platform/VeldoraError.h"

VELDORA_CLI_COMMAND({
    QStringLiteral("db"),
    QStringLiteral("db create ФАЙЛ\n"
                   "    создать новую базу данных: таблицы и начальные записи (ставки, виды, получатели)"),
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        if (args.size() != 2 || args.at(0) != QLatin1String("create")) {
            err << "использование: veldora-cli db create ФАЙЛ\n";
            return 2;
        }
        try {
            StoreConnection::createStoreFile(args.at(1));
        } catch (const VeldoraError &error) {
            err << error.message() << '\n';
            return 1;
        }
        out << "created: " << args.at(1) << '\n';
        return 0;
    },
})
