#include "platform/PaneFont.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>

bool listsFamily(const QStringList &families, const QString &family)
{
    // A family of several foundries is listed once per foundry, as "Family [Foundry]".
    return std::any_of(families.cbegin(), families.cend(), [&family](const QString &listed) {
        return listed.startsWith(family, Qt::CaseInsensitive)
            && (listed.size() == family.size() || listed.mid(family.size()).startsWith(QLatin1String(" [")));
    });
}

QFont namedFont(const QString &family, int pointSize)
{
    QFont font = listsFamily(QFontDatabase::families(), family) ? QFont(family) : QGuiApplication::font();
    font.setPointSize(pointSize);
    return font;
}

QFont paneFont(int pointSize)
{
    return namedFont(QStringLiteral("Tahoma"), pointSize);
}
