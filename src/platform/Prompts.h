#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>

#include <memory>

class QPrinter; // only named: the window side shows the print dialogs

// Every message box, question, file dialog and print dialog of the program goes through this
// interface, which knows nothing of windows. The program's start-up installs QtPrompts (the
// real dialogs); tests and veldora-cli install ScriptedPrompts, which records what was asked and
// answers from a queue.
class Prompts
{
public:
    // The values are those of QMessageBox::StandardButton, so the Qt implementation passes
    // them through unchanged.
    enum Button {
        NoButton = 0x00000000,
        Ok = 0x00000400,
        Yes = 0x00004000,
        No = 0x00010000,
        Abort = 0x00040000,
        Retry = 0x00080000,
        Ignore = 0x00100000,
        Cancel = 0x00400000,
    };
    Q_DECLARE_FLAGS(Buttons, Button)

    enum class Icon {
        None,
        Information,
        Warning,
        Critical,
        Question
    };

    struct Message {
        QString caption; // empty: the application's title
        QString text;
        Buttons buttons = Ok;
        Icon icon = Icon::None;
        Button defaultButton = NoButton;
    };

    struct FileRequest {
        QString title;
        QStringList filters;   // "Реквизиты получателя (*.gsp)", ...
        int filterIndex = 0;   // preselected filter, 0-based
        QString proposedName;  // proposed file name or full path
        QString defaultSuffix; // without the dot; empty: none
    };

    struct FileAnswer {
        bool accepted = false;
        QString path;
        int filterIndex = 0; // the filter chosen when the dialog closed, 0-based
    };

    enum class PrintKind {
        Print,
        PageSetup
    };

    virtual ~Prompts() = default;

    virtual Button message(const Message &message) = 0;
    virtual FileAnswer openFile(const FileRequest &request) = 0;
    virtual FileAnswer saveFile(const FileRequest &request) = 0;
    // A folder, existing or made in the dialog; `proposedName` is the folder to start in.
    // Prompts that show no such dialog answer as if it was cancelled.
    virtual FileAnswer chooseFolder(const FileRequest &) { return {}; }
    // The system print or printer set-up dialog over `printer`; true when the user accepted.
    // `pageCount`, when above 0, bounds the page range the print dialog offers.
    virtual bool printDialog(PrintKind kind, QPrinter &printer, int pageCount = 0) = 0;

    // Shorthands.
    void information(const QString &text);
    void error(const QString &text);
    bool question(const QString &text, const QString &caption = {});

    // The prompts installed last. Before anything is installed, a ScriptedPrompts answers:
    // code without windows never waits for a person.
    static Prompts &instance();
    static void install(std::unique_ptr<Prompts> prompts);
    // The caption of message boxes that name none: the program's title.
    static void setDefaultCaption(const QString &caption);
    static QString defaultCaption();
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Prompts::Buttons)

inline Prompts &prompts()
{
    return Prompts::instance();
}
