#include "batch/StoreCourts.h"

#include "details/Courts.h"
#include "details/DetailsFillText.h"
#include "platform/VeldoraError.h"

StoreCourts::StoreCourts(const Courts &courts)
{
    if (!courts.available()) {
        m_unavailable = courts.unavailableMessage();
        return;
    }
    for (const Court &court : courts.all())
        m_courts.insert(court.key().toUpper(), court);
    m_treasury = courts.treasury();
}

StoreCourts::StoreCourts(QString reason) : m_unavailable(std::move(reason)) { }

StoreCourts::~StoreCourts() = default;

RecipientFillText StoreCourts::details(const QString &code, const QDate &paymentDate) const
{
    if (!m_unavailable.isEmpty())
        throw VeldoraError(QStringLiteral("Суд «%1» не найден: %2").arg(code, m_unavailable));
    const auto court = m_courts.constFind(code.trimmed().toUpper());
    if (court == m_courts.constEnd())
        throw VeldoraError(QStringLiteral("Неизвестный суд «%1»: в таблице судов нет такого кода.").arg(code));
    return recipientFillText(Courts::recipientFor(*court, *m_treasury, paymentDate));
}
