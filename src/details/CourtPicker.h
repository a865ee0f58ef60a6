#pragma once

#include "details/Courts.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class CourtListModel;

// The courts' table to choose a recipient from: a search over names, codes and subjects, a
// filter by kind, the payment date the details are taken for, and what is known of the current
// court (its address, its ОКТМО and how that was checked). The user may put his own ОКТМО in
// place of the table's; it stays over later imports and is shown as his.
class CourtPicker final : public QDialog
{
    Q_OBJECT
public:
    // `courts` must be available (see Courts::available).
    explicit CourtPicker(Courts &courts, QWidget *parent = nullptr);
    ~CourtPicker() override;

    // The details of the court chosen, for the payment date; meaningful after "Выбрать".
    const RecipientDetails &chosen() const { return m_chosen; }

    QLineEdit *searchEdit = nullptr;
    QComboBox *kindBox = nullptr;
    QDateEdit *dateEdit = nullptr;
    QTableView *courtsView = nullptr;
    QLabel *courtInfo = nullptr;
    QLineEdit *ownOktmoEdit = nullptr;
    QPushButton *ownOktmoButton = nullptr;
    QPushButton *importButton = nullptr; // a list of the user's own courts from a file
    QDialogButtonBox *buttons = nullptr;

    // The rows the list shows now.
    int shownCount() const;
    // The court of the list's current row, if any.
    const Court *currentCourt() const;

    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reload();
    void applyFilter();
    void showCurrent();
    void saveOwnOktmo();
    void importFile();

    Courts &m_courts;
    TreasuryValues m_treasury;
    CourtListModel *m_model = nullptr;
    RecipientDetails m_chosen;
};
