#include "platform/ScriptedPrompts.h"

Prompts::Button ScriptedPrompts::message(const Message &message)
{
    m_asked.append({Asked::Kind::Message, message, {}});
    if (!m_buttons.isEmpty())
        return m_buttons.dequeue();
    return message.defaultButton != NoButton ? message.defaultButton : Ok;
}

Prompts::FileAnswer ScriptedPrompts::openFile(const FileRequest &request)
{
    m_asked.append({Asked::Kind::OpenFile, {}, request});
    if (!m_files.isEmpty())
        return m_files.dequeue();
    return {false, {}, request.filterIndex};
}

Prompts::FileAnswer ScriptedPrompts::saveFile(const FileRequest &request)
{
    m_asked.append({Asked::Kind::SaveFile, {}, request});
    if (!m_files.isEmpty())
        return m_files.dequeue();
    return {false, {}, request.filterIndex};
}

Prompts::FileAnswer ScriptedPrompts::chooseFolder(const FileRequest &request)
{
    m_asked.append({Asked::Kind::Folder, {}, request});
    if (!m_files.isEmpty())
        return m_files.dequeue();
    return {false, {}, 0};
}

bool ScriptedPrompts::printDialog(PrintKind kind, QPrinter &, int pageCount)
{
    m_asked.append({kind == PrintKind::Print ? Asked::Kind::Print : Asked::Kind::PageSetup, {}, {}, pageCount});
    return m_prints.isEmpty() ? true : m_prints.dequeue();
}

QStringList ScriptedPrompts::messageTexts() const
{
    QStringList texts;
    for (const Asked &a : m_asked) {
        if (a.kind == Asked::Kind::Message)
            texts.append(a.message.text);
    }
    return texts;
}

void ScriptedPrompts::clear()
{
    m_asked.clear();
    m_buttons.clear();
    m_files.clear();
    m_prints.clear();
}
