#include "app/DocumentOutput.h"

#include "platform/Prompts.h"
#include "platform/VeldoraError.h"
#include "richtext/RichDocument.h"
#include "richtext/RichTextView.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

QString proposedPdfName(int documentKind)
{
    return documentKind == 1 ? QStringLiteral("Платежное поручение.pdf") : QStringLiteral("Квитанция.pdf");
}

bool saveDocumentAsPdf(const RichTextView &view, const QString &proposedPath)
{
    Prompts::FileRequest request;
    request.title = QStringLiteral("Сохранить как PDF");
    request.filters = {QStringLiteral("Документ PDF (*.pdf)")};
    request.proposedName = proposedPath;
    request.defaultSuffix = QStringLiteral("pdf");
    const Prompts::FileAnswer answer = prompts().saveFile(request);
    if (!answer.accepted || answer.path.isEmpty())
        return false;
    QString path = answer.path;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    try {
        view.exportPdf(path);
    } catch (const VeldoraError &error) {
        prompts().error(error.message());
        return false;
    }
    return true;
}

QPrintPreviewDialog *openPrintPreview(RichTextView &view, QWidget *parent)
{
    // A printer of its own: the preview shows every page once, whatever the last print
    // dialog chose, and leaves the view's printer settings alone.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setPageLayout(view.document().pageSetup().pageLayout());
    printer->setDocName(parent ? parent->windowTitle() : QString());

    auto *dialog = new QPrintPreviewDialog(printer.get(), parent);
    dialog->setObjectName(QStringLiteral("printPreview"));
    dialog->setWindowTitle(QStringLiteral("Предварительный просмотр"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The connection holds the printer: it lives as long as the dialog that paints on it.
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
        [&view, printer](QPrinter *target) { view.print(*target); });
    if (const QScreen *screen = parent ? parent->screen() : nullptr) {
        const QSize room = screen->availableSize();
        dialog->resize(qMin(1000, room.width() * 9 / 10), qMin(900, room.height() * 9 / 10));
    }
    dialog->open();
    return dialog;
}
