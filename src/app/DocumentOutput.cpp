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

QString savedFilePath(const QString &answer, const QString &suffix)
{
    if (QFileInfo(answer).suffix().compare(suffix, Qt::CaseInsensitive) == 0)
        return answer;
    const QString path = answer + QLatin1Char('.') + suffix;
    if (QFileInfo::exists(path)
        && !prompts().question(
            QStringLiteral("Файл «%1» уже существует. Заменить его?").arg(QDir::toNativeSeparators(path))))
        return {};
    return path;
}

QString saveDocumentAsPdf(const RichTextView &view, const QString &proposedPath, const PdfDocumentInfo &info)
{
    Prompts::FileRequest request;
    request.title = QStringLiteral("Сохранить как PDF");
    request.filters = {QStringLiteral("Документ PDF (*.pdf)")};
    request.proposedName = proposedPath;
    request.defaultSuffix = QStringLiteral("pdf");
    const Prompts::FileAnswer answer = prompts().saveFile(request);
    if (!answer.accepted || answer.path.isEmpty())
        return {};
    const QString path = savedFilePath(answer.path, QStringLiteral("pdf"));
    if (path.isEmpty())
        return {};
    try {
        view.exportPdf(path, info);
    } catch (const VeldoraError &error) {
        prompts().error(error.message());
        return {};
    }
    try {
        SettingsStore().writeString(PdfFolderValue, QFileInfo(path).absolutePath());
    } catch (const VeldoraError &error) {
        // The PDF is written; only the folder is not remembered.
        prompts().error(error.message());
    }
    return path;
}

QDialog *openPrintPreview(RichTextView &view, QWidget *parent)
{
    return PrintService::instance().openPreview(view.pages(), parent ? parent->windowTitle() : QString(), parent);
}
