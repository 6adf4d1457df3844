/*
 * Turns the marks attached to each placed verse into the study document, counting what was kept
 * and listing what had to be dropped. makeCompanion walks marks and verse texts by the same book,
 * chapter and verse indexes, and converts byte offsets to UTF-16 offsets through a table built for
 * each verse. Cross-references take a longer way: their written text is parsed into places in the
 * file's own numbering, which join the places the source gives directly, and kjvRange then moves
 * them to King James positions. Ranges in the study data are 0-based, while chapters and verses of
 * a SourcePlace count from 1.
 */
#include "companion.h"

#include "../swordexport/study.h"
#include "bookorder.h"
#include "books.h"
#include "library/studyformat.h"
#include "model/canon.h"
#include "study/referenceparser.h"

#include <algorithm>
#include <optional>

namespace libraryimport {
namespace {

using swordexport::StudyPlace;
using swordexport::StudyRange;

// Offsets are u16 in the document.
constexpr int kMaxOffset = 0xFFFF;

// Takes 0-based indexes, so (0, 31, 0) reads "Genesis 32:1".
std::string verseName(int b, int c, int v)
{
    return std::string(hebrewlib::englishName(b)) + " " + std::to_string(c + 1) + ":" + std::to_string(v + 1);
}

// UTF-16 code units before each byte of a UTF-8 text, and at its end.
std::vector<int> utf16Offsets(std::string_view text)
{
    std::vector<int> at(text.size() + 1, 0);
    int units = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        at[i] = units;
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte carries the whole count of its character, 2 units from 0xF0 up (a
        // surrogate pair) and 1 otherwise; continuation bytes add nothing. The three bytes of "éa"
        // give the table 0, 1, 1, 2, so an offset inside a character lands just after it.
        if ((c & 0xC0) != 0x80)
            units += c >= 0xF0 ? 2 : 1;
    }
    at[text.size()] = units;
    return at;
}

// A place the file numbers its way, at its King James place; a whole chapter when no verse is
// named. Nothing outside the canon.
std::optional<StudyRange> kjvRange(const SourcePlace& p, const Schemes& schemes, Scheme scheme)
{
    if (p.book < 0 || p.book >= canon::kBookCount || p.chapter <= 0)
        return std::nullopt;
    // Only verse 1 is mapped here; the result is the whole King James chapter it falls in, even
    // where the file divides its chapters elsewhere.
    if (p.verse <= 0) {
        const std::optional<Mapped> start = schemes.toKjv(scheme, p.book, p.chapter, 1);
        if (!start)
            return std::nullopt;
        const int b = start->first.book, c = start->first.chapter - 1;
        return StudyRange { { b, c, 0 }, { b, c, canon::verseCount(b, c) - 1 } };
    }
    const std::optional<Mapped> first = schemes.toKjv(scheme, p.book, p.chapter, p.verse);
    // A lastVerse below verse, such as 0, stands for a single verse.
    const std::optional<Mapped> last = schemes.toKjv(scheme, p.book, p.chapter, std::max(p.verse, p.lastVerse));
    if (!first || !last)
        return std::nullopt;
    // A verse mapped to 0 is a title, which has no index of its own, so it is taken as verse 1.
    // The end uses the larger of verse and last, so a mapping that reaches over several verses is
    // covered to its end.
    StudyRange r { { first->first.book, first->first.chapter - 1, std::max(first->first.verse, 1) - 1 },
        { last->first.book, last->first.chapter - 1, std::max({ last->first.verse, last->last, 1 }) - 1 } };
    // A range stays inside one chapter. If 32:1-3 mapped to 31:55 and 32:2, the end would lie in
    // another chapter and only 31:55 would remain.
    if (r.last.book != r.first.book || r.last.chapter != r.first.chapter || r.last.verse < r.first.verse)
        r.last = r.first;
    if (!canon::isValidVerse(r.first.book, r.first.chapter, r.first.verse)
        || !canon::isValidVerse(r.last.book, r.last.chapter, r.last.verse))
        return std::nullopt;
    return r;
}

// "Isa 7:14; 9:6", "Mt 5:3, 10", "Jes 7,14; Mi 5,1": the places a cross-reference writes, in the
// file's numbering. A piece of numbers alone continues the book before it, after a comma its
// chapter too.
std::vector<SourcePlace> writtenPlaces(const std::string& text, const ReferenceParser& parser, int* unread)
{
    std::vector<SourcePlace> out;
    const QString all = QString::fromStdString(text);
    int book = -1, chapter = -1;
    qsizetype start = 0;
    bool afterComma = false;
    while (start <= all.size()) {
        qsizetype end = start;
        // A comma ends a piece only when a space follows, which keeps "Jes 7,14" whole while "Mt
        // 5:3, 10" becomes "Mt 5:3" and "10".
        while (end < all.size() && all[end] != u';' && !(all[end] == u',' && end + 1 < all.size() && all[end + 1] == u' '))
            ++end;
        QString piece = all.mid(start, end - start).trimmed();
        while (piece.endsWith(u'.'))
            piece.chop(1);
        const bool nextAfterComma = end < all.size() && all[end] == u',';
        start = end + 1;
        if (piece.isEmpty()) {
            afterComma = nextAfterComma;
            continue;
        }
        ReferenceParser::Result r = parser.parse(piece);
        // The full parse comes first, so a book name that begins with a digit is not mistaken for
        // bare numbers. After "Mt 5:3", the piece "10" fails it and, coming after a comma, is read
        // as "5:10"; after a semicolon it would be handed over as plain "10".
        if (!r.ok() && book >= 0 && piece.front().isDigit()) {
            const bool verseOnly = afterComma && chapter >= 0 && !piece.contains(u':') && !piece.contains(u',')
                && !piece.contains(u'.');
            r = parser.parseFor(book, verseOnly ? QString::number(chapter + 1) + u':' + piece : piece);
        }
        afterComma = nextAfterComma;
        // An unread piece leaves book and chapter as they were, so later bare numbers continue the
        // last place that could be read.
        if (!r.ok()) {
            ++*unread;
            continue;
        }
        const BibleReference& at = r.reference;
        book = at.book;
        chapter = at.chapter;
        // Back to counting from 1, as kjvRange expects; a verse of -1 becomes 0, which it takes as
        // the whole chapter.
        out.push_back({ at.book, at.chapter + 1, at.verse + 1, std::max(at.verse, at.lastVerse) + 1 });
    }
    return out;
}

// A written letter decides the language, and the testament only where there is none: "G25" is
// Greek anywhere, "25" is Greek in the New Testament and Hebrew in the Old. The text must not be
// empty and needs digits after the letter, because std::stoi throws when it finds no number.
std::uint16_t strongValue(const std::string& written, bool newTestament)
{
    const bool greek = written.front() == 'G' || (written.front() != 'H' && newTestament);
    const size_t digits = written.front() == 'G' || written.front() == 'H' ? 1 : 0;
    return std::uint16_t(std::stoi(written.substr(digits)) | (greek ? studyformat::kGreek : 0));
}

// Spans of words of Christ that only blanks part read as one.
std::vector<swordexport::StudySpan> joined(std::vector<swordexport::StudySpan> spans, const std::string& text)
{
    std::sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) { return a.begin < b.begin; });
    std::vector<swordexport::StudySpan> out;
    for (const auto& s : spans) {
        // With spans sorted by begin, only the gap to the last one matters. Spans 0-5 and 6-9 with
        // a space at byte 5 become 0-9; for overlapping spans std::min makes the gap empty, so
        // they merge too.
        if (!out.empty() && s.begin >= out.back().begin
            && std::all_of(text.begin() + std::min(out.back().end, s.begin), text.begin() + s.begin,
                [](char c) { return c == ' '; })) {
            out.back().end = std::max(out.back().end, s.end);
            continue;
        }
        out.push_back(s);
    }
    return out;
}

} // namespace

