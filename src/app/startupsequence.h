#pragma once

#include "app/appoptions.h"

class Assets;
class Documents;
class QQmlApplicationEngine;
class QQmlComponent;
class StoreSession;
class ViewStack;
class WorkingCatalog;
class kindrel;
namespace startfonts {
class ThisRun;
}

// Start-up, every step in its order, once. With a window: the fonts register and the
// window's types load on workers while the state is read, the splash screen shows, then
// the documents are waited for and the home screen is pushed. What the first frame waits for
// is decided here, and nowhere else.
class StartupSequence {
public:
    struct Parts {
        Assets& assets;
        StoreSession& session;
        Documents& documents;
        WorkingCatalog& catalog;
        ViewStack& views;
        startfonts::ThisRun& fonts;
    };
    StartupSequence(kindrel& app, const AppOptions& options, const ScreenInfo& screen, Parts parts);

    // The whole of start-up; with a window, showWindow() runs it after the splash frame.
    void init();
    // Its first half: the catalog and the stored state are read, and the documents start
    // loading on workers, so the window can load while they do.
    void readStateAndStartDocuments();
    // The stored state into `Global`, or the first run's when none can be used.
    void restoreState();
    bool showWindow(QQmlApplicationEngine& engine);

private:
    // Answers the loader thread's requests for the window's types between start-up's steps.
    void letWindowTypesLoad();

    kindrel& app_;
    const AppOptions& options_;
    const ScreenInfo& screen_;
    Parts parts_;
    bool initDone_ = false;
    bool stateRead_ = false;
    QQmlComponent* windowLoading_ = nullptr; // the main window's types, loading while start-up reads
};
