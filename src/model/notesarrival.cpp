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
    QList<qint64> keys;
    QString error;
    staterecord::NoteRepairs repairs;
    QList<std::optional<quint32>> pageSums;
};

struct Pending {
    std::future<Decoded> decoding;
    QList<QByteArray> pages; // until the chapter's notes are found in them
    Handler handler;
    QList<NoteDataObject> standIns; // shares Global::notes' data until a screen changes it
    qsizetype stored = 0;
    QList<qsizetype> shownAt; // the chapter's notes among the stand-ins
    bool shown = false;
};

std::optional<Pending>& current()
{
    static std::optional<Pending> pending;
    return pending;
}

Decoded decode(QList<QByteArray> pages, const QList<quint32>& sums)
{
    Decoded out;
    QList<NoteDataObject> notes;
    // Room for every key the pages list, so the notes are never copied to grow.
    qsizetype keys = 0;
    for (const QByteArray& page : std::as_const(pages)) {
        const char* p = page.constData();
        if (const auto head = staterecord::detail::itemHead(p, p + page.size()); head && head->first == 4)
            keys += qsizetype(std::min<std::uint64_t>(head->second, staterecord::kNotesPerPage));
    }
    notes.reserve(keys);
    out.keys.reserve(keys);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // Each page goes as soon as it is read, so the bytes and the notes are never both whole.
        const QByteArray page = std::exchange(pages[i], QByteArray());
        const quint32 sum = RecordStore::checksum(page);
        if (sum != sums.value(i, ~sum)) {
            out.error = QStringLiteral("the page of notes %1 does not match its checksum").arg(i);
            return out;
        }
        std::optional<staterecord::PageNotes> read = staterecord::decodeNotePage(page);
        if (!read) {
            out.error = QStringLiteral("the page of notes %1 is not a list of notes").arg(i);
            return out;
        }
        out.pageSums.append(read->repairs.mended || read->repairs.monthTwelve
                ? std::nullopt
                : std::optional(sum));
        out.repairs.mended |= read->repairs.mended;
        out.repairs.monthTwelve |= read->repairs.monthTwelve;
        for (int slot : std::as_const(read->onPage))
            out.keys.append(qint64(i) * staterecord::kNotesPerPage + slot);
        notes.append(std::move(read->notes));
    }
    out.notes = std::move(notes);
    return out;
}

} // namespace

void start(QList<QByteArray> pages, QList<quint32> sums, Handler onArrival)
{
    drop();
    Pending p;
    p.pages = pages;
    p.handler = std::move(onArrival);
    p.decoding = std::async(std::launch::async, [pages = std::move(pages), sums = std::move(sums)]() mutable {
        Decoded decoded = decode(std::move(pages), sums);
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [] { await(); }, Qt::QueuedConnection);
        return decoded;
    });
    current() = std::move(p);
}

bool showChapter(staterecord::Chapter shown)
{
    std::optional<Pending>& p = current();
    if (!p)
        return true;
    NoteDataObject standIn;
    standIn.book = -1;
    standIn.chapter = -1;
    QList<std::pair<qsizetype, NoteDataObject>> found;
    qsizetype count = 0;
    for (const QByteArray& page : std::as_const(p->pages)) {
        std::optional<staterecord::PageNotes> read = staterecord::decodeNotePage(page, shown);
        if (!read) {
            drop();
            return false;
        }
        for (qsizetype i = 0; i < read->notes.size(); ++i)
            found.append({ count + read->at.at(i), std::move(read->notes[i]) });
        count += read->count;
    }
    p->pages.clear();
    Global::notes = QList<NoteDataObject>(count, standIn);
    for (auto& [at, note] : found) {
        Global::notes[at] = std::move(note);
        p->shownAt.append(at);
    }
    p->standIns = Global::notes;
    p->stored = count;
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
    Pending taken = std::move(*p);
    p.reset();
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
    if (!decoded.notes || decoded.notes->size() != taken.stored) {
        arrived.damaged = true;
        arrived.error = decoded.notes ? QStringLiteral("the pages of notes were read two ways") : decoded.error;
        Global::notes = added;
    } else {
        QList<NoteDataObject>& stored = *decoded.notes;
        // The chapter's notes already shown keep who they are: a screen may hold one.
        for (qsizetype at : std::as_const(taken.shownAt))
            stored[at].identity = Global::notes.at(at).identity;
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
    if (taken.decoding.valid())
        taken.decoding.wait();
}

} // namespace notesarrival
