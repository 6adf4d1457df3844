/*
 * Reads the study companion of a text: headings, notes, marked spans and Strong's numbers, stored
 * as one binary block per chapter. load() opens the file and parse() checks the header and the
 * chapter table, but no chapter is decoded until chapter() is asked for it. Decoded chapters are
 * kept in a small ring under a mutex, and verse(), words() and strongsAt() all go through it. A
 * damaged chapter comes back empty, while a broken header or table rejects the whole document.
 */
#include "library/studydata.h"

#include "library/studyformat.h"
#include "model/canon.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <algorithm>
#include <cstring>
#include <optional>

Q_LOGGING_CATEGORY(lcStudy, "kindrel.study")

namespace {

// Reads little-endian fields from one chapter's bytes; any read past the end fails the
// whole chapter.
class Fields {
public:
    explicit Fields(const std::string& bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return pos_ == bytes_.size(); }
    size_t left() const { return bytes_.size() - pos_; }

    // Like the other readers, gives zero once a read has failed, so callers may read several
    // fields and check ok() afterwards.
    unsigned u8()
    {
        if (!need(1))
            return 0;
        return static_cast<unsigned char>(bytes_[pos_++]);
    }
    unsigned u16()
    {
        if (!need(2))
            return 0;
        // Low byte first: the bytes 0x34 0x12 give 0x1234.
        const unsigned v = static_cast<unsigned char>(bytes_[pos_]) | (static_cast<unsigned char>(bytes_[pos_ + 1]) << 8);
        pos_ += 2;
        return v;
    }
    QString text()
    {
        const unsigned n = u16();
        if (!need(n))
            return {};
        const QString s = QString::fromUtf8(bytes_.data() + pos_, qsizetype(n));
        pos_ += n;
        return s;
    }
    // Fails early when a count promises more records than bytes remain.
    bool room(size_t count, size_t eachBytes)
    {
        if (count * eachBytes > left())
            ok_ = false;
        return ok_;
    }

private:
    // Failure sticks: after one read too far, later ones fail as well, even those of zero bytes.
    bool need(size_t n)
    {
        if (!ok_ || n > left())
            ok_ = false;
        return ok_;
    }
    // Held by reference, so the string must outlive the reader.
    const std::string& bytes_;
    size_t pos_ = 0;
    bool ok_ = true;
};

std::optional<StudyPlace> placeOf(unsigned b, unsigned c, unsigned v)
{
    if (!canon::isValidVerse(int(b), int(c), int(v)))
        return std::nullopt;
    return StudyPlace{int(b), int(c), int(v)};
}

// One bit of the value tells Greek from Hebrew and the remaining bits are the number: 1254 without
// the bit gives "H1254".
QString strongName(unsigned value)
{
    const bool greek = value & studyformat::kGreek;
    return (greek ? QLatin1Char('G') : QLatin1Char('H')) + QString::number(value & ~unsigned(studyformat::kGreek));
}

// Reads one verse: the five counts, then headings, notes, words of Christ, added words and tagged
// words. Nothing marks where a section starts, so each record must be consumed in full even when
// it is not kept.
bool readVerse(Fields& in, StudyVerse& v)
{
    const unsigned headings = in.u8(), notes = in.u8(), christ = in.u16(), added = in.u16(), words = in.u16();
    // The smallest size of each record: a heading is at least its 2-byte length; a note is 2 for
    // its position, 1 for its kind, 2 for the text length and 1 for the place count. Checking
    // first keeps a false count from reserving memory below.
    if (!in.room(headings, 2) || !in.room(notes, 6) || !in.room(size_t(christ) + added, 4) || !in.room(words, 6))
        return false;
    for (unsigned i = 0; i < headings && in.ok(); ++i) {
        const QString h = in.text();
        if (!h.isEmpty())
            v.headings.append(h);
    }
    for (unsigned i = 0; i < notes && in.ok(); ++i) {
        StudyNote n;
        n.at = int(in.u16());
        const unsigned kind = in.u8();
        n.text = in.text();
        n.crossReference = kind == studyformat::kCrossReference;
        const unsigned places = in.u8();
        if (!in.room(places, studyformat::kPlaceBytes))
            return false;
        for (unsigned p = 0; p < places; ++p) {
            // Initializers in one declaration run from left to right, so the bytes are taken in
            // file order; as arguments of one function call they would have no fixed order.
            const unsigned b1 = in.u8(), c1 = in.u8(), v1 = in.u8(), b2 = in.u8(), c2 = in.u8(), v2 = in.u8();
            const auto first = placeOf(b1, c1, v1), last = placeOf(b2, c2, v2);
            // A reference is kept only if both its ends exist in the canon; its six bytes are
            // consumed either way.
            if (first && last)
                n.places.append({*first, *last});
        }
        // A note of an unknown kind, or one that says nothing, is passed over.
        if (kind <= studyformat::kCrossReference && (!n.text.isEmpty() || !n.places.isEmpty()))
            v.notes.append(std::move(n));
    }
    auto spans = [&in](unsigned count, QList<StudySpan>& out) {
        for (unsigned i = 0; i < count && in.ok(); ++i) {
            const int begin = int(in.u16()), end = int(in.u16());
            if (begin < end)
                out.append({begin, end});
        }
    };
    spans(christ, v.christ);
    spans(added, v.added);
    v.words.reserve(words);
    for (unsigned i = 0; i < words && in.ok(); ++i) {
        const int begin = int(in.u16()), end = int(in.u16());
        const unsigned strong = in.u16();
        // Leaves out empty or reversed spans and words whose number is zero once the Greek bit is
        // removed.
        if (begin < end && (strong & ~unsigned(studyformat::kGreek)) != 0)
            v.words.append({begin, end, strongName(strong)});
    }
    return in.ok();
}

std::uint32_t le32(const char* p)
{
    std::uint32_t v = 0;
    // Starts at the highest byte and shifts it up: 01 02 00 00 gives 0x0201, or 513.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

} // namespace

QString StudyData::companionPath(const QString& textPath)
{
    if (textPath.isEmpty())
        return {};
    const QFileInfo info(textPath);
    // Only the last suffix is replaced, so "web.en.xml" leads to "web.en.study" in the same
    // folder.
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".study"));
}

