#include "painting.h"

#include "noise.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace artwork {
namespace {

QColor blend(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
        float(a.greenF() + (b.greenF() - a.greenF()) * t), float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

double smoothstep(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

int channel(double value)
{
    return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
}

// One page of the open book, in unit coordinates: the spine at x = 0, the outer edge at
// x = side * 0.5, the pages rising towards the outer corners the way a real book lies open.
QPainterPath pagePath(double side, double inset)
{
    const double outer = side * (0.5 - inset);
    QPainterPath path;
    path.moveTo(0, -0.20 + inset);
    path.cubicTo(side * 0.14, -0.30 + inset, side * 0.34, -0.30 + inset, outer, -0.25 + inset);
    path.lineTo(outer, 0.25 - inset);
    path.cubicTo(side * 0.34, 0.20 - inset, side * 0.14, 0.20 - inset, 0, 0.29 - inset);
    path.closeSubpath();
    return path;
}

QPointF cubic(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double s)
{
    const double r = 1 - s;
    return r * r * r * p0 + 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s * p3;
}

// A line of "text" on the top page, a fraction `t` of the way from its upper to its lower edge,
// running from `from` to `to` along the page (0 at the spine, 1 at the outer edge). Both edges
// share their x control points, so blending them point by point follows the page's curve.
QPainterPath textLine(double side, double t, double from, double to)
{
    const double in = 0.012;
    QPainterPath path;
    const int steps = 32;
    for (int i = 0; i <= steps; ++i) {
        const double s = from + (to - from) * i / steps;
        const QPointF top
            = cubic({ 0, -0.20 + in }, { 0.14, -0.30 + in }, { 0.34, -0.30 + in }, { 0.5 - in, -0.25 + in }, s);
        const QPointF bottom
            = cubic({ 0, 0.29 - in }, { 0.14, 0.20 - in }, { 0.34, 0.20 - in }, { 0.5 - in, 0.25 - in }, s);
        const QPointF p = top + (bottom - top) * t;
        const QPointF q(side * p.x(), p.y());
        if (i == 0)
            path.moveTo(q);
        else
            path.lineTo(q);
    }
    return path;
}

} // namespace

void paintBookMark(QPainter& painter, const QRectF& box, const QColor& cover, const QColor& pages, const QColor& ink,
    const QColor& ribbon)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.center());
    const double scale = std::min(box.width(), box.height() / 0.7);
    painter.scale(scale, scale);

    // The cover shows as a rim below and beside the pages.
    QPainterPath coverPath;
    coverPath.moveTo(0, -0.17);
    coverPath.cubicTo(0.15, -0.26, 0.36, -0.26, 0.53, -0.21);
    coverPath.lineTo(0.53, 0.29);
    coverPath.cubicTo(0.36, 0.25, 0.15, 0.25, 0, 0.34);
    coverPath.cubicTo(-0.15, 0.25, -0.36, 0.25, -0.53, 0.29);
    coverPath.lineTo(-0.53, -0.21);
    coverPath.cubicTo(-0.36, -0.26, -0.15, -0.26, 0, -0.17);
    coverPath.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(cover);
    painter.drawPath(coverPath);

    // A few sheets under the top page give the block its thickness.
    const QColor edge = blend(pages, ink, 0.28);
    for (double inset : { 0.0, 0.012 }) {
        for (double side : { -1.0, 1.0 }) {
            painter.setBrush(inset == 0.0 ? edge : pages);
            painter.setPen(Qt::NoPen);
            painter.drawPath(pagePath(side, inset).translated(0, inset == 0.0 ? 0.012 : 0.0));
        }
    }

    QPen outline(blend(cover, ink, 0.5), 0.008);
    outline.setJoinStyle(Qt::RoundJoin);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    for (double side : { -1.0, 1.0 })
        painter.drawPath(pagePath(side, 0.012));

    // Lines of text, lighter than the ink so the mark stays calm.
    QPen textPen(blend(pages, ink, 0.38), 0.013);
    textPen.setCapStyle(Qt::RoundCap);
    painter.setPen(textPen);
    for (double side : { -1.0, 1.0 }) {
        for (int i = 0; i < 5; ++i) {
            const double t = 0.18 + i * 0.155;
            // Lines run from the outer edge on the left page and from the spine on the right;
            // the last line of each stops short.
            const bool last = i == 4;
            const double from = (last && side < 0) ? 0.45 : 0.16;
            const double to = (last && side > 0) ? 0.5 : 0.86;
            painter.drawPath(textLine(side, t, from, to));
        }
    }

