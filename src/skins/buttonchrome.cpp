/*
 * Paints a push button into an image and shows it as a scene graph texture. The setters store a
 * value, signal what depends on it and ask for an update. On the next sync updatePaintNode()
 * describes the wanted drawing as a key, and only a key that differs from the shown one leads to a
 * new texture. The image comes from a cache shared by the buttons, painted on a miss.
 */
#include "skins/buttonchrome.h"

#include <QCache>
#include <QLinearGradient>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <algorithm>

namespace {

// Most buttons of a screen share their size and state (an action bar, a row of colours), so
// each drawing is made once and copied; painting rounded gradients is what costs.
struct DrawingCache {
    QMutex guard; // painting may run on the render thread of any window
    // Entries cost 1 apiece by default, so this holds up to 64 images and drops the least recently
    // used beyond that. The cache owns the images it is given.
    QCache<QString, QImage> images{64};
};

DrawingCache& drawings()
{
    static DrawingCache cache;
    return cache;
}

} // namespace

ButtonChrome::ButtonChrome(QQuickItem* parent) : QQuickItem(parent)
{
    // Without this flag the scene graph would not call updatePaintNode().
    setFlag(ItemHasContents);
    setAntialiasing(true);
}

void ButtonChrome::setSkinState(const QString& state)
{
    if (state == skinState_)
        return;
    skinState_ = state;
    emit skinStateChanged();
    // fillTop and fillBottom are chosen by the state, so their bindings must be told as well.
    emit colorsChanged();
    update();
}

void ButtonChrome::setChromeColor(const QColor& color)
{
    if (color == chromeColor_)
        return;
    chromeColor_ = color;
    emit chromeChanged();
    emit colorsChanged();
    update();
}

void ButtonChrome::setCornerRadius(qreal radius)
{
    // The radius has no part in the fill colours, so this setter leaves colorsChanged alone.
    if (qFuzzyCompare(radius, cornerRadius_))
        return;
    cornerRadius_ = radius;
    emit chromeChanged();
    update();
}

void ButtonChrome::setSolid(bool solid)
{
    if (solid == solid_)
        return;
    solid_ = solid;
    emit chromeChanged();
    emit colorsChanged();
    update();
}

void ButtonChrome::setOutset(qreal outset)
{
    // The comparison is relative, so against the initial 0 only an exact 0 counts as equal.
    if (qFuzzyCompare(outset, outset_))
        return;
    outset_ = outset;
    emit chromeChanged();
    update();
}

QColor ButtonChrome::tint(int r, int g, int b, qreal a) const
{
    // The default chrome 0xcc is 0.8 of full, which the division cancels. A chrome channel of 0.4
    // halves the value, while full white chrome would take 0xff to 1.25, hence the cap at 1. Black
    // stays black under any chrome.
    auto channel = [](int value, float chrome) { return std::min(1.0, value / 255.0 * chrome / 0.8); };
    return QColor::fromRgbF(channel(r, chromeColor_.redF()), channel(g, chromeColor_.greenF()), channel(b, chromeColor_.blueF()), a);
}

QColor ButtonChrome::fillTop() const
{
    // "disabled" has no branch of its own: whatever is neither over nor down gets the resting
    // colours, the only ones that can be translucent.
    return isOver() ? tint(0xbb, 0xbd, 0xbd, 1)
        : isDown()  ? tint(0xaa, 0xaa, 0xaa, 1)
                    : tint(0xff, 0xff, 0xff, restingAlpha());
}

QColor ButtonChrome::fillBottom() const
{
    return isOver() ? tint(0x9f, 0xa0, 0xa1, 1)
        : isDown()  ? tint(0x92, 0x94, 0x96, 1)
                    : tint(0xd8, 0xd8, 0xd8, restingAlpha());
}

QString ButtonChrome::drawingKey(qreal dpr) const
{
    // Must name everything draw() depends on, or two different looks would share one image. The
    // outset enters through the size. The position is left out, since it does not change the
    // pixels.
    return QStringLiteral("%1x%2@%3 %4 %5 %6 %7 %8")
        .arg(drawnRect().width())
        .arg(drawnRect().height())
        .arg(dpr)
        .arg(skinState_)
        .arg(chromeColor_.rgba())
        .arg(cornerRadius_)
        .arg(antialiasing())
        .arg(solid_);
}

