#pragma once

#include <QByteArray>
#include <QString>

// Windows-1250 by a fixed table of its 128 upper characters, for a Qt built
// without ICU (Qt for Windows here), where no converter for the code page
// exists. The lower 128 are ASCII. A character without a byte encodes as "?".
QByteArray TableToWin1250(const QString& text);
QString TableFromWin1250(const QByteArray& bytes);
