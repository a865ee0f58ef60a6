#pragma once

#include <QByteArray>
#include <QList>
#include <utility>

// Cuts a PDF that QPdfWriter wrote (a PdfBook) into PDFs of some of its pages, each with just
// the objects its pages use: the content, the images, and the fonts, which the book embedded
// once for all its pages. So a thousand one-page documents cost one font embedding, not a
// thousand.
//
// It reads what QPdfWriter writes (a classic cross-reference table, the pages as the kids of
// one page tree) and copies each object's bytes as they are, renumbered; it is no general PDF
// reader. Throws VeldoraError when the bytes are not laid out so.
namespace PdfSplit {

// The number of pages of `pdf`.
int pageCount(const QByteArray &pdf);

// One PDF per range of 1-based page numbers, first and last included, in the order given.
QList<QByteArray> split(const QByteArray &pdf, const QList<std::pair<int, int>> &ranges);

} // namespace PdfSplit
