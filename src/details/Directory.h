#pragma once

#include <QObject>

#include <functional>

class DataSet;
class DetailsSession;
class TDM;

// The directory of payment details: the table Rekvizits seen through the directory list
// (the data module's ADODataSet4), one kind of row at a time. It writes a record into the
// list's current row, loads the current row into a record, and runs the commands that add,
// change and delete rows.
//
// Constructing it listens to the data module's change notifications: from then on every
// change of the list loads its current row into the record that DetailsMode names and
// refills the document. A command that changes several fields of a row refills once.
class Directory
{
public:
    struct Callbacks {
        // Refills the payment document (the fill's ReplaceAll).
        std::function<void()> refill;
        // The payer save command of the details files ("Сохранить реквизиты платильщика").
        std::function<void()> savePayerDetails;
    };

    Directory(DetailsSession &session, TDM &dm, Callbacks callbacks);
    ~Directory();
    Directory(const Directory &) = delete;
    Directory &operator=(const Directory &) = delete;

    // Write RecipientDetails (PayerDetails) into the list's current row, which must be a new
    // or edited one. NoValue is written as null. They do not post.
    void GSPtoBD();
    void PLTtoBD();
    // Replace every field of RecipientDetails (PayerDetails) with the list's current row,
    // a null column giving NoValue (an empty list: NoValue throughout). Do nothing while the
    // list is closed or a row of it is being edited or inserted.
    void GSPfromDB();
    void PLTfromDB();

    // Closes the list, gives it the query of DetailsMode's kind and opens it again, which
    // loads that kind's first row (the details window does this when it is shown).
    void reopenForDetailsMode();
    // The same without loading any row: the record stays as it is. The list's current row
    // becomes the first row equal to the record; returns it, or -1 when no row equals it.
    int reopenKeepingRecord();
    // The row the user picked: it becomes the list's current row and is loaded into the record
    // of DetailsMode (even when it was current already), then the document is refilled once.
    void pickRow(int row);
    // Drops a new or changed row that a failed command left unposted; the records keep what
    // they hold.
    void cancelPendingRow();

    // "Новые реквизиты для уплаты" / "Новые реквизиты платильщика"
    void dxBarButton3Click();
    void dxBarButton6Click();
    // "Новая кнопка" / "Добавить текущие данные платильщика": the record as a new row.
    void dxBarButton32Click();
    void dxBarButton31Click();
    // "Изменить данные получателя" / "Изменить данные платильщика": into the current row; on
    // an empty list the record becomes a new row with its own guid.
    void dxBarButton33Click();
    void dxBarButton18Click();
    // "Удалить данные получателя" / "Удалить данные платильщика", after a question.
    void dxBarButton34Click();
    void dxBarButton30Click();

private:
    DataSet &list() const;
    void refill();
    void newRow(int kind);
    void addAsNewRow(void (Directory::*writer)());
    void writeIntoCurrentRow(void (Directory::*writer)());
    void deleteCurrentRow();

    void onDirectoryRowChanged();
    void onDirectoryChanged();

    // While a command changes a row field by field, the notifications refill nothing; the
    // command refills once at its end.
    class Quiet;

    DetailsSession &m_session;
    TDM &m_dm;
    Callbacks m_callbacks;
    int m_quiet = 0;
    // While above 0, a change of the list's current row loads nothing into the records.
    int m_holdRecords = 0;
    // Owns the connections to the data module, which may go first at shut-down.
    QObject m_listening;
};
