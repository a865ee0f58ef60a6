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
