#include "app/DataFolder.h"
#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "data/DMUNIT.h"
#include "data/StoreBackup.h"
#include "data/StoreConnection.h"
#include "data/StoreCopy.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "platform/VeldoraError.h"

#include <QDir>

namespace {

const QString Usage = QStringLiteral("использование: veldora-cli db create ФАЙЛ | db create --store БАЗА\n"
                                     "               veldora-cli db upgrade [--store БАЗА]\n"
                                     "               veldora-cli db copy ИЗ_БАЗЫ В_БАЗУ [--replace]\n"
                                     "               veldora-cli db use [БАЗА | --default]\n"
                                     "               veldora-cli db backup [--store ФАЙЛ] [--backups ПАПКА]\n"
                                     "               veldora-cli db restore КОПИЯ [--store ФАЙЛ] [--backups ПАПКА]\n"
                                     "БАЗА: путь к файлу или адрес postgresql://[пользователь@]сервер[:порт]/база\n");

struct DbArgs {
    QString action;
    QStringList positional;
    QString store;
    QString backups;
    bool replace = false;
    bool reset = false;
};

bool parse(const QStringList &args, DbArgs &parsed)
{
    CliArguments arguments(
        {QStringLiteral("store"), QStringLiteral("backups")}, {QStringLiteral("replace"), QStringLiteral("default")});
    if (!arguments.parse(args))
        return false;
    parsed.positional = arguments.positional();
    if (!parsed.positional.isEmpty())
        parsed.action = parsed.positional.takeFirst();
    parsed.store = arguments.value(QStringLiteral("store"));
    parsed.backups = arguments.value(QStringLiteral("backups"));
    parsed.replace = arguments.isSet(QStringLiteral("replace"));
    parsed.reset = arguments.isSet(QStringLiteral("default"));
    if (parsed.replace && parsed.action != QLatin1String("copy"))
        return false;
    if (parsed.reset && parsed.action != QLatin1String("use"))
        return false;
    if (parsed.action == QLatin1String("use"))
        return parsed.store.isEmpty() && parsed.backups.isEmpty()
            && parsed.positional.size() + (parsed.reset ? 1 : 0) <= 1;
    if (parsed.action == QLatin1String("create"))
        return parsed.backups.isEmpty() && parsed.positional.size() + (parsed.store.isEmpty() ? 0 : 1) == 1;
    if (parsed.action == QLatin1String("upgrade"))
        return parsed.positional.isEmpty() && parsed.backups.isEmpty();
    if (parsed.action == QLatin1String("copy"))
        return parsed.positional.size() == 2 && parsed.store.isEmpty() && parsed.backups.isEmpty();
    if (parsed.action == QLatin1String("backup"))
        return parsed.positional.isEmpty();
    if (parsed.action == QLatin1String("restore"))
        return parsed.positional.size() == 1;
    return false;
}

void refuseServer(const QString &location, const QString &action)
{
    if (StoreLocation::parse(location).isServer())
        throw VeldoraError(QStringLiteral("%1 базы данных на сервере делает сервер (например, pg_dump и pg_restore), "
                                          "а не программа")
                               .arg(action));
}

int run(const DbArgs &args, QTextStream &out)
{
    if (args.action == QLatin1String("create")) {
        const QString location = args.store.isEmpty() ? args.positional.at(0) : args.store;
        StoreConnection::createStore(location);
        out << "created: " << StoreLocation::parse(location).text() << '\n';
        return 0;
    }
    if (args.action == QLatin1String("copy")) {
        const StoreCopy::Result copied = StoreCopy::copy(args.positional.at(0), args.positional.at(1), args.replace);
        out << "copied: " << copied.rows << " rows to " << StoreLocation::parse(args.positional.at(1)).text() << '\n';
        return 0;
    }
    const QString dataFolder = dataFolderPath();
    if (args.action == QLatin1String("use")) {
        SettingsStore settings;
        if (args.reset) {
            settings.writeString(storeSettingName(), QString());
        } else if (!args.positional.isEmpty()) {
            // Only a store that opens is written into the setting.
            StoreConnection store;
            store.open(args.positional.at(0));
            settings.writeString(storeSettingName(), args.positional.at(0).trimmed());
        }
        out << "store: " << StoreLocation::parse(configuredStoreLocation(dataFolder)).text() << '\n';
        return 0;
    }
    const QString storePath = args.store.isEmpty() ? configuredStoreLocation(dataFolder) : args.store;
    if (args.action == QLatin1String("upgrade")) {
        const int from = StoreConnection::upgrade(storePath);
        const QString shown = StoreLocation::parse(storePath).text();
        if (from == StoreConnection::SchemaVersion)
            out << "up to date: " << shown << " (schema " << from << ")\n";
        else
            out << "upgraded: " << shown << " (schema " << from << " -> " << StoreConnection::SchemaVersion << ")\n";
        return 0;
    }
    StoreBackup backups(args.backups.isEmpty() ? backupFolderPath(dataFolder) : args.backups);
    const QDateTime now = Clock::instance().now();
    if (args.action == QLatin1String("backup")) {
        refuseServer(storePath, QStringLiteral("Резервные копии"));
        StoreConnection store;
        store.setBackupFolder(backups.folder());
        store.open(storePath);
        out << "backup: " << QDir::toNativeSeparators(backups.write(store, now, true)) << '\n';
        return 0;
    }
    refuseServer(storePath, QStringLiteral("Восстановление"));
    const QString kept = backups.restore(storePath, args.positional.at(0), now);
    if (!kept.isEmpty())
        out << "kept: " << QDir::toNativeSeparators(kept) << '\n';
    out << "restored: " << QDir::toNativeSeparators(storePath) << '\n';
    return 0;
}

} // namespace

QString cliDbUsage()
{
    return QStringLiteral("db create ФАЙЛ | db create --store БАЗА\n"
                          "    создать новую базу данных: таблицы и начальные записи (ставки, виды, получатели);\n"
                          "    БАЗА — файл или адрес postgresql://[пользователь@]сервер[:порт]/база (сама база\n"
                          "    на сервере должна быть создана, но пуста; пароль — в ~/.pgpass или PGPASSWORD)\n"
                          "db upgrade [--store БАЗА]\n"
                          "    обновить схему базы данных до версии этой программы\n"
                          "db copy ИЗ_БАЗЫ В_БАЗУ [--replace]\n"
                          "    скопировать все таблицы из одной базы в другую (например, из файла на сервер);\n"
                          "    базу, где уже есть записи, заменяет только с --replace\n"
                          "db use [БАЗА | --default]\n"
                          "    база этого рабочего места (настройка «Store»): проверяет, что она открывается, и\n"
                          "    записывает её; --default — файл в папке данных; без аргумента — показать текущую\n"
                          "db backup [--store ФАЙЛ] [--backups ПАПКА]\n"
                          "    резервная копия базы данных (по умолчанию база и папка backup/ папки данных);\n"
                          "    хранятся последние 7 копий\n"
                          "db restore КОПИЯ [--store ФАЙЛ] [--backups ПАПКА]\n"
                          "    заменить базу данных проверенной копией; текущая база сперва сохраняется в копиях\n"
                          "Без --store: база из настройки «Store», иначе файл в папке данных программы");
}

int cliDbRun(const QStringList &args, QTextStream &out, QTextStream &err)
{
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
}