QImage ButtonChrome::drawing(const QString& key, qreal dpr) const
{
    DrawingCache& cache = drawings();
    // Held while painting too, so a second thread wanting the same drawing waits and then finds it
    // in the cache.
    QMutexLocker lock(&cache.guard);
    if (const QImage* image = cache.images.object(key))
        return *image;
    // Sized in device pixels: a 100 by 40 item with an outset of 1 at ratio 1.5 gives 153 by 63.
    // The ratio set on the image lets draw() keep working in logical pixels.
    auto* image = new QImage((drawnRect().size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image->setDevicePixelRatio(dpr);
    // A new QImage starts with undefined contents, and the corners are never fully painted over.
    image->fill(Qt::transparent);
    QPainter onImage(image);
    draw(&onImage);
    onImage.end();
    // Copied before the insert, which hands the pointer to the cache; a later insert may delete
    // it. The copy shares the pixels, so it is cheap.
    const QImage copy = *image;
    cache.images.insert(key, image);
    return copy;
}

QSGNode* ButtonChrome::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGImageNode*>(old);
    QQuickWindow* w = window();
    const qreal dpr = w ? w->effectiveDevicePixelRatio() : 1.0;
    // Without a window or a visible size there is nothing to show. Returning null after deleting
    // the old node is how an item gives up its node.
    if (!w || (drawnRect().size() * dpr).toSize().isEmpty()) {
        delete node;
        shownKey_.clear();
        return nullptr;
    }
    const QString key = drawingKey(dpr);
    // The node is tested as well as the key, because the scene graph can drop a node while
    // shownKey_ still names its drawing.
    if (!node || key != shownKey_) {
        // A new node for a new drawing: the old one takes its texture with it.
        delete node;
        node = w->createImageNode();
        node->setOwnsTexture(true);
        node->setTexture(w->createTextureFromImage(drawing(key, dpr)));
        // The image has one texel per device pixel, so smoothing could only blur it.
        node->setFiltering(QSGTexture::Nearest);
        shownKey_ = key;
    }
    // Set on every sync, since the key does not cover the position.
    node->setRect(drawnRect());
    return node;
}

void ButtonChrome::draw(QPainter* painter) const
{
    // The button's own rectangle: the drawing is one pixel larger on every side for the shadow.
    const QRectF outer(QPointF(0, 0), drawnRect().size());
    // The layers nest: shadow at the outer edge, then a one-pixel ring for the border, then the
    // fill.
    const QRectF button = outer.adjusted(1, 1, -1, -1);
    if (button.width() <= 0 || button.height() <= 0)
        return;
    const qreal r = cornerRadius_;
    const bool down = isDown();
    painter->setRenderHint(QPainter::Antialiasing, antialiasing());
    painter->setPen(Qt::NoPen);

    auto vertical = [](const QRectF& area, const QColor& top, const QColor& bottom) {
        QLinearGradient g(area.topLeft(), area.bottomLeft());
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        return g;
    };
    auto fillRounded = [&](const QRectF& area, const QBrush& brush) {
        painter->setBrush(brush);
        painter->drawRoundedRect(area, r, r);
    };
    // A one-pixel line inside the edge of `area`, as a rectangle's border is drawn.
    auto strokeInside = [&](const QRectF& area, const QColor& color) {
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(color, 1));
        // The pen's centre runs half a pixel inside the area, so the radius shrinks by the same
        // amount: 2 becomes 1.5.
        const qreal inner = std::max<qreal>(0, r - 0.5);
        painter->drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), inner, inner);
        // Later fills rely on there being no pen.
        painter->setPen(Qt::NoPen);
    };

    fillRounded(outer, down ? vertical(outer, QColor::fromRgbF(1, 1, 1, 0), QColor::fromRgbF(1, 1, 1, 0.5))
                            : vertical(outer, tint(0, 0, 0, 0.01), tint(0, 0, 0, 0.07)));
    const QRectF fill = button.adjusted(1, 1, -1, -1);
    fillRounded(fill, vertical(fill, fillTop(), fillBottom()));
    // The shading takes the lower 52% and the highlight the upper 48%, so they meet: in a fill 50
    // high, both have their edge at 24.
    const QRectF lower(fill.left(), fill.bottom() - fill.height() * 0.52, fill.width(), fill.height() * 0.52);
    fillRounded(lower, vertical(lower, tint(0, 0, 0, 0.0099), tint(0, 0, 0, 0.0627)));
    const qreal highlightOpacity = isOver() ? 0.22 : down ? 0.12 : 0.33;
    QColor highlight = tint(0xff, 0xff, 0xff, 1);
    highlight.setAlphaF(highlight.alphaF() * highlightOpacity);
    fillRounded(QRectF(fill.left(), fill.top(), fill.width(), fill.height() * 0.48), highlight);
    if (!down) {
        QColor stroke = tint(0xff, 0xff, 0xff, 1);
        stroke.setAlphaF(isOver() ? 0.22 : 0.3);
        strokeInside(fill, stroke);
    } else {
        strokeInside(fill, tint(0, 0, 0, 0.25));
        strokeInside(fill.adjusted(1, 1, -1, -1), tint(0, 0, 0, 0.09));
    }

    // The border: top and bottom edges between the corners, sides that blend from one to the other.
    const QColor top = tint(0, 0, 0, down ? 0.6375 : 0.5625);
    const QColor bottom = tint(0, 0, 0, down ? 0.85 : 0.75);
    // Antialiasing would smear these one-pixel edges over two rows when they fall between device
    // pixels.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(QRectF(button.left() + r, button.top(), button.width() - 2 * r, 1), top);
    painter->fillRect(QRectF(button.left() + r, button.bottom() - 1, button.width() - 2 * r, 1), bottom);
    const QRectF left(button.left(), button.top() + r, 1, button.height() - 2 * r);
    const QRectF right(button.right() - 1, button.top() + r, 1, button.height() - 2 * r);
    painter->fillRect(left, vertical(left, top, bottom));
    painter->fillRect(right, vertical(right, top, bottom));
}
