/*
 * Finds Bible references in running text and turns them into links, and reads such links back into
 * places. Patterns pick out candidates, the parser resolves the book, and the canon check drops
 * places that do not exist. Full references and their continuations are gathered first, then verse
 * lists of the given chapter. The results are sorted and freed of overlaps, which the link writer
 * relies on when it copies the text between them. Positions count from the start of the text, and
 * places are 0-based.
 */
#include "study/referencefinder.h"

#include "model/canon.h"
#include "model/global.h"

#include <QRegularExpression>
#include <memory>

namespace {

// A book's name (a leading number, letters, a full stop), then chapter:verse[-verse].
const QRegularExpression& fullReference()
{
    // The lookbehind keeps a match from starting inside a word or number. The lookahead at the end
    // also stops the pattern from settling for fewer digits: "3:1612" is not read as 3:161.
    static const QRegularExpression re(
        uR"((?<![\p{L}\d])((?:[1-3] ?)?\p{L}[\p{L}\p{M}]{1,20}\.?) ?(\d{1,3}):(\d{1,3})(?:[-–](\d{1,3}))?(?![\d:]))"_qs);
    return re;
}
// "; 22:2" after a reference: another chapter of its book.
const QRegularExpression& nextChapter()
{
    // \G ties the match to the offset passed in, so a continuation has to follow directly on the
    // reference before it. Without it the search would run on to any later "; 22:2".
    static const QRegularExpression re(uR"(\G\s*;\s*(\d{1,3}):(\d{1,3})(?:[-–](\d{1,3}))?(?![\d:]))"_qs);
    return re;
}
// ", 14" after a reference: another verse of its chapter (not the start of another "14:2").
const QRegularExpression& nextVerse()
{
    // In "3:16, 14:2" the 14 is refused for the colon after it, and a shorter match of 1 for the
    // digit after it.
    static const QRegularExpression re(uR"(\G\s*,\s*(\d{1,3})(?:[-–](\d{1,3}))?(?![\d:]))"_qs);
    return re;
}
// "(1-5)" and a line that begins "Verses 6-13": verses of the chapter the text is about.
const QRegularExpression& chapterVerses()
{
    // '^' matches only at the start of the text here, so the lookbehind for a line feed covers the
    // other lines. Groups 1 and 2 belong to the bracketed form, 3 to 5 to the "Verses" form.
    static const QRegularExpression re(
        uR"(\((\d{1,3})(?:[-–](\d{1,3}))?\)|(?:^|(?<=\n))(Verses? (\d{1,3})(?:[-–](\d{1,3}))?)(?![\d:]))"_qs);
    return re;
}

// Turns a captured 1-based number into a 0-based one; a group that took no part gives `otherwise`.
// A missing last verse thus becomes the first verse, a range of one.
int number(const QRegularExpressionMatch& m, int group, int otherwise)
{
    return m.hasCaptured(group) && !m.captured(group).isEmpty() ? m.captured(group).toInt() - 1 : otherwise;
}

bool valid(const BibleReference& r)
{
    return canon::isValidVerse(r.book, r.chapter, r.verse) && canon::isValidVerse(r.book, r.chapter, r.lastVerse)
        && r.lastVerse >= r.verse;
}

} // namespace

