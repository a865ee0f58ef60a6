#include "platform/QtPrompts.h"

#include "platform/PrintService.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

namespace {
QMessageBox::Icon toQt(Prompts::Icon icon)
{
    switch (icon) {
    case Prompts::Icon::Information:
        return QMessageBox::Information;
    case Prompts::Icon::Warning:
        return QMessageBox::Warning;
    case Prompts::Icon::Critical:
        return QMessageBox::Critical;
    case Prompts::Icon::Question:
        return QMessageBox::Question;
    case Prompts::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Filters name their patterns as Windows does, "Все реквизиты (*.req;*.gsp)"; Qt's dialog
// separates the patterns inside the brackets with blanks only.
QStringList qtFilters(const QStringList &filters)
{
    QStringList out;
    for (QString filter : filters) {
        const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
        if (open >= 0) {
            for (qsizetype i = open; i < filter.size(); ++i) {
                if (filter.at(i) == QLatin1Char(';'))
                    filter[i] = QLatin1Char(' ');
            }
        }
        out.append(filter);
    }
    return out;
}

Prompts::FileAnswer runFileDialog(QFileDialog::AcceptMode mode, const Prompts::FileRequest &request)
{
    const QStringList filters = qtFilters(request.filters);
    QFileDialog dialog(QtPrompts::parentWindow(), request.title);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    if (request.filterIndex >= 0 && request.filterIndex < filters.size())
        dialog.selectNameFilter(filters.at(request.filterIndex));
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);

    Prompts::FileAnswer answer;
    answer.accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    answer.filterIndex = static_cast<int>(qMax(qsizetype(0), filters.indexOf(dialog.selectedNameFilter())));
    if (answer.accepted)
        answer.path = dialog.selectedFiles().constFirst();
    return answer;
}
} // namespace

Prompts::Button QtPrompts::message(const Message &message)
{
    const QString caption = message.caption.isEmpty() ? defaultCaption() : message.caption;
    QMessageBox box(toQt(message.icon), caption, message.text, QMessageBox::StandardButtons(message.buttons.toInt()),
        parentWindow());
    if (message.defaultButton != NoButton)
        box.setDefaultButton(QMessageBox::StandardButton(message.defaultButton));
    const int result = box.exec();
    return static_cast<Button>(result);
}

Prompts::FileAnswer QtPrompts::openFile(const FileRequest &request)
{
    return runFileDialog(QFileDialog::AcceptOpen, request);
}

Prompts::FileAnswer QtPrompts::saveFile(const FileRequest &request)
{
    return runFileDialog(QFileDialog::AcceptSave, request);
}

Prompts::FileAnswer QtPrompts::chooseFolder(const FileRequest &request)
{
    QFileDialog dialog(QtPrompts::parentWindow(), request.title, request.proposedName);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    Prompts::FileAnswer answer;
    answer.accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (answer.accepted)
        answer.path = dialog.selectedFiles().constFirst();
    return answer;
}

bool QtPrompts::printDialog(PrintKind kind, QPrinter &printer, int pageCount)
{
    return PrintService::instance().dialog(kind, printer, pageCount, parentWindow());
}

namespace {
QPointer<QWidget> &parent()
{
    static QPointer<QWidget> window;
    return window;
}
} // namespace

void QtPrompts::setParentWindow(QWidget *window)
{
    parent() = window;
}

QWidget *QtPrompts::parentWindow()
{
    return parent().data();
}

QtPrompts::ScopedParent::ScopedParent(QWidget *window) : m_previous(parentWindow())
{
    setParentWindow(window);
}

QtPrompts::ScopedParent::~ScopedParent()
{
    setParentWindow(m_previous);
}
