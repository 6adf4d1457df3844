#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct CatalogEntry {
    QString name;
    QString shortName;
    QString fileName;
    bool hasOT = true;
    bool hasNT = true;
    bool isRTL = false;
    QStringList bookTitles;      // as many as the entry holds; see bookTitle()
    QStringList shortBookTitles;

    // The entry's name for a book, or the English canon name where the entry lacks one.
    QString bookTitle(int book) const;
    QString shortBookTitle(int book) const;
};

// A commentary the library offers; the device keeps it under its file name.
struct CommentaryEntry {
    QString name;
    QString shortName;
    QString fileName;
};

// The list of every translation the system knows, by catalog index.
class CatalogDocument {
public:
    static std::optional<CatalogDocument> parse(const QByteArray& bytes, QString* error = nullptr);

    int version = 0;
    int numBibles = 0; // as the header says; entries.size() may be smaller in a damaged file
    bool firstChildIsValidCheck = false;
    QList<CatalogEntry> entries;
    // Listed apart from the translations, so they take no translation's index; only those
    // with a name and a plain file name.
    QList<CommentaryEntry> commentaries;

    // The entries that can be used: the header's count, bounded by the entries present.
    int usableCount() const;
};

inline constexpr qint64 kMaxCatalogBytes = 8 * 1024 * 1024;
// The shipped catalog lists 61; a catalog claiming thousands more is refused as unreadable.
inline constexpr int kMaxCatalogEntries = 10000;

// Sorts display names with their catalog indexes by name, equal names in catalog order;
// names compare by UTF-16 code units.
void sortCatalogNames(QStringList& names, QList<int>& indexes);

// The entries of `current` that `later` has to carry on so that each of `inUse` keeps its
// entry at its index: those past the end of `later`, up to the last one in use (the unused
// ones among them hold the places). Nothing when `later` gives an entry in use another
// file, or lacks one `current` cannot give it: that catalog would move the user's texts
// and choices. A shipped text (index 0 or 1) asks only that its entry be there.
std::optional<QList<CatalogEntry>> entriesToCarryOver(
    const CatalogDocument& current, const CatalogDocument& later, const QList<int>& inUse);

// The catalog's bytes with `entries` after its own usable ones, its header counting them all.
// Empty when the bytes are no catalog.
QByteArray withEntriesAppended(const QByteArray& catalogBytes, const QList<CatalogEntry>& entries);

// True for a bare file name that cannot reach outside the folder it is joined to.
bool isPlainFileName(const QString& name);
