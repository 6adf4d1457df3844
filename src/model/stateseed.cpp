/*
 * Fills the Global state with its starting values and keeps two records of the reading position up
 * to date. The seed overwrites the fields in place, and the list of notes then holds only the
 * instruction note built here. The history and tab functions both copy the current book and
 * chapter out of Global, so those must be set before either is called. The button sizes depend
 * only on their arguments.
 */
#include "model/staterecord.h"

#include "model/canon.h"
#include "model/cborwriter.h"
#include "model/global.h"
#include "model/stateparts.h"

#include <QCborArray>
#include <QCborStreamReader>
#include <QCborValue>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace staterecord {

using namespace detail;

// Sets no identity, so that field stays as NoteDataObject makes it.
NoteDataObject instructionNote()
{
    NoteDataObject n;
    n.book = 0;
    n.chapter = 0;
    n.verse = 0;
    n.year = 2010;
    n.month = 0;
    n.day = 1;
    n.title = u"How to Use Notes"_qs;
    n.note = u"All of your notes are gathered on the notes list screen, which you reach from the "
             "home screen. There you can read any note again, change it or delete it.\n"
             "To add a note, tap a verse while you are reading. A bar appears at the bottom of "
             "the screen with Highlight, Bookmark and Add Note. Add Note attaches a new note to "
             "that verse and opens the note editor, where you give it a title and write it.\n"
             "You can delete this note whenever you like: open the notes list, select this note "
             "and press the delete button at the bottom of that screen."_qs;
    return n;
}

void seedGlobal()
{
    Global::bible1selected = 0;
    Global::bible2selected = 1;
    Global::currentBook = 0;
    Global::currentCh = 0;
    Global::currentTab = 0;
    Global::scroller1pos = 0;
    Global::scroller2pos = 0;
    Global::noteFontSize = 20;
    Global::noteBoxSize = 25;
    Global::fontSize = 25;
    Global::parallelMode = true;
    Global::sidebysideMode = true;
    Global::notesToggle = true;
    Global::theme = 1;
    Global::highlights = HighlightGrid();
    Global::bookmarks.clear();
    Global::history.clear();
    Global::myPlans = {};
    Global::plansDay = {};
    Global::plansStatus = {};
    Global::userPlans = {};
    Global::audioAutoScroll = false;
    Global::audioFilesPath.clear();
    Global::audioNextMode = 0;
    Global::audioRepeat = false;
    Global::keepAwake = false;
    Global::audioRate = 0;
    Global::audioVoice.clear();
    Global::audioBothTranslations = false;
    Global::sectionHeadings = true;
    Global::redLetters = true;
    Global::superSized = false;
    Global::commentaryFile.clear();
    Global::notes = {instructionNote()};
    Global::tabVerse = QList<TabEntry>(kTabCount);
}

// Keeps the history ordered from oldest to newest with the current place last: with A, B, C
// stored, going back to A gives B, C, A.
void recordHistory()
{
    const HistoryEntry current{Global::currentBook, Global::currentCh};
    if (!Global::history.isEmpty()) {
        const qsizetype found = Global::history.indexOf(current);
        if (found >= 0)
            Global::history.removeAt(found);
        // Makes room before the append. A place found above has already freed its own slot, so
        // revisiting it in a full history pushes out no other entry.
        if (Global::history.size() > kHistoryLimit - 1)
            Global::history.removeFirst();
    }
    Global::history.append(current);
}

void storeReadingPositionInTab()
{
    // The index below is clamped against kTabCount, not the list's real size, so the list must
    // have that length first.
    if (Global::tabVerse.size() != kTabCount)
        Global::tabVerse.resize(kTabCount);
    const int tab = clampInt(Global::currentTab, 0, kTabCount - 1);
    Global::tabVerse[tab] = TabEntry{Global::currentBook, Global::currentCh, Global::scroller1pos};
}

// Scales by the shorter side: 1080 by 1920 pixels at density 480 gives s = 2, a 540 by 960 screen
// and a multiplier of 540 / 405, about 1.33. Without superSized, width and height keep their
// ButtonMetrics defaults.
ButtonMetrics buttonMetrics(QSize screenPixels, int densityClass, bool superSized)
{
    ButtonMetrics m;
    // A density of zero or less counts as 240, which gives a scale of 1.
    const double s = (densityClass > 0 ? densityClass : 240) / 240.0;
    const double w = screenPixels.width() / s;
    const double h = screenPixels.height() / s;
    if (w >= 810 && h >= 810)
        m.multiplier = 2;
    else
        // Never below 1: on a screen narrower than five buttons large-button mode would make
        // them smaller.
        m.multiplier = std::max(1.0, (h > w ? w : h) / 405.0);
    if (superSized) {
        m.width = 81 * m.multiplier;
        m.height = 65 * m.multiplier;
    }
    return m;
}

} // namespace staterecord
