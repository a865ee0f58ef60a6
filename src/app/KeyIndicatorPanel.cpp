#include "app/KeyIndicatorPanel.h"

#include <QApplication>
#include <QKeyEvent>

KeyIndicatorPanel::KeyIndicatorPanel(QWidget *parent) : QLabel(parent), m_reader(readKeyLocks)
{
    setObjectName(QStringLiteral("keyIndicatorPanel"));
    setAlignment(Qt::AlignCenter);
    // Room for all four captions, so the bar does not jump as they come and go.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("CAPS  NUM  SCRL  OVR")) + 12);
    setToolTip(
        QStringLiteral("Состояние клавиатуры: Caps Lock, Num Lock, Scroll Lock, режим вставки (INS) или замены (OVR)"));
    qApp->installEventFilter(this);
    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this, &KeyIndicatorPanel::refresh);
    m_timer.start();
    refresh();
}

KeyIndicatorPanel::~KeyIndicatorPanel()
{
    qApp->removeEventFilter(this);
}

void KeyIndicatorPanel::setReader(Reader reader)
{
    m_reader = std::move(reader);
    refresh();
}

void KeyIndicatorPanel::refresh()
{
    const KeyLockStates locks = m_reader ? m_reader() : KeyLockStates{};
    if (locks.overwrite)
        m_overwrite = *locks.overwrite;
    const QString text = keyIndicatorText(locks, m_overwrite);
    if (text != this->text())
        setText(text);
}

bool KeyIndicatorPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A key event not taken is passed on to the parents, and the filter sees each delivery;
    // only the first one counts: at the focus widget, or at the window when nothing has focus.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && watched->isWidgetType()) {
        const QWidget *target = QApplication::focusWidget();
        const auto *widget = static_cast<QWidget *>(watched);
        if (target ? widget != target : !widget->isWindow())
            return QLabel::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Insert && !key->isAutoRepeat()
            && key->modifiers() == Qt::NoModifier)
            m_overwrite = !m_overwrite;
        refresh();
    }
    return QLabel::eventFilter(watched, event);
}
