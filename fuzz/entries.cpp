// What each reader of outside input promises, whatever the bytes: no crash, and the checks
// below. Inputs are taken as a device would meet them: a stored record at start-up, a text or
// catalog downloaded, a file the user picks, a document in the application folder.
#include "entries.h"

#include "library/bibletext.h"
#include "library/catalog.h"
#include "library/commentary.h"
#include "library/commentarychoice.h"
#include "library/lexicon.h"
#include "library/downloadcheck.h"
#include "library/positionalindex.h"
#include "library/studydata.h"
#include "model/canon.h"
#include "model/global.h"
#include "model/planprogress.h"
#include "model/readingplandata.h"
#include "model/readingplanfile.h"
#include "model/staterecord.h"
#include "model/statestore.h"
#include "model/userdatafile.h"
#include "platform/instancechannel.h"
#include "platform/recordstore.h"
#include "source.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzzentries {
namespace {

[[noreturn]] void fail(const char* why)
{
    std::fprintf(stderr, "fuzz entry: %s\n", why);
    std::abort();
}

QByteArray bytesOf(std::string_view bytes) { return QByteArray(bytes.data(), qsizetype(bytes.size())); }

void ensureBookNames()
{
    if (Global::bookNames.isEmpty())
        Global::bookNames = canon::englishBookNames();
}

// Every day of every plan, read as the plan screens read it: titles, passages, labels and
// the place the reader opens.
void readEveryPlan(int fromPlan)
{
    for (int p = fromPlan; p < readingplans::planCount(); ++p) {
        readingplans::name(p).size();
        const int days = readingplans::numDays(p);
        for (int d = 0; d < days; ++d) {
            readingplans::dayTitle(p, d).size();
            for (int k = 0; k < readingplans::numPassages(p, d); ++k) {
                const QStringList parts = readingplans::passage(p, d, k);
                readingplans::passageLabel(parts).size();
                if (const auto at = readingplans::readingPosition(parts); at && !canon::isValidChapter(at->book, at->chapter))
                    fail("a passage opens outside the canon");
            }
        }
    }
}

// A record the parser accepts restores to a state inside the canon, and saves again.
void record(std::string_view bytes)
{
    const std::optional<QCborMap> record = staterecord::decodeRecord(bytesOf(bytes));
    // The texts start on what a peek at the first keys finds: it must be what decoding finds.
    if (const auto peeked = staterecord::peekTranslationChoices(bytesOf(bytes)); peeked && record) {
        if (record->value(QLatin1StringView("bible1selected")).toInteger(-1) != peeked->first
            || record->value(QLatin1StringView("bible2selected")).toInteger(-1) != peeked->second)
            fail("the peeked translation choices differ from the decoded record's");
    }
    if (!record)
        return;
    staterecord::readGlobal(*record, 3);
    if (!canon::isValidChapter(Global::currentBook, Global::currentCh) || Global::tabVerse.size() != 5)
        fail("restored reading position outside the canon");
    if (!staterecord::decodeRecord(staterecord::encodeRecord(staterecord::extraKeysOf(*record))))
        fail("the restored state does not save");
}

// Start-up over a stored record, as far as the screens: the record is split and restored,
// the imported plans and the progress are read as the plan screens read them, and the state
// saved then restored again saves the same bytes (a restart changes nothing).
void restore(std::string_view bytes)
{
    std::optional<HighlightGrid> grid;
    const std::optional<QCborMap> record = staterecord::decodeRecordForRestore(bytesOf(bytes), grid);
    if (!record || !record->contains(QLatin1StringView(staterecord::kFirstLoadComplete)))
        return;
    ensureBookNames();
    if (grid) {
        // A grid read straight from the bytes is the one the general reading finds.
        const std::optional<QCborMap> general = staterecord::decodeRecord(bytesOf(bytes));
        if (!general)
            fail("a record read for a start does not decode");
        const staterecord::RestoreOutcome outcome = staterecord::readGlobal(staterecord::splitRecord(*general).known, 3);
        if (!(Global::highlights == *grid) || outcome.repairs.join(u' ').contains(u"highlights"))
            fail("the grid read straight differs from the general reading");
    }
    // The built-in plans as when their document cannot be read: sixteen empty plans.
    Global::readingPlans = std::make_shared<const ReadingPlanDocument>();
    Global::numBuiltInPlans = readingplans::kShippedPlanCount;
    const staterecord::SplitRecord split = staterecord::splitRecord(*record);
    staterecord::readGlobal(split.known, 3, grid);
    for (int p = 0; p < readingplans::planCount(); ++p) {
        planprogress::isMyPlan(p);
        planprogress::plansDay(p);
        for (int d = 0; d < readingplans::numDays(p); ++d)
            for (int k = 0; k < readingplans::numPassages(p, d); ++k)
                planprogress::isCompleted(p, d, k);
    }
    readEveryPlan(readingplans::kShippedPlanCount);
    const QByteArray saved = staterecord::encodeRecord(split.extras);
    const std::optional<QCborMap> again = staterecord::decodeRecord(saved);
    if (!again)
        fail("the restored state does not save");
    staterecord::readGlobal(staterecord::splitRecord(*again).known, 3);
    if (staterecord::encodeRecord(split.extras) != saved)
        fail("a restart changes the saved state");
}

// The store file as start-up meets it: a sound one gives its record, a damaged one is moved
// aside whole (the user's bytes kept) for a new one; either way the next save is kept.
void store(std::string_view bytes)
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "fuzz_store";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
    // In memory where there is a tmpfs: each save waits for its sync.
    static const QString folder = QDir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath())
                                      .filePath(QStringLiteral("kindrel-fuzz-store-%1").arg(QCoreApplication::applicationPid()));
    static const bool removedAtExit = std::atexit([] { QDir(folder).removeRecursively(); }) == 0;
    (void)removedAtExit;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("kindrel.sqlite"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
            fail("cannot write the input");
    }
    RecordStore store(path);
    const RecordStore::OpenResult opened = store.open();
    if (opened.problem == RecordStore::Problem::Damaged) {
        QFile aside(opened.setAsidePath);
        if (opened.setAsidePath.isEmpty() || !aside.open(QIODevice::ReadOnly) || aside.readAll() != bytesOf(bytes))
            fail("a damaged store was not kept as it was");
    }
    // A later version's store is left alone, and a disk that refuses is not the input's doing.
    if (!opened.ok || opened.problem == RecordStore::Problem::Newer || opened.problem == RecordStore::Problem::Unavailable)
        return;
    StateStore state(store);
    if (const StateStore::Read read = state.read(); read.status == StateStore::Status::Found)
        staterecord::decodeRecord(read.record);
    staterecord::seedGlobal();
    const QCborMap extras { { QLatin1StringView(staterecord::kFirstLoadComplete), 1 } };
    if (!state.save(extras))
        fail("a store that opened sound does not save");
    // A second save changes one row; both read back whole.
    Global::currentCh = 3;
    if (!state.save(extras))
        fail("a second save is refused");
    // Whatever size of pages the store held, its notes are now in this build's.
    const std::optional<staterecord::NotePaging> paging
        = staterecord::notePagingIn(store.peek(QLatin1StringView(staterecord::kNotesRow)).value);
    if (!paging || paging->perPage != staterecord::kNotesPerPage)
        fail("a save leaves the notes in pages of another size");
    const StateStore::Read again = StateStore(store).peek();
    const std::optional<QCborMap> record
        = again.status == StateStore::Status::Found ? staterecord::decodeRecord(again.record) : std::nullopt;
    if (!record || record->value(QLatin1StringView("currentCh")).toInteger() != 3
        || record->value(QLatin1StringView("notes")).toArray().size() != 1)
        fail("a save does not read back");
}

