#include "model/userdatafile.h"

#include "model/canon.h"
#include "model/global.h"
#include "model/inbatches.h"
#include "model/notesarrival.h"
#include "model/xmlchars.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <charconv>
#include <cstring>
#include <string_view>

namespace userdatafile {

namespace {

// Hands the pieces of a file to its sink on a thread of its own, so the next piece is made
// while one is written: a large export then costs about the slower of the two, not their sum.
// Pieces wait while less than kMostQueuedBytes are queued, so that much more is the most held.
class PieceWriter {
public:
    static constexpr qsizetype kMostQueuedBytes = 4 << 20;

    explicit PieceWriter(const files::ByteSink& sink)
        : sink_(sink)
        , thread_([this] { run(); })
    {
    }
    ~PieceWriter() { finish(); }

    // Queues the first `used` bytes of `piece` once there is room, and gives back a buffer
    // to fill next: one already written when there is one.
    QByteArray hand(QByteArray piece, qsizetype used)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return queuedBytes_ < kMostQueuedBytes; });
        queuedBytes_ += used;
        queue_.push_back(Piece { std::move(piece), used });
        changed_.notify_all();
        return std::exchange(written_, QByteArray());
    }
    // False once the sink refused a piece; the pieces after it are not handed on.
    bool ok() const { return ok_.load(std::memory_order_relaxed); }
    // Waits until every piece queued is written.
    bool finish()
    {
        if (thread_.joinable()) {
            {
                const std::lock_guard lock(mutex_);
                done_ = true;
            }
            changed_.notify_all();
            thread_.join();
        }
        return ok();
    }

private:
    struct Piece {
        QByteArray bytes;
        qsizetype used;
    };

    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return !queue_.empty() || done_; });
            if (queue_.empty())
                return;
            Piece piece = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            if (ok() && !sink_(QByteArrayView(piece.bytes.constData(), piece.used)))
                ok_.store(false, std::memory_order_relaxed);
            lock.lock();
            queuedBytes_ -= piece.used;
            written_ = std::move(piece.bytes);
            changed_.notify_all();
        }
    }

    const files::ByteSink& sink_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Piece> queue_;
    qsizetype queuedBytes_ = 0;
    QByteArray written_;
    bool done_ = false;
    std::atomic<bool> ok_ { true };
    std::thread thread_; // last: it starts once the rest is made
};

// The file as it is made: kept whole in a buffer reserved once, or handed to a sink in pieces
// of kPieceBytes, so an export to a file never holds the whole file.
class Output {
public:
    static constexpr qsizetype kPieceBytes = 256 * 1024;

    explicit Output(qsizetype mostBytes) { buffer_.resize(mostBytes); }
    explicit Output(const files::ByteSink& sink)
        : writer_(std::make_unique<PieceWriter>(sink))
    {
        buffer_.resize(kPieceBytes);
    }

    // Room for `n` more bytes at the place returned; `wrote` then says where they end.
    char* room(qsizetype n)
    {
        if (buffer_.size() - used_ < n)
            makeRoom(n);
        return buffer_.data() + used_;
    }
    void wrote(const char* end) { used_ = end - buffer_.constData(); }

    // False once the sink refused a piece; what follows is then not kept.
    bool ok() const { return !writer_ || writer_->ok(); }

    bool finish()
    {
        handOn();
        return !writer_ || writer_->finish();
    }
    QByteArray takeBytes()
    {
        buffer_.truncate(used_);
        buffer_.squeeze();
        return std::move(buffer_);
    }

    // Whether the pieces go to a sink.
    bool streams() const { return bool(writer_); }
    // Hands on `piece`, made elsewhere, after what this made so far.
    void handOver(QByteArray piece)
    {
        handOn();
        const qsizetype size = piece.size();
        if (size > 0)
            writer_->hand(std::move(piece), size);
    }
    // What was made, at its size: for a part of a file made on its own.
    QByteArray takeMade()
    {
        buffer_.truncate(used_);
        return std::move(buffer_);
    }

private:
    void handOn()
    {
        if (writer_ && used_ > 0) {
            buffer_ = writer_->hand(std::move(buffer_), used_);
            buffer_.resize(kPieceBytes);
            used_ = 0;
        }
    }
    void makeRoom(qsizetype n)
    {
        handOn();
        if (buffer_.size() - used_ < n)
            buffer_.resize(std::max(used_ + n, buffer_.size() * 2));
    }

