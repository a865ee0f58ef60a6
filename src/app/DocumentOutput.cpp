#include "app/DocumentOutput.h"

#include "platform/Prompts.h"
#include "platform/VeldoraError.h"
#include "richtext/RichDocument.h"
#include "richtext/RichTextView.h"

#include <QDir>
#include <QFileInfo>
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

QDialog *openPrintPreview(RichTextView &view, QWidget *parent)
{
    return PrintService::instance().openPreview(view.pages(), parent ? parent->windowTitle() : QString(), parent);
}
