// One fuzz entry per outside input; the build picks which with FUZZ_<name>.
#include "library/bibletext.h"
#include "library/catalog.h"
#include "library/commentary.h"
#include "model/canon.h"
#include "model/global.h"
#include "model/planprogress.h"
#include "model/readingplanfile.h"
#include "model/staterecord.h"
#include "model/userdatafile.h"

#if defined(FUZZ_source)
#include "source.h"
#endif

#include <QCborMap>
#include <QCborValue>
#include <cstdint>
#include <cstdlib>

namespace {

[[noreturn, maybe_unused]] void fail() { std::abort(); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
#if defined(FUZZ_record)
    // A record the parser accepts restores to a state inside the canon, and saves again.
    const std::optional<QCborMap> record = staterecord::decodeRecord(QByteArray(bytes.data(), qsizetype(size)));
    if (!record)
        return 0;
    staterecord::readGlobal(*record, 3);
    if (!canon::isValidChapter(Global::currentBook, Global::currentCh) || Global::tabVerse.size() != 5)
        fail();
    if (!staterecord::decodeRecord(staterecord::encodeRecord(staterecord::extraKeysOf(*record))))
        fail();
#elif defined(FUZZ_text)
    if (auto text = BibleText::parse(DocumentBuffer::fromBytes(bytes)))
        for (int v = 0; v < 31; ++v)
            text->verse(0, 0, v).size();
#elif defined(FUZZ_commentary)
    if (auto cmty = Commentary::parse(DocumentBuffer::fromBytes(bytes)))
        for (int i = 0; i < cmty->entryCount(0, 0); ++i)
            cmty->entry(0, 0, i).size();
#elif defined(FUZZ_catalog)
    if (auto catalog = CatalogDocument::parse(QByteArray(bytes.data(), qsizetype(size))))
        for (const CatalogEntry& e : catalog->entries)
            e.bookTitle(65).size();
#elif defined(FUZZ_import)
    // A failed import changes nothing; a good one leaves every note inside the canon.
    Global::notes = {NoteDataObject{0, 0, 0, 2026, 0, 1, QStringLiteral("kept"), QStringLiteral("kept")}};
    Global::bookmarks = {{1, 2, 3}};
    Global::highlights.clear();
    Global::highlights.set(0, 0, 0, 2);
    const auto counts = userdatafile::importBytes(QByteArray(bytes.data(), qsizetype(size)));
    if (!counts) {
        if (Global::notes.size() != 1 || Global::bookmarks.size() != 1 || Global::highlights.highlightedCount() != 1)
            fail();
        return 0;
    }
    if (Global::notes.size() != 1 + counts->notes || Global::bookmarks.size() != 1 + counts->bookmarks)
        fail();
    for (const NoteDataObject& n : std::as_const(Global::notes))
        if (!canon::isValidVerse(n.book, n.chapter, n.verse) || n.month < 0 || n.month > 11 || n.day < 1 || n.day > 31)
            fail();
    // What was imported exports to a file that imports again as duplicates only.
    const auto again = userdatafile::importBytes(userdatafile::exportBytes());
    if (!again || again->bookmarks != 0)
        fail();
#elif defined(FUZZ_plans)
    // An accepted plan is one the day screen can show whole: every day there, every passage
    // naming an existing chapter; stored and read back by its plan index, it is the same.
    Global::userPlans = {};
    Global::plansStatus = {};
    Global::numBuiltInPlans = 16;
    if (Global::bookNames.isEmpty())
        Global::bookNames = canon::englishBookNames();
    const auto plan = readingplanfile::parse(QByteArray(bytes.data(), qsizetype(size)));
    if (!plan)
        return 0;
    if (plan->rpNumDays < 1 || plan->readingList.size() != plan->rpNumDays)
        fail();
    Global::userPlans.append(plan->toCbor());
    Global::userPlans = QCborValue::fromCbor(QCborValue(Global::userPlans).toCbor()).toArray();
    if (ReadingPlanDataObject::fromCbor(Global::userPlans.at(0).toMap()) != *plan || readingplans::numDays(16) != plan->rpNumDays)
        fail();
    for (int d = 0; d < plan->rpNumDays; ++d) {
        if (readingplans::dayTitle(16, d).isEmpty())
            fail();
        for (int k = 0; k < readingplans::numPassages(16, d); ++k) {
            const QStringList parts = readingplans::passage(16, d, k);
            const auto at = readingplans::readingPosition(parts);
            if (!at || !canon::isValidChapter(at->book, at->chapter) || readingplans::passageLabel(parts).isEmpty())
                fail();
        }
    }
    planprogress::resetRP(16);
    if (Global::plansStatus.at(16).toArray().size() != plan->rpNumDays)
        fail();
#elif defined(FUZZ_source)
    // Whatever a publisher's file holds, the reader returns books of chapters of verses in
    // reading order.
    QString error;
    if (auto source = libraryimport::parseSource(std::string(bytes), &error)) {
        int order = -1;
        for (const auto& book : source->books)
            for (const auto& chapter : book.chapters)
                for (const auto& verse : chapter.verses) {
                    if (verse.order < order)
                        fail();
                    order = verse.order;
                }
    }
#endif
    return 0;
}
