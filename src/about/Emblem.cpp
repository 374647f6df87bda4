#include "Emblem.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>

#include <future>
#include <iterator>
#include <map>

namespace {

// The emblem drawn into an image, which any thread may do.
QImage DrawEmblem(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    QPainter painter(&image);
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
    painter.end();

    return image;
}

constexpr int IconSides[] = {16, 24, 32, 48, 64, 128, 256};

using EmblemImages = std::map<int, QImage>;

// The emblem at every icon size, drawn on a thread of its own while the
// program goes on making its window.
std::shared_future<EmblemImages> DrawEverySizeAhead()
{
    return std::async(std::launch::async, [] {
        EmblemImages images;
        for (int side : IconSides)
            images[side] = DrawEmblem(side);
        return images;
    });
}

}  // namespace

QPixmap ProgramEmblem(int side)
{
    return QPixmap::fromImage(DrawEmblem(side));
}

namespace {

// The emblem as an icon, drawn at a size only when that size is first asked
// for: a program that never shows its icon (as on the offscreen platform)
// draws none, and one that does draws each size once. With the sizes drawn
// ahead it takes each from those drawings instead. It chooses and scales
// as an icon of the same pixmaps does: the smallest size that covers the
// area asked for (the largest if none does), scaled down to fit.
class EmblemIconEngine : public QIconEngine {
public:
    // Without drawings made ahead (an invalid future) each size is drawn here.
    explicit EmblemIconEngine(std::shared_future<EmblemImages> drawnAhead)
        : m_drawnAhead(std::move(drawnAhead))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = bestSide(size);
        return QSize(side, side).scaled(size.boundedTo(QSize(side, side)), Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (size.isEmpty())
            return {};
        QPixmap& drawn = m_drawn[bestSide(size)];
        if (drawn.isNull())
            drawn = m_drawnAhead.valid() ? QPixmap::fromImage(m_drawnAhead.get().at(bestSide(size))) : ProgramEmblem(bestSide(size));
        QPixmap shown = drawn;
        const QSize fitted = actualSize(size, mode, state);
        if (fitted != drawn.size())
            shown = drawn.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal) {
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            shown = QApplication::style()->generatedIconPixmap(mode, shown, &option);
        }
        return shown;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int side : IconSides)
            sizes << QSize(side, side);
        return sizes;
    }

    QIconEngine* clone() const override { return new EmblemIconEngine(*this); }
    QString key() const override { return QStringLiteral("VarnelEmblem"); }

private:
    static int bestSide(const QSize& size)
    {
        const qint64 area = qint64(size.width()) * size.height();
        for (int side : IconSides) {
            if (qint64(side) * side >= area)
                return side;
        }
        return IconSides[std::size(IconSides) - 1];
    }

    std::shared_future<EmblemImages> m_drawnAhead;
    std::map<int, QPixmap> m_drawn;
};

}  // namespace

QIcon ProgramIcon(IconDrawing drawing)
{
    return QIcon(new EmblemIconEngine(drawing == IconDrawing::Ahead ? DrawEverySizeAhead() : std::shared_future<EmblemImages>()));
}
