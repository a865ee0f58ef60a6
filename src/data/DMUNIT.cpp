#include "data/DMUNIT.h"

#include "data/StoreBackup.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "platform/VeldoraError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUuid>

TDM::TDM(QObject *parent)
    : QObject(parent),
      ADOConnection1(new StoreConnection(this)),
      adsMain(new DataSet(
          *ADOConnection1, QStringLiteral("adsMain"), this, [this](DataSet &ds) { adsMainBeforeInsert(ds); })),
      ADODataSet1(new DataSet(
          *ADOConnection1, QStringLiteral("ADODataSet1"), this, [this](DataSet &ds) { ADODataSet1BeforeInsert(ds); })),
      ADODataSet2(new DataSet(
          *ADOConnection1, QStringLiteral("ADODataSet2"), this, [this](DataSet &ds) { ADODataSet1BeforeInsert(ds); })),
      ADODataSet3(new DataSet(
          *ADOConnection1, QStringLiteral("ADODataSet3"), this, [this](DataSet &ds) { ADODataSet1BeforeInsert(ds); })),
      ADODataSet4(new DataSet(
          *ADOConnection1, QStringLiteral("ADODataSet4"), this, [this](DataSet &ds) { ADODataSet1BeforeInsert(ds); }))
{
    setObjectName(QStringLiteral("DM"));
    ADOConnection1->setObjectName(QStringLiteral("ADOConnection1"));

    adsMain->setCommandText(QStringLiteral("select * from main"));
    adsMain->setDeclaredFields(mainFields());
    // The catalogue's grid measures every row it holds (each as tall as its wrapped texts):
    // a page of the rates is about two windows of them.
    adsMain->setPageSize(40);
    ADODataSet1->setCommandText(QStringLiteral("select * from type"));
    ADODataSet2->setCommandText(QStringLiteral("select * from subtype"));
    ADODataSet3->setCommandText(payersCommand());
    ADODataSet3->setDeclaredFields(payerFields());
    ADODataSet4->setCommandText(recipientsCommand());
    ADODataSet4->setDeclaredFields(directoryFields());

    connect(ADODataSet3, &DataSet::dataChange, this, &TDM::DataSource3DataChange);
    connect(ADODataSet4, &DataSet::dataChange, this, &TDM::DataSource4DataChange);
}

TDM::~TDM()
{
    // Close quietly before the data sets go, so that no notification reaches the hooks
    // while the module is being torn down.
    disconnect(ADODataSet3, nullptr, this, nullptr);
    disconnect(ADODataSet4, nullptr, this, nullptr);
    closeStore();
}

QStringList TDM::mainFields()
{
    return {QStringLiteral("GUID"), QStringLiteral("Pict"), QStringLiteral("Type"), QStringLiteral("Subtype"),
        QStringLiteral("Name"), QStringLiteral("Summa"), QStringLiteral("SummaPro"), QStringLiteral("PerUnit"),
        QStringLiteral("PerUnitFor"), QStringLiteral("Min"), QStringLiteral("Max"), QStringLiteral("Condition"),
        QStringLiteral("Тип плательщика"), QStringLiteral("Notes"), QStringLiteral("DateCreate"),
        QStringLiteral("DateEditing")};
}

QStringList TDM::payerFields()
{
    return {QStringLiteral("guid"), QStringLiteral("RCV_type"), QStringLiteral("RCV_name"), QStringLiteral("RCV_BIK"),
        QStringLiteral("RCV_INN"), QStringLiteral("RCV_KPP"), QStringLiteral("RCV_DATE_Actuals"),
        QStringLiteral("RCV_NumSchet"), QStringLiteral("RCV_Autor"), QStringLiteral("RCV_PLAddress"),
        QStringLiteral("RCV_PLNumBank"), QStringLiteral("RCV_types")};
}

QStringList TDM::directoryFields()
{
    return {QStringLiteral("guid"), QStringLiteral("RCV_type"), QStringLiteral("RCV_name"), QStringLiteral("RCV_BIK"),
        QStringLiteral("RCV_INN"), QStringLiteral("RCV_KPP"), QStringLiteral("RCV_DATE_Actuals"),
        QStringLiteral("RCV_NumSchet"), QStringLiteral("RCV_Autor"), QStringLiteral("RCV_PLAddress"),
        QStringLiteral("RCV_PLNumBank"), QStringLiteral("RCV_POBankName"), QStringLiteral("RCV_POInstanse"),
        QStringLiteral("RCV_POCodeBK"), QStringLiteral("RCV_PO_OKATO"), QStringLiteral("RCV_POPrimer"),
        QStringLiteral("RCV_PORorSchet"), QStringLiteral("RCV_types"), QStringLiteral("RCV_POname")};
}

QString TDM::NewGUID() const
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

