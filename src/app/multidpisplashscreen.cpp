/*
 * Maps the longer side of the screen to one of four image names, limits included: 1080 by 1920
 * gives SplashImage1920, 1921 gives SplashImage2560.
 */
#include "app/multidpisplashscreen.h"

#include <algorithm>

QString MultiDPISplashScreen::imageName(QSize screenPixels)
{
    const int larger = std::max(screenPixels.width(), screenPixels.height());
    if (larger <= 800)
        return QStringLiteral("SplashImage800");
    if (larger <= 1280)
        return QStringLiteral("SplashImage1280");
    if (larger <= 1920)
        return QStringLiteral("SplashImage1920");
    return QStringLiteral("SplashImage2560");
}