std::unique_ptr<StudyData> StudyData::load(const QString& path, QString* error)
{
    if (error)
        error->clear();
    // A missing companion returns null with the error left empty, which lets the caller tell it
    // from a file that could not be read.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return nullptr;
    DocumentSource source;
    if (!DocumentSource::openFile(path, kMaxDocumentBytes, source, error))
        return nullptr;
    return parse(std::move(source), error);
}

std::unique_ptr<StudyData> StudyData::parse(DocumentSource source, QString* error)
{
    using namespace studyformat;
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return nullptr;
    };
    const size_t tableEnd = kHeaderBytes + size_t(canon::kChapterTotal) * kTableEntryBytes;
    std::string head(tableEnd, '\0');
    if (source.size() < tableEnd || source.read(0, tableEnd, head.data()) != tableEnd)
        return fail(QStringLiteral("too short for a study document"));
    if (std::memcmp(head.data(), kMagic, sizeof kMagic) != 0)
        return fail(QStringLiteral("not a study document"));
    if (le32(head.data() + 8) != std::uint32_t(canon::kChapterTotal))
        return fail(QStringLiteral("a study document for another canon"));
    std::unique_ptr<StudyData> study(new StudyData);
    study->flags_ = le32(head.data() + 12);
    study->table_.resize(size_t(canon::kChapterTotal));
    for (size_t i = 0; i < study->table_.size(); ++i) {
        const char* entry = head.data() + kHeaderBytes + i * kTableEntryBytes;
        Block b{le32(entry), le32(entry + 4)};
        // Length zero means the chapter has no study data, so its offset is not checked.
        if (b.length == 0)
            continue;
        // The offset is compared with the size first, so the subtraction cannot wrap around. A
        // block may not reach back into the header or the table either.
        if (b.offset < tableEnd || b.length > kMaxChapterBytes || b.offset > source.size() ||
            b.length > source.size() - b.offset)
            return fail(QStringLiteral("chapter %1 lies outside the document").arg(i + 1));
        study->table_[i] = b;
    }
    study->source_ = std::move(source);
    return study;
}

