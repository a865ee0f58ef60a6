#include "journal/JournalModel.h"

#include "platform/Money.h"

JournalModel::JournalModel(Journal &journal, QObject *parent) : QAbstractTableModel(parent), m_journal(journal) { }

void JournalModel::setFilter(const JournalFilter &filter)
{
    m_filter = filter;
    reload();
}

void JournalModel::reload()
{
    beginResetModel();
    m_entries = m_journal.list(m_filter, PageSize, 0);
    m_total = m_journal.count(m_filter);
    endResetModel();
}

int JournalModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int JournalModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant JournalModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const JournalEntry &e = m_entries.at(index.row());
    if (role == Qt::TextAlignmentRole && index.column() == Amount)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole && index.column() == Court)
        return e.court();
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Made:
        return e.made.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    case Way:
        return JournalEntry::wayName(e.way);
    case Kind: {
        QString text = JournalEntry::kindName(e.kind);
        if (!e.orderNumber.isEmpty())
            text += QStringLiteral(" № ") + e.orderNumber;
        return text;
    }
    case CaseNumber:
        return e.caseNumber;
    case Court:
        return e.court();
    case Payer:
        return e.payerName();
    case Amount:
        return Money::numberText(e.amount);
    case Status:
        return e.status;
    case Note:
        return e.note;
    default:
        return {};
    }
}

QVariant JournalModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char16_t *const titles[] = {
        u"Когда", u"Как", u"Документ", u"Дело", u"Суд", u"Плательщик", u"Сумма", u"Состояние", u"Примечание"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf16(titles[section]) : QVariant();
}

bool JournalModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_entries.size() < m_total;
}

void JournalModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    const QList<JournalEntry> page = m_journal.list(m_filter, PageSize, int(m_entries.size()));
    if (page.isEmpty()) {
        m_total = int(m_entries.size()); // the journal shrank meanwhile
        return;
    }
    beginInsertRows({}, int(m_entries.size()), int(m_entries.size() + page.size() - 1));
    m_entries.append(page);
    endInsertRows();
}
