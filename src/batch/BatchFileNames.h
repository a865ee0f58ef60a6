#pragma once

#include <QMap>
#include <QSet>
#include <QString>

// The names of a batch's documents: a pattern with fields in braces, made safe for every
// file system the files may be copied to, and distinct within the batch.
namespace BatchFileNames {

inline const QString DefaultPattern = QStringLiteral("{№}_{плательщик}_{суд}.pdf");

// `text` as a part of a file name on Windows, macOS and Linux alike: no path separators,
// none of <>:"|?* nor control characters (each becomes '_'), runs of blanks as one blank, no
// blank or point at the end, no device name of Windows (CON, NUL, COM1...), at most
// `maxBytes` bytes of UTF-8 (most file systems allow 255). Never empty.
QString safe(const QString &text, int maxBytes = 180);

// The pattern with each "{поле}" replaced by its value of `fields` (letter case of the field
// names does not count; an unknown field stays as written), made safe, ending in ".pdf".
QString expand(const QString &pattern, const QMap<QString, QString> &fields);

// Makes names distinct within one batch, letter case not counting (the file systems of
// Windows and macOS do not tell "А.pdf" from "а.pdf"): the second "x.pdf" becomes
// "x (2).pdf".
class Distinct
{
public:
    QString take(const QString &name);

private:
    QSet<QString> m_taken;
};

} // namespace BatchFileNames
