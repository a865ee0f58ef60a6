#pragma once

#include <QDate>
#include <QDateTime>

#include <memory>

// Every "today" of the program goes through this seam, so that tests never depend on the
// real date.
class Clock
{
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }

    // The clock the program uses; the system clock unless a test installed another one.
    static const Clock &instance();
    // Installs a clock for the rest of the run (or until the next install); null restores
    // the system clock.
    static void install(std::unique_ptr<Clock> clock);
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class FixedClock final : public Clock
{
public:
    explicit FixedClock(QDateTime moment) : m_moment(std::move(moment)) { }
    QDateTime now() const override { return m_moment; }
    void set(const QDateTime &moment) { m_moment = moment; }

private:
    QDateTime m_moment;
};