    QByteArray buffer_;
    qsizetype used_ = 0;
    std::unique_ptr<PieceWriter> writer_;
};

[[gnu::always_inline]] inline char* put(char* out, std::string_view bytes)
{
    std::memcpy(out, bytes.data(), bytes.size());
    return out + bytes.size();
}

void put(Output& out, std::string_view bytes)
{
    out.wrote(put(out.room(qsizetype(bytes.size())), bytes));
}

// Characters XML cannot carry are left out, so the file is well-formed whatever a note holds.
void putText(Output& out, QStringView text)
{
    // In slices, so a long note needs no more room than a piece; never between the two
    // halves of a surrogate pair, which would then be left out as two lone ones.
    constexpr qsizetype kSliceUnits = 16 * 1024;
    while (!text.isEmpty()) {
        qsizetype n = std::min(text.size(), kSliceUnits);
        if (n < text.size() && text[n - 1].isHighSurrogate())
            --n;
        out.wrote(xmlchars::putEscaped(out.room(n * xmlchars::kMostEscapedBytesPerUnit), text.first(n)));
        text = text.sliced(n);
    }
}

struct ValueTag {
    std::string_view open;
    std::string_view close;
};

// The most bytes of one value element: its tags and an int with its sign.
constexpr qsizetype kMostValueBytes = 32;

[[gnu::always_inline]] inline char* putValue(char* out, const ValueTag& tag, int value)
{
    out = put(out, tag.open);
    out = std::to_chars(out, out + 11, value).ptr;
    return put(out, tag.close);
}

constexpr ValueTag kYear { "<year>\n", "\n</year>\n" };
constexpr ValueTag kMonth { "<month>\n", "\n</month>\n" };
constexpr ValueTag kDay { "<day>\n", "\n</day>\n" };
constexpr ValueTag kBook { "<book>\n", "\n</book>\n" };
constexpr ValueTag kChapter { "<chapter>\n", "\n</chapter>\n" };
constexpr ValueTag kVerse { "<verse>\n", "\n</verse>\n" };
constexpr ValueTag kVerse1 { "<verse1>\n", "\n</verse1>\n" };
constexpr ValueTag kVerse2 { "<verse2>\n", "\n</verse2>\n" };
constexpr ValueTag kColour { "<colour>\n", "\n</colour>\n" };

// The most bytes of a note besides its title and body.
constexpr qsizetype kMostNoteBytes = 40 + 7 * kMostValueBytes;

void putNote(Output& out, const NoteDataObject& n)
{
    put(out, "<note>\n<content>\n");
    putText(out, n.title);
    put(out, "\r");
    putText(out, n.note);
    char* p = out.room(kMostNoteBytes);
    p = put(p, "\n</content>\n");
    p = putValue(p, kYear, n.year);
    p = putValue(p, kMonth, n.month);
    p = putValue(p, kDay, n.day);
    p = putValue(p, kBook, n.book);
    p = putValue(p, kChapter, n.chapter);
    p = putValue(p, kVerse1, n.verse);
    p = putValue(p, kVerse2, n.verse);
    out.wrote(put(p, "</note>\n"));
}

constexpr qsizetype kMostHighlightBytes = 40 + 4 * kMostValueBytes;

void putHighlights(Output& out, const HighlightGrid& highlights)
{
    put(out, "<highlightsList>\n");
    const std::uint8_t* cell = highlights.cells();
    const auto& counts = canon::verseCounts();
    for (int b = 0; b < int(counts.size()) && out.ok(); ++b) {
        for (int c = 0; c < int(counts[b].size()); ++c) {
            for (int v = 0; v < counts[b][c]; ++v, ++cell) {
                if (*cell == 0)
                    continue;
                char* p = put(out.room(kMostHighlightBytes), "<highlightitem>\n");
                p = putValue(p, kBook, b);
                p = putValue(p, kChapter, c);
                p = putValue(p, kVerse, v);
                p = putValue(p, kColour, *cell - 1);
                out.wrote(put(p, "</highlightitem>\n"));
            }
        }
    }
    put(out, "</highlightsList>");
}