// What the index finds, or its error, with a buffer of `chunk` bytes.
std::string indexed(const DocumentSource& source, size_t chunk)
{
    const positional::Shape shape{{"b", "c", "v"}, [](int, int, int) { return 200; }, kMaxVerseBytes, QString(), "title", chunk};
    std::string arena;
    std::string found;
    QString title;
    QString error;
    const bool read = positional::scan(
        source, shape, arena,
        [&](int b, int c, int v, const TextSlot& slot) {
            found += std::to_string(b) + ':' + std::to_string(c) + ':' + std::to_string(v) + ' '
                + positional::textOf(slot, source, arena) + '\n';
        },
        &title, &error);
    return read ? found + title.toStdString() : error.toStdString();
}

void text(std::string_view bytes)
{
    // Where the buffer refills must change nothing: a tag, an escape or a text cut in two.
    const DocumentSource source = DocumentSource::fromBytes(bytes);
    if (indexed(source, 16) != indexed(source, bytes.size() + 16))
        fail("the index depends on where its buffer refills");
    const auto text = BibleText::parse(DocumentSource::fromBytes(bytes));
    if (!text)
        return;
    // The first chapter of every book, as the reader opens it.
    for (int b = 0; b < canon::kBookCount; ++b)
        for (int v = 0; v < canon::verseCount(b, 0); ++v)
            text->verse(b, 0, v).size();
}

