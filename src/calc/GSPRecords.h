#pragma once

#include "platform/Currency.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The calculator records on the program's side. What a plug-in hands over is copied into
// these on arrival and the plug-in's own allocations are released at once, so nothing from
// the other side of the boundary is kept. Field names are those of the plug-in interface.

struct GSPPlugInfo {
    QString Ver;
    double Date = 0;
    QString CountryInter;
    QString VersionInfo;
    int DateActBegin = 0;
    int DateActEnd = 0;
    QByteArray CurrencyLetterCode; // up to the first 0 byte, at most 8 bytes

    bool operator==(const GSPPlugInfo &) const = default;
};

struct GSPParamOption {
    bool SudEnable = false;
    QString SudCaption;
    QStringList SudParams;
    bool InstanceEnable = false;
    QString InstanceCaption;
    QStringList InstanceParams;
    bool FaceEnable = false;
    QString FaceCaption;
    QStringList FaceParams;
    bool MROTEnable = false;
    QString MROTCaption;
    Currency MROTDefValue = 0;
    bool OtherOptionsEnable = false;
    QString OtherOptionsCaption;
    QStringList OtherOptionsParams;

    bool operator==(const GSPParamOption &) const = default;
};

struct GSPCalculationData {
    int Sud = 0;
    int Instance = 0;
    int Face = 0;
    QList<bool> OtherOpt;
    Currency Sum = 0;
    Currency Mrot = 0;
    bool CalcString = false;
    bool CalcValue = false;
};

struct GSPResult {
    Currency Value = 0;
    QString StringValue;
};

// One accepted plug-in library.
struct TModuleItem {
    QString ModuleName; // full path of the library file
    GSPPlugInfo Info;
};