    // The ribbon hangs from the spine and out below the book, with a notched end.
    QPainterPath ribbonPath;
    const double left = 0.035, right = 0.085;
    ribbonPath.moveTo(left, -0.19);
    ribbonPath.lineTo(right, -0.205);
    ribbonPath.lineTo(right, 0.46);
    ribbonPath.lineTo((left + right) / 2, 0.425);
    ribbonPath.lineTo(left, 0.46);
    ribbonPath.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ribbon);
    painter.drawPath(ribbonPath);

    // The spine fold.
    QPen spine(blend(pages, ink, 0.55), 0.01);
    spine.setCapStyle(Qt::RoundCap);
    painter.setPen(spine);
    painter.drawLine(QPointF(0, -0.19), QPointF(0, 0.28));
    painter.restore();
}

QImage splash(QSize size, const QString& family)
{
    QImage image(size, QImage::Format_RGB32);
    const double w = size.width();
    const double h = size.height();

    const QColor paper(0xf6, 0xf0, 0xe5);
    const QColor paperEdge(0xe6, 0xda, 0xc6);
    const QColor brown(0x5a, 0x46, 0x32);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(QPointF(w / 2, h * 0.46), h * 0.62);
    glow.setColorAt(0.0, paper.lighter(103));
    glow.setColorAt(0.55, paper);
    glow.setColorAt(1.0, paperEdge);
    painter.fillRect(image.rect(), glow);

    // Content block: book, name, a thin rule and a line of small capitals, under a third of
    // the height and centred, so a landscape screen's crop still shows all of it.
    QFont nameFont(family);
    nameFont.setPixelSize(static_cast<int>(w * 0.125));
    nameFont.setLetterSpacing(QFont::PercentageSpacing, 104);
    const QFontMetricsF nameMetrics(nameFont);
    QFont tagFont(family);
    tagFont.setPixelSize(static_cast<int>(w * 0.032));
    tagFont.setLetterSpacing(QFont::PercentageSpacing, 135);
    const QFontMetricsF tagMetrics(tagFont);

    const double bookWidth = w * 0.37;
    // The drawn book reaches 0.30 of its width above its box's centre and, with the ribbon,
    // 0.46 below it.
    const double bookHeight = bookWidth * 0.76;
    const double gapName = w * 0.045;
    const double gapRule = w * 0.03;
    const double gapTag = w * 0.03;
    const double total
        = bookHeight + gapName + nameMetrics.ascent() + nameMetrics.descent() + gapRule + gapTag + tagMetrics.ascent();
    const double top = h / 2 - total / 2;

    const QRectF book(w / 2 - bookWidth / 2, top + bookWidth * 0.30 - bookWidth * 0.35, bookWidth, bookWidth * 0.7);
    paintBookMark(painter, book, QColor(0x6b, 0x4f, 0x35), QColor(0xfd, 0xf9, 0xf1), QColor(0x5a, 0x40, 0x2a),
        QColor(0x9a, 0x32, 0x2b));

    painter.setFont(nameFont);
    painter.setPen(brown);
    const double nameBaseline = top + bookHeight + gapName + nameMetrics.ascent();
    const QString name = QStringLiteral("Kindrel");
    painter.drawText(QPointF(w / 2 - nameMetrics.horizontalAdvance(name) / 2, nameBaseline), name);

    const double ruleY = nameBaseline + nameMetrics.descent() + gapRule;
    painter.setPen(QPen(QColor(0xb0, 0x98, 0x78), std::max(1.0, w * 0.0025)));
    painter.drawLine(QPointF(w * 0.41, ruleY), QPointF(w * 0.59, ruleY));

    painter.setFont(tagFont);
    painter.setPen(QColor(0x8a, 0x72, 0x58));
    const QString tag = QStringLiteral("BIBLE READER");
    painter.drawText(QPointF(w / 2 - tagMetrics.horizontalAdvance(tag) / 2, ruleY + gapTag + tagMetrics.ascent()), tag);
    painter.end();
    return image;
}

