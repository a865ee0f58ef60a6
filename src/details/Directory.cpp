#include "details/Directory.h"

#include "data/DMUNIT.h"
#include "data/DataSet.h"
#include "details/DetailsSession.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"

#include <QLatin1String>

#include <cmath>

namespace {

const QString kindColumn = QStringLiteral("RCV_types");
const QString guidColumn = QStringLiteral("guid");

void writeValue(DataSet &list, const QString &column, const DetailsValue &value)
{
    switch (value.kind()) {
    case DetailsValue::Kind::NoValue:
        list.clearField(column);
        break;
    case DetailsValue::Kind::Date:
        list.setFloat(column, value.dayNumber());
        break;
    case DetailsValue::Kind::Text:
        list.setString(column, value.toText());
        break;
    }
}

DetailsValue readValue(const DataSet &list, const QString &column, bool isDate)
{
    if (list.isNull(column))
        return DetailsValue::noValue();
    if (isDate)
        return DetailsValue::date(list.asFloat(column));
    return DetailsValue::text(list.asString(column));
}

// The columns are those of the record's field table, which the details files and the
// details window share.
template <typename Record>
void writeRecord(DataSet &list, const Record &record, int kind)
{
    for (const DetailsField<Record> &field : Record::fields())
        writeValue(list, field.column, field.of(record));
    list.setInteger(kindColumn, kind);
}

template <typename Record>
void loadRecord(const DataSet &list, Record &record)
{
    if (list.state() != DataSet::State::Browse)
        return;
    Record loaded;
    for (const DetailsField<Record> &field : Record::fields())
        field.of(loaded) = readValue(list, field.column, field.isDate);
    record = loaded;
}

// The list's current row holds the record.
template <typename Record>
bool holds(const DataSet &list, const Record &record)
{
    Record stored = record;
    loadRecord(list, stored);
    return stored == record;
}

// Makes current the first row of the list that holds the record; -1 when none does. The rows
// read so far are looked at first; the store is then asked for the rest by the record's
// values, so that a long list is not read through.
template <typename Record>
int findRecord(DataSet &list, const Record &record)
{
    for (int row = 0; row < list.fetchedCount(); ++row) {
        list.moveTo(row);
        if (holds(list, record))
            return row;
    }
    if (!list.canFetchMore())
        return -1;
    QStringList fields;
    QVariantList values;
    for (const DetailsField<Record> &field : Record::fields()) {
        const DetailsValue &value = field.of(record);
        fields << field.column;
        switch (value.kind()) {
        case DetailsValue::Kind::NoValue:
            values << QVariant();
            break;
        case DetailsValue::Kind::Date:
            values << value.dayNumber();
            break;
        case DetailsValue::Kind::Text:
            values << value.toText();
            break;
        }
    }
    const int from = list.fetchedCount();
    if (!list.locate(fields, values))
        return -1;
    if (holds(list, record))
        return list.recNo();
    // The row the store found is not the record as the program reads it: go through the
    // rest one by one.
    for (int row = from; row < list.recordCount(); ++row) {
        list.moveTo(row);
        if (holds(list, record))
            return row;
    }
    return -1;
}

} // namespace

class Directory::Quiet
{
public:
    explicit Quiet(Directory &directory) : m_directory(directory) { ++m_directory.m_quiet; }
    ~Quiet() { --m_directory.m_quiet; }
    Quiet(const Quiet &) = delete;
    Quiet &operator=(const Quiet &) = delete;

private:
    Directory &m_directory;
};

Directory::Directory(DetailsSession &session, TDM &dm, Callbacks callbacks)
    : m_session(session), m_dm(dm), m_callbacks(std::move(callbacks))
{
    QObject::connect(&m_dm, &TDM::payerRowChanged, &m_listening, [this] { PLTfromDB(); });
    QObject::connect(&m_dm, &TDM::directoryRowChanged, &m_listening, [this] { onDirectoryRowChanged(); });
    QObject::connect(&m_dm, &TDM::directoryChanged, &m_listening, [this] { onDirectoryChanged(); });
}

Directory::~Directory() = default;

void Directory::onDirectoryRowChanged()
{
    if (m_holdRecords > 0)
        return;
    if (m_session.DetailsMode == DetailsSession::PayerMode)
        PLTfromDB();
    else
        GSPfromDB();
}

void Directory::onDirectoryChanged()
{
    if (m_quiet == 0)
        refill();
}

DataSet &Directory::list() const
{
    return *m_dm.ADODataSet4;
}

void Directory::refill()
{
    if (m_callbacks.refill)
        m_callbacks.refill();
}

void Directory::GSPtoBD()
{
    writeRecord(list(), m_session.recipient, DetailsSession::RecipientMode);
}

void Directory::PLTtoBD()
{
    writeRecord(list(), m_session.payer, DetailsSession::PayerMode);
}

