#pragma once

#include "platform/Prompts.h"

#include <QPointer>

#include <QWidget>

// The real dialogs of Qt.
class QtPrompts final : public Prompts
{
public:
    Button message(const Message &message) override;
    FileAnswer openFile(const FileRequest &request) override;
    FileAnswer chooseFolder(const FileRequest &request) override;
    FileAnswer saveFile(const FileRequest &request) override;
    bool printDialog(PrintKind kind, QPrinter &printer, int pageCount = 0) override;

    // The window over which dialogs open; may be null.
    static void setParentWindow(QWidget *window);
    static QWidget *parentWindow();

    // The window over which dialogs open while this object lives: a question belongs to the
    // window that asks it. The previous one comes back afterwards.
    class ScopedParent
    {
    public:
        explicit ScopedParent(QWidget *window);
        ~ScopedParent();
        ScopedParent(const ScopedParent &) = delete;
        ScopedParent &operator=(const ScopedParent &) = delete;

    private:
        QPointer<QWidget> m_previous;
    };
};
