#pragma once

#include "app/appoptions.h"

#include <QCborMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <future>
#include <memory>
#include <optional>

class BibleDownloads;
class DailyBackup;
class RecordStore;
class StateStore;
class QQmlApplicationEngine;
class QQmlComponent;

// The application object: runs start-up once, owns the stored record and the view stack,
// and offers the screens the operations that touch the whole state.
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
    static constexpr auto kShippedCatalog = "assets/biblesFlex12.xml";
    static constexpr auto kWorkingCatalog = "bibles.xml";
    static constexpr auto kCommentary = "assets/CMTY_osis.xml";
    static constexpr auto kStoreFile = "kindrel.sqlite";
    // The two shipped translations are found by these paths, not by their catalog file names.
    static constexpr const char* kShippedTexts[2] = {"assets/WEB.xml", "assets/KJV.xml"};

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
    QObject* mainWindow() const { return window_; }
    // Another start on the same data asks for the window that already shows it.
    void bringToFront();
    // Keeps the fonts on screen for the next start to ready early; once a run, called after
    // the reader's first frame.
    void rememberStartFonts();
    // Whether the window's engine serves the theme pictures (decoded ahead at start-up).
    bool skinPicturesProvided() const { return skinPicturesProvided_; }

    // The translations' downloads of this run, whichever screen started them.
    BibleDownloads& downloads() const { return *downloads_; }
    const AppOptions& options() const { return options_; }
    const ScreenInfo& screen() const { return screen_; }
    QString assetPath(const QString& relative) const;
    QString dataPath(const QString& relative) const;
    Q_INVOKABLE QUrl assetUrl(const QString& relative) const;

    QString skinName() const { return skinName_; }
    QStringList notices() const { return notices_; }
    bool changesNotSaved() const { return changesNotSaved_; }
    QString notSavedReason() const { return notSavedReason_; }
    bool started() const { return started_; }
    QUrl splashImage() const;
    QString splashPicture() const; // its asset path
    QString appVersion() const;

    // The stored record as it stands, decoded (for --dump-state and tests).
    QCborMap storedRecord() const;
    RecordStore* store() const { return store_.get(); }
    StateStore* stateStore() const { return state_.get(); }

signals:
    void skinChanged();
    void noticesChanged();
    void changesNotSavedChanged();
    void notSavedReasonChanged();
    void startedChanged();
    void catalogChanged();
    void catalogCheckFinished();

private:
    void letWindowTypesLoad();
    void readWorkingCatalog();
    void openStore();
    std::shared_ptr<const class BibleText> loadTranslation(int index);
    // Reading and indexing a document touches nothing shared, so start-up runs them at once;
    // what is told of a failure is told here, on this thread, in start-up's order.
    struct TextLoad;
    static TextLoad readTranslation(const QString& path);
    std::shared_ptr<const class BibleText> acceptTranslation(int index, TextLoad load);
    void acceptCommentary(std::unique_ptr<class Commentary> cmty, const QString& error);
    struct DocumentLoads;
    void startDocuments();
    void startCommentary();
    void startTexts(const QString& firstPath, const QString& secondPath);
    void startTextsOnAHunch(const QByteArray& storedRecord);
    void finishDocuments();
    void addNotice(const QString& text);
    void noticeKeptAside(const QString& path);
    // Damage proven while reading: the store goes aside before anything is seeded over it.
    void keepStoreAside(const QString& reason);
    void stopSavingForThisRun(const QString& notice);
    void stopSavingOverAnotherProgram();
    void setChangesNotSaved(bool notSaved);
    void writeDailyBackup();

    AppOptions options_;
    ScreenInfo screen_;
    BibleDownloads* downloads_ = nullptr; // a child
    std::unique_ptr<RecordStore> store_;
    std::unique_ptr<StateStore> state_; // the state's rows in store_
    std::unique_ptr<DailyBackup> backup_;
    bool backupFailureTold_ = false;
    bool storedStateSeeded_ = false; // the store holds the first-run state this run made
    QCborMap recordExtras_; // firstLoadComplete and keys this build does not know
    // A stored translation choice the catalog read at start-up has no entry for (it could
    // not be read, or a shorter copy stands in): the reader shows another translation, but
    // the stored choice is written back until the user picks one.
    struct HeldChoice {
        int* member;
        int stored;
        int shown;
    };
    QList<HeldChoice> heldChoices_;
    void holdChoicesBeyondTheCatalog(const QCborMap& record);
    QString skinName_;
    QStringList notices_;
    bool started_ = false;
    bool skinPicturesProvided_ = false;
    bool savingOff_ = false; // the store could not be read: writing would replace it unseen
    bool startedOver_ = false; // the state was seeded because the stored one could not be used
    bool changesNotSaved_ = false;
    QString notSavedReason_;
    bool initDone_ = false;
    bool stateRead_ = false;
    QQmlComponent* windowLoading_ = nullptr; // the main window's types, loading while start-up reads
    std::unique_ptr<DocumentLoads> documents_;
    void checkCatalogInTheBackground();
    int catalogCheckTimer_ = -1;
    // The TLS library loading for the catalog check; destroyed before anything the check uses.
    std::future<void> tlsReady_;
    QPointer<QObject> window_;
    QString startFontsPath() const;
    QStringList startFontsRead_; // what this start readied; kept again only when it changed
    bool startFontsRemembered_ = false;
};
