// A child for tst_safewrite: writes one kind of file through the program's own code, large
// enough to pass the file size limit the test sets, and says what happened.
//   safewrite_probe list FILE      a list file of 400 entries
//   safewrite_probe settings FILE  a settings file with a long value
//   safewrite_probe raw FILE       SafeFile::write itself, 64 KiB
// Exit 0: written; 1: the error is on stderr.
#include "platform/ListFile.h"
#include "platform/SafeFile.h"
#include "platform/SettingsStore.h"
#include "platform/VeldoraError.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return 2;
    const QString &kind = args.at(1);
    const QString &path = args.at(2);
    try {
        if (kind == QLatin1String("list")) {
            QStringList entries;
            for (int i = 0; i < 400; ++i)
                entries.append(QStringLiteral("/home/юрист/дела/иск-%1.gsp").arg(i));
            writeListFile(path, entries, TextEncoding::Windows1251);
        } else if (kind == QLatin1String("settings")) {
            SettingsStore settings(path);
            settings.writeString(QStringLiteral("Store"), QString(8000, QLatin1Char('x')));
        } else if (kind == QLatin1String("raw")) {
            SafeFile::write(path, QByteArray(64 * 1024, 'r'));
        } else {
            return 2;
        }
    } catch (const VeldoraError &error) {
        std::fprintf(stderr, "%s\n", error.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
