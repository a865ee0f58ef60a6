#include "details/DateEditor.h"

#include "platform/Clock.h"
#include "platform/Prompts.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The input mask of a date form: a digit for every d, M and y, the separators as they stand.
QString maskOf(const QString &format)
{
    QString mask;
    for (const QChar c : format) {
        if (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y'))
            mask += QLatin1Char('9');
        else
            mask += QLatin1Char('\\') + c;
    }
    return mask + QStringLiteral(";_");
}
} // namespace

DateEditor::DateEditor(bool masked, QWidget *parent) : QWidget(parent), m_masked(masked)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("text"));
    if (m_masked)
        m_edit->setInputMask(maskOf(DetailsValue::dateFormat()));
    m_edit->setPlaceholderText(QStringLiteral("ДД.ММ.ГГГГ"));
    m_edit->installEventFilter(this);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("calendarButton"));
    m_button->setArrowType(Qt::DownArrow);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setToolTip(QStringLiteral("Календарь (Alt+Вниз)"));
    m_button->setAccessibleName(QStringLiteral("Календарь"));
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);

    connect(m_edit, &QLineEdit::returnPressed, this, &DateEditor::commit);
    connect(m_button, &QToolButton::clicked, this, &DateEditor::showCalendar);
}

QString DateEditor::shownText(const DetailsValue &value) const
{
    // DayZero is the date of a field never set or unreadable: the box shows no date for it,
    // not 30.12.1899. The value itself stays as it is until the user gives another.
    if (value.isNoValue() || (value.isDate() && value.dayNumber() == 0.0))
        return {};
    return value.toText();
}

bool DateEditor::isBlank(const QString &text) const
{
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            return false;
    }
    return true;
}

void DateEditor::setValue(const DetailsValue &value)
{
    m_value = value;
    m_edit->setText(shownText(value));
}

bool DateEditor::isTyping() const
{
    return m_edit->text() != shownText(m_value) && !(isBlank(m_edit->text()) && isBlank(shownText(m_value)));
}

bool DateEditor::commit()
{
    if (m_committing || !isTyping())
        return true;
    const QString text = m_edit->text().trimmed();
    if (isBlank(text)) {
        choose(DetailsValue::noValue());
        return true;
    }
    const std::optional<QDate> date = DetailsValue::parseDate(text);
    if (!date || !date->isValid()) {
        // The message takes the focus away from the box; that must not commit again.
        m_committing = true;
        prompts().error(QStringLiteral("«%1» — не дата. Введите дату в виде %2, например %3.\n"
                                       "Остаётся прежнее значение.")
                            .arg(text, QStringLiteral("ДД.ММ.ГГГГ"),
                                DetailsValue::formatDate(DetailsValue::date(Clock::instance().today()).dayNumber())));
        m_committing = false;
        m_edit->setText(shownText(m_value));
        return false;
    }
    choose(DetailsValue::date(*date));
    return true;
}

void DateEditor::choose(const DetailsValue &value)
{
    m_value = value;
    m_edit->setText(shownText(value));
    Q_EMIT valueEdited(value);
}

bool DateEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::FocusOut) {
            commit();
        } else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_Down && key->modifiers() & Qt::AltModifier) || key->key() == Qt::Key_F4) {
                showCalendar();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DateEditor::showCalendar()
{
    if (!commit())
        return;
    QDialog popup(this, Qt::Popup);
    popup.setObjectName(QStringLiteral("calendarPopup"));
    auto *layout = new QVBoxLayout(&popup);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *calendar = new QCalendarWidget(&popup);
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->setGridVisible(true);
    const QDate today = Clock::instance().today();
    const QDate shown = m_value.isDate() && m_value.toDate().isValid() ? m_value.toDate() : today;
    calendar->setSelectedDate(shown);
    layout->addWidget(calendar);
    auto *buttons = new QHBoxLayout;
    auto *now = new QPushButton(QStringLiteral("Сейчас"), &popup);
    now->setObjectName(QStringLiteral("nowButton"));
    auto *clear = new QPushButton(QStringLiteral("Очистить"), &popup);
    clear->setObjectName(QStringLiteral("clearButton"));
    auto *todayButton = new QPushButton(QStringLiteral("Сегодня"), &popup);
    todayButton->setObjectName(QStringLiteral("todayButton"));
    for (QPushButton *b : {now, clear, todayButton}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    std::optional<DetailsValue> chosen;
    connect(calendar, &QCalendarWidget::activated, &popup, [&](const QDate &date) {
        chosen = DetailsValue::date(date);
        popup.accept();
    });
    connect(calendar, &QCalendarWidget::clicked, &popup, [&](const QDate &date) {
        chosen = DetailsValue::date(date);
        popup.accept();
    });
    connect(now, &QPushButton::clicked, &popup, [&] {
        chosen = DetailsValue::dateTime(Clock::instance().now());
        popup.accept();
    });
    connect(clear, &QPushButton::clicked, &popup, [&] {
        chosen = DetailsValue::noValue();
        popup.accept();
    });
    connect(todayButton, &QPushButton::clicked, &popup, [&] {
        chosen = DetailsValue::date(Clock::instance().today());
        popup.accept();
    });
    popup.adjustSize();
    QPoint at = mapToGlobal(QPoint(width() - popup.width(), height()));
    popup.move(at);
    calendar->setFocus();
    popup.exec();
    if (chosen)
        choose(*chosen);
    m_edit->setFocus();
}