void commentary(std::string_view bytes)
{
    const auto cmty = Commentary::parse(DocumentSource::fromBytes(bytes));
    if (!cmty)
        return;
    for (int b = 0; b < canon::kBookCount; ++b)
        for (int c = 0; c < canon::chapterCount(b); ++c)
            for (int i = 0; i < cmty->entryCount(b, c); ++i)
                cmty->entry(b, c, i).size();
}

// A companion study document: every chapter decodes to the canon's shape or to nothing, and
// what it gives is inside the canon.
void study(std::string_view bytes)
{
    const auto study = StudyData::parse(DocumentSource::fromBytes(bytes));
    if (!study)
        return;
    for (int b = 0; b < canon::kBookCount; ++b) {
        for (int c = 0; c < canon::chapterCount(b); ++c) {
            const auto chapter = study->chapter(b, c);
            if (!chapter->verses.empty() && int(chapter->verses.size()) != canon::verseCount(b, c))
                fail("a study chapter of another shape");
            for (const StudyVerse& v : chapter->verses) {
                for (const StudyWord& w : v.words)
                    if (w.begin >= w.end || w.strong.size() < 2)
                        fail("an empty or unnumbered word");
                for (const StudySpan& s : v.christ + v.added)
                    if (s.begin >= s.end)
                        fail("an empty span");
                for (const StudyNote& n : v.notes)
                    for (const StudyRange& r : n.places)
                        if (!canon::isValidVerse(r.first.book, r.first.chapter, r.first.verse)
                            || !canon::isValidVerse(r.last.book, r.last.chapter, r.last.verse))
                            fail("a place outside the canon");
            }
        }
    }
}

// The lexicon document, and Strong's numbers as a tagged text carries them.
void lexicon(std::string_view bytes)
{
    const QString key = QString::fromUtf8(bytes.substr(0, 12));
    if (const auto k = Lexicon::parseKey(key); k && (k->number < 1 || k->number > Lexicon::kMaxEntries))
        fail("a key outside the dictionaries is read");
    const auto lexicon = Lexicon::parse(DocumentSource::fromBytes(bytes));
    if (!lexicon)
        return;
    for (const Lexicon::Part part : {Lexicon::Hebrew, Lexicon::Greek}) {
        if (lexicon->count(part) > Lexicon::kMaxEntries)
            fail("more entries than a dictionary may hold");
        for (int n = 0; n <= lexicon->count(part) + 1; ++n)
            if (const auto e = lexicon->entry(Lexicon::Key{part, n}); e && e->word.isEmpty())
                fail("an entry without its word is shown");
    }
    lexicon->entry(key);
}

