#include "platform/WindowRoom.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QSize sizeOnScreen(const QWidget *window, QSize wanted)
{
    const QScreen *screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return wanted;
    const QSize room = screen->availableSize();
    return wanted.boundedTo(QSize(room.width() * 19 / 20, room.height() * 9 / 10));
}
