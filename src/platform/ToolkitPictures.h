#pragma once

#include <QIcon>
#include <QStyle>

class QLineEdit;
class QString;

// The style's standard pictures read straight from the images the toolkit carries. Asking the
// style for one looks its name up in the desktop's icon theme first, and where the theme's
// index is out of date (as after a package put files into it) that is a file test in every
// folder of the theme for every picture asked, before the window can show; the toolkit's images
// are what the style falls back to anyway. With the calculator's button and the case number's
// clear button asked of the style, the main window took 4 to 5 ms longer to show (13 % of the
// start, bench/startup/compare, an icon theme whose index was out of date).

// `image` names one of the toolkit's images ("down", "file", "standardbutton-open"), read in
// the sizes a tool bar and a box's button draw; the style is asked only if the toolkit lacks it.
QIcon toolkitPicture(const QString &image, QStyle::StandardPixmap fallback, const QStyle *style);

// QLineEdit::setClearButtonEnabled(true), the button's picture being the toolkit's.
void enableClearButton(QLineEdit &edit);
