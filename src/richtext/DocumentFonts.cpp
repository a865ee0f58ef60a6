#include "richtext/DocumentFonts.h"

#include "platform/PaneFont.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <utility>

namespace DocumentFonts {

const QList<Substitute> &substitutes()
{
    static const QList<Substitute> list{
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")},
    };
    return list;
}

namespace {

QString withoutScriptSuffix(const QString &name)
{
    // A script's suffix after blanks ("Times New Roman Cyr"), letter case not counting.
    // Compared by hand: the program asks for its faces before the main window shows.
    QString base = name.trimmed();
    for (const QLatin1String suffix : {QLatin1String("cyr"), QLatin1String("ce"), QLatin1String("greek"),
             QLatin1String("tur"), QLatin1String("baltic")}) {
        if (!base.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        qsizetype start = base.size() - suffix.size();
        if (start == 0 || !base.at(start - 1).isSpace())
            continue;
        while (start > 0 && base.at(start - 1).isSpace())
            --start;
        base.truncate(start);
        break;
    }
    return base;
}

// The family that shows `family`: the family itself where the system has it, else the first
// of its substitutes the system has (the shipped stand-in), else none. A document asks for
// the stand-in by its own name: asked for a family it lacks, the font database would sort
// every font of the system for fallbacks, once for the missing family and once more for the
// substitute it then finds, before the text's first line.
QString familyServing(const QString &family)
{
    if (family.isEmpty())
        return QString();
    if (QFontDatabase::hasFamily(family))
        return family;
    // By the stand-in's own spelling: Qt keeps the substitutes in lower case.
    for (const Substitute &s : substitutes()) {
        if (s.family.compare(family, Qt::CaseInsensitive) == 0 && QFontDatabase::hasFamily(s.standIn))
            return s.standIn;
    }
    for (const QString &standIn : QFont::substitutes(family)) {
        if (QFontDatabase::hasFamily(standIn))
            return standIn;
    }
    return QString();
}

QString chooseFamily(const QString &name, const QString &alternative, int family)
{
    const QString base = withoutScriptSuffix(name);
    if (const QString served = familyServing(base); !served.isEmpty())
        return served;
    if (const QString served = familyServing(withoutScriptSuffix(alternative)); !served.isEmpty())
        return served;
    static const char *const office[] = {nullptr, "Times New Roman", "Arial", "Courier New"};
    if (family >= 1 && family <= 3) {
        if (const QString served = familyServing(QLatin1String(office[family])); !served.isEmpty())
            return served;
    }
    return base;
}

// The faces chosen so far, by name, alternative and family: asking the font database costs a
// fontconfig substitution each time, and every template read asks again for the same few
// fonts. install() forgets them, since the fonts it registers may change the answers.
struct FaceChoices {
    QMutex mutex;
    QHash<QString, QString> chosen;
};

FaceChoices &faceChoices()
{
    static FaceChoices choices;
    return choices;
}

} // namespace

QString familyFor(const QString &name, const QString &alternative, int family)
{
    const QString key = name + QChar(0) + alternative + QChar(0) + QString::number(family);
    FaceChoices &choices = faceChoices();
    {
        const QMutexLocker lock(&choices.mutex);
        const auto known = choices.chosen.constFind(key);
        if (known != choices.chosen.constEnd())
            return *known;
    }
    const QString chosen = chooseFamily(name, alternative, family);
    const QMutexLocker lock(&choices.mutex);
    choices.chosen.insert(key, chosen);
    return chosen;
}

QString folder(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("fonts"));
}

Report install(const QString &programFolder)
{
    Q_ASSERT(qobject_cast<QGuiApplication *>(QCoreApplication::instance()));
    static QMutex mutex;
    static QSet<QString> registered; // canonical paths, across calls
    const QMutexLocker lock(&mutex);

    Report report;
    const QDir dir(folder(programFolder));
    // Font files by their suffix, letter case not counting (compared here rather than through
    // a name filter, which compiles a regular expression).
    QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    files.removeIf([](const QFileInfo &file) {
        return !file.fileName().endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive)
            && !file.fileName().endsWith(QLatin1String(".otf"), Qt::CaseInsensitive);
    });
    // A stand-in the system has in all four styles needs no copy of its own: registering a
    // font file means reading it whole, the dearest step of the start-up after the layout.
    QStringList installed;
    for (const Substitute &s : substitutes()) {
        const QStringList styles = QFontDatabase::styles(s.standIn);
        if (styles.contains(QStringLiteral("Regular")) && styles.contains(QStringLiteral("Bold"))
            && styles.contains(QStringLiteral("Italic")) && styles.contains(QStringLiteral("Bold Italic")))
            installed << QString(s.standIn).remove(QLatin1Char(' '));
    }
    for (const QFileInfo &file : files) {
        const QString path = file.canonicalFilePath();
        if (registered.contains(path))
            continue;
        const QString name = file.fileName();
        if (std::any_of(installed.cbegin(), installed.cend(),
                [&name](const QString &family) { return name.startsWith(family + QLatin1Char('-')); }))
            continue;
        if (QFontDatabase::addApplicationFont(path) < 0) {
            report.failedFiles << path;
            continue;
        }
        registered.insert(path);
        report.registeredFiles << path;
    }

    // A face the system has by its own name wins; QFontDatabase lists real families only, not
    // the aliases fontconfig would answer a request with.
    const QStringList families = QFontDatabase::families();
    for (const Substitute &s : substitutes()) {
        if (listsFamily(families, s.family) || !listsFamily(families, s.standIn))
            continue;
        if (!QFont::substitutes(s.family).contains(s.standIn, Qt::CaseInsensitive))
            QFont::insertSubstitution(s.family, s.standIn);
        report.substituted << s.family;
    }
    {
        FaceChoices &choices = faceChoices();
        const QMutexLocker choicesLock(&choices.mutex);
        choices.chosen.clear();
    }
    return report;
}

namespace {
QString &pendingFolder()
{
    static QString folder;
    return folder;
}
} // namespace

void installBeforeFirstLayout(const QString &programFolder)
{
    pendingFolder() = programFolder;
}

void installPending()
{
    if (pendingFolder().isEmpty())
        return;
    const QString folder = std::exchange(pendingFolder(), QString());
    install(folder);
}

} // namespace DocumentFonts
