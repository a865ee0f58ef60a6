#pragma once

#include <QDialog>
#include <QStringList>

class QPushButton;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

// The user guide: the Markdown pages of the folder "help" in the program folder, with their
// headings as a table of contents on the left and the text on the right. Links between the
// pages ("README.md#writing-a-calculator-plug-in") open in the same window; links to the web
// open in the system's browser.
class HelpWindow final : public QDialog
{
    Q_OBJECT

public:
    explicit HelpWindow(const QString &programFolder, QWidget *parent = nullptr);

    static QString folder(const QString &programFolder);
    // The anchor a heading is linked by, as Markdown hosts make it: lower case, spaces to
    // hyphens, punctuation dropped ("Writing a calculator plug-in" -> "writing-a-calculator-plug-in").
    static QString headingAnchor(const QString &heading);

    // Shows page `fileName` of the help folder at the heading `anchor` (empty: its top).
    // False, with a notice in the window, when the page is missing.
    bool showPage(const QString &fileName, const QString &anchor = {});
    // Back to the page and place shown before the last link was followed.
    void goBack();

    QString currentPage() const { return m_page; }
    QTreeWidget *contents() const { return m_contents; }
    QTextBrowser *text() const { return m_text; }

private:
    void followLink(const QUrl &url);
    void scrollToPosition(int position);
    void rebuildContents();
    void selectContentsAt(int position);

    QString m_folder;
    QString m_page;
    QList<QPair<QString, int>> m_history; // page and scroll position
    QTreeWidget *m_contents = nullptr;
    QTextBrowser *m_text = nullptr;
    QPushButton *m_back = nullptr;
};
