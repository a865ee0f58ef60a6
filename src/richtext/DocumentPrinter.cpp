#include "richtext/DocumentPrinter.h"

#include "platform/VeldoraError.h"
#include "richtext/PagePainter.h"
#include "richtext/RichDocument.h"

#include <QCoreApplication>
#include <QPrinter>

void printDocument(const RichDocument &document, QPrinter &printer)
{
    const int count = document.pageCount();
    const bool all = printer.printRange() == QPrinter::AllPages;
    // A printer that makes copies itself gets each page once; otherwise we repeat them.
    const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    const QList<int> order = PagePainter::printOrder(
        count, all ? 0 : printer.fromPage(), all ? 0 : printer.toPage(), copies, printer.collateCopies());
    if (order.isEmpty())
        throw VeldoraError(QCoreApplication::translate("PagePainter", "В документе нет страниц с %1 по %2.")
                               .arg(printer.fromPage())
                               .arg(printer.toPage()));
    printer.setFullPage(true);
    const QString target =
        printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : printer.printerName();
    PagePainter(document).paintPages(printer, order, target);
}