void catalog(std::string_view bytes)
{
    if (auto catalog = CatalogDocument::parse(bytesOf(bytes)))
        for (const CatalogEntry& e : catalog->entries)
            for (int b = 0; b < canon::kBookCount; ++b)
                e.bookTitle(b).size();
}

// A downloaded body: the check, then what a stored text or catalog is read as.
void download(std::string_view bytes)
{
    const QByteArray body = bytesOf(bytes);
    const bool checked = isCheckedLibraryDocument(body);
    if (isUsableLibraryText(body) && !checked)
        fail("a text that fails the check is used");
    if (commentarychoice::isUsableLibraryCommentary(body) && !checked)
        fail("a commentary that fails the check is used");
    if (checked)
        CatalogDocument::parse(body);
}

// A failed import changes nothing; a good one leaves every note inside the canon.
void import(std::string_view bytes)
{
    Global::notes = {NoteDataObject{0, 0, 0, 2026, 0, 1, QStringLiteral("kept"), QStringLiteral("kept")}};
    Global::bookmarks = {{1, 2, 3}};
    Global::highlights.clear();
    Global::highlights.set(0, 0, 0, 2);
    const auto counts = userdatafile::importBytes(bytesOf(bytes));
    if (!counts) {
        if (Global::notes.size() != 1 || Global::bookmarks.size() != 1 || Global::highlights.highlightedCount() != 1)
            fail("a failed import changed the user's data");
        return;
    }
    if (Global::notes.size() != 1 + counts->notes || Global::bookmarks.size() != 1 + counts->bookmarks)
        fail("the import's counts disagree with what it added");
    for (const NoteDataObject& n : std::as_const(Global::notes))
        if (!canon::isValidVerse(n.book, n.chapter, n.verse) || n.month < 0 || n.month > 11 || n.day < 1 || n.day > 31)
            fail("an imported note outside the canon or the calendar");
    // What was imported exports to a file that imports again as duplicates only.
    const auto again = userdatafile::importBytes(userdatafile::exportBytes());
    if (!again || again->bookmarks != 0 || again->notes != 0)
        fail("the export of an import does not import as duplicates");
}

// A plan file the user picks. An accepted plan is one the day screen can show whole: every
// day there, every passage naming an existing chapter; stored and read back by its plan
// index, it is the same.
void plans(std::string_view bytes)
{
    Global::userPlans = {};
    Global::plansStatus = {};
    Global::numBuiltInPlans = 16;
    ensureBookNames();
    const auto plan = readingplanfile::parse(bytesOf(bytes));
    if (!plan)
        return;
    if (plan->rpNumDays < 1 || plan->readingList.size() != plan->rpNumDays)
        fail("an accepted plan lacks days");
    Global::userPlans.append(plan->toCbor());
    Global::userPlans = QCborValue::fromCbor(QCborValue(Global::userPlans).toCbor()).toArray();
    if (ReadingPlanDataObject::fromCbor(Global::userPlans.at(0).toMap()) != *plan || readingplans::numDays(16) != plan->rpNumDays)
        fail("a stored plan reads back different");
    for (int d = 0; d < plan->rpNumDays; ++d) {
        if (readingplans::dayTitle(16, d).isEmpty())
            fail("a day without a title");
        for (int k = 0; k < readingplans::numPassages(16, d); ++k) {
            const QStringList parts = readingplans::passage(16, d, k);
            const auto at = readingplans::readingPosition(parts);
            if (!at || !canon::isValidChapter(at->book, at->chapter) || readingplans::passageLabel(parts).isEmpty())
                fail("an accepted passage names no chapter");
        }
    }
    planprogress::resetRP(16);
    if (Global::plansStatus.at(16).toArray().size() != plan->rpNumDays)
        fail("a reset plan lacks days");
}