void TDM::openStore(const QString &path, bool withCatalogue)
{
    closeStore();
    ADOConnection1->open(path);
    // Each of the two directory data sets asks for the document when it opens; one fill
    // after both shows the same, and the first would be thrown away at once.
    struct Opening {
        TDM &dm;
        explicit Opening(TDM &module) : dm(module)
        {
            dm.m_opening = true;
            dm.m_changedWhileOpening = false;
        }
        ~Opening() { dm.m_opening = false; }
    };
    try {
        const Opening opening(*this);
        for (DataSet *ds : {adsMain, ADODataSet1, ADODataSet2, ADODataSet3, ADODataSet4}) {
            if (ds != adsMain || withCatalogue)
                ds->open();
        }
    } catch (const VeldoraError &error) {
        // Damage deep in a table shows only when its rows are read: still name the store.
        const QString shown = StoreLocation::looksLikeUrl(path) ? path.trimmed() : QDir::toNativeSeparators(path);
        closeStore();
        throw VeldoraError(QStringLiteral("Не удалось открыть базу данных «%1»: %2").arg(shown, error.message()));
    } catch (...) {
        closeStore();
        throw;
    }
    if (m_changedWhileOpening)
        Q_EMIT directoryChanged();
}

void TDM::closeStore()
{
    ADOConnection1->close();
}

void TDM::adsMainBeforeInsert(DataSet &dataSet)
{
    const QDateTime today(Clock::instance().today(), QTime(0, 0));
    if (dataSet.hasField(QStringLiteral("GUID")))
        dataSet.setString(QStringLiteral("GUID"), NewGUID());
    if (dataSet.hasField(QStringLiteral("DateCreate")))
        dataSet.setDateTime(QStringLiteral("DateCreate"), today);
    if (dataSet.hasField(QStringLiteral("DateEditing")))
        dataSet.setDateTime(QStringLiteral("DateEditing"), today);
}

void TDM::ADODataSet1BeforeInsert(DataSet &dataSet)
{
    const QDateTime today(Clock::instance().today(), QTime(0, 0));
    if (dataSet.hasField(QStringLiteral("DateCreate")))
        dataSet.setDateTime(QStringLiteral("DateCreate"), today);
    if (dataSet.hasField(QStringLiteral("DateEditing")))
        dataSet.setDateTime(QStringLiteral("DateEditing"), today);
}

void TDM::DataSource3DataChange(const QString &)
{
    if (ADODataSet3->state() != DataSet::State::Insert)
        Q_EMIT payerRowChanged();
    announceDirectoryChange();
}

void TDM::DataSource4DataChange(const QString &)
{
    if (ADODataSet4->state() != DataSet::State::Insert)
        Q_EMIT directoryRowChanged();
    announceDirectoryChange();
}

void TDM::announceDirectoryChange()
{
    if (m_opening)
        m_changedWhileOpening = true;
    else
        Q_EMIT directoryChanged();
}

QString storeFilePath(const QString &dataFolder)
{
    QString folder = dataFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder + TDM::databaseFileName();
}

QString backupFolderPath(const QString &dataFolder)
{
    QString folder = dataFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("backup/");
}

void ensureStoreFile(const QString &dataFolder, const QString &programFolder)
{
    const QString target = storeFilePath(dataFolder);
    if (QFileInfo::exists(target))
        return;
    const QString seed = storeFilePath(programFolder);
    if (!QFileInfo(seed).isFile())
        throw VeldoraError(QStringLiteral("Нет файла базы данных «%1», и в папке программы нет его образца «%2»")
                               .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(seed)));
    QDir().mkpath(QFileInfo(target).absolutePath());
    // Copy beside the target and rename, so that an interrupted copy never leaves a
    // half-written store behind that the next start would take for a damaged one.
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    if (!QFile::copy(seed, partial)) {
        QFile::remove(partial);
        throw VeldoraError(QStringLiteral("Не удалось скопировать базу данных «%1» в «%2»")
                               .arg(QDir::toNativeSeparators(seed), QDir::toNativeSeparators(target)));
    }
    QFile::setPermissions(partial, QFile::permissions(partial) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        throw VeldoraError(
            QStringLiteral("Не удалось создать файл базы данных «%1»").arg(QDir::toNativeSeparators(target)));
    }
}

QString configuredStoreLocation(const QString &dataFolder)
{
    const QString configured = SettingsStore().readString(storeSettingName()).trimmed();
    return configured.isEmpty() ? storeFilePath(dataFolder) : configured;
}