QList<FoundReference> findReferences(const QString& text, const ReferenceParser& parser, int book, int chapter)
{
    QList<FoundReference> found;
    auto it = fullReference().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // The range is left out of what the parser reads and added below, so valid() judges its
        // end.
        const ReferenceParser::Result read = parser.parse(m.captured(1) + u' ' + m.captured(2) + u':' + m.captured(3));
        if (!read.ok())
            continue;
        BibleReference r = read.reference;
        r.lastVerse = number(m, 4, r.verse);
        if (!valid(r))
            continue;
        found.append({int(m.capturedStart()), int(m.capturedLength()), r});
        // What follows it in the same book.
        qsizetype pos = m.capturedEnd();
        // `r` moves along with what was read. In "Re 2:7; 22:2, 5" the 5 is a verse of chapter 22,
        // not of chapter 2. The first piece that does not fit or is not in the canon ends the
        // chain.
        for (;;) {
            QRegularExpressionMatch more = nextChapter().match(text, pos);
            BibleReference next = r;
            if (more.hasMatch()) {
                next.chapter = number(more, 1, -1);
                next.verse = number(more, 2, -1);
                next.lastVerse = number(more, 3, next.verse);
            } else {
                more = nextVerse().match(text, pos);
                if (!more.hasMatch())
                    break;
                next.verse = number(more, 1, -1);
                next.lastVerse = number(more, 2, next.verse);
            }
            if (!valid(next))
                break;
            // The link covers the numbers, not the separator before them.
            qsizetype start = more.capturedStart(1);
            found.append({int(start), int(more.capturedEnd() - start), next});
            r = next;
            pos = more.capturedEnd();
        }
    }
    if (canon::isValidChapter(book, chapter)) {
        auto verses = chapterVerses().globalMatch(text);
        while (verses.hasNext()) {
            const QRegularExpressionMatch m = verses.next();
            const bool parenthesised = !m.captured(1).isEmpty();
            BibleReference r{book, chapter, number(m, parenthesised ? 1 : 4, -1), -1};
            r.lastVerse = number(m, parenthesised ? 2 : 5, r.verse);
            if (!valid(r))
                continue;
            // The numbers inside the brackets, or the whole "Verses 6-13".
            const qsizetype start = parenthesised ? m.capturedStart(1) : m.capturedStart(3);
            // The match ends after the closing bracket, so one is taken off. For "(1-5)" at
            // position 10 the link starts at 11 and ends at 14, three characters long.
            const qsizetype end = parenthesised ? m.capturedEnd(0) - 1 : m.capturedEnd(3);
            found.append({int(start), int(end - start), r});
        }
    }
    // The two passes each add in their own order, and the overlap check looks only at the last one
    // kept, so it needs them sorted by start.
    std::sort(found.begin(), found.end(), [](const FoundReference& a, const FoundReference& b) { return a.start < b.start; });
    // Overlaps are dropped: the first found stands.
    QList<FoundReference> out;
    for (const FoundReference& f : found)
        if (out.isEmpty() || f.start >= out.last().start + out.last().length)
            out.append(f);
    return out;
}

QString referenceLink(const BibleReference& place)
{
    // John 3:16 becomes "ref:42.2.15". A whole chapter has verse -1 and is linked to its first
    // verse.
    return u"ref:%1.%2.%3"_qs.arg(place.book).arg(place.chapter).arg(std::max(0, place.verse));
}

std::optional<BibleReference> placeOfLink(const QString& link)
{
    if (!link.startsWith(u"ref:"_qs))
        return std::nullopt;
    const QStringList parts = link.mid(4).split(u'.');
    if (parts.size() != 3)
        return std::nullopt;
    bool ok[3];
    BibleReference r{parts[0].toInt(&ok[0]), parts[1].toInt(&ok[1]), parts[2].toInt(&ok[2]), -1};
    r.lastVerse = r.verse;
    // The numbers are checked against the canon as well as for form, so a caller gets a place that
    // exists or nothing.
    if (!ok[0] || !ok[1] || !ok[2] || !canon::isValidVerse(r.book, r.chapter, r.verse))
        return std::nullopt;
    return r;
}

QString linkReferences(const QString& text, const ReferenceParser& parser, int book, int chapter)
{
    QString out;
    int from = 0;
    for (const FoundReference& f : findReferences(text, parser, book, chapter)) {
        // Text between links and inside them is escaped piece by piece; escaping the whole first
        // would shift the positions found.
        out += escapedForStyledText(text.mid(from, f.start - from));
        out += u"<a href=\""_qs + referenceLink(f.place) + u"\">"_qs + escapedForStyledText(text.mid(f.start, f.length))
            + u"</a>"_qs;
        from = f.start + f.length;
    }
    out += escapedForStyledText(text.mid(from));
    return out;
}

const ReferenceParser& currentReferenceParser()
{
    static QStringList names;
    static std::unique_ptr<ReferenceParser> parser;
    // The parser is rebuilt when the book names differ from those it was made with. That destroys
    // the old one, so a reference returned earlier must not be kept across calls.
    if (!parser || names != Global::bookNames) {
        names = Global::bookNames;
        parser = std::make_unique<ReferenceParser>(names);
    }
    return *parser;
}
