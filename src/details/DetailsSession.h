#pragma once

#include "details/PayerDetails.h"
#include "details/RecipientDetails.h"

#include <QString>

// The payment details of the run: one recipient record, one payer record, the last details
// file of each kind, and which record the details window and the directory serve.
// Start-up creates exactly one and hands it to everything that reads or replaces the
// details; a test builds its own.
class DetailsSession
{
public:
    static constexpr int RecipientMode = 0;
    static constexpr int PayerMode = 1;

    DetailsSession() = default;
    DetailsSession(const DetailsSession &) = delete;
    DetailsSession &operator=(const DetailsSession &) = delete;

    RecipientDetails recipient = RecipientDetails::initial();
    PayerDetails payer = PayerDetails::initial();

    // The path of the last recipient (payer) details file saved or reopened from the
    // recent-files list; proposes the name of the next save. Empty at start.
    QString CurFileGSP;
    QString CurFilePLT;

    // Which record the details window and the directory list serve: RecipientMode or
    // PayerMode.
    int DetailsMode = RecipientMode;
};
