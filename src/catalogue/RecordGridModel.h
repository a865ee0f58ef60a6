#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

#include "data/DataSet.h"

// The rows of a data set for a grid with a preview line: every record is a top-level row
// with one column per field, and has a single child row, meant to span the whole width,
// that shows one more field (the preview). The record's number is the top-level row.
//
// Shows the records the data set has read and reads the next page when the view comes to
// their end.
//
// Editable when asked: a changed cell starts editing the record (the data set's edit), and
// the data set writes it when the record is left or posted.
class RecordGridModel final : public QAbstractItemModel
{
    Q_OBJECT
public:
    struct Column {
        QString field;   // empty: a marker column with no field
        QString caption; // null: the field name
    };

    RecordGridModel(DataSet *dataSet, QList<Column> columns, QString previewField, QObject *parent = nullptr);

    DataSet *dataSet() const { return m_dataSet; }
    void setEditable(bool editable) { m_editable = editable; }
    // The picture of the marker column, the same for every record; made when a row first
    // shows it (loading a style's picture reads and decodes its files).
    void setMarker(std::function<QIcon()> make) { m_makeMarker = std::move(make); }
    // Fields shown as amounts of money: grouped figures, right-aligned.
    void setMoneyFields(const QStringList &fields) { m_moneyFields = fields; }
    // A field shown as the tooltip of a record (after its preview text).
    void setToolTipField(const QString &field) { m_toolTipField = field; }

    // While one is held, no further page is offered to a view (see RecordGrid): the view
    // reads pages by a rule of its own.
    class FetchHold
    {
    public:
        explicit FetchHold(RecordGridModel &model) : m_model(model) { ++m_model.m_fetchHolds; }
        ~FetchHold() { --m_model.m_fetchHolds; }
        FetchHold(const FetchHold &) = delete;
        FetchHold &operator=(const FetchHold &) = delete;

    private:
        RecordGridModel &m_model;
    };

    bool isPreview(const QModelIndex &index) const;
    // The record of a row or of its preview line; -1 for none.
    int recordOf(const QModelIndex &index) const;
    QModelIndex recordIndex(int record, int column = 0) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // A cell edited in the grid could not be taken (a bad date, the record left could not
    // be written): the message for the user.
    void editFailed(const QString &message);
    // The next page of records could not be read: the message for the user.
    void fetchFailed(const QString &message);

private:
    QString fieldOf(const QModelIndex &index) const;
    QString text(int record, const QString &field) const;
    QIcon marker() const;

    QPointer<DataSet> m_dataSet;
    QList<Column> m_columns;
    QString m_previewField;
    QString m_toolTipField;
    QStringList m_moneyFields;
    std::function<QIcon()> m_makeMarker;
    mutable std::optional<QIcon> m_marker;
    bool m_editable = false;
    int m_fetchHolds = 0;
};
