#pragma once

#include "journal/Journal.h"

#include <QAbstractTableModel>

// The journal's entries that pass a filter, newest first, read from the store a page at a
// time as the view scrolls to them (canFetchMore/fetchMore), so that a journal of years opens
// as fast as a new one.
class JournalModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        Made,
        Way,
        Kind,
        CaseNumber,
        Court,
        Payer,
        Amount,
        Status,
        Note,
        ColumnCount
    };
    static constexpr int PageSize = 200;

    JournalModel(Journal &journal, QObject *parent = nullptr);

    // Reads again from the first page: a new filter, or entries changed.
    void setFilter(const JournalFilter &filter);
    void reload();
    const JournalFilter &filter() const { return m_filter; }
    // How many entries pass the filter in all (the rows read so far may be fewer).
    int total() const { return m_total; }

    const JournalEntry &entryAt(int row) const { return m_entries.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    Journal &m_journal;
    JournalFilter m_filter;
    QList<JournalEntry> m_entries;
    int m_total = 0;
};
