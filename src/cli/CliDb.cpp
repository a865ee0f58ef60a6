#include "app/DataFolder.h"
#include "cli/CliRegistry.h"
#include "data/DMUNIT.h"
#include "data/StoreBackup.h"
#include "data/StoreConnection.h"
#include "platform/Clock.h"
#include "platform/VeldoraError.h"

#include <QDir>

namespace {

const QString Usage = QStringLiteral("использование: veldora-cli db create ФАЙЛ\n"
                                     "               veldora-cli db backup [--store ФАЙЛ] [--backups ПАПКА]\n"
                                     "               veldora-cli db restore КОПИЯ [--store ФАЙЛ] [--backups ПАПКА]\n");

struct DbArgs {
    QString action;
    QStringList positional;
    QString store;
    QString backups;
};

bool parse(const QStringList &args, DbArgs &parsed)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--store") || arg == QLatin1String("--backups")) {
            if (i + 1 >= args.size())
                return false;
            (arg == QLatin1String("--store") ? parsed.store : parsed.backups) = args.at(++i);
        } else if (parsed.action.isEmpty()) {
            parsed.action = arg;
        } else {
            parsed.positional << arg;
        }
    }
    const bool store = !parsed.store.isEmpty() || !parsed.backups.isEmpty();
    if (parsed.action == QLatin1String("create"))
        return parsed.positional.size() == 1 && !store;
    if (parsed.action == QLatin1String("backup"))
        return parsed.positional.isEmpty();
    if (parsed.action == QLatin1String("restore"))
        return parsed.positional.size() == 1;
    return false;
}

int run(const DbArgs &args, QTextStream &out)
{
    if (args.action == QLatin1String("create")) {
        StoreConnection::createStoreFile(args.positional.at(0));
        out << "created: " << args.positional.at(0) << '\n';
        return 0;
    }
    const QString dataFolder = dataFolderPath();
    const QString storePath = args.store.isEmpty() ? storeFilePath(dataFolder) : args.store;
    StoreBackup backups(args.backups.isEmpty() ? backupFolderPath(dataFolder) : args.backups);
    const QDateTime now = Clock::instance().now();
    if (args.action == QLatin1String("backup")) {
        StoreConnection store;
        store.setBackupFolder(backups.folder());
        store.open(storePath);
        out << "backup: " << QDir::toNativeSeparators(backups.write(store, now, true)) << '\n';
        return 0;
    }
    const QString kept = backups.restore(storePath, args.positional.at(0), now);
    if (!kept.isEmpty())
        out << "kept: " << QDir::toNativeSeparators(kept) << '\n';
    out << "restored: " << QDir::toNativeSeparators(storePath) << '\n';
    return 0;
}

} // namespace

VELDORA_CLI_COMMAND({
    QStringLiteral("db"),
    QStringLiteral("db create ФАЙЛ\n"
                   "    создать новую базу данных: таблицы и начальные записи (ставки, виды, получатели)\n"
                   "db backup [--store ФАЙЛ] [--backups ПАПКА]\n"
                   "    резервная копия базы данных (по умолчанию база и папка backup/ папки данных);\n"
                   "    хранятся последние 7 копий\n"
                   "db restore КОПИЯ [--store ФАЙЛ] [--backups ПАПКА]\n"
                   "    заменить базу данных проверенной копией; текущая база сперва сохраняется в копиях"),
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        DbArgs parsed;
        if (!parse(args, parsed)) {
            err << Usage;
            return 2;
        }
        try {
            return run(parsed, out);
        } catch (const VeldoraError &error) {
            err << error.message() << '\n';
            return 1;
        }
    },
})
