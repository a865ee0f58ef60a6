#pragma once

#include "document/PocketCalculator.h"

#include <QFrame>

#include <functional>

class QLabel;

// The calculator that drops down below the box of a typed amount. Keys and clicks work it
// alike; "=" or Enter hands the result to `done` and closes it, Escape closes it and leaves
// the box as it was.
class CalcPopup final : public QFrame
{
    Q_OBJECT
public:
    CalcPopup(Currency start, std::function<void(Currency)> done, QWidget *parent = nullptr);

    // Shown below `box`, inside the screen.
    void popUpBelow(QWidget *box);
    QString displayText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void press(const QString &key);
    void show(); // the display again
    void finish();

    PocketCalculator m_calculator;
    std::function<void(Currency)> m_done;
    QLabel *m_display = nullptr;
};
