#include "Emblem.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QPixmap ProgramEmblem(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);

    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 140.0, side / 140.0);  // drawn on a 140 x 140 grid

    // The tile.
    QLinearGradient tile(0, 0, 0, 140);
    tile.setColorAt(0, QColor(0x2f, 0x7f, 0xd0));
    tile.setColorAt(1, QColor(0x17, 0x3f, 0x7a));
    painter.setPen(Qt::NoPen);
    painter.setBrush(tile);
    painter.drawRoundedRect(QRectF(4, 4, 132, 132), 22, 22);

    // The module's body with its antenna.
    const QColor white(0xf4, 0xf7, 0xfb);
    painter.setBrush(white);
    painter.drawRoundedRect(QRectF(28, 66, 72, 54), 8, 8);
    painter.drawRect(QRectF(40, 30, 7, 38));
    painter.drawEllipse(QPointF(43.5, 28), 6, 6);

    // The waves from the antenna's tip.
    QPen wave(white, 6, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(wave);
    painter.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 3; ++i) {
        const qreal r = 14.0 * i;
        painter.drawArc(QRectF(43.5 - r, 28 - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
    }

    // A "V" on the body, and two status lights.
    QPainterPath v;
    v.moveTo(44, 78);
    v.lineTo(54, 108);
    v.lineTo(64, 78);
    painter.setPen(QPen(QColor(0x17, 0x3f, 0x7a), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(v);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x3c, 0xc8, 0x5a));
    painter.drawEllipse(QPointF(84, 82), 5, 5);
    painter.setBrush(QColor(0xf0, 0x9a, 0x2a));
    painter.drawEllipse(QPointF(84, 100), 5, 5);

    return pixmap;
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(ProgramEmblem(side));
    return icon;
}
