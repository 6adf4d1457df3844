#pragma once

#include "app/appoptions.h"
#include "platform/assets.h"

#include <QCborMap>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class BibleDownloads;
class Documents;
class Notices;
class RecordStore;
class StartupSequence;
class StateStore;
class StoreSession;
class ViewStack;
class WorkingCatalog;
class QQmlApplicationEngine;
namespace startfonts {
class ThisRun;
}

// The application object: the operations on the whole state that the screens call, and the
// state of this run they show (notices, whether changes are saved, the skin). Each operation
// is done by the unit whose purpose it is: the start-up sequence, the store session, the
// documents, the working catalog, the view stack.
class kindrel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString skinName READ skinName NOTIFY skinChanged)
    Q_PROPERTY(QStringList notices READ notices NOTIFY noticesChanged)
    // True while the last save failed (or saving is off for this run): every screen says so.
    Q_PROPERTY(bool changesNotSaved READ changesNotSaved NOTIFY changesNotSavedChanged)
    // Why, when it is not the storage refusing: empty otherwise.
    Q_PROPERTY(QString notSavedReason READ notSavedReason NOTIFY notSavedReasonChanged)
    Q_PROPERTY(bool started READ started NOTIFY startedChanged)
    Q_PROPERTY(QUrl splashImage READ splashImage CONSTANT)
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)

public:
    kindrel(AppOptions options, ScreenInfo screen, QObject* parent = nullptr);
    ~kindrel() override;

    static kindrel* instance();

    // Start-up, every step in order; runs once.
    void init();
    // The first half of start-up: the catalog and the stored state are read and the documents
    // start loading in the background, so the window can load while they do. init() runs it
    // when nothing has yet.
    void readStateAndStartDocuments();

    // Operations the screens call.
    Q_INVOKABLE void saveSharedObjectData();
    Q_INVOKABLE void updateHistory();
    Q_INVOKABLE void loadBible1();
    Q_INVOKABLE void loadBible2();
    Q_INVOKABLE void setupBibleBooknames();
    Q_INVOKABLE void setCustomSkin();
    // How every screen but the home screen opens the reader at a passage: the position is
    // set and recorded in the history, then the reader is pushed, with the verse to show.
    void openInReader(int book, int chapter, std::optional<int> verse = std::nullopt);
    // The same for a jump (a link followed, a reference typed): Back to the reader beneath brings
    // it to the place it was left at, where after the pickers it shows the new position.
    void jumpInReader(int book, int chapter, std::optional<int> verse = std::nullopt);
    // The file of a translation of the catalog; empty when it names no plain file.
    QString translationPath(int index) const;

    // Start-up's own steps.
    void getSharedObjectData();
    void loadInitialData();
    void loadBibleData();
    void checkNewBiblesXML();
    // With a window, the check waits this long after the first screen is pushed, so its TLS
    // library and transfer keep out of the way of the screens a user opens first.
    static constexpr int kCatalogCheckDelayMs = 1000;
    // A catalog the background update stored.
    void adoptCatalog(std::shared_ptr<const class CatalogDocument> catalog);
    void loadCommentary();

    // The view stack of the main window.
    bool showMainWindow(QQmlApplicationEngine& engine);
    Q_INVOKABLE void pushScreen(const QString& name, const QVariant& data = {});
    Q_INVOKABLE void popScreen();
    Q_INVOKABLE void popToFirst();
    Q_INVOKABLE QUrl screenUrl(const QString& name) const;
    QObject* mainWindow() const;
    // Another start on the same data asks for the window that already shows it.
    void bringToFront();
    // Keeps the fonts on screen for the next start to ready early; once a run, called after
    // the reader's first frame.
    void rememberStartFonts();
    // Whether the window's engine serves the theme pictures (decoded ahead at start-up).
    bool skinPicturesProvided() const { return assets_.picturesServed(); }

    // The translations' downloads of this run, whichever screen started them.
    BibleDownloads& downloads() const { return *downloads_; }
    const AppOptions& options() const { return options_; }
    const ScreenInfo& screen() const { return screen_; }
    QString assetPath(const QString& relative) const { return assets_.path(relative); }
    QString dataPath(const QString& relative) const;
    Q_INVOKABLE QUrl assetUrl(const QString& relative) const { return assets_.url(relative); }

    QString skinName() const { return skinName_; }
    QStringList notices() const;
    bool changesNotSaved() const;
    QString notSavedReason() const;
    bool started() const { return started_; }
    QUrl splashImage() const;
    QString splashPicture() const; // its asset path
    QString appVersion() const;

    // The stored record as it stands, decoded (for --dump-state and tests).
    QCborMap storedRecord() const;
    RecordStore* store() const;
    StateStore* stateStore() const;

signals:
    void skinChanged();
    void noticesChanged();
    void changesNotSavedChanged();
    void notSavedReasonChanged();
    void startedChanged();
    void catalogChanged();
    void catalogCheckFinished();
    // The user's notes, highlights or bookmarks were replaced behind the screens' backs (an
    // import another start handed to this window): the screen on top shows them anew.
    void userDataChanged();
    // The reader on top is about to be left for another place: offsets still settling are stored.
    void readerLeaving();

private:
    void openReader(int book, int chapter, std::optional<int> verse, bool jump);
    friend class StartupSequence;
    void setStarted();

    AppOptions options_;
    ScreenInfo screen_;
    Assets assets_;
    BibleDownloads* downloads_ = nullptr; // a child
    QString skinName_;
    bool started_ = false;
    std::unique_ptr<Notices> notices_;
    // Destroyed from the last up: the catalog check's worker and the documents' loads are
    // waited for before the store closes.
    std::unique_ptr<StoreSession> session_;
    std::unique_ptr<Documents> documents_;
    std::unique_ptr<WorkingCatalog> catalog_;
    std::unique_ptr<ViewStack> views_;
    std::unique_ptr<startfonts::ThisRun> startFonts_;
    std::unique_ptr<StartupSequence> startup_;
};
