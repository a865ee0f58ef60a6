#include "data/DataSetModel.h"

#include "data/DataSet.h"
#include "platform/VeldoraError.h"

DataSetModel::DataSetModel(DataSet *dataSet, QObject *parent) : QAbstractTableModel(parent), m_dataSet(dataSet)
{
    connect(dataSet, &DataSet::rowsReset, this, &DataSetModel::reset);
    connect(dataSet, &DataSet::rowsAboutToBeAppended, this,
        [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(dataSet, &DataSet::rowsAppended, this, [this] { endInsertRows(); });
    connect(dataSet, &DataSet::rowChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount())
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

void DataSetModel::setColumns(const QStringList &fields, const QStringList &captions)
{
    beginResetModel();
    m_fields = fields;
    m_captions = captions;
    endResetModel();
}

void DataSetModel::reset()
{
    beginResetModel();
    endResetModel();
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_dataSet || !m_dataSet->isActive())
        return 0;
    return m_dataSet->fetchedCount();
}

bool DataSetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_dataSet && m_dataSet->canFetchMore();
}

void DataSetModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // Painting asks for it: the failure goes to whoever shows the grid.
    try {
        m_dataSet->fetchMore();
    } catch (const VeldoraError &error) {
        Q_EMIT fetchFailed(error.message());
    }
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_dataSet)
        return 0;
    if (!m_fields.isEmpty())
        return int(m_fields.size());
    return m_dataSet->isActive() ? m_dataSet->fieldCount() : 0;
}

int DataSetModel::fieldOfColumn(int column) const
{
    if (!m_dataSet || !m_dataSet->isActive())
        return -1;
    if (m_fields.isEmpty())
        return column < m_dataSet->fieldCount() ? column : -1;
    return m_dataSet->fieldIndex(m_fields.value(column));
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int field = fieldOfColumn(index.column());
    if (field < 0)
        return {};
    // A value the file holds in a form we cannot read is shown empty rather than let an
    // error escape from painting.
    try {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return m_dataSet->rowText(index.row(), field);
        case ValueRole:
            return m_dataSet->rowValue(index.row(), field);
        default:
            return {};
        }
    } catch (const VeldoraError &) {
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < m_captions.size() && !m_captions.at(section).isNull())
        return m_captions.at(section);
    if (!m_fields.isEmpty())
        return m_fields.value(section);
    if (m_dataSet && m_dataSet->isActive() && section < m_dataSet->fieldCount())
        return m_dataSet->fieldNames().at(section);
    return {};
}
