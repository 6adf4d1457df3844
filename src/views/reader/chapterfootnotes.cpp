/*
 * Finds which verses of the current chapter have notes in the translations on screen, and renders
 * one verse's notes as plain text or as StyledText with links. load() fixes the chapter, the sides
 * that take part and a sorted list of verses; the other methods answer from these, so it has to
 * run again when the reading position, the layout or a translation changes. The notes themselves
 * are not kept here: text() fetches them from the study data on each call, through the translation
 * Global holds for that side at that moment.
 */
#include "views/reader/chapterfootnotes.h"

#include "library/bibletext.h"
#include "model/canon.h"
#include "model/global.h"
#include "study/referencefinder.h"
#include "study/styledtext.h"
#include "views/reader/chaptercontent.h"
#include "views/reader/studytext.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace {

const BibleText* textOfSide(int side)
{
    return side == 0 ? Global::bible1.get() : Global::bible2.get();
}

// Chapters and verses count from 0 and are shown from 1: chapter 0, verses 0 to 2 reads "1:1-3"
// after the book's name, and a range running into the next chapter reads like "1:31-2:3". A range
// that ends in another book is named by its start alone.
QString placeName(const StudyRange& r)
{
    QString s = Global::bookNames.value(r.first.book, canon::englishBookNames().value(r.first.book)) + u' '
        + QString::number(r.first.chapter + 1) + u':' + QString::number(r.first.verse + 1);
    if (r.last.book == r.first.book && r.last.chapter == r.first.chapter && r.last.verse > r.first.verse)
        s += u'-' + QString::number(r.last.verse + 1);
    else if (r.last.book == r.first.book && r.last.chapter > r.first.chapter)
        s += u'-' + QString::number(r.last.chapter + 1) + u':' + QString::number(r.last.verse + 1);
    return s;
}

} // namespace

void ChapterFootnotes::load()
{
    book_ = Global::currentBook;
    chapter_ = Global::currentCh;
    sides_.clear();
    verses_.clear();
    // The same translation chosen on both sides counts once, or each note would be listed twice.
    const bool second = ChapterContent::layoutFromSettings() != ChapterLayoutKind::Single && Global::bible2
        && Global::bible2 != Global::bible1;
    for (int side = 0; side < (second ? 2 : 1); ++side) {
        const int bible = side == 0 ? Global::bible1selected : Global::bible2selected;
        // Sides that stay in the list have a text, which the loop below and text() rely on. The
        // side's number is stored with its name because the first side may be missing, so the list
        // index cannot stand for it.
        if (!textOfSide(side) || !ChapterContent::hasTestament(bible, book_))
            continue;
        sides_.append({Global::bibleShortNames.value(bible), side});
    }
    // The set merges the verses of both sides without duplicates and in ascending order, which the
    // binary searches in hasNotes() and neighbour() need.
    std::set<int> verses;
    for (const Side& s : std::as_const(sides_)) {
        const StudyData* study = textOfSide(s.side)->study();
        if (!study || !study->hasNotes())
            continue;
        const auto chapter = study->chapter(book_, chapter_);
        for (int v = 0; v < int(chapter->verses.size()); ++v)
            if (!chapter->verses[size_t(v)].notes.isEmpty())
                verses.insert(v);
    }
    verses_ = QList<int>(verses.begin(), verses.end());
}

bool ChapterFootnotes::hasNotes(int verse) const
{
    return std::binary_search(verses_.begin(), verses_.end(), verse);
}

// The starting verse need not have notes itself. With notes on verses 2 and 5, going forward from
// 2 gives 5, going back from 4 gives 2, and going forward from 5 gives -1.
int ChapterFootnotes::neighbour(int verse, int by) const
{
    if (by > 0) {
        const auto it = std::upper_bound(verses_.begin(), verses_.end(), verse);
        return it == verses_.end() ? -1 : *it;
    }
    const auto it = std::lower_bound(verses_.begin(), verses_.end(), verse);
    return it == verses_.begin() ? -1 : *(it - 1);
}

QString ChapterFootnotes::plainText(int verse) const
{
    return text(verse, false);
}

QString ChapterFootnotes::styledText(int verse) const
{
    return text(verse, true);
}

QString ChapterFootnotes::text(int verse, bool styled) const
{
    if (!hasNotes(verse))
        return {};
    const QString title = tr("Footnotes for Verse %1").arg(verse + 1);
    const QString br = styled ? u"<br>"_qs : u"\n"_qs;
    QString out = styled ? u"<b>"_qs + escapedForStyledText(title) + u"</b>"_qs : title;
    out += br + br;
    // Gathered before anything is written, because a translation's name is shown only when more
    // than one has notes here. The pointers into sides_ hold since nothing changes that list
    // meanwhile.
    QList<std::pair<const Side*, StudyVerse>> withNotes;
    for (const Side& s : sides_) {
        const StudyData* study = textOfSide(s.side)->study();
        StudyVerse v = study ? study->verse(book_, chapter_, verse) : StudyVerse();
        if (!v.notes.isEmpty())
            withNotes.append({&s, std::move(v)});
    }
    for (const auto& [side, study] : withNotes) {
        if (withNotes.size() > 1)
            out += (styled ? u"<b>"_qs + escapedForStyledText(side->name) + u"</b>"_qs : side->name) + br;
        // In the order of their places, lettered as the text letters them.
        QList<int> order(study.notes.size());
        std::iota(order.begin(), order.end(), 0);
        // Sorting indices leaves the notes where they are. Notes placed at 40 and 12 give the
        // order 1, 0, so the second one stored gets the first letter; notes at the same place keep
        // their stored order.
        std::stable_sort(order.begin(), order.end(), [&study](int a, int b) { return study.notes[a].at < study.notes[b].at; });
        for (int k = 0; k < order.size(); ++k) {
            const StudyNote& n = study.notes[order[k]];
            out += StudyTextBuilder::markerLetter(k) + u' ';
            if (!n.text.isEmpty())
                out += styled ? linkReferences(n.text, currentReferenceParser()) : n.text;
            if (!n.places.isEmpty()) {
                if (!n.text.isEmpty())
                    out += u' ';
                QStringList places;
                for (const StudyRange& r : n.places) {
                    const QString name = placeName(r);
                    // The link is built from the range's first verse alone, while the name shown
                    // covers the whole range.
                    const BibleReference place{r.first.book, r.first.chapter, r.first.verse, r.first.verse};
                    places << (styled ? u"<a href=\""_qs + referenceLink(place) + u"\">"_qs + escapedForStyledText(name)
                                       + u"</a>"_qs
                                      : name);
                }
                out += tr("See %1").arg(places.join(u"; "_qs));
            }
            out += br;
        }
        out += br;
    }
    return out;
}
