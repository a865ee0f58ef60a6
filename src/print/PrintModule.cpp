// The module that holds what uses Qt's print support (PrintService). It is built against Qt
// alone: what it needs of the program comes through the interfaces it is given, so that the
// program need not export anything to it.
#include "platform/PrintService.h"

#include <QDialog>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

namespace {

class Service final : public PrintService
{
public:
    Printer newPrinter() override { return Printer(new QPrinter(QPrinter::HighResolution)); }

    void deletePrinter(QPrinter *printer) override { delete printer; }

    void print(const PrintablePages &pages, QPrinter &printer) override
    {
        const bool all = printer.printRange() == QPrinter::AllPages;
        // A printer that makes copies itself gets each page once; otherwise they are repeated.
        const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
        printer.setFullPage(true);
        const QString target =
            printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : printer.printerName();
        pages.paint(
            printer, all ? 0 : printer.fromPage(), all ? 0 : printer.toPage(), copies, printer.collateCopies(), target);
    }

    bool printWithDialog(const PrintablePages &pages, QPrinter &printer, int currentPage, Prompts &prompts) override
    {
        const int count = pages.pageCount();
        printer.setPageLayout(pages.pageLayout());
        printer.setPrintRange(QPrinter::AllPages);
        printer.setFromTo(1, count);
        printer.setCopyCount(1);
        printer.setCollateCopies(true);
        if (!prompts.printDialog(Prompts::PrintKind::Print, printer, count))
            return false;
        if (printer.printRange() == QPrinter::CurrentPage) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(currentPage + 1, currentPage + 1);
        } else if (printer.printRange() == QPrinter::Selection) {
            printer.setPrintRange(QPrinter::AllPages);
        }
        print(pages, printer);
        return true;
    }

    std::optional<QPageLayout> pageSetup(QPrinter &printer, const QPageLayout &current, Prompts &prompts) override
    {
        printer.setPageLayout(current);
        if (!prompts.printDialog(Prompts::PrintKind::PageSetup, printer))
            return std::nullopt;
        return printer.pageLayout();
    }

    bool dialog(Prompts::PrintKind kind, QPrinter &printer, int pageCount, QWidget *parent) override
    {
        if (kind == Prompts::PrintKind::PageSetup) {
            QPageSetupDialog dialog(&printer, parent);
            return dialog.exec() == QDialog::Accepted;
        }
        QPrintDialog dialog(&printer, parent);
        if (pageCount > 0) {
            dialog.setMinMax(1, pageCount);
            dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        }
        return dialog.exec() == QDialog::Accepted;
    }

    QDialog *openPreview(const PrintablePages &pages, const QString &title, QWidget *parent) override
    {
        // A printer of its own: the preview shows every page once, whatever the last print
        // dialog chose, and leaves the printer settings of the prints alone.
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer->setPageLayout(pages.pageLayout());
        printer->setDocName(title);

        auto *dialog = new QPrintPreviewDialog(printer.get(), parent);
        dialog->setObjectName(QStringLiteral("printPreview"));
        dialog->setWindowTitle(QStringLiteral("Предварительный просмотр"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The connection holds the printer: it lives as long as the dialog that paints on it.
        QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
            [this, &pages, printer](QPrinter *target) { print(pages, *target); });
        if (const QScreen *screen = parent ? parent->screen() : nullptr) {
            const QSize room = screen->availableSize();
            dialog->resize(qMin(1000, room.width() * 9 / 10), qMin(900, room.height() * 9 / 10));
        }
        dialog->open();
        return dialog;
    }
};

} // namespace

extern "C" Q_DECL_EXPORT PrintService *veldoraPrintService(int version)
{
    static Service service;
    return version == PrintService::InterfaceVersion ? &service : nullptr;
}
