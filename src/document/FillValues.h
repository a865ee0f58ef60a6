#pragma once

#include "document/FillInput.h"

#include <QLatin1String>
#include <QList>
#include <QString>

// The values of one fill, made once for the document and for its payment QR code: every
// placeholder of the templates in the order of the fill's passes with the text it receives
// (empty where the recipient or the payer is omitted, or there is no amount).
struct FillValue {
    QString placeholder;
    QString value;
};
QList<FillValue> fillValues(const FillInput &input);

// The text `placeholder`'s value shows on paper: a value that holds the text of a later
// placeholder shows that placeholder's value, since the later pass replaces it too. Line
// breaks and runs of blanks are made single spaces. Empty for a placeholder not in `values`.
QString effectiveValue(const QList<FillValue> &values, QLatin1String placeholder);
