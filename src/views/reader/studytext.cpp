/*
 * Builds one label's text out of headings and verses, with a style byte kept for each character.
 * Headings come first, then verses, whose added words, words of Christ and note markers are taken
 * from the study data; finish then hands over the plain text, the places of markers and pieces,
 * and, if anything is styled, markup and format ranges. The text and its style bytes must grow
 * together, because finish reads both at the same index.
 */
#include "views/reader/studytext.h"

#include "library/studydata.h"
#include "study/styledtext.h"

#include <algorithm>
#include <numeric>

namespace {

// Raised Latin letters (there is no raised q).
const char16_t kMarkers[] = u"\u1d43\u1d47\u1d9c\u1d48\u1d49\u1da0\u1d4d\u02b0\u2071\u02b2\u1d4f\u02e1\u1d50\u207f"
                            u"\u1d52\u1d56\u02b3\u02e2\u1d57\u1d58\u1d5b\u02b7\u02e3\u02b8\u1dbb";
// Less one for the terminating null, which must not count as a marker.
constexpr int kMarkerCount = int(sizeof kMarkers / sizeof kMarkers[0]) - 1;

} // namespace

StudyTextBuilder::StudyTextBuilder(QColor red) : red_(red) {}

QString StudyTextBuilder::markerLetter(int index)
{
    // The letters start over when they run out: with 25 of them, index 25 gives the first again. A
    // negative index counts as 0.
    return QString(QChar(kMarkers[std::max(0, index) % kMarkerCount]));
}

bool StudyTextBuilder::isMarkerLetter(QChar c)
{
    return std::find(std::begin(kMarkers), std::end(kMarkers) - 1, c.unicode()) != std::end(kMarkers) - 1;
}

QString StudyTextBuilder::withoutMarkers(const QString& text)
{
    QString out;
    // (Headings are read apart: see ChapterLabel::headingLength.)
    out.reserve(text.size());
    for (const QChar c : text)
        if (!isMarkerLetter(c))
            out += c;
    return out;
}

void StudyTextBuilder::plain(const QString& text)
{
    text_ += text;
    // Only the newly added tail is filled with None; earlier styles stay as they are.
    styles_.resize(text_.size(), None);
}

void StudyTextBuilder::headings(const QStringList& headings)
{
    for (const QString& h : headings) {
        text_ += h + u'\n';
        styles_.resize(text_.size(), Bold);
        // The line break itself is not bold, so each heading forms a run of its own.
        styles_.last() = None;
        styled_ = true;
    }
    // Measures all the text so far, line breaks included, so headings must be added before any
    // verse: "Ab" and "C" give 5.
    headingLength_ = int(text_.size());
}

void StudyTextBuilder::verse(const QString& text, const StudyVerse* study, int side, int verse)
{
    const int start = int(text_.size());
    if (!study || study->isEmpty()) {
        plain(text);
        pieces_.append({start, int(text.size()), side});
        return;
    }
    QList<unsigned char> styles(text.size(), None);
    // Spans are half-open and cut to the verse's length; styles are combined as bits, so a letter
    // can be both red and italic.
    auto mark = [&styles](const QList<StudySpan>& spans, unsigned char style) {
        for (const StudySpan& s : spans)
            for (int i = std::max(0, s.begin); i < std::min(s.end, int(styles.size())); ++i)
                styles[i] |= style;
    };
    if (red_.isValid())
        mark(study->christ, Red);
    mark(study->added, Italic);
    // Notes in the order of their places; a marker follows the text before its place.
    QList<int> order(study->notes.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indexes rather than the notes, so a marker can still name its note's place in the
    // study data; notes at one place keep their order.
    std::stable_sort(order.begin(), order.end(), [study](int a, int b) { return study->notes[a].at < study->notes[b].at; });
    int from = 0;
    for (int k = 0; k < order.size(); ++k) {
        // Never before the text already copied nor past the end. With notes at 6 and 2, the one at
        // 2 gets the first letter yet keeps index 1; two at the same place get adjacent markers.
        const int at = std::clamp(study->notes[order[k]].at, from, int(text.size()));
        text_ += QStringView(text).mid(from, at - from);
        styles_.append(styles.mid(from, at - from));
        // Taken before the letter is added, so the position is that of the marker itself.
        markers_.append({int(text_.size()), side, verse, order[k]});
        text_ += markerLetter(k);
        styles_.append(None);
        from = at;
    }
    text_ += QStringView(text).mid(from);
    styles_.append(styles.mid(from));
    // The length counts the markers put in, not just the verse's own text.
    pieces_.append({start, int(text_.size()) - start, side});
    styled_ |= !markers_.isEmpty() || std::any_of(styles.begin(), styles.end(), [](unsigned char s) { return s != None; });
}

void StudyTextBuilder::finish(ChapterLabel& label)
{
    label.text = text_;
    label.headingLength = headingLength_;
    label.markers = markers_;
    label.pieces = pieces_;
    label.styled.clear();
    label.formats.clear();
    // Wholly plain text leaves the markup and formats empty.
    if (!styled_)
        return;
    // Runs of one style, each closed before the next opens, so the tags always nest.
    const QString redOpen = u"<font color=\""_qs + red_.name() + u"\">"_qs;
    QString& out = label.styled;
    out.reserve(text_.size() * 2);
    int i = 0;
    while (i < text_.size()) {
        const unsigned char style = styles_[i];
        int end = i;
        while (end < text_.size() && styles_[end] == style)
            ++end;
        if (style & Bold) {
            out += u"<b>"_qs;
            // Format ranges count characters of the plain text, not of the markup. Red has no
            // range and appears only in the markup.
            QTextLayout::FormatRange range;
            range.start = i;
            range.length = end - i;
            range.format.setFontWeight(QFont::Bold);
            label.formats.append(range);
        }
        if (style & Red)
            out += redOpen;
        if (style & Italic) {
            out += u"<i>"_qs;
            QTextLayout::FormatRange range;
            range.start = i;
            range.length = end - i;
            range.format.setFontItalic(true);
            label.formats.append(range);
        }
        // Escaped run by run, so that characters of the text are not taken for tags.
        appendEscapedForStyledText(out, QStringView(text_).mid(i, end - i));
        if (style & Italic)
            out += u"</i>"_qs;
        if (style & Red)
            out += u"</font>"_qs;
        if (style & Bold)
            out += u"</b>"_qs;
        i = end;
    }
}
