#pragma once

#include <QIcon>
#include <QPixmap>

// The program's emblem, drawn at the given side length: a GSM module with its
// antenna sending waves, on a blue tile.
QPixmap ProgramEmblem(int side = 140);

// The emblem at the usual icon sizes (16 to 256), for window icons; each size
// is drawn when it is first asked for.
QIcon ProgramIcon();
