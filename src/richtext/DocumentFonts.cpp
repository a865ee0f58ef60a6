#include "richtext/DocumentFonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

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
    static const QRegularExpression suffix(
        QStringLiteral("\\s+(cyr|ce|greek|tur|baltic)$"), QRegularExpression::CaseInsensitiveOption);
    QString base = name.trimmed();
    base.remove(suffix);
    return base;
}

bool available(const QString &family)
{
    if (family.isEmpty())
        return false;
    if (QFontDatabase::hasFamily(family))
        return true;
    for (const QString &standIn : QFont::substitutes(family)) {
        if (QFontDatabase::hasFamily(standIn))
            return true;
    }
    return false;
}

} // namespace

QString familyFor(const QString &name, const QString &alternative, int family)
{
    const QString base = withoutScriptSuffix(name);
    if (available(base))
        return base;
    const QString other = withoutScriptSuffix(alternative);
    if (available(other))
        return other;
    static const char *const office[] = {nullptr, "Times New Roman", "Arial", "Courier New"};
    if (family >= 1 && family <= 3 && available(QLatin1String(office[family])))
        return QLatin1String(office[family]);
    return base;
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
    const QFileInfoList files = dir.entryInfoList(
        {QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.TTF"), QStringLiteral("*.OTF")},
        QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &file : files) {
        const QString path = file.canonicalFilePath();
        if (registered.contains(path))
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
    for (const Substitute &s : substitutes()) {
        if (QFontDatabase::hasFamily(s.family) || !QFontDatabase::hasFamily(s.standIn))
            continue;
        if (!QFont::substitutes(s.family).contains(s.standIn, Qt::CaseInsensitive))
            QFont::insertSubstitution(s.family, s.standIn);
        report.substituted << s.family;
    }
    return report;
}

} // namespace DocumentFonts
