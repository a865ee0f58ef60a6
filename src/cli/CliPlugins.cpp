#include "calc/uGSPEnginee.h"
#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliModules.h"
#include "platform/VeldoraIdentity.h"

#include <QCoreApplication>
#include <QDir>

QString cliPluginsUsage()
{
    return QStringLiteral("plugins [--dir ПАПКА]\n"
                          "    модули расчета, которые примет программа, в порядке просмотра: путь, страна,\n"
                          "    строка версии (через табуляцию); по умолчанию папка Plugins программы;\n"
                          "    отвергнутые модули с причиной в потоке ошибок");
}

int cliPluginsRun(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CliArguments arguments({QStringLiteral("dir")}, {}, 0);
    if (!arguments.parse(args)) {
        err << (arguments.valueMissing() ? "Нет значения для " : "Неизвестный аргумент: ") << arguments.failedArgument()
            << "\nИспользование: veldora-cli plugins [--dir ПАПКА]\n";
        return 2;
    }
    const QString folder = arguments.valueOr(QStringLiteral("dir"), VeldoraIdentity::pluginFolder());
    TGSPManager manager;
    const int usable = findCliModules(manager, folder, err);
    for (const TModuleItem &item : manager.ListOfInfo()) {
        out << QDir::toNativeSeparators(item.ModuleName) << '\t' << item.Info.CountryInter << '\t'
            << TGSPManager::VersionEntry(manager.VersionMask(), item.Info) << '\n';
    }
    // Scripts ask whether the calculator can work: it can with one usable plug-in.
    return usable > 0 || manager.RejectedModules().isEmpty() ? 0 : 1;
}
