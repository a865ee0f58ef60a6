#pragma once

#include <QLineEdit>

#include <optional>

// A read-only money box: shows its value in the user's currency format, or nothing when it
// is empty (its value then counts as 0).
class CurrencyEdit final : public QLineEdit
{
    Q_OBJECT
public:
    explicit CurrencyEdit(QWidget *parent = nullptr);

    double value() const { return m_value.value_or(0.0); }
    bool isEmptyValue() const { return !m_value.has_value(); }
    void setValue(double value);
    void clearValue();
    // Takes a text as the box's value: a number in the user's format (group separators
    // allowed), or empty. A text that is no number leaves the box empty.
    void setValueText(const QString &text);

    // The text the box shows for `value`.
    static QString display(double value);

private:
    void showValue();

    std::optional<double> m_value;
};
