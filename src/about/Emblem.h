#pragma once

#include <QIcon>
#include <QPixmap>

// The program's emblem, drawn at the given side length: a GSM module with its
// antenna sending waves, on a blue tile.
QPixmap ProgramEmblem(int side = 140);

// When the icon's sizes are drawn: each when it is first asked for, or all of
// them at once on a thread of their own, for a window system that asks for
// every size as soon as the first window is made.
enum class IconDrawing { WhenAsked,
                         Ahead };

// The emblem at the usual icon sizes (16 to 256), for window icons.
QIcon ProgramIcon(IconDrawing drawing = IconDrawing::WhenAsked);
