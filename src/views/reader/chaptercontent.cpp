/*
 * Turns the current reading position and settings in Global into the rows of one chapter: a header
 * row, then a row per verse. The build first works out which translations can be shown and fetches
 * their study data, then fills each row's labels according to the layout, sending verse text
 * through StudyTextBuilder. The result is a snapshot, so a later change of chapter, translation,
 * font size or theme needs another build. Positions and widths are set here as fractions, not
 * pixels.
 */
#include "views/reader/chaptercontent.h"

#include "library/bibletext.h"
#include "model/canon.h"
#include "model/global.h"
#include "skins/theme.h"
#include "views/reader/studytext.h"

namespace {

const QString kArial = QStringLiteral("ArialEmbedded");
const QString kTamil = QStringLiteral("Tamil");
const QString kNotAvailable = QStringLiteral("N/A");

QString familyFor(int bibleIndex)
{
    return bibleIndex == kTamilBibleIndex ? kTamil : kArial;
}

bool flag(const QList<bool>& list, int index)
{
    // An index out of range counts as false, the opposite of hasTestament, so a translation
    // without an entry is laid out left to right.
    return index >= 0 && index < list.size() && list.at(index);
}

QString verseText(const std::shared_ptr<const BibleText>& doc, int book, int chapter, int verse)
{
    return doc ? doc->verse(book, chapter, verse) : QString();
}

// The chapter's study data of a translation shown, or null.
std::shared_ptr<const StudyChapter> studyOf(const std::shared_ptr<const BibleText>& doc, bool shown, int book, int chapter)
{
    if (!shown || !doc || !doc->study())
        return nullptr;
    auto c = doc->study()->chapter(book, chapter);
    // A chapter without verse entries becomes null, so later code has a single case to test for
    // missing study data.
    return c->verses.empty() ? nullptr : c;
}

const StudyVerse* verseOf(const std::shared_ptr<const StudyChapter>& chapter, int verse)
{
    // The verse index counts from 0, and one past the data gives null: with 30 entries, index 29
    // is the last found. The pointer reaches into the chapter, so it is valid only while a shared
    // pointer keeps that chapter alive.
    return chapter && verse < int(chapter->verses.size()) ? &chapter->verses[size_t(verse)] : nullptr;
}

} // namespace

QString ChapterContent::fontFamily(int bibleIndex)
{
    return familyFor(bibleIndex);
}

bool ChapterContent::hasTestament(int bibleIndex, int book)
{
    // A flag that is missing (an index beyond the catalog) counts as present, as any text but "false" does.
    const QList<bool>& flags = canon::isOldTestament(book) ? Global::bibleHasOT : Global::bibleHasNT;
    return bibleIndex < 0 || bibleIndex >= flags.size() || flags.at(bibleIndex);
}

ChapterLayoutKind ChapterContent::layoutFromSettings()
{
    // Parallel mode is tested first, so the side-by-side setting has no effect while it is off.
    if (!Global::parallelMode)
        return ChapterLayoutKind::Single;
    return Global::sidebysideMode ? ChapterLayoutKind::SideBySide : ChapterLayoutKind::Stacked;
}

