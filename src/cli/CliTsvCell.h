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

// A cell of the lines that scripts read back ("directory list", "catalogue search"): the value
// is kept whole, with tabs and line breaks written as \t, \n and \r and the backslash as \\.
inline QString escapedCell(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return text;
}
