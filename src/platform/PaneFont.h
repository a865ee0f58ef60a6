#pragma once

#include <QFont>

// The font of the program's panes and dialogs: Tahoma in `pointSize`, as the windows were
// drawn. A system without Tahoma gets the application's own face in that size, the plain sans
// face the rest of the window shows, without fontconfig searching stand-ins for a family it
// does not have (the dearest font request of the start-up).
QFont paneFont(int pointSize);