ChapterContent ChapterContent::build(ChapterLayoutKind layout)
{
    ChapterContent content;
    content.layout = layout;
    const int book = Global::currentBook;
    const int chapter = Global::currentCh;
    const int first = Global::bible1selected;
    const int second = Global::bible2selected;
    // Both tests are needed: hasTestament also answers true for an index outside the catalog, so
    // the text itself must be loaded too.
    const bool has1 = hasTestament(first, book) && Global::bible1;
    const bool has2 = hasTestament(second, book) && Global::bible2;
    const bool rtl1 = flag(Global::bibleIsRTL, first);
    const bool rtl2 = flag(Global::bibleIsRTL, second);
    const double size = Global::fontSize;
    const bool sideBySide = layout == ChapterLayoutKind::SideBySide;
    const QString short1 = Global::bibleShortNames.value(first);
    const QString short2 = Global::bibleShortNames.value(second);

    auto label = [&](QString text, QString family, bool rtl, double x, double maxWidth) {
        ChapterLabel l;
        l.text = std::move(text);
        l.family = std::move(family);
        l.rtl = rtl;
        l.fontSize = size;
        l.x = x;
        l.maxWidth = maxWidth;
        return l;
    };
    // The columns do not overlap: side by side the first runs from 0.1 to 0.525 and the second
    // from 0.55 to 0.975. A lone column also ends at 0.975.
    const double x1 = 0.1, w1 = sideBySide ? 0.425 : 0.875, x2 = 0.55, w2 = 0.425;

    ChapterRow header;
    header.idnum = 0;
    // The stored chapter counts from 0, so a value of 2 is shown as 3. The header follows the
    // first translation's direction only side by side; otherwise it stays left to right.
    header.text1 = label(Global::bookNames.value(book) + u' ' + QString::number(chapter + 1) + u'\n', familyFor(first),
                         sideBySide && rtl1, x1, w1);
    if (sideBySide)
        header.text2 = label(Global::bookNames2.value(book) + u' ' + QString::number(chapter + 1) + u'\n',
                             familyFor(second), rtl2, x2, w2);
    content.rows.append(header);

    // The second translation's study data only where it shows its own text.
    const bool shows2 = layout != ChapterLayoutKind::Single && has2;
    const auto study1 = studyOf(Global::bible1, has1, book, chapter);
    const auto study2 = studyOf(Global::bible2, shows2, book, chapter);
    // With red letters off the colour is a default, invalid QColor, which is handed to every
    // builder below.
    const QColor red = Global::redLetters ? QColor(QRgb(Theme::wordsOfChristColorFor(Global::theme))) : QColor();
    // A text label of one translation's verse, or of what stands for it.
    auto shownHeadings = [](const StudyVerse* study) {
        return Global::sectionHeadings && study ? study->headings : QStringList();
    };
    auto verseLabel = [&](bool has, const std::shared_ptr<const BibleText>& doc, const StudyVerse* study, int side,
                          int v, const QString& family, bool rtl, double x, double w) {
        // Starts with empty text, which the builder fills in at finish. Headings go in before the
        // verse; a translation that lacks the book gets only the N/A text, without headings or a
        // closing line break.
        ChapterLabel l = label(QString(), family, rtl, x, w);
        StudyTextBuilder b(red);
        if (has)
            b.headings(shownHeadings(study));
        if (has) {
            b.verse(verseText(doc, book, chapter, v), study, side, v);
            b.plain(u"\n"_qs);
        } else {
            b.plain(kNotAvailable);
        }
        b.finish(l);
        return l;
    };
    auto headingLabel = [&](const StudyVerse* study, const QString& family, bool rtl, double x, double w) {
        const QStringList headings = shownHeadings(study);
        // Without headings the result is a default label, with neither family nor position set.
        if (headings.isEmpty())
            return ChapterLabel();
        ChapterLabel l = label(headings.join(u'\n'), family, rtl, x, w);
        l.bold = true;
        return l;
    };

    const int n = canon::verseCount(book, chapter);
    content.rows.reserve(n + 1);
    for (int v = 0; v < n; ++v) {
        ChapterRow row;
        // The header holds 0, so the verse at index v has idnum v + 1 and sits at that same index
        // in rows: v = 4 gives row 5, numbered "5".
        row.idnum = v + 1;
        row.number = label(QString::number(v + 1), QString(), false, 0.025, 0.075);
        row.number.bold = true;
        row.number.fontSize = size - 2;
        const StudyVerse* s1 = verseOf(study1, v);
        const StudyVerse* s2 = verseOf(study2, v);
        switch (layout) {
        case ChapterLayoutKind::Single:
            row.text1 = verseLabel(has1, Global::bible1, s1, 0, v, familyFor(first), rtl1, x1, w1);
            row.heading1 = headingLabel(s1, familyFor(first), rtl1, x1, w1);
            break;
        case ChapterLayoutKind::Stacked: {
            // Both translations share one label here and so one family: Tamil is used as soon as
            // either of them needs it.
            const bool tamil = first == kTamilBibleIndex || second == kTamilBibleIndex;
            row.text1 = label(QString(), tamil ? kTamil : kArial, false, x1, w1);
            StudyTextBuilder b(red);
            // Only the first translation's headings are shown in this layout. With short names A
            // and B the text after them reads "A - verse", then "B - verse" on the next line with
            // a closing line break; a missing translation reads "A - N/A" or "B - N/A", the latter
            // without that break.
            b.headings(shownHeadings(s1));
            b.plain(short1);
            if (has1) {
                b.plain(u" - "_qs);
                b.verse(verseText(Global::bible1, book, chapter, v), s1, 0, v);
            } else {
                b.plain(u" - N/A"_qs);
            }
            b.plain(u"\n"_qs + short2);
            if (has2) {
                b.plain(u" - "_qs);
                b.verse(verseText(Global::bible2, book, chapter, v), s2, 1, v);
                b.plain(u"\n"_qs);
            } else {
                b.plain(u" - N/A"_qs);
            }
            b.finish(row.text1);
            // Takes the family from the shared label, so the heading matches the text even when
            // Tamil was chosen for the second translation's sake.
            row.heading1 = headingLabel(s1, row.text1.family, false, x1, w1);
            break;
        }
        case ChapterLayoutKind::SideBySide:
            row.text1 = verseLabel(has1, Global::bible1, s1, 0, v, familyFor(first), rtl1, x1, w1);
            row.text2 = verseLabel(has2, Global::bible2, s2, 1, v, familyFor(second), rtl2, x2, w2);
            row.heading1 = headingLabel(s1, familyFor(first), rtl1, x1, w1);
            row.heading2 = headingLabel(s2, familyFor(second), rtl2, x2, w2);
            break;
        }
        content.rows.append(row);
    }

    // Room below the last verse, so it can be read above the bars.
    ChapterRow& last = content.rows.last();
    // The header is always in the list, so last() is valid even for a chapter with no verses,
    // where the header itself gets the extra lines. The second label is skipped unless it is in
    // use, as the breaks would give an unused label text.
    for (ChapterLabel* l : {&last.text1, &last.text2}) {
        if (l != &last.text1 && !sideBySide)
            continue;
        l->text += u"\n\n\n\n\n"_qs;
        // The styled form needs its own breaks, since rich text does not keep plain newlines. An
        // empty one stays empty, so the label does not gain a styled form holding nothing but
        // breaks.
        if (!l->styled.isEmpty())
            l->styled += u"<br><br><br><br><br>"_qs;
    }
    return content;
}
