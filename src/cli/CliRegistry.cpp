#include "cli/CliRegistry.h"

namespace {
std::vector<CliCommand> &commands()
{
    static std::vector<CliCommand> list;
    return list;
}
} // namespace

bool registerCliCommand(CliCommand command)
{
    commands().push_back(std::move(command));
    return true;
}

const std::vector<CliCommand> &cliCommands()
{
    return commands();
}
