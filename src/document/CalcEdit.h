#pragma once

#include <QDoubleSpinBox>

// The box of a typed amount: two decimals, grouped thousands and "р." written behind the
// figures ("1 234,50р.").
class CalcEdit final : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit CalcEdit(QWidget *parent = nullptr);

    QString textFromValue(double value) const override;
    double valueFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;

    static QString display(double value);
};
