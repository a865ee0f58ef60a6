#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <vector>

// The subcommands of veldora-cli, all of them in one table (CliCommands.cpp): a new command is
// a Cli*.cpp file with its usage and run functions, declared here and added to the table.
struct CliCommand {
    QString name;  // first argument, e.g. "cmdline"
    QString usage; // one or more lines for --help
    // `args` are the arguments after the name; the return value is the exit code.
    int (*run)(const QStringList &args, QTextStream &out, QTextStream &err);
    // Whether the command, with these arguments, lays out or paints a document and so needs
    // the system's fonts. A command that needs none starts on a platform without a font
    // database, which spares reading the font configuration.
    bool (*needsFonts)(const QStringList &args);
};

// Every command, in the order --help lists them.
const std::vector<CliCommand> &cliCommands();

namespace CliFonts {
// May lay a document out, whatever its arguments.
bool mayNeed(const QStringList &args);
// Never lays anything out.
bool never(const QStringList &args);
} // namespace CliFonts

QString cliBankExportUsage();
int cliBankExportRun(const QStringList &args, QTextStream &out, QTextStream &err);
QString cliBatchUsage();
int cliBatchRun(const QStringList &args, QTextStream &out, QTextStream &err);
QString cliCalcUsage();
int cliCalcRun(const QStringList &args, QTextStream &out, QTextStream &err);
QString cliCatalogueUsage();
int cliCatalogueRun(const QStringList &args, QTextStream &out, QTextStream &err);
QString cliCmdlineUsage();
int cliCmdlineRun(const QStringList &args, QTextStream &out, QTextStream &err);
QString cliCourtsUsage();
int cliCourtsRun(const QStringList &args, QTextStream &out, QTextStream &err);
QString cliDbUsage();
int cliDbRun(const QStringList &args, QTextStream &out, QTextStream &err);
QString cliDetailsUsage();
int cliDetailsRun(const QStringList &args, QTextStream &out, QTextStream &err);
QString cliDirectoryUsage();
int cliDirectoryRun(const QStringList &args, QTextStream &out, QTextStream &err);
QString cliFillUsage();
int cliFillRun(const QStringList &args, QTextStream &out, QTextStream &err);
QString cliJournalUsage();
int cliJournalRun(const QStringList &args, QTextStream &out, QTextStream &err);
QString cliPluginsUsage();
int cliPluginsRun(const QStringList &args, QTextStream &out, QTextStream &err);
QString cliQrUsage();
int cliQrRun(const QStringList &args, QTextStream &out, QTextStream &err);
QString cliRtfUsage();
int cliRtfRun(const QStringList &args, QTextStream &out, QTextStream &err);
bool cliRtfNeedsFonts(const QStringList &args);
QString cliWordsUsage();
int cliWordsRun(const QStringList &args, QTextStream &out, QTextStream &err);
