/*
 * Turns the command line into the folders, library address and one-shot jobs a run works with, and
 * describes the primary screen. The options start from platform defaults, and each option given
 * then replaces its own default. A parse that should end the run returns nothing, with the text to
 * print and the exit code left in the caller's variables. The screen part is independent of the
 * options and needs a running GUI application to report more than its initial values.
 */
#include "app/appoptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <qpa/qplatformscreen.h>
#include <QStandardPaths>
#include <cmath>

// Needs the application object to exist already, because the binary's folder is asked from it.
AppOptions AppOptions::defaults()
{
    AppOptions o;
    o.dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Beside the binary in a build tree; in an installed tree at ../share/kindrel.
    o.assetsDir = QCoreApplication::applicationDirPath();
    const QString installed = QDir(o.assetsDir).filePath(QStringLiteral("../share/kindrel"));
    // The installed folder is taken only when no assets stand beside the binary and the folder
    // exists; otherwise the binary's folder stays, so a build tree wins over an installed copy.
    if (!QFileInfo::exists(QDir(o.assetsDir).filePath(QStringLiteral("assets"))) && QFileInfo::exists(installed))
        o.assetsDir = QDir(installed).absolutePath();
    o.homeDir = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    o.libraryUrl = QUrl(QStringLiteral(KINDREL_LIBRARY_URL));
    return o;
}

// Both pointers must be valid: they are written without a check, and only when nothing is
// returned. Exit code 2 means a bad command line, 0 that help was asked for.
std::optional<AppOptions> AppOptions::fromArguments(const QStringList& arguments, QString* message, int* exitCode)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Kindrel, a Bible reader."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Private storage folder."), QStringLiteral("folder"));
    const QCommandLineOption assetsDir(QStringLiteral("assets-dir"),
                                       QStringLiteral("Application folder that holds assets/."), QStringLiteral("folder"));
    const QCommandLineOption homeDir(QStringLiteral("home-dir"), QStringLiteral("The user's home folder."), QStringLiteral("folder"));
    const QCommandLineOption libraryUrl(QStringLiteral("library-url"),
                                        QStringLiteral("Base address of the catalog and download servers."),
                                        QStringLiteral("url"));
    const QCommandLineOption dumpState(QStringLiteral("dump-state"), QStringLiteral("Print the stored record as JSON and exit."));
    const QCommandLineOption exportTo(QStringLiteral("export"),
                                      QStringLiteral("Write the notes, highlights and bookmarks to a user data file in a folder, and exit "
                                                     "(done by the window open on the data folder, if one is)."),
                                      QStringLiteral("folder"));
    const QCommandLineOption importFrom(QStringLiteral("import"),
                                        QStringLiteral("Merge a user data file into the saved state, and exit "
                                                       "(done by the window open on the data folder, if one is)."),
                                        QStringLiteral("file"));
    QCommandLineOption probe(QStringLiteral("startup-probe"),
                             QStringLiteral("Measure the time to the first frame of a screen, then quit."),
                             QStringLiteral("screen"));
    probe.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({help, dataDir, assetsDir, homeDir, libraryUrl, dumpState, exportTo, importFrom, probe});

    // Unlike process(), parse() neither prints nor exits, so the caller decides how to end. Errors
    // are handled first: --help beside an unknown option still gives code 2.
    if (!parser.parse(arguments)) {
        *message = parser.errorText() + u'\n' + parser.helpText();
        *exitCode = 2;
        return std::nullopt;
    }
    if (parser.isSet(help)) {
        *message = parser.helpText();
        *exitCode = 0;
        return std::nullopt;
    }
    AppOptions o = defaults();
    // Paths are made absolute against this process's current folder, so they keep their meaning
    // when handed to a process running elsewhere.
    if (parser.isSet(dataDir))
        o.dataDir = QDir(parser.value(dataDir)).absolutePath();
    if (parser.isSet(assetsDir))
        o.assetsDir = QDir(parser.value(assetsDir)).absolutePath();
    if (parser.isSet(homeDir))
        o.homeDir = QDir(parser.value(homeDir)).absolutePath();
    if (parser.isSet(libraryUrl)) {
        QString base = parser.value(libraryUrl);
        // Resolving a relative address replaces whatever follows the base's last slash, so without
        // this a base ending in /lib would lose that part.
        if (!base.endsWith(u'/'))
            base += u'/';
        o.libraryUrl = QUrl(base);
        if (!o.libraryUrl.isValid() || (o.libraryUrl.scheme() != u"http" && o.libraryUrl.scheme() != u"https")) {
            *message = QStringLiteral("--library-url needs an http or https address\n");
            *exitCode = 2;
            return std::nullopt;
        }
    }
    o.dumpState = parser.isSet(dumpState);
    if (parser.isSet(exportTo))
        o.exportFolder = QDir(parser.value(exportTo)).absolutePath();
    if (parser.isSet(importFrom))
        o.importFile = QDir(parser.value(importFrom)).absolutePath();
    // Without the option this is an empty string.
    o.startupProbe = parser.value(probe);
    return o;
}

// Picks the nearest class. A ratio of 1.25 gives 200 dpi, hence 213; on a tie the lower class
// stays, so 2.5 gives 400 dpi and 320, not 480.
int ScreenInfo::densityClassFor(double devicePixelRatio)
{
    // The standard classes a platform assigns; one logical pixel is 1/160 inch.
    static const int classes[] = {120, 160, 213, 240, 320, 480, 640};
    const double dpi = 160 * devicePixelRatio;
    int best = classes[0];
    for (int c : classes) {
        if (std::abs(c - dpi) < std::abs(best - dpi))
            best = c;
    }
    return best;
}

ScreenInfo ScreenInfo::primary()
{
    ScreenInfo info;
    // A run with only a core application has no screens to ask.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return info;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return info;
    const double ratio = screen->devicePixelRatio();
    // The screen's size is in logical pixels: 1280x720 at ratio 1.5 becomes 1920x1080.
    info.pixels = (QSizeF(screen->size()) * ratio).toSize();
    info.densityClass = densityClassFor(ratio);
    // Where the platform scales the whole screen, its font DPI is the base one and this is 1;
    // where it scales text alone (a font DPI without screen scaling), the fonts follow.
    const double base = screen->handle() ? screen->handle()->logicalBaseDpi().second : 96;
    // Guards the division; a font DPI of 120 over a base of 96 gives 1.25.
    if (base > 0)
        info.textScale = screen->logicalDotsPerInchY() / base;
    return info;
}
