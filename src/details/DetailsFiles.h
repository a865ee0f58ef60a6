#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class DetailsSession;
class IniProfile;
struct PayerDetails;
struct RecipientDetails;

// The details files: ".gsp" holds a recipient, ".req" a payer, both as INI text with one
// section `data`. The readers replace a whole record of the session, the writers update the
// file in place.
class DetailsFiles
{
public:
    // `setCaption` sets the main window's caption; the payer reader calls it.
    explicit DetailsFiles(DetailsSession &session, std::function<void(const QString &caption)> setCaption = {});

    // Reads a recipient file into the session's recipient. False, and nothing changed, when
    // nothing is at `path`; otherwise every field is replaced (a missing key gives the key's
    // default) and the result is true. Something at `path` that cannot be read (a folder, no
    // permission, over IniProfile::MaxFileSize) throws VeldoraError naming it, and nothing
    // changes.
    bool RDATEiniGSP(const QString &path);
    // The same for a payer file; afterwards the main window's caption becomes
    // "Велдора - " and the file's name.
    bool RDATEiniPLT(const QString &path);
    // Writes the session's recipient (payer) to `path`, updating an existing file in place.
    // Throws VeldoraError "Не удалось сохранить файл «PATH»: REASON" when the file cannot be written; the
    // file is then left as it was.
    bool WDATEiniGSP(const QString &path);
    bool WDATEiniPLT(const QString &path);

    // The keys of each kind of file, in the order a new file receives them (`ver` first).
    static const QStringList &recipientKeys();
    static const QStringList &payerKeys();

    // The record a file holds; fields of missing keys take their defaults.
    static RecipientDetails recipientFrom(const IniProfile &profile);
    static PayerDetails payerFrom(const IniProfile &profile);
    // Sets every key of the record in the profile, in file order.
    static void write(IniProfile &profile, const RecipientDetails &recipient);
    static void write(IniProfile &profile, const PayerDetails &payer);

private:
    DetailsSession &m_session;
    std::function<void(const QString &)> m_setCaption;
};
