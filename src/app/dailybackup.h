#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// A copy of the user data file in a folder of the user's own, one a day at most, holding the
// state as it stood before the day's first change; the newest seven are kept. A deleted note
// or a reset device is then one import away from being undone.
//
// Whether a day has its copy is read from the folder each time, never remembered: another
// run, or the user tidying the folder, changes that.
class DailyBackup {
public:
    static constexpr int kKept = 7;
    static constexpr auto kFolderName = "Kindrel Backups";

    explicit DailyBackup(QString folder) : folder_(std::move(folder)) {}

    QString folder() const { return folder_; }
    static QString fileNameFor(const QDate& day);

    bool hasCopyFor(const QDate& day) const;

    // Called before a save replaces the stored record: unless the folder holds the copy of
    // `now`'s day, writes it from the record as stored (`readStored` gives its bytes, or nothing
    // when none is stored). A stored state this run seeded (`storedIsSeed`) is a new install's,
    // not the user's: it is written over no copy that holds more. True when nothing failed;
    // false with the cause in plain words.
    bool beforeSave(const QDateTime& now, const std::function<std::optional<QByteArray>()>& readStored,
        bool storedIsSeed, QString* error);

    // Notes, highlights and bookmarks in a copy's bytes, and the most that any kept copy holds.
    static int itemsIn(const QByteArray& copy);
    int mostItemsKept() const;

    // Writes `bytes` as the copy of `now`'s day, marked as written at `now`, then keeps the
    // newest copies by when they were written. The one just written is never dropped, so a
    // clock set in the past cannot write a copy and delete it at once as the oldest. False
    // with the cause in plain words when the copy could not be written.
    bool write(const QDateTime& now, const QByteArray& bytes, QString* error);

private:
    QStringList copies() const;
    void dropAllButNewest(const QString& justWritten);

    QString folder_;
    QDate seedRefusedOn_; // the day a seeded state was judged; it is not judged again that day
};