constexpr qsizetype kMostBookmarkBytes = 40 + 3 * kMostValueBytes;

// The most bytes of a note's block.
qsizetype mostNoteBytes(const NoteDataObject& n)
{
    return (n.title.size() + n.note.size()) * xmlchars::kMostEscapedBytesPerUnit + kMostNoteBytes + 32;
}

// The notes' blocks of a file that goes to a sink, made in parts side by side and handed on
// in order; a round of parts is made while the one before is written.
void putNotesInParts(Output& out, const QList<NoteDataObject>& notes)
{
    constexpr qsizetype kNotesPerPart = 256;
    constexpr qsizetype kPartsPerRound = 32;
    const qsizetype parts = (notes.size() + kNotesPerPart - 1) / kNotesPerPart;
    for (qsizetype round = 0; round < parts && out.ok(); round += kPartsPerRound) {
        std::vector<QByteArray> made(size_t(std::min(kPartsPerRound, parts - round)));
        inBatches(
            made.size(),
            [&](size_t from, size_t to) {
                for (size_t k = from; k < to; ++k) {
                    const qsizetype first = (round + qsizetype(k)) * kNotesPerPart;
                    const qsizetype last = std::min(notes.size(), first + kNotesPerPart);
                    qsizetype most = 0;
                    for (qsizetype i = first; i < last; ++i)
                        most += mostNoteBytes(notes.at(i));
                    Output part(most);
                    for (qsizetype i = first; i < last; ++i)
                        putNote(part, notes.at(i));
                    made[k] = part.takeMade();
                }
            },
            1);
        for (QByteArray& piece : made)
            out.handOver(std::move(piece));
    }
}

void putFile(Output& out, const UserDataSet& data)
{
    put(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dataList>\n<check>kindreluserdata</check>\n");
    if (!data.notes.isEmpty()) {
        put(out, "<notesList>\n");
        if (out.streams()) {
            putNotesInParts(out, data.notes);
        } else {
            for (const NoteDataObject& n : std::as_const(data.notes))
                putNote(out, n);
        }
        if (!out.ok())
            return;
        put(out, "</notesList>");
    }
    putHighlights(out, data.highlights);
    if (!data.bookmarks.isEmpty()) {
        put(out, "<bookmarksList>\n");
        for (const BookmarkEntry& bookmark : std::as_const(data.bookmarks)) {
            char* p = put(out.room(kMostBookmarkBytes), "<bookmarkitem>\n");
            p = putValue(p, kBook, bookmark.book);
            p = putValue(p, kChapter, bookmark.chapter);
            p = putValue(p, kVerse, bookmark.verse);
            out.wrote(put(p, "</bookmarkitem>\n"));
        }
        put(out, "</bookmarksList>");
    }
    put(out, "</dataList>");
}

// Enough for the whole file, so the buffer is reserved once; pages never written are
// never touched, and the rest is given back at the end.
qsizetype mostFileBytes(const UserDataSet& data)
{
    qsizetype bytes = 256;
    for (const NoteDataObject& n : std::as_const(data.notes))
        bytes += mostNoteBytes(n);
    return bytes + qsizetype(data.highlights.highlightedCount()) * kMostHighlightBytes
        + data.bookmarks.size() * kMostBookmarkBytes;
}

} // namespace

QByteArray exportBytes()
{
    notesarrival::await();
    return exportBytes(UserDataSet { Global::notes, Global::highlights, Global::bookmarks });
}

QByteArray exportBytes(const UserDataSet& data)
{
    Output out(mostFileBytes(data));
    putFile(out, data);
    return out.takeBytes();
}

bool exportTo(const files::ByteSink& sink)
{
    notesarrival::await();
    Output out(sink);
    putFile(out, UserDataSet { Global::notes, Global::highlights, Global::bookmarks });
    return out.finish();
}

} // namespace userdatafile
