#pragma once

#include "platform/Prompts.h"

#include <QList>
#include <QQueue>

// Prompts for tests and for veldora-cli: records every request and answers from queues.
// A message with no queued answer gets its default button (or Ok); a file dialog with no
// queued answer is cancelled; a print dialog with no queued answer is accepted unchanged.
class ScriptedPrompts final : public Prompts
{
public:
    struct Asked {
        enum class Kind {
            Message,
            OpenFile,
            SaveFile,
            Print,
            PageSetup,
            Folder
        } kind;
        Message message;
        FileRequest file;
        int pageCount = 0; // what a print dialog was told of the document
    };

    Button message(const Message &message) override;
    FileAnswer openFile(const FileRequest &request) override;
    FileAnswer saveFile(const FileRequest &request) override;
    FileAnswer chooseFolder(const FileRequest &request) override;
    bool printDialog(PrintKind kind, QPrinter &printer, int pageCount = 0) override;

    void queueButton(Button button) { m_buttons.enqueue(button); }
    void queueFile(const FileAnswer &answer) { m_files.enqueue(answer); }
    void queuePrint(bool accept) { m_prints.enqueue(accept); }

    const QList<Asked> &asked() const { return m_asked; }
    // The texts of the message boxes shown so far, in order.
    QStringList messageTexts() const;
    void clear();

private:
    QList<Asked> m_asked;
    QQueue<Button> m_buttons;
    QQueue<FileAnswer> m_files;
    QQueue<bool> m_prints;
};
