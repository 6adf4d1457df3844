#include "model/notesarrival.h"

#include "model/global.h"
#include "model/stateparts.h"
#include "platform/recordstore.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaObject>
#include <future>
#include <mutex>

namespace notesarrival {
namespace {

struct Decoded {
    std::optional<QList<NoteDataObject>> notes; // nothing: a page was broken
    // Parts a disk that would not answer from damage: await() reports the one as unavailable, the
    // other as damaged.
    bool unavailable = false;
    QList<qint64> keys;
    QString error;
    staterecord::NoteRepairs repairs;
    QList<std::optional<quint32>> pageSums;
};

// The chapter's notes, each with its place among all the notes.
struct Found {
    // False in a default Found, which is how a missing or broken page is passed on.
    bool ok = false;
    qsizetype count = 0;
    QList<std::pair<qsizetype, NoteDataObject>> notes;
};

struct Pending {
    std::promise<std::optional<staterecord::Chapter>> chapter; // nothing: none is shown apart
    bool chapterGiven = false;
    std::future<Found> found;
    std::future<Decoded> decoding;
    Handler handler;
    QList<NoteDataObject> standIns; // shares Global::notes' data until a screen changes it
    // Notes from this index of Global::notes onward were added while the worker ran.
    qsizetype stored = 0;
    QList<qsizetype> shownAt; // the chapter's notes among the stand-ins
    bool shown = false;
};

std::optional<Pending>& current()
{
    static std::optional<Pending> pending;
    return pending;
}

// Looks for the chapter's notes in the pages as they are read, from when the chapter is known,
// so the look at the last pages is all that is left once they are read.
struct Finder {
    std::future<std::optional<staterecord::Chapter>> chapter;
    // Two levels: the outer one is empty until the answer is in, the inner one when the answer is
    // that no chapter is shown apart.
    std::optional<std::optional<staterecord::Chapter>> shown; // known
    int perPage = staterecord::kNotesPerPage;
    QList<QByteArray> waiting; // read, not looked at yet
    Found found { true, 0, {} };

