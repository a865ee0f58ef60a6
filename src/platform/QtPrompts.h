#pragma once

#include "platform/Prompts.h"

class QWidget;

// The real dialogs of Qt.
class QtPrompts final : public Prompts
{
public:
    Button message(const Message &message) override;
    FileAnswer openFile(const FileRequest &request) override;
    FileAnswer saveFile(const FileRequest &request) override;
    bool printDialog(PrintKind kind, QPrinter &printer, int pageCount = 0) override;

    // The window over which dialogs open; may be null.
    static void setParentWindow(QWidget *window);
    static QWidget *parentWindow();
};
