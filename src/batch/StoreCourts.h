#pragma once

#include "batch/BatchEngine.h"
#include "details/TreasuryValues.h"

#include <QHash>
#include <QString>

#include <optional>

class Courts;
struct Court;

// The courts of the store for a batch: read once when the batch starts, so that a thousand
// rows cost one read of the table, not a thousand. A store without the courts (made by an
// older program) or none at all makes every code fail with what to do about it.
class StoreCourts final : public CourtDetailsSource
{
public:
    explicit StoreCourts(const Courts &courts);
    // No store: every code fails with `reason`.
    explicit StoreCourts(QString reason);
    ~StoreCourts() override;

    RecipientFillText details(const QString &code, const QDate &paymentDate) const override;

private:
    QHash<QString, Court> m_courts; // by code in capitals
    std::optional<TreasuryValues> m_treasury;
    QString m_unavailable;
};
