#pragma once

#include "journal/JournalModel.h"
#include "journal/JournalStatements.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

// «Журнал платежей»: the documents that left the program, newest first, found by any text
// (case, court, payer, note), by dates, court and status; an entry's status and note set by
// the user; the document shown again, the statements that follow it, the list exported.
class JournalWindow final : public QDialog
{
    Q_OBJECT
public:
    struct Callbacks {
        // «Повторить»: the main window shows the entry's document again.
        std::function<void(const JournalEntry &)> repeat;
        // A statement of `request` for the entry, to be shown, printed or saved.
        std::function<void(const JournalEntry &, const JournalStatements::Request &)> statement;
    };
    JournalWindow(Journal &journal, Callbacks callbacks, QWidget *parent = nullptr);

    // Reads the journal again with the filter shown.
    void refresh();
    JournalModel &model() { return *m_model; }
    // The entry of the current row; null when there is none.
    const JournalEntry *currentEntry() const;
    // The entry told in full, as the pane under the list shows it: the parts a document left
    // empty are left out, not shown as bare captions.
    static QString describe(const JournalEntry &entry);

    QLineEdit *searchEdit = nullptr;
    QCheckBox *fromCheck = nullptr;
    QDateEdit *fromEdit = nullptr;
    QCheckBox *toCheck = nullptr;
    QDateEdit *toEdit = nullptr;
    QComboBox *courtFilter = nullptr;
    QComboBox *statusFilter = nullptr;
    QTableView *grid = nullptr;
    QLabel *countLabel = nullptr;
    QPlainTextEdit *detailsText = nullptr;
    QComboBox *statusEdit = nullptr;
    QLineEdit *noteEdit = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *repeatButton = nullptr;
    QPushButton *refundButton = nullptr;
    QPushButton *offsetButton = nullptr;
    QPushButton *exportButton = nullptr;
    QPushButton *deleteButton = nullptr;
    QPushButton *closeButton = nullptr;

    // What the statement buttons ask before the statement is made; a test puts another here.
    void setStatementPrompt(std::function<bool(JournalStatements::Request &, const JournalEntry &)> ask)
    {
        m_askStatement = std::move(ask);
    }

private:
    void build();
    JournalFilter shownFilter() const;
    void showCurrent();
    void saveStatusAndNote();
    void repeatClick();
    void statementClick(JournalStatements::Kind kind);
    void exportClick();
    void deleteClick();
    bool askStatement(JournalStatements::Request &request, const JournalEntry &entry);

    Journal &m_journal;
    Callbacks m_callbacks;
    JournalModel *m_model = nullptr;
    std::function<bool(JournalStatements::Request &, const JournalEntry &)> m_askStatement;
};
