#pragma once

#include <QString>

class QDialog;
class QWidget;
class RichTextView;

// "Сохранить как PDF..." and "Предварительный просмотр" of the main window: the document of
// the view, page for page as it would be printed.

// The file name offered for a document kind's PDF (0: receipt, 1: payment order).
QString proposedPdfName(int documentKind);

// The folder the file dialog opens in: the folder of the last PDF saved while it exists, else
// the user's documents folder when there is one, else the home folder. Always a folder that
// exists, so that the dialog never starts in a place it cannot show.
QString proposedPdfFolder();

// Asks for a file through the prompts and writes the PDF there, remembering its folder for the
// next time. False when the user cancels or the file cannot be written (the user has been told
// why).
bool saveDocumentAsPdf(const RichTextView &view, const QString &proposedPath);

// Opens Qt's print preview of the document over `parent`, window-modal, and returns it; it
// deletes itself when closed.
QDialog *openPrintPreview(RichTextView &view, QWidget *parent);
