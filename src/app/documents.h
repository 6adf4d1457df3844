#pragma once

#include "app/appoptions.h"

#include <QCoreApplication>
#include <QString>
#include <memory>

class Assets;
class BibleText;
class Commentary;
class Notices;

// The two translations' texts and the commentary. At start they are read on workers while
// the state is restored, the texts first on a hunch from the stored record's first keys; the
// reader's choices read them again later, here on this thread.
class Documents {
    Q_DECLARE_TR_FUNCTIONS(Documents)

public:
    static constexpr auto kCommentary = "assets/CMTY_osis.xml";
    // The two shipped translations are found by these paths, not by their catalog file names.
    static constexpr const char* kShippedTexts[2] = {"assets/WEB.xml", "assets/KJV.xml"};

    Documents(const AppOptions& options, const Assets& assets, Notices& notices);
    ~Documents();

    // The file of a translation of the catalog; empty when it names no plain file.
    QString translationPath(int index) const;

    // The commentary the state chose, or the shipped one.
    QString commentaryPath() const;

    // Start-up's loads. The shipped commentary is read from the start; another one the
    // restored state chose is read in its place once the state is known.
    void startCommentary();
    // Reading the texts takes longest of all start-up's reading, so it begins before the
    // rest of the record is decoded; a wrong hunch costs a read.
    void startTextsOnAHunch(const QByteArray& storedRecord);
    // The texts the restored state chose; a load the hunch began for the same file goes on.
    void startChosenTexts();
    // Waits for the loads and puts them in place, telling each failure in start-up's order.
    void finish();

    // Read at once, on this thread.
    void loadCommentary();
    std::shared_ptr<const BibleText> loadTranslation(int index);

private:
    struct TextLoad;
    struct Loads;
    // Reading and indexing a document touches nothing shared, so it runs on any thread;
    // what is told of a failure is told on this one.
    static TextLoad readTranslation(const QString& path);
    std::shared_ptr<const BibleText> acceptTranslation(int index, TextLoad load);
    void acceptCommentary(std::unique_ptr<Commentary> cmty, const QString& error, const QString& path);
    void startCommentaryAt(const QString& path);
    void startTexts(const QString& firstPath, const QString& secondPath);

    const AppOptions& options_;
    const Assets& assets_;
    Notices& notices_;
    std::unique_ptr<Loads> loads_;
};
