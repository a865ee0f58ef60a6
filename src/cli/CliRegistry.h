#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <vector>

// The subcommands of veldora-cli. Each lives in a Cli*.cpp file of its own and registers
// itself with VELDORA_CLI_COMMAND, so that adding one touches no other file.
struct CliCommand {
    QString name;  // first argument, e.g. "cmdline"
    QString usage; // one or more lines for --help
    // `args` are the arguments after the name; the return value is the exit code.
    std::function<int(const QStringList &args, QTextStream &out, QTextStream &err)> run;
    // Whether the command, with these arguments, lays out or paints a document and so needs
    // the system's fonts. Unset: it may. A command that needs none starts on a platform
    // without a font database, which spares reading the font configuration.
    std::function<bool(const QStringList &args)> needsFonts = {};
};

bool registerCliCommand(CliCommand command);
const std::vector<CliCommand> &cliCommands();

#define VELDORA_CLI_CONCAT2(a, b) a##b
#define VELDORA_CLI_CONCAT(a, b) VELDORA_CLI_CONCAT2(a, b)
#define VELDORA_CLI_COMMAND(...)                                                                                       \
    namespace {                                                                                                        \
    const bool VELDORA_CLI_CONCAT(registered_, __LINE__) = registerCliCommand(__VA_ARGS__);                            \
    }
