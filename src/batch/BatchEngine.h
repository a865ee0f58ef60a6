#pragma once

#include "batch/ClaimMapping.h"
#include "batch/SheetTable.h"
#include "document/BankFields.h"
#include "document/FillInput.h"
#include "platform/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class TGSPManager;

// Where the recipient's details of a court come from when a row names the court by its code.
class CourtDetailsSource
{
public:
    virtual ~CourtDetailsSource() = default;
    // The details of the court `code` for a payment made on `paymentDate`. Throws VeldoraError
    // saying why there are none (an unknown code).
    virtual RecipientFillText details(const QString &code, const QDate &paymentDate) const = 0;
};

// No courts table: every code is unknown.
class NoCourtsTable final : public CourtDetailsSource
{
public:
    RecipientFillText details(const QString &code, const QDate &paymentDate) const override;
};

struct BatchOptions {
    QString outputFolder;
    QString namePattern;  // empty: BatchFileNames::DefaultPattern
    QString combinedPdf;  // one PDF of all documents instead of one per row
    QString registerPath; // the register's name without extension gets .csv and .xlsx; empty: in outputFolder
    QString bankFile; // the bank's file of the payment orders; empty: "Выгрузка в банк.txt" in outputFolder
    bool overwrite = false; // the user allowed existing files to be replaced
    QString sheetFolder;    // where relative paths of details files in the sheet start
};

// What became of one row: what the register lists.
struct BatchRowResult {
    int number = 0;     // the row's number among the claims, from 1
    int sourceLine = 0; // where it stands in the file
    QString payer;
    QString court;
    QString caseNumber;
    QString price; // as the sheet gave it
    std::optional<Currency> duty;
    QString rulesVersion;
    QString explanation;
    QString file; // the document's file name, empty when none was made
    QString qr;   // the payload of the payment QR code, or why there is none
    QStringList problems;
    QString error;   // why no document was made
    FillInput input; // what the document was made from (the journal keeps a copy)

    bool made() const { return error.isEmpty(); }
};

struct BatchProgress {
    int done = 0;    // rows finished
    int total = 0;   // rows in all
    QString current; // the row being made now, for the user
};

struct BatchSummary {
    int made = 0;
    int failed = 0;
    int total = 0;          // rows in the sheet
    Currency totalDuty = 0; // of the documents made
    bool cancelled = false;
    QString registerCsv;
    QString registerXlsx;
    QString combinedPdf; // empty when there is none
    QString bankFile;    // the payment orders for the bank's client program; empty when none was written
    QString bankProblem; // why the orders made were not written for the bank
};

// The batch: per row of a claims sheet the duty by the rules in force on its payment date,
// the court's details, the payment document as PDF, and a register of what was made. A row
// that cannot be made gets its reason in the register and no document; the others go on.
// Every file goes through a temporary name, so none is left half-written.
class BatchEngine
{
public:
    // `manager` has scanned its plug-ins; the engine chooses the version per row.
    BatchEngine(TGSPManager &manager, const CourtDetailsSource &courts, QString programFolder);

    // Checks the options (the output folder is made and must take a file; existing register
    // and combined PDF need `overwrite`) and throws VeldoraError before any row is made.
    static void checkOutput(const BatchOptions &options);

    // Makes every row. `progress` is told before each row and after the last; returning
    // false from it stops after the row just made (what was made stays and is listed).
    BatchSummary run(const SheetTable &table, const ClaimMapping &mapping, const BatchOptions &options,
        const std::function<bool(const BatchProgress &)> &progress = {});

    const QList<BatchRowResult> &results() const { return m_results; }

    static QString registerBase(const BatchOptions &options);
    static QString bankFilePath(const BatchOptions &options);

private:
    struct Impl;
    // The payment orders made, in one file for the bank's client program.
    void writeBankFile(const QList<std::pair<qsizetype, BankFields::PaymentOrderFields>> &orders,
        const BatchOptions &options, BatchSummary &summary) const;
    TGSPManager &m_manager;
    const CourtDetailsSource &m_courts;
    QString m_programFolder;
    QList<BatchRowResult> m_results;
};