    void offer(const QByteArray& page)
    {
        waiting.append(page);
        // A wait of zero only polls, so reading goes on while the chapter is unknown. The future
        // can be read once, hence the answer is kept in `shown`.
        if (!shown && chapter.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            shown = chapter.get();
        if (shown)
            lookAtWaiting();
    }
    Found finish()
    {
        // Blocks until the promise has a value. That is why await() and drop() set an empty one
        // when no chapter was given.
        if (!shown)
            shown = chapter.get();
        lookAtWaiting();
        return *shown ? std::move(found) : Found {};
    }

private:
    void lookAtWaiting()
    {
        for (const QByteArray& page : std::as_const(waiting)) {
            if (!*shown || !found.ok)
                break;
            std::optional<staterecord::PageNotes> read = staterecord::decodeNotePage(page, perPage, **shown);
            if (!read) {
                // Leaves `ok` false, so pages offered later are skipped as well.
                found = {};
                break;
            }
            // `at` counts within one page, so the notes of earlier pages are added: with 40 notes
            // before this page, its note 3 has place 43 among all.
            for (qsizetype i = 0; i < read->notes.size(); ++i)
                found.notes.append({ found.count + read->at.at(i), std::move(read->notes[i]) });
            found.count += read->count;
        }
        waiting.clear();
    }
};

Decoded decode(QList<QByteArray> pages, const QList<quint32>& sums, int perPage)
{
    Decoded out;
    QList<NoteDataObject> notes;
    // Room for every key the pages list, so the notes are never copied to grow.
    qsizetype keys = 0;
    for (const QByteArray& page : std::as_const(pages)) {
        const char* p = page.constData();
        // Major type 4 is a CBOR array. Its stated length is capped at perPage, so a damaged head
        // cannot make the reserve below huge.
        if (const auto head = staterecord::detail::itemHead(p, p + page.size()); head && head->first == 4)
            keys += qsizetype(std::min<std::uint64_t>(head->second, std::uint64_t(perPage)));
    }
    notes.reserve(keys);
    out.keys.reserve(keys);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // Each page goes as soon as it is read, so the bytes and the notes are never both whole.
        const QByteArray page = std::exchange(pages[i], QByteArray());
        const quint32 sum = RecordStore::checksum(page);
        // A page without a stored sum gets ~sum, which never equals sum, so it is refused like a
        // mismatch.
        if (sum != sums.value(i, ~sum)) {
            out.error = QStringLiteral("the page of notes %1 does not match its checksum").arg(i);
            return out;
        }
        std::optional<staterecord::PageNotes> read = staterecord::decodeNotePage(page, perPage);
        if (!read) {
            out.error = QStringLiteral("the page of notes %1 is not a list of notes").arg(i);
            return out;
        }
        // A mended page gets no sum, since its stored bytes no longer say what its notes do.
        out.pageSums.append(read->repairs.mended || read->repairs.monthTwelve
                ? std::nullopt
                : std::optional(sum));
        out.repairs.mended |= read->repairs.mended;
        out.repairs.monthTwelve |= read->repairs.monthTwelve;
        // A key is the page's first key plus the slot: slot 5 of page 2, at 32 keys a page, is key
        // 69. Slots of deleted notes are not listed, so keys may have gaps.
        for (int slot : std::as_const(read->onPage))
            out.keys.append(qint64(i) * perPage + slot);
        notes.append(std::move(read->notes));
    }
    out.notes = std::move(notes);
    return out;
}

} // namespace

void start(RecordStore& store, QStringList pageRows, int perPage, Handler onArrival)
{
    // There is one Pending at a time, so an earlier worker is waited for and its notes are
    // discarded.
    drop();
    Pending p;
    p.handler = std::move(onArrival);
    std::promise<Found> found;
    p.found = found.get_future();
    // Shared by the read callback and the worker; the worker uses it only after pages.get() has
    // returned.
    auto finder = std::make_shared<Finder>();
    finder->chapter = p.chapter.get_future();
    finder->perPage = perPage;
    std::future<RecordStore::Unchecked> pages = store.readLeavingChecks(std::move(pageRows),
        [finder](const RecordStore::ReadResult& page) {
            // Other statuses are passed over here; the worker's loop over the results turns them
            // into an error.
            if (page.status == RecordStore::ReadStatus::Found)
                finder->offer(page.value);
        });
    p.decoding = std::async(std::launch::async,
        [pages = std::move(pages), finder = std::move(finder), found = std::move(found), perPage]() mutable {
            Decoded decoded = [&] {
                RecordStore::Unchecked read = pages.get();
                QList<QByteArray> bytes;
                bytes.reserve(read.results.size());
                for (qsizetype i = 0; i < read.results.size(); ++i) {
                    RecordStore::ReadResult& page = read.results[i];
                    if (page.status != RecordStore::ReadStatus::Found) {
                        Decoded out;
                        out.unavailable = page.status == RecordStore::ReadStatus::Unavailable;
                        out.error = page.status == RecordStore::ReadStatus::Missing
                            ? QStringLiteral("the page of notes %1 is missing").arg(i)
                            : page.error;
                        // awaitChapter() may be blocked on this future, so it needs an answer on
                        // failure too.
                        found.set_value({});
                        return out;
                    }
                    bytes.append(std::move(page.value));
                }
                Found chapterNotes = finder->finish();
                finder.reset(); // its copies of the pages
                const bool broken = !chapterNotes.ok;
                found.set_value(std::move(chapterNotes));
                if (broken) {
                    Decoded out;
                    out.error = QStringLiteral("a page of notes is broken");
                    return out;
                }
                return decode(std::move(bytes), read.sums, perPage);
            }();
            // Queued, so await() runs on the application's thread and not here. If the notes were
            // taken in by then and nothing is pending, it returns at once.
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [] { await(); }, Qt::QueuedConnection);
            return decoded;
        });
    current() = std::move(p);
}

