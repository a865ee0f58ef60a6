#pragma once

#include "richtext/PdfDocumentInfo.h"

#include <QString>

class QDialog;
class QWidget;
class RichTextView;

// "Сохранить как PDF..." and "Предварительный просмотр" of the main window: the document of
// the view, page for page as it would be printed.

// The folder the file dialog opens in: the folder of the last PDF saved while it exists, else
// the user's documents folder when there is one, else the home folder. Always a folder that
// exists, so that the dialog never starts in a place it cannot show.
QString proposedPdfFolder();

// The file a save dialog's answer names, with `suffix` ("pdf") added when it has another or
// none: a name proposed from a date ("… от 04.01.2027") would otherwise keep "2027" as its
// suffix. The dialog asked about replacing the name it was given, not this one, so when that
// file exists the user is asked here; empty when the answer is not to replace it.
QString savedFilePath(const QString &answer, const QString &suffix);

// Asks for a file through the prompts and writes the PDF there with `info` as its document
// information, remembering its folder for the next time. Returns the file written; empty when the user
// cancels or the file cannot be written (the user has been told why).
QString saveDocumentAsPdf(const RichTextView &view, const QString &proposedPath, const PdfDocumentInfo &info = {});

// Opens Qt's print preview of the document over `parent`, window-modal, and returns it; it
// deletes itself when closed.
QDialog *openPrintPreview(RichTextView &view, QWidget *parent);
