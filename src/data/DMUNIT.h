#pragma once

#include "data/DataSet.h"
#include "data/StoreConnection.h"

#include <QObject>
#include <QString>

#include <functional>

// The data module: the store connection and the five data sets every window works through.
// It is created once at start-up with the connection closed.
class TDM final : public QObject
{
    Q_OBJECT
public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    // Created with the module and alive until it goes; open only while connected.
    StoreConnection *const ADOConnection1;
    DataSet *const adsMain;     // the catalogue of duty rates
    DataSet *const ADODataSet1; // duty types
    DataSet *const ADODataSet2; // duty subtypes
    DataSet *const ADODataSet3; // payer rows of the directory
    DataSet *const ADODataSet4; // the directory list, one kind at a time

    // A new GUID in registry form: 38 characters, braces, capital hexadecimal digits.
    QString NewGUID() const;

    // Opens the file and the five data sets in their order. Throws VeldoraError, leaving
    // everything closed, when the file cannot be opened. The rows the opening makes current
    // are announced as each data set opens; the document is asked once, after the last one,
    // to show the state they leave (directoryChanged). Without `withCatalogue` the catalogue
    // of rates (adsMain) stays closed: the catalogue window reads it each time it shows.
    void openStore(const QString &path, bool withCatalogue = true);
    // Closes the connection and every data set with it; pending changes are dropped.
    void closeStore();
    bool isConnected() const { return ADOConnection1->isOpen(); }

    // After-insert steps and change notifications.
    void adsMainBeforeInsert(DataSet &dataSet);
    void ADODataSet1BeforeInsert(DataSet &dataSet);
    void DataSource3DataChange(const QString &field);
    void DataSource4DataChange(const QString &field);

    static QString databaseFileName() { return QStringLiteral("gsp_ru.mdb"); }
    static QString recipientsCommand() { return QStringLiteral("select * from Rekvizits where RCV_types=0"); }
    static QString payersCommand() { return QStringLiteral("select * from Rekvizits where RCV_types=1"); }
    static QStringList mainFields();
    static QStringList payerFields();
    static QStringList directoryFields();

private:
    // While the data sets open, their changes are gathered into one directoryChanged.
    bool m_opening = false;
    bool m_changedWhileOpening = false;
    void announceDirectoryChange();

Q_SIGNALS:
    // The current row of the payer rows (ADODataSet3) or of the directory list (ADODataSet4)
    // changed while no new row is being made: whoever holds the details loads it.
    void payerRowChanged();
    void directoryRowChanged();
    // Any change of those two data sets: the document shows their state again.
    void directoryChanged();
    // adoconnecting opened the store (or opened it again after its check): the type and
    // subtype lists drawn from it are filled again.
    void storeReady();
};

// The store file in the data folder (which ends with a separator).
QString storeFilePath(const QString &dataFolder);
// The name of the setting that names the store (a file path or a postgresql:// URL).
inline QString storeSettingName()
{
    return QStringLiteral("Store");
}
// The store the program works on: the setting "Store" when it is set, else the data
// folder's store file.
QString configuredStoreLocation(const QString &dataFolder);
// The data folder's "backup/", where the store's backups lie.
QString backupFolderPath(const QString &dataFolder);

// A first start finds no store in the data folder: copy the seed database from the program
// folder there. An existing file, whatever it holds, is never touched. Throws VeldoraError
// when there is neither.
void ensureStoreFile(const QString &dataFolder, const QString &programFolder);

// Connecting (true): open the configured store and the data sets but the catalogue of rates,
// which the catalogue window reads when it shows (for the data folder's own file, first make
// sure it exists and, once a day, back it up), then announce storeReady, on which the type
// and subtype lists are filled. Disconnecting (false): close the connection and every data
// set with it.
void adoconnecting(TDM &dm, bool connect, const QString &dataFolder, const QString &programFolder);
