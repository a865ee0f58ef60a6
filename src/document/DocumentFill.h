#pragma once

#include "document/FillInput.h"
#include "platform/Currency.h"
#include "rtf/RtfReader.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

class RichDocument;

// The fill of the payment document: reloads the template of the chosen kind from the program
// folder and replaces every placeholder by the details and the amount of one FillInput. The
// document is never edited otherwise, so it always shows the state of the last fill; it
// announces the change itself. Each template is read once and kept until its file changes;
// a fill starts from a copy of it.
class DocumentFill
{
public:
    // `document` and `programFolder` (where kvit3.rtf, plat.rtf and rasch.rtf lie) are fixed for the
    // run; `document` must outlive the fill.
    DocumentFill(RichDocument &document, QString programFolder);

    // One fill. When the template cannot be read, throws VeldoraError naming it before
    // anything is replaced: the document keeps its content.
    FillResult ReplaceAll(const FillInput &input);
    // The names a fill of `input` gives to show, whatever the omit flags say.
    static FillResult shownNames(const FillInput &input) { return {input.payer.FIOplt, input.recipient.name_court}; }
    // Replaces every occurrence of the placeholder `dest` (any letter case) by `src`; an
    // empty `src` removes it.
    void tw(const QString &dest, const QString &src);

    // The amount of the last fill.
    const QString &PaymentAmountText() const { return m_amount.text; }
    Currency PaymentAmountValue() const { return m_amount.value; }

    // "kvit3.rtf", "plat.rtf" or "rasch.rtf"; empty for any other kind.
    static QString templateFileName(int documentKind);
    QString templatePath(int documentKind) const;

    // The text "#SOMPR#" receives for `value`: the amount in words when it is above zero and
    // can be spelled, else empty.
    static QString amountInWordsText(Currency value);

    // How many times a template file was read (the rest were copies); for the tests.
    int templateReads() const { return m_templateReads; }

private:
    // A template as read, with what its file looked like then.
    struct ReadTemplate {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        QDateTime metadataChanged;
        std::shared_ptr<const ContentSnapshot> content;
    };
    // The template into the document: the copy kept of it while its file is unchanged, else
    // the file read again.
    void loadTemplate(const QString &path);
    static ReadTemplate stamped(const QString &path);

    RichDocument &m_document;
    QString m_programFolder;
    PaymentAmount m_amount;
    std::vector<ReadTemplate> m_templates;
    int m_templateReads = 0;
};