// The built-in plans document, as the plans screen loads it and lists, opens and resets
// every plan it holds, with one imported plan after them.
void plansDocument(std::string_view bytes)
{
    ensureBookNames();
    auto doc = ReadingPlanDocument::parse(bytesOf(bytes));
    if (!doc)
        return;
    Global::numBuiltInPlans = doc->numPlans;
    Global::readingPlans = std::make_shared<const ReadingPlanDocument>(std::move(*doc));
    static const QCborMap imported = [] {
        ReadingPlanDataObject plan;
        plan.rpName = QStringLiteral("Imported");
        plan.rpNumDays = 1;
        plan.readingList = {PassagesDataObject{QStringLiteral("Day"), 1, {{QStringLiteral("1"), QStringLiteral("1")}}, {}}};
        return plan.toCbor();
    }();
    Global::userPlans = {imported};
    Global::myPlans = {};
    Global::plansDay = {};
    Global::plansStatus = {};
    if (readingplans::planCount() < 1 || readingplans::name(readingplans::planCount() - 1) != u"Imported")
        fail("the imported plan is not last");
    readEveryPlan(0);
    for (int p = 0; p < readingplans::planCount(); ++p) {
        planprogress::ensureMembership(p);
        planprogress::resetRP(p);
    }
}

// Whatever a publisher's file holds, the reader returns books of chapters of verses in
// reading order, with their study marks inside their texts.
void source(std::string_view bytes)
{
    QString error;
    const auto source = libraryimport::parseSource(std::string(bytes), &error);
    if (!source)
        return;
    int order = -1;
    for (const auto& book : source->books)
        for (const auto& chapter : book.chapters)
            for (const auto& verse : chapter.verses) {
                if (verse.order < order)
                    fail("verses out of reading order");
                order = verse.order;
                // Study marks stand inside the verse's text, so the companion's offsets do too.
                const int size = int(verse.text.size());
                for (const auto& n : verse.marks.notes)
                    if (n.at < 0 || n.at > size)
                        fail("a note outside its verse");
                for (const auto& s : verse.marks.christ)
                    if (s.begin < 0 || s.end > size || s.begin >= s.end)
                        fail("words of Christ outside their verse");
                for (const auto& w : verse.marks.words)
                    if (w.begin < 0 || w.end > size || w.begin >= w.end || w.strongs.empty())
                        fail("a tagged word outside its verse");
            }
}

// What another process sends the owner of the data folder: taken within its limit, with the
// paths resolved by the sender, and read back as it was written.
void request(std::string_view bytes)
{
    QByteArray received = bytesOf(bytes);
    const qsizetype before = received.size();
    bool refused = false;
    const std::optional<InstanceRequest> taken = instancechannel::takeRequest(received, &refused);
    if (!taken)
        return;
    if (refused)
        fail("a request was both taken and refused");
    if (before - received.size() > 4 + instancechannel::kMaxRequestBytes)
        fail("a request beyond the limit was taken");
    const bool needsPath = taken->verb == InstanceRequest::Verb::Export || taken->verb == InstanceRequest::Verb::Import;
    if (needsPath && !QDir::isAbsolutePath(taken->path))
        fail("a job on a relative path was taken");
    const std::optional<InstanceRequest> again = InstanceRequest::decode(taken->encoded());
    if (!again || again->verb != taken->verb || again->path != taken->path)
        fail("a request does not read back as it was written");
}

constexpr std::array kEntries{
    Entry{"record", record},
    Entry{"restore", restore},
    Entry{"store", store},
    Entry{"text", text},
    Entry{"commentary", commentary},
    Entry{"study", study},
    Entry{"lexicon", lexicon},
    Entry{"catalog", catalog},
    Entry{"download", download},
    Entry{"import", import},
    Entry{"plans", plans},
    Entry{"plansdoc", plansDocument},
    Entry{"source", source},
    Entry{"request", request},
};

} // namespace

std::span<const Entry> all() { return kEntries; }

const Entry* find(std::string_view name)
{
    for (const Entry& e : kEntries)
        if (name == e.name)
            return &e;
    return nullptr;
}

} // namespace fuzzentries
