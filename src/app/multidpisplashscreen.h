#pragma once

#include <QSize>
#include <QString>

// The splash image is chosen by the larger side of the screen in pixels alone.
class MultiDPISplashScreen {
public:
    static QString imageName(QSize screenPixels);
};
