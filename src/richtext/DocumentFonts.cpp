#include "richtext/DocumentFonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMutex>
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
