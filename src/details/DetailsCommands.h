#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class DetailsFiles;
class DetailsSession;
struct RecipientDetails;

// The commands of the main window (and of the details window) that open, save and clear
// the payment details. Every dialog goes through prompts().
class DetailsCommands
{
public:
    // Where the open command was chosen; it decides the filter the dialog starts with.
    enum class OpenFrom {
        Open,      // "Открыть": all details
        Recipient, // "Открыть реквизиты для уплаты"
        Payer,     // "Открыть реквизиты платильщика"
    };

    struct Callbacks {
        // Appends a path to the recent-files list (the main window's SETCURFILE).
        std::function<void(const QString &path)> SETCURFILE;
        // Refills the payment document.
        std::function<void()> refill;
    };

    DetailsCommands(DetailsSession &session, DetailsFiles &files, Callbacks callbacks);

    // Open: asks for a details file and reads it with the reader of the filter selected when
    // the dialog closed. The document is refilled also when the user cancels. True when a file
    // was read.
    bool dxBarButton1Click(OpenFrom from = OpenFrom::Open);
    // Save the recipient (payer) details: asks for a name and writes the file. Nothing is
    // written or refilled on cancel; a failed write throws and leaves CurFileGSP
    // (CurFilePLT) as it was. True when the file was written.
    bool dxBarButton28Click();
    bool dxBarButton29Click();
    // The recipient details of a court chosen from the courts' table take the recipient's
    // place; then the refill.
    void takeRecipient(const RecipientDetails &recipient);
    // Clear the recipient (payer): empty texts, today's date, then the refill.
    void dxBarButton24Click();
    void dxBarButton25Click();

    // The filters of the open dialog, in order.
    static QStringList openFilters();
    // The name the save dialog proposes: the last file of that kind, else the record's
    // `name_court` with the extension, else nothing when `name_court` holds no value.
    QString recipientProposal() const;
    QString payerProposal() const;
    // `path` with `extension` (".gsp") appended unless its file name already ends in exactly
    // that extension, letter case counting.
    static QString withExtension(const QString &path, const QString &extension);

private:
    bool save(const QString &extension, const QString &proposal, QString &curFile,
        bool (DetailsFiles::*writer)(const QString &));
    void refill();

    DetailsSession &m_session;
    DetailsFiles &m_files;
    Callbacks m_callbacks;
};
