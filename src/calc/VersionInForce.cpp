#include "calc/VersionInForce.h"

#include "sdk/GSPCalcSDK.h"

int versionInForce(const QList<TModuleItem> &modules, const QString &country, int year)
{
    int best = -1;
    int bestBegin = 0;
    int position = 0;
    for (const TModuleItem &item : modules) {
        const GSPPlugInfo &info = item.Info;
        // The same test as the version list, so that positions agree.
        if (info.CountryInter != country)
            continue;
        const bool ended = info.DateActEnd != GSP_DATE_ACT_UNLIMITED && year > info.DateActEnd;
        if (year >= info.DateActBegin && !ended && (best < 0 || info.DateActBegin > bestBegin)) {
            best = position;
            bestBegin = info.DateActBegin;
        }
        ++position;
    }
    return best;
}

QString versionInfoAt(const QList<TModuleItem> &modules, const QString &country, int position)
{
    int counted = 0;
    for (const TModuleItem &item : modules) {
        if (item.Info.CountryInter != country)
            continue;
        if (counted == position)
            return item.Info.VersionInfo;
        ++counted;
    }
    return {};
}

QString versionNotInForceText(const QList<TModuleItem> &modules, const QString &country, int position, int year)
{
    const int inForce = versionInForce(modules, country, year);
    if (position < 0 || inForce < 0 || position == inForce)
        return {};
    const QString chosen = versionInfoAt(modules, country, position);
    if (chosen.isEmpty())
        return {};
    return QStringLiteral("Выбрана редакция, которая сегодня не действует: %1.").arg(chosen);
}