bool StudyData::hasHeadings() const { return flags_ & studyformat::kHasHeadings; }
bool StudyData::hasNotes() const { return flags_ & studyformat::kHasNotes; }
bool StudyData::hasWordsOfChrist() const { return flags_ & studyformat::kHasChrist; }
bool StudyData::hasAddedWords() const { return flags_ & studyformat::kHasAdded; }
bool StudyData::hasStrongs() const { return flags_ & studyformat::kHasStrongs; }

// Never returns null: a chapter without data, unreadable or damaged comes back with no verses.
std::shared_ptr<const StudyChapter> StudyData::decode(int ordinal) const
{
    auto chapter = std::make_shared<StudyChapter>();
    const Block b = table_[size_t(ordinal)];
    if (b.length == 0)
        return chapter;
    std::string bytes(b.length, '\0');
    if (source_.read(b.offset, b.length, bytes.data()) != b.length)
        return chapter;
    int book = 0;
    // Finds the last book that starts at or before the ordinal. Genesis has 50 chapters, so
    // ordinal 52 belongs to book 1, and subtracting 50 gives its chapter 2, both counted from
    // zero.
    while (book + 1 < canon::kBookCount && canon::chapterOrdinal(book + 1, 0) <= ordinal)
        ++book;
    const int count = canon::verseCount(book, ordinal - canon::chapterOrdinal(book, 0));
    Fields in(bytes);
    if (int(in.u16()) != count) {
        qCWarning(lcStudy) << "study chapter" << ordinal << "has another verse count";
        return chapter;
    }
    chapter->verses.resize(size_t(count));
    for (StudyVerse& v : chapter->verses) {
        if (!readVerse(in, v))
            break;
    }
    // Bytes left over count as damage too, since they mean the records were not what the counts
    // said. All verses are dropped, including those read before the fault.
    if (!in.ok() || !in.atEnd()) {
        qCWarning(lcStudy) << "study chapter" << ordinal << "is damaged";
        chapter->verses.clear();
    }
    return chapter;
}

std::shared_ptr<const StudyChapter> StudyData::chapter(int book, int chapter) const
{
    if (!canon::isValidChapter(book, chapter))
        return std::make_shared<StudyChapter>();
    const int ordinal = canon::chapterOrdinal(book, chapter);
    // Held during the decoding as well, so two threads asking for the same chapter do not both
    // decode it.
    std::lock_guard lock(mutex_);
    for (const auto& [at, kept] : kept_) {
        if (kept && at == ordinal)
            return kept;
    }
    auto decoded = decode(ordinal);
    // Replaces the chapter decoded longest ago, however recently it was used. Callers still
    // holding that one keep it alive through their shared pointer.
    kept_[size_t(nextKept_)] = {ordinal, decoded};
    nextKept_ = (nextKept_ + 1) % kKept;
    return decoded;
}

StudyVerse StudyData::verse(int book, int chapter, int verse) const
{
    const auto c = this->chapter(book, chapter);
    if (verse < 0 || size_t(verse) >= c->verses.size())
        return {};
    return c->verses[size_t(verse)];
}

QList<StudyWord> StudyData::words(int book, int chapter, int verse) const
{
    return this->verse(book, chapter, verse).words;
}

QStringList StudyData::strongsAt(int book, int chapter, int verse, int offset) const
{
    QStringList out;
    for (const StudyWord& w : words(book, chapter, verse)) {
        // The end is exclusive, so an offset just behind a word does not match it. A word with two
        // numbers is stored as two entries with the same span, and both numbers are returned.
        if (offset >= w.begin && offset < w.end && !out.contains(w.strong))
            out.append(w.strong);
    }
    return out;
}

size_t StudyData::memoryBytes() const
{
    // Covers the object, what the source holds and the chapter table; the contents of decoded
    // chapters are not counted.
    return sizeof(*this) + source_.heldBytes() + table_.capacity() * sizeof(Block);
}
