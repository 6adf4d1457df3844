#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// Where the application finds and keeps its files, from the command line or the defaults.
struct AppOptions {
    QString dataDir;   // private storage
    QString assetsDir; // the application directory, holding "assets/"
    QString homeDir;   // the user's home folder
    QUrl libraryUrl;   // base of the catalog and Bible download servers
    bool dumpState = false;
    QString exportFolder; // --export: write the user data file there and exit
    QString importFile;   // --import: merge this user data file and exit
    QString startupProbe; // a screen name: report the time to its first frame, then quit

    // A verb that does one job without a window and exits at once.
    bool runsOneJob() const { return dumpState || !exportFolder.isEmpty() || !importFile.isEmpty(); }

    // Parses the arguments; on --help or an error returns nothing and fills `message` and `exitCode`.
    static std::optional<AppOptions> fromArguments(const QStringList& arguments, QString* message, int* exitCode);
    static AppOptions defaults();
};

// The screen as the button metrics and the splash screen see it.
struct ScreenInfo {
    QSize pixels{540, 960};
    int densityClass = 240;
    // Text beyond the screen's scale: the font DPI over the platform's base DPI.
    double textScale = 1;

    static ScreenInfo primary(); // the primary screen of a running QGuiApplication, else the default
    static int densityClassFor(double devicePixelRatio);
};
