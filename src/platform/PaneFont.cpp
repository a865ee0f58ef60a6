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

QFont paneFont(int pointSize)
{
    const QString tahoma = QStringLiteral("Tahoma");
    QFont font = listsFamily(QFontDatabase::families(), tahoma) ? QFont(tahoma) : QGuiApplication::font();
    font.setPointSize(pointSize);
    return font;
}
