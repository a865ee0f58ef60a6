#include "platform/PaneFont.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>

QFont paneFont(int pointSize)
{
    const QString tahoma = QStringLiteral("Tahoma");
    const QStringList families = QFontDatabase::families();
    // A family of several foundries is listed once per foundry, as "Family [Foundry]".
    const bool installed = std::any_of(families.cbegin(), families.cend(), [&tahoma](const QString &listed) {
        return listed.startsWith(tahoma, Qt::CaseInsensitive)
            && (listed.size() == tahoma.size() || listed.mid(tahoma.size()).startsWith(QLatin1String(" [")));
    });
    QFont font = installed ? QFont(tahoma) : QGuiApplication::font();
    font.setPointSize(pointSize);
    return font;
}
