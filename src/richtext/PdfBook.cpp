#include "richtext/PdfBook.h"

#include "platform/VeldoraError.h"
#include "richtext/BodyDrawCache.h"
#include "richtext/LayoutUnits.h"
#include "richtext/PagePainter.h"
#include "richtext/RichDocument.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

PdfBook::PdfBook(QIODevice &device, QString target, BodyDrawCache *bodies)
    : m_target(std::move(target)),
      m_writer(std::make_unique<QPdfWriter>(&device)),
      m_ownBodies(bodies ? nullptr : std::make_unique<BodyDrawCache>()),
      m_bodies(bodies ? bodies : m_ownBodies.get())
{
    m_writer->setResolution(RichDocument::PdfResolution);
    m_writer->setCreator(QCoreApplication::applicationName());
}

PdfBook::~PdfBook()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

void PdfBook::add(const RichDocument &document)
{
    document.ensureLayout();
    const int pages = document.pageCount();
    if (pages <= 0)
        return;
    // The pages are painted from the paper's corner: the margins are the document's own.
    QPageLayout layout = document.pageSetup().pageLayout();
    layout.setMode(QPageLayout::FullPageMode);
    m_writer->setPageLayout(layout);
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_writer.get()))
            throw VeldoraError(
                QCoreApplication::translate("PagePainter", "Не удалось начать печать в «%1».").arg(m_target));
    }
    const PagePainter painter(document, m_bodies);
    const qreal scale = m_writer->logicalDpiX() / LayoutUnits::DotsPerInch;
    for (int page = 0; page < pages; ++page) {
        if (m_pages > 0)
            m_writer->newPage();
        ++m_pages;
        m_painter->save();
        m_painter->scale(scale, scale);
        painter.paintPage(*m_painter, page, QRectF(), 0, 0);
        m_painter->restore();
    }
}

void PdfBook::finish()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}
