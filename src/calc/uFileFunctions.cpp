#include "calc/uFileFunctions.h"

#include "platform/FileMask.h"

#include <QDir>

#include <algorithm>

int FindFilesByMask(QString Folder, const QString &Mask, QStringList &List, bool WithFolder, bool WithExtension)
{
    List.clear();
    if (!Folder.endsWith(QLatin1Char('/')) && !Folder.endsWith(QLatin1Char('\\')))
        Folder += QLatin1Char('/');

    const QDir dir(Folder);
    const QDir::Filters filters = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QStringList names;
    if (FileMask::isSimple(Mask)) {
        for (const QString &name : dir.entryList(filters, QDir::Unsorted)) {
            if (FileMask::matches(name, Mask))
                names << name;
        }
    } else {
        names = dir.entryList(QStringList{Mask}, filters, QDir::Unsorted);
    }
    // Upper-cased names compared code unit by code unit: the order of a case-insensitive
    // file system; names that differ only in case keep a fixed order among themselves.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int byUpper = QString::compare(a.toUpper(), b.toUpper(), Qt::CaseSensitive);
        return byUpper != 0 ? byUpper < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });

    for (QString name : std::as_const(names)) {
        if (!WithExtension) {
            const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
            if (dot >= 0)
                name.truncate(dot);
        }
        List.append(WithFolder ? Folder + name : name);
    }
    return static_cast<int>(List.size());
}
