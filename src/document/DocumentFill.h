#pragma once

#include "document/AmountSource.h"
#include "document/FillInput.h"

#include <QString>

#include <functional>

class RichDocument;

// The fill of the payment document: reloads the template of the chosen kind from the program
// folder and replaces every placeholder by the current details and amount. The document is
// never edited otherwise, so it always shows the state of the last fill.
//
// The inputs are read when the fill runs, through the provider, the amount source and the
// callback that the main window hands in at start-up.
class DocumentFill
{
public:
    using InputProvider = std::function<FillInput()>;
    // Shows the payer's and the recipient's names in "Кто платит" and "Куда платит".
    using NamesCallback = std::function<void(const QString &payerName, const QString &recipientName)>;

    // `document` and `programFolder` (where kvit3.rtf and plat.rtf lie) are fixed for the
    // run; `document` must outlive the fill.
    DocumentFill(RichDocument &document, QString programFolder);

    void setInputProvider(InputProvider provider);
    // Not owned; null means no amount at all (both amount placeholders empty).
    void setAmountSource(const AmountSource *source);
    void setNamesCallback(NamesCallback callback);

    // One fill with the current inputs. When the template cannot be read, throws VeldoraError
    // naming it before anything is replaced: the document keeps its content.
    void ReplaceAll();
    // Replaces every occurrence of the placeholder `dest` (any letter case) by `src`; an
    // empty `src` removes it.
    void tw(const QString &dest, const QString &src);

    // The amount of the last fill.
    const QString &PaymentAmountText() const { return m_paymentAmountText; }
    double PaymentAmountValue() const { return m_paymentAmountValue; }

    // "kvit3.rtf" or "plat.rtf"; empty for any other kind.
    static QString templateFileName(int documentKind);
    QString templatePath(int documentKind) const;

    // The text "#SOMPR#" receives for `value`: the amount in words when it is above zero and
    // can be spelled, else empty.
    static QString amountInWordsText(double value);

private:
    void replacePlaceholders(const FillInput &input);

    RichDocument &m_document;
    QString m_programFolder;
    InputProvider m_inputProvider;
    const AmountSource *m_amountSource = nullptr;
    NamesCallback m_namesCallback;
    QString m_paymentAmountText;
    double m_paymentAmountValue = 0.0;
};
