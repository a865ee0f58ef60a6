#pragma once

#include "platform/Prompts.h"

#include <QString>

#include <memory>
#include <optional>

class QDialog;
class QPageLayout;
class QPagedPaintDevice;
class QPrinter;
class QWidget;

// Pages to print, drawn by the program onto whatever paged device the printing gives it.
class PrintablePages
{
public:
    virtual ~PrintablePages() = default;
    virtual int pageCount() const = 0;
    virtual QPageLayout pageLayout() const = 0;
    // Pages `from` to `to` (from 1; 0 and 0: all), each `copies` times, collated or not, onto
    // `device`, which `target` names in messages. Throws VeldoraError when the range holds no
    // page or the device cannot start.
    virtual void paint(
        QPagedPaintDevice &device, int from, int to, int copies, bool collate, const QString &target) const = 0;
};

// Qt's print support is a library of its own that the start of the program has no use for:
// what uses it lives in a module beside the program (libveldora-print.so), loaded when a
// printer is first needed. Nothing here is more than its interface.
class PrintService
{
public:
    struct PrinterDeleter {
        void operator()(QPrinter *printer) const;
    };
    using Printer = std::unique_ptr<QPrinter, PrinterDeleter>;

    // The module's entry point, `extern "C" PrintService *veldoraPrintService(int version)`,
    // gives its service for this version of the interface, or null: a module left over from
    // another build of the program is refused rather than called.
    static constexpr int InterfaceVersion = 1;

    virtual ~PrintService() = default;

    // A printer at high resolution, with the system's defaults.
    virtual Printer newPrinter() = 0;
    virtual void deletePrinter(QPrinter *printer) = 0;
    // The pages `printer` asks for (all or its range), with its copies and collation.
    virtual void print(const PrintablePages &pages, QPrinter &printer) = 0;
    // The print dialog over `printer` (preset to every page once, on the pages' paper), then
    // printing when the user confirms: the page shown (`currentPage`, from 0) when the dialog
    // chose it. True when printed.
    virtual bool printWithDialog(const PrintablePages &pages, QPrinter &printer, int currentPage, Prompts &prompts) = 0;
    // The printer set-up dialog preset to `current`; the paper chosen, when confirmed.
    virtual std::optional<QPageLayout> pageSetup(QPrinter &printer, const QPageLayout &current, Prompts &prompts) = 0;
    // The system dialogs themselves (Prompts::printDialog of the windows).
    virtual bool dialog(Prompts::PrintKind kind, QPrinter &printer, int pageCount, QWidget *parent) = 0;
    // A print preview of `pages`, opened (not run) over `parent`, deleted when closed. The pages
    // are drawn whenever the preview asks; they must outlive it.
    virtual QDialog *openPreview(const PrintablePages &pages, const QString &title, QWidget *parent) = 0;

    // The service of the module beside the program, loaded on first use. Throws VeldoraError
    // when the module is missing or not this program's.
    static PrintService &instance();
};
