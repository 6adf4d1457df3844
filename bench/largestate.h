#pragma once

// The state of a reader who has kept notes for years, built the same on every run and every
// machine, so a change to how the state is stored is measured against the same bytes: the
// given number of notes, every verse highlighted (31,102), 10,000 bookmarks, a full history,
// five tabs and optionally one imported reading plan of many days. A data folder holding it is
// written by the application's own save, so it follows whatever the store's layout is.
#include "app/appoptions.h"
#include "app/kindrel.h"
#include "model/canon.h"
#include "model/global.h"
#include "model/readingplanfile.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <cstdint>
#include <vector>

namespace largestate {

inline constexpr int kHighlights = canon::kVerseTotal;
inline constexpr int kBookmarks = 10000;
inline constexpr int kHistory = 20;
// Where the reader opens: a short chapter, so a turn measures the state rather than the text.
inline constexpr int kReadingBook = 18;
inline constexpr int kReadingChapter = 22;

// A fixed pseudo-random sequence of our own: the standard distributions differ between
// libraries, which would give another machine other notes.
class Sequence {
public:
    explicit Sequence(std::uint64_t seed)
        : state_(seed * 0x9e3779b97f4a7c15ull + 1)
    {
    }
    std::uint32_t next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return std::uint32_t(state_ >> 16);
    }
    int below(int n) { return n <= 0 ? 0 : int(next() % std::uint32_t(n)); }

private:
    std::uint64_t state_;
};

struct Verse {
    int book = 0;
    int chapter = 0;
    int verse = 0;
};

// The verse at a flat position of the canon (0 .. 31,101).
inline Verse verseAt(int ordinal)
{
    static const std::vector<Verse> verses = [] {
        std::vector<Verse> all;
        all.reserve(canon::kVerseTotal);
        for (int b = 0; b < canon::kBookCount; ++b)
            for (int c = 0; c < canon::chapterCount(b); ++c)
                for (int v = 0; v < canon::verseCount(b, c); ++v)
                    all.push_back(Verse { b, c, v });
        return all;
    }();
    return verses.at(size_t(ordinal));
}

// Words of a note, mostly English with a little Greek, Hebrew and Chinese, as readers write.
inline QString words(Sequence& random, int count)
{
    // clang-format off
    static const char* const kWords[] = {
        "grace", "faith", "light", "the", "and", "of", "shepherd", "bread", "vine", "peace", "covenant",
        "promise", "remember", "prayer", "morning", "evening", "mercy", "kingdom", "water", "spirit",
        "written", "again", "here", "see", "also", "compare", "chapter", "verse", "reading", "today",
        "when", "he", "she", "they", "we", "is", "was", "not", "but", "a", "to", "in", "with", "for",
        "λόγος", "ἀγάπη", "חֶסֶד", "שָׁלוֹם", "恩典", "平安",
    };
    // clang-format on
    constexpr int kCount = int(sizeof kWords / sizeof kWords[0]);
    QString text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += random.below(12) == 0 ? u'\n' : u' ';
        text += QString::fromUtf8(kWords[random.below(kCount)]);
    }
    return text;
}

// Global's user data replaced by the large state; the settings are left as they are.
inline void fillUserData(int notes)
{
    Sequence random(20260103);
    Global::notes.clear();
    Global::notes.reserve(notes);
    for (int i = 0; i < notes; ++i) {
        const Verse at = verseAt(random.below(canon::kVerseTotal));
        NoteDataObject n;
        n.book = at.book;
        n.chapter = at.chapter;
        n.verse = at.verse;
        n.year = 2010 + random.below(17);
        n.month = random.below(12);
        n.day = 1 + random.below(28);
        n.title = words(random, 1 + random.below(6));
        // Most notes a line or two, some a page.
        n.note = words(random, random.below(10) == 0 ? 150 + random.below(300) : 5 + random.below(40));
        Global::notes << n;
    }
    Global::highlights.clear();
    for (int v = 0; v < kHighlights; ++v) {
        const Verse at = verseAt(v);
        Global::highlights.set(at.book, at.chapter, at.verse, 1 + v * 7 % 6);
    }
    Global::bookmarks.clear();
    // Every third verse, so no two bookmarks are one.
    for (int i = 0; i < kBookmarks; ++i) {
        const Verse at = verseAt(i * 3);
        Global::bookmarks << BookmarkEntry { at.book, at.chapter, at.verse };
    }
    Global::history.clear();
    for (int i = 0; i < kHistory; ++i)
        Global::history << HistoryEntry { i * 3, 0 };
    Global::tabVerse = { TabEntry { kReadingBook, kReadingChapter, 0 }, TabEntry { 42, 2, 120 }, TabEntry { 0, 0, 0 },
        TabEntry { 44, 7, 40 }, TabEntry { 65, 21, 0 } };
    Global::currentTab = 0;
    Global::currentBook = kReadingBook;
    Global::currentCh = kReadingChapter;
    Global::scroller1pos = 0;
}

// The notes' titles and texts in UTF-8: what the notes are, whatever holds them.
inline qint64 notesBytes()
{
    qint64 bytes = 0;
    for (const NoteDataObject& n : std::as_const(Global::notes))
        bytes += n.title.toUtf8().size() + n.note.toUtf8().size();
    return bytes;
}

// A reading plan file of `days` days, three chapters a day through the whole canon.
inline QByteArray planFile(int days)
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<planData><check>BibleReadingPlanData</check>"
                   "<rpName/><rpDesc/><rpNumDays/><rp n=\"1\"><name>Every chapter, many times</name>"
                   "<desc>The canon in three chapters a day, again and again.</desc><ndays>"
        + QByteArray::number(days) + "</ndays>";
    x.reserve(x.size() + qsizetype(days) * 80);
    int book = 0, chapter = 0;
    for (int d = 0; d < days; ++d) {
        x += "<d n=\"" + QByteArray::number(d + 1) + "\"><title/>";
        for (int k = 0; k < 3; ++k) {
            x += "<v>" + QByteArray::number(book + 1) + ';' + QByteArray::number(chapter + 1) + "</v>";
            if (++chapter == canon::chapterCount(book)) {
                chapter = 0;
                book = (book + 1) % canon::kBookCount;
            }
        }
        x += "</d>";
    }
    return x + "</rp></planData>";
}

// The folders of an application run in `root` (data and home beside each other).
inline AppOptions optionsIn(const QString& root)
{
    AppOptions o;
    o.dataDir = root + QStringLiteral("/data");
    o.assetsDir = QFileInfo(QStringLiteral(KINDREL_ASSETS)).absolutePath();
    o.homeDir = root + QStringLiteral("/home");
    return o;
}

// Writes the large state into the application folders of `root`, through a first start and
// the application's save; with `planDays` a plan of that many days is imported as well (it is
// the first plan after the built-in ones). False when the state could not be saved.
inline bool writeFolders(const QString& root, int notes, int planDays = 0)
{
    Global::reset();
    kindrel app(optionsIn(root), ScreenInfo {});
    app.init();
    fillUserData(notes);
    if (planDays > 0) {
        const std::optional<ReadingPlanDataObject> plan = readingplanfile::parse(planFile(planDays));
        if (!plan)
            return false;
        Global::userPlans.append(plan->toCbor());
    }
    app.saveSharedObjectData();
    return !app.changesNotSaved();
}

} // namespace largestate
