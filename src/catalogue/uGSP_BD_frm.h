#pragma once

#include "catalogue/SearchHistory.h"

#include <QDialog>

class QComboBox;

// The catalogue window: the duty rates with their search and filters.
class TGSP_BD_frm final : public QDialog
{
    Q_OBJECT
public:
    explicit TGSP_BD_frm(QWidget *parent = nullptr);
    // Saves the search history to the data folder's "settings/lastsearch".
    ~TGSP_BD_frm() override;

    // Loads the search history from the data folder's "settings/lastsearch" into the search
    // box's list; the data folder is kept for saving it at the end.
    void loadSearchHistory(const QString &dataFolder);
    void FormDestroy();

    const SearchHistory &searchHistory() const { return m_history; }
    // The `Summa` of the rate chosen with "Выбрать и закрыть", as text; read after OK.
    const QString &chosenAmount() const { return m_chosenAmount; }

    QComboBox *cxcombobox1 = nullptr;

private:
    void searchConfirmed();
    void showHistory();

    SearchHistory m_history;
    QString m_historyFile;
    QString m_chosenAmount;
};
