#pragma once

#include <QTextFormat>

// Properties of our own that the reader puts on text formats.
namespace TextProperties {

// Character property: the text was marked protected in the file; replace-all leaves it alone.
constexpr int Protected = QTextFormat::UserProperty + 1;
// Block property: an empty block that Qt needs before or after a table and the file did not
// have; it is drawn tiny and left out of the plain text.
constexpr int Filler = QTextFormat::UserProperty + 2;
// Block property: the paragraph should stay on the page of the next one.
constexpr int KeepWithNext = QTextFormat::UserProperty + 3;
// Character property: a page number field, drawn with the number of the page it is painted
// on (1) or the number of pages (2).
constexpr int PageField = QTextFormat::UserProperty + 4;
// Block property: the only block of a table's spacer cell, a column of no width that gives
// each row the height the file asked for; not part of the plain text.
constexpr int RowSpacer = QTextFormat::UserProperty + 5;
// Block property: the paragraph's borders, a QList<QPen> of top, left, bottom and right (width
// in twips; Qt::NoPen where there is none), drawn by PagePainter around the paragraph's lines.
constexpr int ParagraphBorders = QTextFormat::UserProperty + 6;
// Block property: the distance of each of those borders from the text, QList<qreal>, twips,
// then how far the side borders reach up and down to the next paragraph of the same box.
constexpr int ParagraphBorderSpace = QTextFormat::UserProperty + 7;
// Image property: a one-bit picture the program made (the payment QR code), drawn as the
// squares of its dark pixels by PixelPictures rather than scaled as an image.
constexpr int PixelPicture = QTextFormat::UserProperty + 8;
// Dynamic property of a QTextDocument that holds paragraphs with borders.
constexpr char HasParagraphBorders[] = "veldoraParagraphBorders";

} // namespace TextProperties