QImage plainBackground(QSize size, const QColor& top, const QColor& bottom, quint32 seed)
{
    QImage image(size, QImage::Format_RGB32);
    GradientNoise dither(seed);
    for (int y = 0; y < size.height(); ++y) {
        const double t = double(y) / std::max(1, size.height() - 1);
        const QColor c = blend(top, bottom, t);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Half a level of smooth dither breaks the gradient's steps without showing texture.
            const double d = 0.6 * dither.at(x * 0.35, y * 0.35);
            line[x] = qRgb(channel(c.red() + d), channel(c.green() + d), channel(c.blue() + d));
        }
    }
    return image;
}

QImage wood(QSize size, const WoodPalette& palette, quint32 seed)
{
    QImage image(size, QImage::Format_RGB32);
    const GradientNoise warp(seed);
    const GradientNoise rings(seed + 1);
    const GradientNoise fibres(seed + 2);
    const GradientNoise tone(seed + 3);
    const GradientNoise strength(seed + 4);
    const double w = size.width();
    const double h = size.height();
    // Boards side by side, each cut from a different part of the log.
    const int boards = 4;
    const double boardWidth = w / boards;

    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double v = y / h;
        for (int x = 0; x < size.width(); ++x) {
            const int board = std::min(boards - 1, static_cast<int>(x / boardWidth));
            const double u = x / w;
            const double bu = u * boards - board + board * 7.3; // board-local, offset per board
            // Slow bends along the board; ring spacing that narrows and widens, so lines
            // gather and part the way flat-sawn grain does.
            const double bend = 0.10 * warp.fractal(bu * 0.9, v * 0.8 + board * 3.1, 4);
            const double gather = 1.3 * rings.fractal(bu * 0.7 + 2.0, v * 0.45 + board, 3);
            const double position = (bu + bend) * 5.5 + gather;
            const double t = position - std::floor(position);
            // Each year's ring darkens slowly and ends at a sharp edge.
            const double late = std::pow(smoothstep(0.25, 0.97, t), 2.2) * (1.0 - smoothstep(0.97, 1.0, t));
            // Rings are not all equally marked.
            const double marked = 0.55 + 0.45 * strength.at(std::floor(position) * 0.37, v * 0.6 + board);
            // Thin secondary lines between the rings.
            const double fine = position * 6.0 + 0.8 * warp.at(bu * 3.0, v * 2.0);
            const double fineLine = std::pow(0.5 + 0.5 * std::cos(2 * M_PI * fine), 12.0);
            // Fibres: short thin streaks, long along the grain.
            const double fibre = fibres.fractal(bu * 70.0, v * 3.0, 3);
            const double broad = tone.fractal(bu * 0.8, v * 0.7, 3) + 0.5 * tone.at(board * 5.1, 0.5);

            double darkness = palette.contrast * (0.62 * late * marked + 0.10 * fineLine + 0.16 * (fibre + 1.0) / 2.0)
                + 0.16 * broad;
            // A faint shadow at each board's edges.
            const double edge = std::min(x - board * boardWidth, (board + 1) * boardWidth - x - 1);
            darkness += 0.3 * (1.0 - smoothstep(0.0, 2.5, edge));
            darkness = std::clamp(darkness, 0.0, 1.0);
            const QColor c = blend(palette.light, palette.dark, darkness);
            const double sheen = 5.0 * fibre;
            line[x] = qRgb(channel(c.red() + sheen), channel(c.green() + sheen), channel(c.blue() + sheen * 0.7));
        }
    }
    return image;
}

QImage appIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    const QRectF tile(s * 0.04, s * 0.04, s * 0.92, s * 0.92);
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0.0, QColor(0x7d, 0x5c, 0x3e));
    fill.setColorAt(1.0, QColor(0x55, 0x3c, 0x27));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(tile, s * 0.2, s * 0.2);

    // The ribbon hangs below the book, so the box sits a little high to centre what shows.
    const double bookWidth = s * 0.72;
    const QRectF book(s / 2 - bookWidth / 2, s * 0.44 - bookWidth * 0.35, bookWidth, bookWidth * 0.7);
    paintBookMark(painter, book, QColor(0x3b, 0x29, 0x1a), QColor(0xfb, 0xf5, 0xe8), QColor(0x3e, 0x2e, 0x20),
        QColor(0xc0, 0x3b, 0x30));
    painter.end();
    return image;
}

} // namespace artwork
