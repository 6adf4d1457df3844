#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// A place typed by the user, 0-based. `verse` is -1 for a whole chapter; `lastVerse` equals
// `verse` for one verse and is the range's end for a range.
struct BibleReference {
    int book = -1;
    int chapter = -1;
    int verse = -1;
    int lastVerse = -1;
    bool operator==(const BibleReference&) const = default;
};

// Reads references as people type them: "John 3:16", "jn3.16", "Joh 3,16", "1 Cor 13:4-7",
// "Ps 119", in the languages of the library's texts and by the current translation's own
// names, case, accents and points ignored, and checks them against the canon. What it cannot
// read it answers with what it expected there.
class ReferenceParser {
    Q_DECLARE_TR_FUNCTIONS(ReferenceParser)
public:
    enum class Fault {
        None,
        NoBook,         // nothing, or numbers without a book
        UnknownBook,
        AmbiguousBook,  // the name begins several books' names
        NoChapter,
        NoSuchChapter,
        NoVerse,        // a separator with no verse after it
        NoSuchVerse,
        NoLastVerse,    // a dash with no verse after it
        BackwardRange,
        CrossRange,     // a range over chapters, or of chapters
        TrailingText,
    };

    struct Result {
        Fault fault = Fault::None;
        BibleReference reference;  // the place when there is no fault
        QString reason;            // what it expected, for the user; empty when read
        QList<int> books;          // the books the name may stand for, in canon order
        BibleReference readSoFar;  // how much was read when it stops at a missing number
        bool hasNumbers = false;   // a chapter or verse was typed after the name
        bool ok() const { return fault == Fault::None; }
    };

    // `names`, `shortNames`: the current translation's own names by book index, shown in
    // answers and read before the built-in ones; the English names stand in for missing ones.
    explicit ReferenceParser(const QStringList& names = {}, const QStringList& shortNames = {},
                             const QStringList& moreNames = {});

    Result parse(const QString& text) const;
    // The same numbers read against another book (a candidate of an ambiguous name).
    Result parseFor(int book, const QString& text) const;

    // Books with a name that begins as `typed` does (one it names whole first), in canon order.
    QList<int> booksStartingWith(const QString& typed) const;

    QString bookName(int book) const;
    // "John 3", "John 3:16", "1 Corinthians 13:4-7".
    QString format(const BibleReference& reference) const;

    // The folded form names are compared in; exposed for the tests of the name table.
    static QString bookKey(const QString& name);

private:
    struct Split;
    Split split(const QString& text) const;
    Result readNumbers(int book, const Split& parts) const;
    QList<int> resolve(const QString& key) const;
    void add(const QString& name, int book, bool own);

    QStringList names_;
    // The translation's own names that hold a number past their start, folded: read whole
    // before the number is taken for a chapter.
    std::vector<std::pair<QString, int>> numberedNames_;
    std::vector<std::pair<QString, int>> keys_;     // sorted by key, for prefixes
    std::vector<std::pair<QString, int>> ownKeys_;  // the translation's own names, sorted
};
