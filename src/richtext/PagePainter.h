#pragma once

#include <QRectF>

class QPainter;
class QPrinter;
class RichDocument;

// Paints the pages of a RichDocument: the body's share of the page between the margins, the
// header and the footer. The view, the printer and the PDF writer all paint through here, so
// what the user sees is what comes out of the printer.
class PagePainter
{
public:
    explicit PagePainter(const RichDocument &document);

    // Coordinates of `painter`: twips, paper's top left corner at the origin.
    void paintPage(QPainter &painter, int pageIndex, const QRectF &clip, int selectionStart,
                   int selectionEnd) const;
    // Prints the range, copies and collation `printer` asks for; throws VeldoraError when the
    // printer cannot start or the range holds no page.
    void print(QPrinter &printer) const;

    // The order in which pages go out: 1-based page numbers, copies included.
    static QList<int> printOrder(int pageCount, int fromPage, int toPage, int copies, bool collate);

private:
    const RichDocument &m_document;
};