void showChapter(staterecord::Chapter shown)
{
    std::optional<Pending>& p = current();
    // A promise throws on a second value, so the first chapter given stays the one looked for.
    if (!p || p->chapterGiven)
        return;
    p->chapter.set_value(shown);
    p->chapterGiven = true;
}

bool awaitChapter()
{
    std::optional<Pending>& p = current();
    if (!p || p->shown)
        return true;
    if (!p->chapterGiven) {
        await();
        return true;
    }
    Found found = p->found.get();
    // await() hands the error to the handler and empties current(), so `p` must not be read after
    // it.
    if (!found.ok) {
        await();
        return false;
    }
    NoteDataObject standIn;
    standIn.book = -1;
    standIn.chapter = -1;
    Global::notes = QList<NoteDataObject>(found.count, standIn);
    for (auto& [at, note] : found.notes) {
        Global::notes[at] = std::move(note);
        p->shownAt.append(at);
    }
    // Taken after the last write above: from here on a change to Global::notes detaches it from
    // this copy, which standInsUntouched() detects.
    p->standIns = Global::notes;
    p->stored = found.count;
    p->shown = true;
    return true;
}

bool pending()
{
    return current().has_value();
}

bool standInsUntouched()
{
    const std::optional<Pending>& p = current();
    return p && p->shown && p->standIns.isSharedWith(Global::notes);
}

void await()
{
    std::optional<Pending>& p = current();
    if (!p)
        return;
    // Moved out and reset before anything else, so a call to await() from the handler finds
    // nothing pending.
    Pending taken = std::move(*p);
    p.reset();
    if (!taken.chapterGiven)
        taken.chapter.set_value(std::nullopt);
    Decoded decoded = taken.decoding.get();
    Arrived arrived;
    arrived.repairs = decoded.repairs;
    arrived.pageSums = std::move(decoded.pageSums);
    // What was added meanwhile stays after the stored notes.
    if (!taken.shown)
        taken.stored = decoded.notes ? decoded.notes->size() : 0;
    const QList<NoteDataObject> added = !taken.shown ? Global::notes.list()
        : Global::notes.size() > taken.stored        ? Global::notes.mid(taken.stored)
                                                     : QList<NoteDataObject> {};
    taken.standIns.clear();
    // The count made while finding the chapter must match the full decoding, or the places in
    // `shownAt` would point at the wrong notes.
    if (!decoded.notes || decoded.notes->size() != taken.stored) {
        arrived.damaged = !decoded.unavailable;
        arrived.unavailable = decoded.unavailable;
        arrived.error = decoded.notes ? QStringLiteral("the pages of notes were read two ways") : decoded.error;
        Global::notes = added;
    } else {
        QList<NoteDataObject>& stored = *decoded.notes;
        // The chapter's notes already shown keep who they are: a screen may hold one.
        for (qsizetype at : std::as_const(taken.shownAt))
            stored[at].identity = Global::notes.at(at).identity;
        // Copied after the identities are set, so the handler gets the same ones Global::notes
        // holds.
        arrived.stored = stored;
        arrived.keys = std::move(decoded.keys);
        Global::notes = std::move(stored);
        arrived.mark = Global::notes.mark();
        if (!added.isEmpty())
            Global::notes.append(added);
    }
    if (taken.handler)
        taken.handler(arrived);
}

void drop()
{
    std::optional<Pending>& p = current();
    if (!p)
        return;
    Pending taken = std::move(*p);
    p.reset();
    if (!taken.chapterGiven)
        taken.chapter.set_value(std::nullopt);
    // Waiting here means no worker is still decoding when the caller goes on.
    if (taken.decoding.valid())
        taken.decoding.wait();
}

} // namespace notesarrival
