#include "app/DocumentOutput.h"

#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "platform/VeldoraError.h"
#include "richtext/RichDocument.h"
#include "richtext/RichTextView.h"

#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QStandardPaths>

namespace {
const QString PdfFolderValue = QStringLiteral("PdfFolder");
} // namespace

QString proposedPdfName(int documentKind)
{
    switch (documentKind) {
    case 1:
        return QStringLiteral("Платежное поручение.pdf");
    case 2:
        return QStringLiteral("Расчет госпошлины.pdf");
    default:
        return QStringLiteral("Квитанция.pdf");
    }
}

QString proposedPdfFolder()
{
    const QString remembered = SettingsStore().readString(PdfFolderValue);
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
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
    try {
        SettingsStore().writeString(PdfFolderValue, QFileInfo(path).absolutePath());
    } catch (const VeldoraError &error) {
        // The PDF is written; only the folder is not remembered.
        prompts().error(error.message());
    }
    return true;
}

QDialog *openPrintPreview(RichTextView &view, QWidget *parent)
{
    return PrintService::instance().openPreview(view.pages(), parent ? parent->windowTitle() : QString(), parent);
}
