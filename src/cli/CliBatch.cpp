#include "app/DataFolder.h"
#include "batch/BatchEngine.h"
#include "batch/ClaimMapping.h"
#include "batch/SheetTable.h"
#include "batch/StoreCourts.h"
#include "calc/uGSPEnginee.h"
#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliModules.h"
#include "data/DMUNIT.h"
#include "data/StoreConnection.h"
#include "data/StoreLocation.h"
#include "details/Courts.h"
#include "journal/Journal.h"
#include "platform/Money.h"
#include "platform/VeldoraError.h"
#include "platform/VeldoraIdentity.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace {

const QString usage =
    QStringLiteral("batch ФАЙЛ --out ПАПКА [--combined ФАЙЛ.pdf] [--register ФАЙЛ] [--map СООТВЕТСТВИЕ]\n"
                   "      [--pattern ШАБЛОН] [--bank ФАЙЛ] [--overwrite] [--store БАЗА] [--dir ПАПКА_МОДУЛЕЙ]\n"
                   "    пакет заявлений из таблицы (.xlsx или .csv): по каждой строке госпошлина по правилам на дату\n"
                   "    платежа, реквизиты суда (код суда из справочника базы, файл .gsp или столбцы получателя)\n"
                   "    и платежный документ в PDF (по файлу на строку, имена по --pattern, по умолчанию\n"
                   "    {№}_{плательщик}_{суд}.pdf, или один общий --combined); реестр .csv и .xlsx (по умолчанию\n"
                   "    ПАПКА/Реестр); платежные поручения еще и одним файлом для банка (--bank, по умолчанию\n"
                   "    ПАПКА/Выгрузка в банк.txt); --map: файл или строка «поле=Заголовок;...»; существующие\n"
                   "    файлы заменяются только с --overwrite. Выход: 0 все строки сделаны, 1 часть не сделана,\n"
                   "    2 ошибка в командной строке или файл не читается");

struct BatchArguments {
    QString sheet;
    BatchOptions options;
    QString map;
    QString store;
    QString pluginFolder = VeldoraIdentity::pluginFolder();
};

QString parse(const QStringList &args, BatchArguments &a)
{
    const QStringList valueOptions{QStringLiteral("out"), QStringLiteral("combined"), QStringLiteral("register"),
        QStringLiteral("map"), QStringLiteral("pattern"), QStringLiteral("bank"), QStringLiteral("store"),
        QStringLiteral("dir")};
    CliArguments arguments(valueOptions, {QStringLiteral("overwrite")}, 1);
    if (!arguments.parse(args)) {
        return arguments.valueMissing() ? QStringLiteral("%1: нужно значение").arg(arguments.failedArgument())
                                        : QStringLiteral("неизвестный параметр ") + arguments.failedArgument();
    }
    for (const QString &option : valueOptions) {
        if (arguments.values(option).contains(QString()))
            return QStringLiteral("--%1: нужно значение").arg(option);
    }
    a.sheet = arguments.positional().value(0);
    a.options.outputFolder = arguments.value(QStringLiteral("out"));
    a.options.combinedPdf = arguments.value(QStringLiteral("combined"));
    a.options.registerPath = arguments.value(QStringLiteral("register"));
    a.map = arguments.value(QStringLiteral("map"));
    a.options.namePattern = arguments.value(QStringLiteral("pattern"));
    a.options.bankFile = arguments.value(QStringLiteral("bank"));
    a.store = arguments.value(QStringLiteral("store"));
    a.pluginFolder = arguments.valueOr(QStringLiteral("dir"), a.pluginFolder);
    a.options.overwrite = arguments.isSet(QStringLiteral("overwrite"));
    if (a.sheet.isEmpty())
        return QStringLiteral("нужен файл таблицы");
    if (a.options.outputFolder.isEmpty())
        return QStringLiteral("нужна папка --out");
    return {};
}

// A map given as a file is read from it; anything else is the map itself.
QString mapText(const QString &map)
{
    if (map.isEmpty() || !QFileInfo(map).isFile())
        return map;
    QFile file(map);
    if (!file.open(QIODevice::ReadOnly))
        throw VeldoraError(
            QStringLiteral("Не удалось открыть файл соответствия «%1»: %2").arg(map, file.errorString()));
    return QString::fromUtf8(file.readAll());
}

