#include "catalogue/RecordGridModel.h"

#include "data/DataSet.h"
#include "platform/Money.h"
#include "platform/VeldoraError.h"

#include <QRegularExpression>

namespace {
// The internal id of a preview line is its record + 1; of a record row, 0.
constexpr quintptr RecordRow = 0;
} // namespace

RecordGridModel::RecordGridModel(DataSet *dataSet, QList<Column> columns, QString previewField, QObject *parent)
    : QAbstractItemModel(parent),
      m_dataSet(dataSet),
      m_columns(std::move(columns)),
      m_previewField(std::move(previewField))
{
    connect(dataSet, &DataSet::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(dataSet, &DataSet::rowsAboutToBeAppended, this,
        [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(dataSet, &DataSet::rowsAppended, this, [this] { endInsertRows(); });
    connect(dataSet, &DataSet::rowChanged, this, [this](int row) {
        if (row < 0 || row >= rowCount())
            return;
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
        const QModelIndex preview = index(0, 0, index(row, 0));
        Q_EMIT dataChanged(preview, preview);
    });
}

bool RecordGridModel::isPreview(const QModelIndex &index) const
{
    return index.isValid() && index.internalId() != RecordRow;
}

int RecordGridModel::recordOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return -1;
    return isPreview(index) ? int(index.internalId() - 1) : index.row();
}

QModelIndex RecordGridModel::recordIndex(int record, int column) const
{
    return index(record, column);
}

QModelIndex RecordGridModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columnCount())
        return {};
    if (!parent.isValid())
        return row < rowCount() ? createIndex(row, column, RecordRow) : QModelIndex();
    if (isPreview(parent) || row != 0 || m_previewField.isEmpty())
        return {};
    return createIndex(0, column, quintptr(parent.row()) + 1);
}

QModelIndex RecordGridModel::parent(const QModelIndex &child) const
{
    if (!isPreview(child))
        return {};
    return createIndex(int(child.internalId() - 1), 0, RecordRow);
}

int RecordGridModel::rowCount(const QModelIndex &parent) const
{
    if (!m_dataSet || !m_dataSet->isActive())
        return 0;
    if (!parent.isValid())
        return m_dataSet->fetchedCount();
    if (parent.column() != 0 || isPreview(parent) || m_previewField.isEmpty())
        return 0;
    return 1;
}

bool RecordGridModel::canFetchMore(const QModelIndex &parent) const
{
    return m_fetchHolds == 0 && !parent.isValid() && m_dataSet && m_dataSet->canFetchMore();
}

void RecordGridModel::fetchMore(const QModelIndex &parent)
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

int RecordGridModel::columnCount(const QModelIndex &) const
{
    return int(m_columns.size());
}

QString RecordGridModel::fieldOf(const QModelIndex &index) const
{
    if (isPreview(index))
        return index.column() == 0 ? m_previewField : QString();
    return m_columns.value(index.column()).field;
}

QString RecordGridModel::text(int record, const QString &field) const
{
    const int column = m_dataSet->fieldIndex(field);
    if (column < 0 || record < 0 || record >= m_dataSet->fetchedCount())
        return {};
    // A value the file holds in a form we cannot read shows empty rather than let an error
    // escape from painting.
    try {
        return m_dataSet->rowText(record, column);
    } catch (const VeldoraError &) {
        return {};
    }
}

QIcon RecordGridModel::marker() const
{
    if (!m_marker)
        m_marker = m_makeMarker ? m_makeMarker() : QIcon();
    return *m_marker;
}

QVariant RecordGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_dataSet || !m_dataSet->isActive())
        return {};
    const int record = recordOf(index);
    const QString field = fieldOf(index);
    switch (role) {
    case Qt::DisplayRole:
        if (!field.isEmpty() && m_moneyFields.contains(field)) {
            const QVariant amount = m_dataSet->rowValue(record, m_dataSet->fieldIndex(field));
            if (!amount.isValid())
                return {};
            // The exact amount, grouped as money is read: "4 000", "2 500,5".
            const QString exact = text(record, field);
            const std::optional<Currency> value = Money::parse(exact);
            if (!value)
                return exact;
            QString shown = Money::numberText(*value);
            if (shown.endsWith(QLocale().decimalPoint() + QStringLiteral("00")))
                shown.chop(3);
            return shown;
        }
        if (field.isEmpty())
            return {};
        {
            // "24 000 000 руб." must not break between its groups of digits.
            static const QRegularExpression groups(QStringLiteral("(\\d) (?=\\d{3}(?!\\d))"));
            QString shown = text(record, field);
            shown.replace(groups, QStringLiteral("\\1\u00A0"));
            return shown;
        }
    case Qt::EditRole:
        return field.isEmpty() ? QVariant() : QVariant(text(record, field));
    case Qt::TextAlignmentRole:
        if (!isPreview(index) && m_moneyFields.contains(field))
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignTop));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignTop));
    case Qt::DecorationRole:
        if (!isPreview(index) && index.column() < m_columns.size() && m_columns.at(index.column()).field.isEmpty())
            return marker();
        return {};
    case Qt::AccessibleTextRole:
    case Qt::AccessibleDescriptionRole:
        // The preview is drawn under the row, not a cell of its own: a screen reader gets it
        // as the description of the row's cells, and as the name of the picture's cell.
        if (isPreview(index) || m_previewField.isEmpty())
            return {};
        if (role == Qt::AccessibleTextRole && !field.isEmpty())
            return data(index, Qt::DisplayRole);
        return text(record, m_previewField);
    case Qt::ToolTipRole: {
        QString tip = m_previewField.isEmpty() ? QString() : text(record, m_previewField);
        const QString extra = m_toolTipField.isEmpty() ? QString() : text(record, m_toolTipField);
        if (!extra.isEmpty())
            tip += (tip.isEmpty() ? QString() : QStringLiteral("\n\n")) + extra;
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    default:
        return {};
    }
}

bool RecordGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_editable || role != Qt::EditRole || !index.isValid() || !m_dataSet)
        return false;
    const QString field = fieldOf(index);
    const int record = recordOf(index);
    if (field.isEmpty() || record < 0)
        return false;
    try {
        if (m_dataSet->recNo() != record)
            m_dataSet->moveTo(record);
        if (value.toString() == text(record, field))
            return true;
        m_dataSet->edit();
        const QString typed = value.toString();
        m_dataSet->setValue(field, typed.isEmpty() ? QVariant() : value);
    } catch (const VeldoraError &error) {
        Q_EMIT editFailed(error.message());
        return false;
    }
    return true;
}

Qt::ItemFlags RecordGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isPreview(index))
        flags |= Qt::ItemNeverHasChildren;
    if (m_editable && !fieldOf(index).isEmpty())
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant RecordGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columns.size())
        return {};
    const Column &column = m_columns.at(section);
    return column.caption.isNull() ? column.field : column.caption;
}
