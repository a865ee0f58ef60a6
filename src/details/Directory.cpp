#include "details/Directory.h"

#include "data/DMUNIT.h"
#include "data/DataSet.h"
#include "details/DetailsSession.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"

#include <QLatin1String>

#include <cmath>

namespace {

template <typename Record>
struct Column {
    QLatin1String name;
    DetailsValue Record::*member;
    bool isDate = false;
};

// The columns each writer sets, in the order it sets them; the loaders read the same.
const Column<RecipientDetails> recipientColumns[] = {
    {QLatin1String("RCV_name"), &RecipientDetails::name_court},
    {QLatin1String("RCV_POInstanse"), &RecipientDetails::instant},
    {QLatin1String("RCV_POPrimer"), &RecipientDetails::purpose},
    {QLatin1String("RCV_NumSchet"), &RecipientDetails::numer},
    {QLatin1String("RCV_PORorSchet"), &RecipientDetails::ks},
    {QLatin1String("RCV_BIK"), &RecipientDetails::bik},
    {QLatin1String("RCV_POBankName"), &RecipientDetails::bank_name},
    {QLatin1String("RCV_POname"), &RecipientDetails::dest},
    {QLatin1String("RCV_INN"), &RecipientDetails::destINN},
    {QLatin1String("RCV_type"), &RecipientDetails::type},
    {QLatin1String("RCV_POCodeBK"), &RecipientDetails::kbk},
    {QLatin1String("RCV_KPP"), &RecipientDetails::destKPP},
    {QLatin1String("RCV_PO_OKATO"), &RecipientDetails::OKATO},
    {QLatin1String("RCV_DATE_Actuals"), &RecipientDetails::date_actual, true},
    {QLatin1String("RCV_Autor"), &RecipientDetails::autor},
};

const Column<PayerDetails> payerColumns[] = {
    {QLatin1String("RCV_type"), &PayerDetails::name_court},
    {QLatin1String("RCV_name"), &PayerDetails::FIOplt},
    {QLatin1String("RCV_NumSchet"), &PayerDetails::numer},
    {QLatin1String("RCV_BIK"), &PayerDetails::bik},
    {QLatin1String("RCV_PLNumBank"), &PayerDetails::bank_name},
    {QLatin1String("RCV_INN"), &PayerDetails::INN},
    {QLatin1String("RCV_PLAddress"), &PayerDetails::Adres},
    {QLatin1String("RCV_KPP"), &PayerDetails::KPP},
    {QLatin1String("RCV_DATE_Actuals"), &PayerDetails::date_actual, true},
    {QLatin1String("RCV_Autor"), &PayerDetails::autor},
};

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

template <typename Record, std::size_t N>
void writeRecord(DataSet &list, const Record &record, const Column<Record> (&columns)[N], int kind)
{
    for (const Column<Record> &c : columns)
        writeValue(list, c.name, record.*c.member);
    list.setInteger(kindColumn, kind);
}

template <typename Record, std::size_t N>
void loadRecord(const DataSet &list, Record &record, const Column<Record> (&columns)[N])
{
    if (list.state() != DataSet::State::Browse)
        return;
    Record loaded;
    for (const Column<Record> &c : columns)
        loaded.*c.member = readValue(list, c.name, c.isDate);
    record = loaded;
}

} // namespace

Directory::Directory(DetailsSession &session, TDM &dm, Callbacks callbacks)
    : m_session(session), m_dm(dm), m_dmAlive(&dm), m_callbacks(std::move(callbacks))
{
    m_dm.DetailsMode = [this] { return m_session.DetailsMode; };
    m_dm.GSPfromDB = [this] { GSPfromDB(); };
    m_dm.PLTfromDB = [this] { PLTfromDB(); };
    m_dm.ReplaceAll = [this] { refill(); };
}

Directory::~Directory()
{
    // The data module may outlive the directory; leave it calling nothing of ours.
    if (!m_dmAlive)
        return;
    m_dm.DetailsMode = [] { return 0; };
    m_dm.GSPfromDB = [] {};
    m_dm.PLTfromDB = [] {};
    m_dm.ReplaceAll = [] {};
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
    writeRecord(list(), m_session.recipient, recipientColumns, DetailsSession::RecipientMode);
}

void Directory::PLTtoBD()
{
    writeRecord(list(), m_session.payer, payerColumns, DetailsSession::PayerMode);
}

void Directory::GSPfromDB()
{
    loadRecord(list(), m_session.recipient, recipientColumns);
}

void Directory::PLTfromDB()
{
    loadRecord(list(), m_session.payer, payerColumns);
}

void Directory::reopenForDetailsMode()
{
    list().close();
    list().setCommandText(m_session.DetailsMode == DetailsSession::PayerMode ? TDM::payersCommand()
                                                                             : TDM::recipientsCommand());
    list().open();
}

// A new row that holds its guid and its kind: the kind is set so that the row shows in its
// list, where it can be filled or deleted later.
void Directory::newRow(int kind)
{
    const QDate today = Clock::instance().today();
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
    // On an empty list this starts a new row, which gets no guid.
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
    if (prompts().message(question) == Prompts::Ok)
        list().deleteRow();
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