namespace {
// A damaged store file refused at start: offers to put the newest sound backup in its place,
// asking first. The damaged file is kept among the backups. True when a backup was put back.
bool offerRestore(const QString &location, const QString &backupFolder, const QString &refusal)
{
    if (StoreLocation::looksLikeUrl(location) || !refusal.contains(QStringLiteral("повреждён")))
        return false;
    StoreBackup backups(backupFolder);
    QStringList candidates = backups.backups(location);
    // Newest first; a backup that does not pass the same check as the store is passed over.
    QString sound;
    while (!candidates.isEmpty() && sound.isEmpty()) {
        const QString candidate = candidates.takeLast();
        try {
            StoreConnection probe;
            probe.open(candidate);
            sound = candidate;
        } catch (const VeldoraError &) {
        }
    }
    if (sound.isEmpty())
        return false;
    const QString question = refusal
        + QStringLiteral("\n\nВосстановить базу данных из самой новой исправной резервной копии «%1»? "
                         "Записи, сделанные после неё, в базе не окажутся; повреждённый файл будет сохранён "
                         "в папке резервных копий.")
              .arg(QDir::toNativeSeparators(sound));
    if (!prompts().question(question))
        return false;
    const QString kept = backups.restore(location, sound, Clock::instance().now());
    prompts().information(QStringLiteral("База данных восстановлена из резервной копии «%1». Повреждённый файл "
                                         "сохранён как «%2».")
                              .arg(QDir::toNativeSeparators(sound), QDir::toNativeSeparators(kept)));
    return true;
}
} // namespace

namespace {
void dailyBackup(TDM &dm, const QString &backupFolder)
{
    // A server's database is backed up on the server, by its administrator.
    if (dm.ADOConnection1->isServer())
        return;
    try {
        StoreBackup(backupFolder).daily(*dm.ADOConnection1, Clock::instance().today());
    } catch (const VeldoraError &error) {
        // A backup that cannot be written must not keep the user from working.
        prompts().error(error.message());
    }
}

// The check of a store opened before its verdict came: a sound store gets its daily backup;
// a damaged one is closed, with the offer of its newest sound backup, as at the opening.
void watchCheck(TDM &dm, const QString &location, const QString &backupFolder)
{
    auto *timer = new QTimer(&dm);
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, &dm, [timer, &dm, location, backupFolder] {
        const StoreConnection::CheckState state = dm.ADOConnection1->pollCheck();
        if (state == StoreConnection::CheckState::Running)
            return;
        timer->deleteLater();
        timer->stop();
        if (state == StoreConnection::CheckState::Sound) {
            dailyBackup(dm, backupFolder);
            return;
        }
        if (state != StoreConnection::CheckState::Damaged || !dm.isConnected())
            return;
        const QString refusal = dm.ADOConnection1->refusal();
        dm.closeStore();
        try {
            if (!offerRestore(location, backupFolder, refusal)) {
                prompts().error(refusal);
                return;
            }
            dm.openStore(location, false);
        } catch (const VeldoraError &error) {
            prompts().error(error.message());
            return;
        }
        dailyBackup(dm, backupFolder);
        Q_EMIT dm.storeReady();
    });
    timer->start();
}
} // namespace

void adoconnecting(TDM &dm, bool connect, const QString &dataFolder, const QString &programFolder)
{
    if (!connect) {
        dm.closeStore();
        return;
    }
    const QString location = configuredStoreLocation(dataFolder);
    const bool ownFile = location == storeFilePath(dataFolder);
    // Only the data folder's own file is made from the seed; a store named in the settings
    // must be there already.
    if (ownFile)
        ensureStoreFile(dataFolder, programFolder);
    const QString backupFolder = backupFolderPath(dataFolder);
    dm.ADOConnection1->setBackupFolder(backupFolder);
    bool checking = false;
    try {
        // The rates are read when the catalogue window first shows (it reads them again at
        // every showing): most runs never open it.
        try {
            dm.openStore(location, false);
            // A check that ran ahead and is done already refuses the store here, as the
            // opening would.
            checking = dm.ADOConnection1->pollCheck() == StoreConnection::CheckState::Running;
            if (!checking && dm.ADOConnection1->pollCheck() == StoreConnection::CheckState::Damaged) {
                const QString refusal = dm.ADOConnection1->refusal();
                dm.closeStore();
                throw VeldoraError(refusal);
            }
        } catch (const VeldoraError &error) {
            if (!offerRestore(location, backupFolder, error.message()))
                throw;
            dm.openStore(location, false);
            checking = false;
        }
    } catch (const VeldoraError &error) {
        if (ownFile)
            throw;
        // Say where the location came from, so that the user knows what to change.
        throw VeldoraError(error.message()
            + QStringLiteral(". База данных задана настройкой «Store»; изменить: veldora-cli db use БАЗА "
                             "(или db use --default — файл в папке данных)"));
    }
    // The backup of a store still being checked waits for the verdict.
    if (checking)
        watchCheck(dm, location, backupFolder);
    else
        dailyBackup(dm, backupFolder);
    Q_EMIT dm.storeReady();
}
