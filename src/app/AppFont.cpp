/*
 * Sets 8-point DejaVu Sans, falling back to any sans-serif font, as the application's font.
 */
#include "AppFont.h"

#include <QApplication>
#include <QFont>

void UseCompactFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8);
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
}
