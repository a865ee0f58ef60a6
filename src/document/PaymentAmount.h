#pragma once

#include <QString>

#include <utility>

// The amount of one fill: the text "#SUM#" receives, exactly as the amount box shows it, and
// the value "#SOMPR#" spells.
struct PaymentAmount {
    QString text;
    double value = 0.0;
};

// Whatever decides the amount of the payment document: the main window's amount box.
class AmountSource
{
public:
    virtual ~AmountSource();
    // The amount of the chosen source at this moment; read once per fill.
    virtual PaymentAmount paymentAmount() const = 0;
};

// The amount the program starts with: the duty of the calculation, 1000, shown in the user's
// currency format.
class StartupAmountSource final : public AmountSource
{
public:
    PaymentAmount paymentAmount() const override;
};

// A fixed amount (the command line, tests).
class FixedAmountSource final : public AmountSource
{
public:
    explicit FixedAmountSource(PaymentAmount amount) : m_amount(std::move(amount)) {}
    PaymentAmount paymentAmount() const override { return m_amount; }

private:
    PaymentAmount m_amount;
};
