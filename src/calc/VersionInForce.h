#pragma once

#include "calc/GSPRecords.h"

#include <QList>
#include <QString>

// Which rules version to start on when the user has never chosen one: the version in force
// in `year`. Pure: the calculation window passes the manager's modules and today's year.
//
// The candidates are the modules of `country` (letter case counts), in the order of the
// version list, so the result is a position in that list. A version holds the year when
// DateActBegin <= year <= DateActEnd, an end of 9999 meaning "no end". Of those, the one that
// began last wins (the newest edition); on a tie the first in the list. -1 when none holds.
int versionInForce(const QList<TModuleItem> &modules, const QString &country, int year);

// The name (VersionInfo) of the version at `position` of the version list of `country`; empty
// when there is none.
QString versionInfoAt(const QList<TModuleItem> &modules, const QString &country, int position);

// What the calculation window says when the version at `position` is not the one in force in
// `year`; empty when it is, or when none or no version is in force.
QString versionNotInForceText(const QList<TModuleItem> &modules, const QString &country, int position, int year);
