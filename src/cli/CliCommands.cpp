#include "cli/CliCommands.h"

bool CliFonts::mayNeed(const QStringList &)
{
    return true;
}

bool CliFonts::never(const QStringList &)
{
    return false;
}

const std::vector<CliCommand> &cliCommands()
{
    // name, usage, run, whether it needs the fonts; by name, as --help lists them.
    static const std::vector<CliCommand> table = {
        {QStringLiteral("bank-export"), cliBankExportUsage(), &cliBankExportRun, &CliFonts::never},
        {QStringLiteral("batch"), cliBatchUsage(), &cliBatchRun, &CliFonts::mayNeed},
        {QStringLiteral("calc"), cliCalcUsage(), &cliCalcRun, &CliFonts::mayNeed},
        {QStringLiteral("catalogue"), cliCatalogueUsage(), &cliCatalogueRun, &CliFonts::mayNeed},
        {QStringLiteral("cmdline"), cliCmdlineUsage(), &cliCmdlineRun, &CliFonts::never},
        {QStringLiteral("courts"), cliCourtsUsage(), &cliCourtsRun, &CliFonts::never},
        {QStringLiteral("db"), cliDbUsage(), &cliDbRun, &CliFonts::mayNeed},
        {QStringLiteral("details"), cliDetailsUsage(), &cliDetailsRun, &CliFonts::mayNeed},
        {QStringLiteral("directory"), cliDirectoryUsage(), &cliDirectoryRun, &CliFonts::mayNeed},
        {QStringLiteral("fill"), cliFillUsage(), &cliFillRun, &CliFonts::mayNeed},
        {QStringLiteral("journal"), cliJournalUsage(), &cliJournalRun, &CliFonts::never},
        {QStringLiteral("plugins"), cliPluginsUsage(), &cliPluginsRun, &CliFonts::mayNeed},
        {QStringLiteral("qr"), cliQrUsage(), &cliQrRun, &CliFonts::mayNeed},
        {QStringLiteral("rtf"), cliRtfUsage(), &cliRtfRun, &cliRtfNeedsFonts},
        {QStringLiteral("words"), cliWordsUsage(), &cliWordsRun, &CliFonts::never},
    };
    return table;
}
