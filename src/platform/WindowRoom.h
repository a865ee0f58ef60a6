#pragma once

#include <QSize>

class QWidget;

// The size `window` opens at: `wanted`, or less where the screen it opens on has not that much
// room. It keeps a twentieth of the screen's width and a tenth of its height free, so that the
// title bar, the frame and the buttons at the bottom stay on a small laptop screen.
QSize sizeOnScreen(const QWidget *window, QSize wanted);
