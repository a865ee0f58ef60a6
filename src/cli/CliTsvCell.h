#pragma once

#include <QString>

// A cell of a tab-separated line the commands print: a tab or line break inside would break
// the columns, so each becomes a space.
inline QString tsvCell(QString text)
{
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}
