#include "cli/CliRegistry.h"
#include "platform/Prompts.h"
#include "platform/ScriptedPrompts.h"
#include "platform/VeldoraError.h"
#include "platform/VeldoraIdentity.h"
#include "richtext/DocumentFonts.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>

namespace {
void printHelp(QTextStream &out)
{
    out << "veldora-cli: Велдора без окон, для сценариев и проверок.\n\n"
           "Использование: veldora-cli КОМАНДА [АРГУМЕНТЫ...]\n\n"
           "Команды:\n";
    std::vector<CliCommand> sorted = cliCommands();
    std::sort(sorted.begin(), sorted.end(), [](const CliCommand &a, const CliCommand &b) { return a.name < b.name; });
    for (const CliCommand &command : sorted) {
        for (const QString &line : command.usage.split(QLatin1Char('\n')))
            out << "  " << line << '\n';
    }
    out << "  --help\n      эта справка\n";
}
} // namespace

// The platform for the command line: no screen. Painting PDF pages needs fonts, not a
// display ("offscreen"); a command that lays nothing out gets "minimal", whose font database
// is empty, so that neither the start nor the exit reads the system's font configuration.
QByteArray platformFor(int argc, char **argv)
{
    if (argc < 2)
        return "offscreen";
    const QString name = QString::fromLocal8Bit(argv[1]);
    QStringList args;
    for (int i = 2; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    for (const CliCommand &command : cliCommands()) {
        if (command.name == name && command.needsFonts && !command.needsFonts(args))
            return "minimal";
    }
    return "offscreen";
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", platformFor(argc, argv));
    QGuiApplication app(argc, argv);
    VeldoraIdentity::nameApplication();
    // Nothing here may wait for a person: every prompt is answered by its default.
    Prompts::install(std::make_unique<ScriptedPrompts>());
    // The documents it fills and exports lay out as in the program; the fonts are registered
    // when a command first lays a document out, so the others start without reading them.
    DocumentFonts::installBeforeFirstLayout(QCoreApplication::applicationDirPath());

    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        printHelp(out);
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    for (const CliCommand &command : cliCommands()) {
        if (command.name != name)
            continue;
        try {
            return command.run(args, out, err);
        } catch (const VeldoraError &error) {
            out.flush();
            err << error.message() << '\n';
            return 1;
        } catch (const std::exception &error) {
            out.flush();
            err << QString::fromLocal8Bit(error.what()) << '\n';
            return 1;
        }
    }
    err << "Неизвестная команда: " << name << "\nСписок команд: veldora-cli --help\n";
    return 2;
}
