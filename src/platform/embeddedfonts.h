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

// The installed family the system's font configuration serves for `name`, which may be a generic
// name such as "Sans Serif"; empty when it names none the font database lists. After
// registerAll(); safe on a worker. A text asking for a generic name has Qt make each of its
// fonts twice, once under that name and once under the family it stands for.
QString installedFamilyFor(const QString& name);

} // namespace embeddedfonts
