#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace artwork {

// The open book with its ribbon, centred in `box` (width to height about 1 : 0.7).
void paintBookMark(QPainter& painter, const QRectF& box, const QColor& cover, const QColor& pages, const QColor& ink,
    const QColor& ribbon);

// Portrait splash: everything that matters sits in the middle band, because the image is
// zoomed to fill the screen and cropped at the edges.
QImage splash(QSize size, const QString& family);

// A quiet vertical gradient with a little dither, so stretching shows neither bands nor texture.
QImage plainBackground(QSize size, const QColor& top, const QColor& bottom, quint32 seed);

struct WoodPalette {
    QColor light; // early wood, between the grain lines
    QColor dark; // late wood, the grain lines themselves
    double contrast; // how strongly the lines show
};

// Grain running top to bottom: stretching along the grain only lengthens it.
QImage wood(QSize size, const WoodPalette& palette, quint32 seed);

// The launcher icon: the book mark on a rounded square.
QImage appIcon(int size);

} // namespace artwork
