#include "richtext/DocumentPrinter.h"

#include "platform/VeldoraError.h"
#include "richtext/PagePainter.h"
#include "richtext/RichDocument.h"

#include <QCoreApplication>
#include <QPageLayout>

int DocumentPages::pageCount() const
{
    return m_document.pageCount();
}

QPageLayout DocumentPages::pageLayout() const
{
    return m_document.pageSetup().pageLayout();
}

void DocumentPages::paint(
    QPagedPaintDevice &device, int from, int to, int copies, bool collate, const QString &target) const
{
    const QList<int> order = PagePainter::printOrder(m_document.pageCount(), from, to, copies, collate);
    if (order.isEmpty())
        throw VeldoraError(
            QCoreApplication::translate("PagePainter", "В документе нет страниц с %1 по %2.").arg(from).arg(to));
    PagePainter(m_document).paintPages(device, order, target);
}

void printDocument(const RichDocument &document, QPrinter &printer)
{
    PrintService::instance().print(DocumentPages(document), printer);
}
