#include "document/CalcPopup.h"

#include <algorithm>

#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct Key {
    const char16_t *text; // the button's caption, and what press() is given
    const char16_t *name; // what a screen reader says
    int row, column, columns;
};

// The keys as a pocket calculator lays them out.
constexpr Key keys[] = {
    {u"C", u"Очистить", 0, 0, 1},
    {u"←", u"Стереть знак", 0, 1, 1},
    {u"±", u"Сменить знак", 0, 2, 1},
    {u"÷", u"Разделить", 0, 3, 1},
    {u"7", u"7", 1, 0, 1},
    {u"8", u"8", 1, 1, 1},
    {u"9", u"9", 1, 2, 1},
    {u"×", u"Умножить", 1, 3, 1},
    {u"4", u"4", 2, 0, 1},
    {u"5", u"5", 2, 1, 1},
    {u"6", u"6", 2, 2, 1},
    {u"−", u"Вычесть", 2, 3, 1},
    {u"1", u"1", 3, 0, 1},
    {u"2", u"2", 3, 1, 1},
    {u"3", u"3", 3, 2, 1},
    {u"+", u"Сложить", 3, 3, 1},
    {u"0", u"0", 4, 0, 2},
    {u",", u"Десятичный знак", 4, 2, 1},
    {u"=", u"Равно: результат в поле", 4, 3, 1},
};

} // namespace

CalcPopup::CalcPopup(Currency start, std::function<void(Currency)> done, QWidget *parent)
    : QFrame(parent, Qt::Popup), m_calculator(start), m_done(std::move(done))
{
    setObjectName(QStringLiteral("calcPopup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setAccessibleName(QStringLiteral("Калькулятор"));
    auto *layout = new QVBoxLayout(this);
    m_display = new QLabel(this);
    m_display->setObjectName(QStringLiteral("calcDisplay"));
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setFrameShape(QFrame::Panel);
    m_display->setFrameShadow(QFrame::Sunken);
    m_display->setMinimumHeight(fontMetrics().height() * 2);
    m_display->setAccessibleName(QStringLiteral("Результат"));
    layout->addWidget(m_display);
    auto *grid = new QGridLayout;
    grid->setSpacing(2);
    for (const Key &key : keys) {
        const QString text = QString::fromUtf16(key.text);
        auto *button = new QToolButton(this);
        button->setText(text);
        button->setFocusPolicy(Qt::NoFocus); // keys go to the popup itself
        button->setAccessibleName(QString::fromUtf16(key.name));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumSize(fontMetrics().horizontalAdvance(QStringLiteral("0000")), fontMetrics().height() * 2);
        connect(button, &QToolButton::clicked, this, [this, text] { press(text); });
        grid->addWidget(button, key.row, key.column, 1, key.columns);
    }
    layout->addLayout(grid);
    show();
}

void CalcPopup::popUpBelow(QWidget *box)
{
    adjustSize();
    QPoint at = box->mapToGlobal(QPoint(box->width() - width(), box->height()));
    if (const QScreen *screen = box->screen()) {
        const QRect room = screen->availableGeometry();
        if (at.y() + height() > room.bottom())
            at.setY(box->mapToGlobal(QPoint(0, 0)).y() - height());
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
        at.setY(std::max(at.y(), room.top()));
    }
    move(at);
    QFrame::show();
    setFocus(Qt::PopupFocusReason);
}

QString CalcPopup::displayText() const
{
    return m_display->text();
}

void CalcPopup::show()
{
    m_display->setText(m_calculator.display());
}

void CalcPopup::press(const QString &key)
{
    using Op = PocketCalculator::Operation;
    if (key.size() == 1 && key.at(0).isDigit())
        m_calculator.digit(key.at(0).digitValue());
    else if (key == QLatin1String(",") || key == QLatin1String("."))
        m_calculator.decimalMark();
    else if (key == QLatin1String("+"))
        m_calculator.operation(Op::Add);
    else if (key == QStringLiteral("−") || key == QLatin1String("-"))
        m_calculator.operation(Op::Subtract);
    else if (key == QStringLiteral("×") || key == QLatin1String("*"))
        m_calculator.operation(Op::Multiply);
    else if (key == QStringLiteral("÷") || key == QLatin1String("/"))
        m_calculator.operation(Op::Divide);
    else if (key == QStringLiteral("←"))
        m_calculator.backspace();
    else if (key == QStringLiteral("±"))
        m_calculator.negate();
    else if (key == QLatin1String("C"))
        m_calculator.clear();
    else if (key == QLatin1String("=")) {
        finish();
        return;
    }
    show();
}

void CalcPopup::finish()
{
    m_calculator.equals();
    show();
    const std::optional<Currency> result = m_calculator.value();
    if (!result || *result > PocketCalculator::Limit || *result < -PocketCalculator::Limit)
        return; // the error stays shown; the box keeps its value
    if (m_done)
        m_done(*result);
    close();
}

void CalcPopup::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        finish();
        return;
    case Qt::Key_Backspace:
        press(QStringLiteral("←"));
        return;
    case Qt::Key_Delete:
        press(QStringLiteral("C"));
        return;
    default:
        break;
    }
    const QString text = event->text();
    static const QString accepted = QStringLiteral("0123456789,.+-*/=");
    if (text.size() == 1 && accepted.contains(text.at(0))) {
        press(text);
        return;
    }
    QFrame::keyPressEvent(event);
}
