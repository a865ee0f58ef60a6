#pragma once

#include "platform/PrintService.h"

class QPrinter;
class RichDocument;

// A document's pages as printing draws them: exactly as the view shows them.
class DocumentPages final : public PrintablePages
{
public:
    explicit DocumentPages(const RichDocument &document) : m_document(document) { }

    int pageCount() const override;
    QPageLayout pageLayout() const override;
    void paint(
        QPagedPaintDevice &device, int from, int to, int copies, bool collate, const QString &target) const override;

private:
    const RichDocument &m_document;
};

// Prints the pages that `printer` asks for (all, or its page range), with its copies and
// collation, exactly as the view shows them. The printer's paper follows the document's page
// set-up. Throws VeldoraError when the printer cannot start or the range holds no page.
void printDocument(const RichDocument &document, QPrinter &printer);
