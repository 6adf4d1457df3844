#pragma once

#include "platform/units.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Layout values are written in units for a 240 dpi screen; one unit is 2/3 of a Qt logical
// pixel. Every conversion goes through here, so a 360 dp wide phone is 540 units wide.
class Units : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double scale READ scale CONSTANT)
    // The platform's text scale (units::textScale), for a box that must hold a larger text.
    Q_PROPERTY(double textScale READ textScale CONSTANT)

public:
    static constexpr double kPixelsPerUnit = units::kPixelsPerUnit;

    static constexpr double toPixels(double units) { return units * kPixelsPerUnit; }
    static constexpr double fromPixels(double pixels) { return pixels / kPixelsPerUnit; }

    explicit Units(QObject* parent = nullptr) : QObject(parent) {}

    double scale() const { return kPixelsPerUnit; }
    double textScale() const { return units::textScale(); }
    // Logical pixels for a length in units, and back.
    Q_INVOKABLE double px(double units) const { return toPixels(units); }
    Q_INVOKABLE double units(double pixels) const { return fromPixels(pixels); }
    // Whole pixels for a font size in units, rounded as the text area's measure rounds them.
    Q_INVOKABLE int fontPx(double length) const { return units::fontPixels(length); }
};
