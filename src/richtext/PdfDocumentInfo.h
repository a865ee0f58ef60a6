#pragma once

#include <QByteArray>
#include <QString>

// What a PDF says of itself in its document information: the title, the author, the subject
// and the keywords readers show and courts' filing systems index.
struct PdfDocumentInfo {
    QString title;
    QString author;
    QString subject;
    QString keywords;

    bool isEmpty() const { return title.isEmpty() && author.isEmpty() && subject.isEmpty() && keywords.isEmpty(); }
};

// `pdf` with its document information replaced by `info`, the program as its creator, the
// toolkit as its producer and the creation date it had, appended as an incremental update (a new information
// dictionary, a cross-reference section for it and a trailer pointing back to the old one), so that nothing already
// written moves. `pdf` unchanged when `info` is empty or its trailer cannot be read.
QByteArray withDocumentInfo(const QByteArray &pdf, const PdfDocumentInfo &info);
