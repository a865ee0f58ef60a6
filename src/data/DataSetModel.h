#pragma once

#include <QAbstractTableModel>
#include <QPointer>

class DataSet;

// A read-only table model over a data set, for the grids: one row per record, one column
// per field, the text as the field reads. Follows the data set as it opens, closes, moves
// and changes; headers default to the field names. Shows the rows the data set has read and
// reads the next page when the view comes to their end, so that a grid over a query of a
// million rows reads only what it shows.
class DataSetModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSetModel(DataSet *dataSet, QObject *parent = nullptr);

    DataSet *dataSet() const { return m_dataSet; }
    // Shows only these fields, in this order (empty: every field); captions replace the
    // field names in the header where given.
    void setColumns(const QStringList &fields, const QStringList &captions = {});

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The field of the data set shown in this column; -1 when the data set lacks it.
    int fieldOfColumn(int column) const;

    // Role that gives the value as the field reads (a QVariant; invalid for NoValue).
    static constexpr int ValueRole = Qt::UserRole + 1;

Q_SIGNALS:
    // The next page could not be read (the server went away, say): the message for the user.
    void fetchFailed(const QString &message);

private:
    void reset();

    QPointer<DataSet> m_dataSet;
    QStringList m_fields;
    QStringList m_captions;
};