// The documents made go into the journal of the store the courts came from, when it has one; a journal
// that cannot be written is told and the batch stands.
void recordInJournal(
    const QList<BatchRowResult> &rows, const QString &folder, const QString &storeLocation, QTextStream &err)
{
    const QString location = storeLocation.isEmpty() ? configuredStoreLocation(dataFolderPath()) : storeLocation;
    if (!StoreLocation::looksLikeUrl(location) && !QFileInfo::exists(location))
        return; // no store yet: nothing to keep the journal in
    try {
        StoreConnection store;
        store.open(location);
        Journal journal(store);
        if (journal.available())
            recordBatch(journal, rows, folder);
    } catch (const VeldoraError &error) {
        err << "Документы сделаны, но в журнал платежей не записаны: " << error.message() << '\n';
    }
}

int runBatch(const QStringList &args, QTextStream &out, QTextStream &err)
{
    BatchArguments a;
    if (const QString error = parse(args, a); !error.isEmpty()) {
        err << "batch: " << error << "\nИспользование: veldora-cli " << usage << '\n';
        return 2;
    }
    SheetTable table;
    ClaimMapping mapping;
    try {
        table = readSheetFile(a.sheet);
        mapping = ClaimMapping::applyMap(mapText(a.map), table.header, ClaimMapping::recognise(table.header));
        a.options.sheetFolder = QFileInfo(a.sheet).absolutePath();
        BatchEngine::checkOutput(a.options);
    } catch (const VeldoraError &error) {
        err << error.message() << '\n';
        return 2;
    }

    TGSPManager manager;
    findCliModules(manager, a.pluginFolder, err);

    // The courts of the store, read once; without a store a court code cannot be found, which
    // only the rows that give one need.
    std::unique_ptr<StoreCourts> courts;
    try {
        StoreConnection store;
        store.open(a.store.isEmpty() ? configuredStoreLocation(dataFolderPath()) : a.store);
        courts = std::make_unique<StoreCourts>(Courts(store));
    } catch (const VeldoraError &error) {
        courts = std::make_unique<StoreCourts>(error.message());
    }
    BatchEngine engine(manager, *courts, QCoreApplication::applicationDirPath());
    QElapsedTimer sinceLine;
    sinceLine.start();
    int lastPercent = -5;
    const BatchSummary summary = engine.run(table, mapping, a.options, [&](const BatchProgress &p) {
        const int percent = p.total > 0 ? p.done * 100 / p.total : 100;
        if (percent >= lastPercent + 5 || sinceLine.elapsed() >= 1000 || p.done == p.total) {
            err << "Строк: " << p.done << " из " << p.total << " (" << percent << " %)\n";
            err.flush();
            lastPercent = percent;
            sinceLine.restart();
        }
        return true;
    });
    for (const BatchRowResult &row : engine.results()) {
        if (!row.made())
            err << "Строка " << row.sourceLine << ": " << row.error << '\n';
    }
    recordInJournal(engine.results(), a.options.outputFolder, a.store, err);
    out << "Сделано: " << summary.made << ", не сделано: " << summary.failed << ", всего строк: " << summary.total
        << ", госпошлина всего: " << Money::plainText(summary.totalDuty) << '\n';
    out << "Реестр: " << summary.registerCsv << ", " << summary.registerXlsx << '\n';
    if (!summary.combinedPdf.isEmpty())
        out << "Общий PDF: " << summary.combinedPdf << '\n';
    if (!summary.bankFile.isEmpty())
        out << "Выгрузка в банк: " << summary.bankFile << '\n';
    if (!summary.bankProblem.isEmpty())
        err << summary.bankProblem << '\n';
    return summary.failed == 0 && summary.bankProblem.isEmpty() ? 0 : 1;
}

} // namespace

QString cliBatchUsage()
{
    return usage;
}

int cliBatchRun(const QStringList &args, QTextStream &out, QTextStream &err)
{
    return runBatch(args, out, err);
}
