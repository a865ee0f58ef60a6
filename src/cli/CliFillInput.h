#pragma once

#include "details/DetailsFiles.h"
#include "details/DetailsFillText.h"
#include "details/DetailsSession.h"
#include "document/FillInput.h"
#include "platform/VeldoraError.h"

#include <QString>

// The details of a fill read from a recipient's and a payer's file, as the commands that fill
// or export a document take them; a file not given leaves the initial details. Throws
// VeldoraError naming a file that cannot be read.
inline FillInput fillInputFromFiles(const QString &recipientFile, const QString &payerFile)
{
    DetailsSession session;
    DetailsFiles files(session);
    if (!recipientFile.isEmpty() && !files.RDATEiniGSP(recipientFile))
        throw VeldoraError(QStringLiteral("Файл реквизитов не найден: %1").arg(recipientFile));
    if (!payerFile.isEmpty() && !files.RDATEiniPLT(payerFile))
        throw VeldoraError(QStringLiteral("Файл реквизитов не найден: %1").arg(payerFile));
    FillInput input;
    input.recipient = recipientFillText(session.recipient);
    input.payer = payerFillText(session.payer);
    return input;
}
