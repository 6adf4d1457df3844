#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The drawing of the standard push button in one item: shadow, fill, lower shading, upper
// highlight, highlight stroke, inner strokes when down, and a border that darkens towards the
// bottom. One painted item per button instead of a dozen rectangles with gradients keeps a
// screen full of buttons quick to build. The item covers the button and the one-pixel shadow
// around it, which lies `outset` pixels outside the item. Each drawing is painted once per size and state and shown as a texture, so a
// button costs neither painting nor a painted item's own buffer.
class ButtonChrome : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // "up", "over", "down" or "disabled".
    Q_PROPERTY(QString skinState READ skinState WRITE setSkinState NOTIFY skinStateChanged)
    // Scales every channel; the default grey leaves the colours as they are.
    Q_PROPERTY(QColor chromeColor READ chromeColor WRITE setChromeColor NOTIFY chromeChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY chromeChanged)
    // A button that floats over text fills itself fully: the standard fill lets 15% of what
    // lies beneath through, and verses showed through the bars' icons.
    Q_PROPERTY(bool solid READ solid WRITE setSolid NOTIFY chromeChanged)
    // How far the drawing (its shadow) reaches beyond the item on every side.
    Q_PROPERTY(qreal outset READ outset WRITE setOutset NOTIFY chromeChanged)
    Q_PROPERTY(QColor fillTop READ fillTop NOTIFY colorsChanged)
    Q_PROPERTY(QColor fillBottom READ fillBottom NOTIFY colorsChanged)

public:
    explicit ButtonChrome(QQuickItem* parent = nullptr);

    QString skinState() const { return skinState_; }
    void setSkinState(const QString& state);
    QColor chromeColor() const { return chromeColor_; }
    void setChromeColor(const QColor& color);
    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);
    bool solid() const { return solid_; }
    void setSolid(bool solid);
    qreal outset() const { return outset_; }
    void setOutset(qreal outset);
    QColor fillTop() const;
    QColor fillBottom() const;

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

signals:
    void skinStateChanged();
    void chromeChanged();
    void colorsChanged();

private:
    QRectF drawnRect() const { return boundingRect().adjusted(-outset_, -outset_, outset_, outset_); }
    QString drawingKey(qreal dpr) const;
    QImage drawing(const QString& key, qreal dpr) const;
    void draw(QPainter* painter) const;
    QColor tint(int r, int g, int b, qreal a) const;
    bool isDown() const { return skinState_ == u"down"; }
    bool isOver() const { return skinState_ == u"over"; }
    // The fill's opacity while the button is up or disabled.
    qreal restingAlpha() const { return solid_ ? 1.0 : 0.85; }

    QString skinState_ = QStringLiteral("up");
    QColor chromeColor_ = QColor(0xcc, 0xcc, 0xcc);
    qreal cornerRadius_ = 2;
    qreal outset_ = 0;
    bool solid_ = false;
    QString shownKey_; // of the drawing the node shows; touched only while the scene syncs
};
