#pragma once

#include "document/FillInput.h"
#include "richtext/PdfDocumentInfo.h"

#include <QString>

// File names proposed from a document's own data.
namespace DocumentNames {

// `text` made fit to be a file name on any system the program runs on: the slashes become
// underscores, the other characters a file system refuses (: * ? " < > | and control
// characters) blanks, runs of blanks one blank, and dots and blanks at the ends go. Never empty: "Документ" when
// nothing is left.
QString safeFileName(const QString &text);

// The document's title from its kind and data: "Квитанция", "Платежное поручение № 12 от
// 04.01.2027" (the number and date when given), "Расчет госпошлины по делу А68-1/2027" (the case
// when given).
QString documentTitle(const FillInput &input);

// The PDF's file name: the title and, when the recipient is shown, its court, with ".pdf":
// "Платежное поручение № 12 от 04.01.2027 — Арбитражный суд Тульской области.pdf".
QString pdfFileName(const FillInput &input);

// The PDF's document information: the title, the payer as the author and the court as the
// subject, each only where the document shows it, and the case as the keywords.
PdfDocumentInfo pdfInfo(const FillInput &input);

} // namespace DocumentNames
