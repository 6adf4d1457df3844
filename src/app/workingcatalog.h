#pragma once

#include "app/appoptions.h"

#include <QObject>
#include <QString>
#include <future>
#include <memory>

class Assets;
class BibleDownloads;
class CatalogDocument;
class Notices;

// The catalog of translations this run offers: the working copy in the data folder (the
// shipped one put in its place when it is missing, unreadable or too old), the translation
// and book names it gives `Global`, and the check for a later one on the download library,
// which replaces it in memory at once when it is stored.
class WorkingCatalog : public QObject {
    Q_OBJECT

public:
    static constexpr auto kShippedCatalog = "assets/biblesFlex12.xml";
    static constexpr auto kWorkingCatalog = "bibles.xml";

    WorkingCatalog(const AppOptions& options, const Assets& assets, const BibleDownloads& downloads, Notices& notices,
        QObject* parent = nullptr);
    ~WorkingCatalog() override;

    // Start-up's read, into `Global`.
    void read();
    // The translations' names, files and directions, from the catalog in `Global`; then the
    // book names of the two chosen translations.
    void listTranslations();
    static void nameBooks();

    // Asks the library for a later catalog; runs in the background.
    void check();
    // The same, once `delayMs` have passed and the TLS library has loaded on a worker.
    void checkAfter(int delayMs);
    // A catalog the check stored.
    void adopt(std::shared_ptr<const CatalogDocument> catalog);

signals:
    void changed();
    void checkFinished();

private:
    void checkInTheBackground();

    const AppOptions& options_;
    const Assets& assets_;
    const BibleDownloads& downloads_;
    Notices& notices_;
    int checkTimer_ = -1;
    // The TLS library loading for the check; destroyed before anything the check uses.
    std::future<void> tlsReady_;
};