void Directory::GSPfromDB()
{
    loadRecord(list(), m_session.recipient);
}

void Directory::PLTfromDB()
{
    loadRecord(list(), m_session.payer);
}

void Directory::reopenForDetailsMode()
{
    list().close();
    list().setCommandText(
        m_session.DetailsMode == DetailsSession::PayerMode ? TDM::payersCommand() : TDM::recipientsCommand());
    list().open();
}

int Directory::reopenKeepingRecord()
{
    Quiet quiet(*this);
    ++m_holdRecords;
    const bool payer = m_session.DetailsMode == DetailsSession::PayerMode;
    int found = -1;
    try {
        list().close();
        list().setCommandText(payer ? TDM::payersCommand() : TDM::recipientsCommand());
        list().open();
        found = payer ? findRecord(list(), m_session.payer) : findRecord(list(), m_session.recipient);
        if (found < 0 && !list().isEmpty())
            list().first();
    } catch (...) {
        --m_holdRecords;
        throw;
    }
    --m_holdRecords;
    return found;
}

void Directory::pickRow(int row)
{
    {
        Quiet quiet(*this);
        ++m_holdRecords;
        try {
            list().moveTo(row);
        } catch (...) {
            --m_holdRecords;
            throw;
        }
        --m_holdRecords;
        if (m_session.DetailsMode == DetailsSession::PayerMode)
            PLTfromDB();
        else
            GSPfromDB();
    }
    refill();
}

void Directory::cancelPendingRow()
{
    if (list().state() != DataSet::State::Edit && list().state() != DataSet::State::Insert)
        return;
    Quiet quiet(*this);
    ++m_holdRecords;
    list().cancel();
    --m_holdRecords;
}

// A new row that holds its guid and its kind: the kind is set so that the row shows in its
// list, where it can be filled or deleted later.
void Directory::newRow(int kind)
{
    const QDate today = Clock::instance().today();
    Quiet quiet(*this);
    list().insert();
    list().setString(guidColumn, m_dm.NewGUID());
    list().setInteger(kindColumn, kind);
    if (kind == DetailsSession::PayerMode) {
        const DetailsValue name = m_session.payer.name_court;
        m_session.payer = PayerDetails::cleared(today);
        m_session.payer.name_court = name;
    } else {
        m_session.recipient = RecipientDetails::cleared(today);
    }
    list().post();
    refill();
}

void Directory::dxBarButton3Click()
{
    newRow(DetailsSession::RecipientMode);
}

void Directory::dxBarButton6Click()
{
    newRow(DetailsSession::PayerMode);
    Prompts::Message question;
    question.caption = QStringLiteral("Реквизиты");
    question.text = QStringLiteral("Данные реквизитов не сохранены.\nСохранить текущие данные?");
    question.buttons = Prompts::Yes | Prompts::No | Prompts::Cancel;
    question.icon = Prompts::Icon::None;
    if (prompts().message(question) == Prompts::Yes && m_callbacks.savePayerDetails)
        m_callbacks.savePayerDetails();
}

void Directory::addAsNewRow(void (Directory::*writer)())
{
    Quiet quiet(*this);
    list().insert();
    const QString guid = m_dm.NewGUID();
    list().setString(guidColumn, guid);
    (this->*writer)();
    list().post();
    // Read the table afresh, then find the new row again by its guid (exactly).
    list().close();
    list().open();
    list().locate(guidColumn, guid, Qt::CaseSensitive);
    refill();
}

void Directory::dxBarButton32Click()
{
    addAsNewRow(&Directory::GSPtoBD);
}

void Directory::dxBarButton31Click()
{
    addAsNewRow(&Directory::PLTtoBD);
}

void Directory::writeIntoCurrentRow(void (Directory::*writer)())
{
    // An empty list has no current row to write into: the record becomes a new row, with a
    // guid like every other.
    if (list().isActive() && list().isEmpty()) {
        addAsNewRow(writer);
        return;
    }
    Quiet quiet(*this);
    list().edit();
    (this->*writer)();
    list().post();
    refill();
}

void Directory::dxBarButton33Click()
{
    writeIntoCurrentRow(&Directory::GSPtoBD);
}

void Directory::dxBarButton18Click()
{
    writeIntoCurrentRow(&Directory::PLTtoBD);
}

void Directory::deleteCurrentRow()
{
    Prompts::Message question;
    question.caption = QStringLiteral("Внимание");
    question.text = QStringLiteral("Удалить текущую запись?");
    question.buttons = Prompts::Ok | Prompts::Cancel;
    question.icon = Prompts::Icon::Question;
    if (prompts().message(question) == Prompts::Ok) {
        Quiet quiet(*this);
        list().deleteRow();
    }
    refill();
}

void Directory::dxBarButton34Click()
{
    deleteCurrentRow();
}

void Directory::dxBarButton30Click()
{
    deleteCurrentRow();
}
