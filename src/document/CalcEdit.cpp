#include "document/CalcEdit.h"

#include "document/CalcPopup.h"
#include "platform/ToolkitPictures.h"

#include <QAction>
#include <QKeyEvent>
#include <QStyle>

CalcEdit::CalcEdit(QWidget *parent) : MoneyEdit(Style::NumberRubles, parent)
{
    m_calculatorAction = addAction(toolkitPicture(QStringLiteral("down"), QStyle::SP_ArrowDown, style()), QLineEdit::TrailingPosition);
    m_calculatorAction->setText(QStringLiteral("Калькулятор"));
    m_calculatorAction->setToolTip(QStringLiteral("Калькулятор (Alt+Стрелка вниз, F4)"));
    connect(m_calculatorAction, &QAction::triggered, this, &CalcEdit::showCalculator);
}

void CalcEdit::showCalculator()
{
    auto *popup = new CalcPopup(
        value(),
        [this](Currency result) {
            setValue(result);
            setFocus(Qt::PopupFocusReason);
            // As when a typed amount is committed by leaving the box.
            Q_EMIT editingFinished();
        },
        this);
    popup->popUpBelow(this);
}

void CalcEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        showCalculator();
        return;
    }
    MoneyEdit::keyPressEvent(event);
}
