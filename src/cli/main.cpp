#include "cli/CliCommands.h"
#include "platform/Prompts.h"
#include "platform/ScriptedPrompts.h"
#include "platform/VeldoraError.h"
#include "platform/VeldoraIdentity.h"
#include "richtext/DocumentFonts.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace {
void printHelp(QTextStream &out)
{
    out << "veldora-cli: Велдора без окон, для сценариев и проверок.\n\n"
           "Использование: veldora-cli КОМАНДА [АРГУМЕНТЫ...]\n\n"
           "Команды:\n";
    for (const CliCommand &command : cliCommands()) {
        for (const QString &line : command.usage.split(QLatin1Char('\n')))
            out << "  " << line << '\n';
    }
    out << "  --help\n      эта справка\n";
}
} // namespace

// A command reads a whole document and writes its text or pages in a process that lives a
// fraction of a second: some ten megabytes, each touched for the first time, which the kernel
// otherwise hands over a page of 4 KB at a time (for a 1 MB file a few thousand faults, which
// took longer than reading it). So the heap grows in large steps, large buffers come from it,
// it is kept when freed, and its first megabytes are offered for huge pages, as glibc's
// tunable glibc.malloc.hugetlb=1 would. Without glibc, or when the memory does not come from
// the heap (a sanitizer's allocator), nothing is done.
void growHeapForDocuments()
{
#if defined(__GLIBC__)
    constexpr std::size_t MiB = 1024 * 1024;
    constexpr std::uintptr_t HugePage = 2 * MiB;
    mallopt(M_MMAP_THRESHOLD, int(32 * MiB));
    mallopt(M_TRIM_THRESHOLD, int(128 * MiB));
    mallopt(M_TOP_PAD, int(32 * MiB));
    constexpr std::size_t Grow = 16 * MiB; // more than the heap has free: it grows by this and the pad
    void *block = std::malloc(Grow);
    const auto begin = reinterpret_cast<std::uintptr_t>(block);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t first = (begin + HugePage - 1) & ~(HugePage - 1);
    if (block && begin + Grow <= end && first < end)
        madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
    std::free(block);
#endif
}

#ifdef Q_OS_WIN
// What the commands print goes out as UTF-8 with LF line ends, as on Linux: stdout and stderr
// in binary mode (the C runtime's text mode writes CR LF), and a console window is switched to
// UTF-8 while the command runs, then back to the code page it had.
class ConsoleOutput
{
public:
    ConsoleOutput() : m_codePage(GetConsoleOutputCP())
    {
        _setmode(_fileno(stdout), _O_BINARY);
        _setmode(_fileno(stderr), _O_BINARY);
        if (m_codePage != 0)
            SetConsoleOutputCP(CP_UTF8);
    }
    ~ConsoleOutput()
    {
        std::fflush(nullptr);
        if (m_codePage != 0)
            SetConsoleOutputCP(m_codePage);
    }
    ConsoleOutput(const ConsoleOutput &) = delete;
    ConsoleOutput &operator=(const ConsoleOutput &) = delete;

private:
    UINT m_codePage;
};
#endif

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
        if (command.name == name && !command.needsFonts(args))
            return "minimal";
    }
    return "offscreen";
}

int main(int argc, char **argv)
{
#ifdef Q_OS_WIN
    const ConsoleOutput console;
#endif
    growHeapForDocuments();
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
    // The command's name, then its own arguments, which its run function reads: everything
    // after the name is passed on as it stands.
    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOption(help);
    const QStringList given = QCoreApplication::arguments().mid(1);
    const bool parsed = parser.parse(QCoreApplication::arguments());
    if (given.isEmpty() || (parsed && parser.isSet(help))) {
        printHelp(out);
        return given.isEmpty() ? 2 : 0;
    }
    QStringList args = parser.positionalArguments();
    // Qt's message would be English; an option the program does not know names no command.
    const QString name = parsed && !args.isEmpty() ? args.takeFirst() : given.first();
    for (const CliCommand &command : cliCommands()) {
        if (command.name != name)
            continue;
        // "veldora-cli fill --help": the command's own usage, as the list of commands gives it.
        if (args.size() == 1 && (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))) {
            out << "Использование: veldora-cli " << command.usage << '\n';
            return 0;
        }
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