// Expects placement.verses to have an entry wherever placement.marks has one. Empty marks give an
// empty Companion.
Companion makeCompanion(const Placement& placement, const Schemes& schemes, const std::vector<std::string>& bookTitles,
    const std::vector<std::string>& shortBookTitles)
{
    Companion out;
    if (placement.marks.empty())
        return out;
    QStringList names, shortNames, codes;
    // Missing titles are filled with empty strings, so that position in each list remains the
    // canon index.
    for (int b = 0; b < canon::kBookCount; ++b) {
        names << QString::fromStdString(b < int(bookTitles.size()) ? bookTitles[size_t(b)] : std::string());
        shortNames << QString::fromStdString(b < int(shortBookTitles.size()) ? shortBookTitles[size_t(b)] : std::string());
        codes << QString::fromLatin1(usfxCode(b));
    }
    const ReferenceParser parser(names, shortNames, codes);
    const Scheme scheme = placement.choice.scheme;

    std::vector<std::vector<std::vector<swordexport::StudyVerse>>> study(placement.marks.size());
    bool any = false;
    for (size_t b = 0; b < placement.marks.size(); ++b) {
        study[b].resize(placement.marks[b].size());
        const bool newTestament = canon::isNewTestament(int(b));
        for (size_t c = 0; c < placement.marks[b].size(); ++c) {
            study[b][c].resize(placement.marks[b][c].size());
            for (size_t v = 0; v < placement.marks[b][c].size(); ++v) {
                const SourceMarks& m = placement.marks[b][c][v];
                if (m.empty())
                    continue;
                const std::string& text = placement.verses[b][c][v];
                const std::vector<int> units = utf16Offsets(text);
                // Offsets past either end of the verse are pulled to that end, so the table is
                // never read out of bounds.
                auto unit = [&](int byte) { return units[size_t(std::clamp<int>(byte, 0, int(text.size())))]; };
                const std::string here = verseName(int(b), int(c), int(v));
                // The last table entry is the verse's whole length. A verse over the limit loses
                // all its marks, but its empty slot stays and keeps the later verses in position.
                if (units.back() > kMaxOffset) {
                    out.leftOut.push_back(here + ": the verse is too long for study data");
                    continue;
                }
                swordexport::StudyVerse& s = study[b][c][v];
                s.headings = m.headings;
                for (const SourceNote& n : m.notes) {
                    swordexport::StudyNote note;
                    note.at = unit(n.at);
                    note.crossReference = n.crossReference;
                    if (!n.crossReference) {
                        note.text = n.text;
                        ++out.footnotes;
                        s.notes.push_back(std::move(note));
                        continue;
                    }
                    int outside = 0, unread = 0;
                    std::vector<SourcePlace> places = n.places;
                    if (!n.text.empty()) {
                        const std::vector<SourcePlace> written = writtenPlaces(n.text, parser, &unread);
                        places.insert(places.end(), written.begin(), written.end());
                    }
                    for (const SourcePlace& p : places) {
                        if (const std::optional<StudyRange> r = kjvRange(p, schemes, scheme))
                            note.places.push_back(*r);
                        else
                            ++outside;
                    }
                    if (outside)
                        out.leftOut.push_back(here + ": " + std::to_string(outside) + " place(s) of a cross-reference outside the canon");
                    if (unread)
                        out.leftOut.push_back(here + ": a cross-reference \"" + n.text + "\" names " + std::to_string(unread)
                            + " place(s) that cannot be read");
                    // A cross-reference that leads nowhere is dropped and not counted; the
                    // reasons, if any, were recorded just above.
                    if (note.places.empty())
                        continue;
                    ++out.crossReferences;
                    s.notes.push_back(std::move(note));
                }
                std::vector<swordexport::StudySpan> christ;
                for (const SourceSpan& sp : m.christ)
                    christ.push_back({ sp.begin, sp.end });
                // Joining comes before the conversion, since it looks at the bytes of the text
                // between spans.
                for (const swordexport::StudySpan& sp : joined(std::move(christ), text))
                    s.christ.push_back({ unit(sp.begin), unit(sp.end) });
                // A word with two numbers yields two entries over the same span, and each adds to
                // the count.
                for (const SourceWord& w : m.words)
                    for (const std::string& number : w.strongs) {
                        s.words.push_back({ unit(w.begin), unit(w.end), strongValue(number, newTestament) });
                        ++out.strongs;
                    }
                out.headings += int(s.headings.size());
                out.christVerses += !s.christ.empty();
                any = any || !s.empty();
            }
        }
    }
    // Marks alone are not enough: if all of them were dropped, bytes stays empty and there is no
    // companion.
    if (any)
        out.bytes = swordexport::writeStudyDocument(study);
    return out;
}

} // namespace libraryimport
