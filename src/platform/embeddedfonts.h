#pragma once

#include <QString>

// The font families compiled into the application. Screens ask for them by our own names
// ("ArialEmbedded", "Tamil"); this is the one place that knows which real family serves each.
namespace embeddedfonts {

// Starts reading the system's font configuration on a worker, before the application object
// exists: it is most of the fonts' cost at a start (its configuration files and caches), and
// nothing else needs it that early. registerAll() waits for it.
void readSystemConfigurationAhead();

// Adds the embedded font files to the font database and makes our names usable as family names
// everywhere, QML included. Needs a QGuiApplication. Repeated calls do nothing more and report
// the first outcome. False when a font could not be registered (the platform's fonts serve).
bool registerAll();

// The family the font database knows for one of our names; any other name comes back unchanged.
QString family(const QString& embeddedName);

} // namespace embeddedfonts
