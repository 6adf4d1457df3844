/*
 * Holds the storage and first values of the application-wide state, with the few functions that
 * change several members together. Most members are plain statics that other code reads and writes
 * directly, without any announcement. The button size is the exception: setButtonSize stores it
 * and signals through the one notifier, whose getters read the values back from Global. reset()
 * returns the members to the values given here, so the two lists have to agree.
 */
#include "model/global.h"

#include "library/bibletext.h"
#include "library/catalog.h"
#include "model/notesarrival.h"
#include "model/readingplandata.h"

int Global::bible1selected = 0;
int Global::bible2selected = 1;
int Global::currentBook = 0;
int Global::currentCh = 0;
int Global::currentTab = 0;
// Five default entries exist from the start, and reset() rebuilds the same number.
QList<TabEntry> Global::tabVerse(5);
double Global::scroller1pos = 0;
double Global::scroller2pos = 0;
double Global::fontSize = 25;
double Global::noteFontSize = 20;
double Global::noteBoxSize = 25;
bool Global::parallelMode = true;
bool Global::sidebysideMode = true;
bool Global::notesToggle = true;
int Global::theme = 1;
NoteList Global::notes;
HighlightGrid Global::highlights;
QList<BookmarkEntry> Global::bookmarks;
QList<HistoryEntry> Global::history;
QCborArray Global::myPlans;
QCborArray Global::plansDay;
QCborArray Global::plansStatus;
QCborArray Global::userPlans;
bool Global::audioAutoScroll = false;
QString Global::audioFilesPath;
int Global::audioNextMode = 0;
bool Global::audioRepeat = false;
bool Global::keepAwake = false;
double Global::audioRate = 0;
QString Global::audioVoice;
bool Global::audioBothTranslations = false;
bool Global::sectionHeadings = true;
bool Global::redLetters = true;
bool Global::superSized = false;
QString Global::commentaryFile;

QString Global::appVersion;
QList<QList<int>> Global::numVerses;
QStringList Global::bookNames;
QStringList Global::bookNames2;
QStringList Global::shortBookNames;
double Global::superSizeMult = 1;
int Global::currentCommentary = 0;
int Global::currentNote = 0;
int Global::noteBoxSelected = 0;
int Global::sortType = 0;
int Global::selectedNoteListItem = -1;
int Global::numBuiltInPlans = 0;
int Global::selectedRP = 0;
int Global::RPsortType = 0;
int Global::RPlistIndex = -1;
std::shared_ptr<const ReadingPlanDocument> Global::readingPlans;
std::shared_ptr<SearchSession> Global::search;

std::shared_ptr<const CatalogDocument> Global::bibleList;
int Global::numBibles = 0;
int Global::bibleXMLVer = 0;
QStringList Global::bibleNames;
QStringList Global::bibleShortNames;
QStringList Global::bibleFileNames;
QList<bool> Global::bibleHasOT;
QList<bool> Global::bibleHasNT;
QList<bool> Global::bibleIsRTL;
QList<bool> Global::bibleExists;
QSet<int> Global::bibleUnreadable;
QStringList Global::bibleListSorted;
QList<int> Global::bibleIndexSorted;
std::shared_ptr<const BibleText> Global::bible1;
std::shared_ptr<const BibleText> Global::bible2;
std::shared_ptr<const Commentary> Global::cmty;

// Private, so that outside code has to go through setButtonSize and the change is announced.
// reset() repeats this pair of numbers.
double Global::buttonWidth_ = 81;
double Global::buttonHeight_ = 65;

// The notifier keeps no copy of its own, so the property cannot drift from the value in Global.
double GlobalNotifier::buttonWidth() const
{
    return Global::buttonWidth();
}

double GlobalNotifier::buttonHeight() const
{
    return Global::buttonHeight();
}

void Global::setButtonSize(double width, double height)
{
    // An unchanged size sends no signal, which spares the bound layouts a needless update. Going
    // from 81 by 65 to 90 by 65 sends one signal for both properties.
    if (width == buttonWidth_ && height == buttonHeight_)
        return;
    // Both values are stored before the signal, so a slot it runs directly reads the new width
    // together with the new height.
    buttonWidth_ = width;
    buttonHeight_ = height;
    emit notifier().buttonSizeChanged();
}

// Built on the first call and the same object afterwards, so its creation does not depend on the
// order in which other files' statics are initialised.
GlobalNotifier& Global::notifier()
{
    static GlobalNotifier instance;
    return instance;
}

// The place is stored as given, with no range check, and nothing is saved or signalled here. The
// entry indexes and both scroll positions go back to zero because they belonged to the chapter
// being left.
void Global::setReadingPosition(int book, int chapter)
{
    currentBook = book;
    currentCh = chapter;
    currentCommentary = 0;
    currentNote = 0;
    scroller1pos = 0;
    scroller2pos = 0;
}

// A member added above needs its line here too, with the same value, or it carries its old value
// through a reset.
void Global::reset()
{
    notesarrival::drop();
    bible1selected = 0;
    bible2selected = 1;
    currentBook = 0;
    currentCh = 0;
    currentTab = 0;
    // Assigned afresh rather than cleared, since clear() would leave no entries where five are
    // expected at first.
    tabVerse = QList<TabEntry>(5);
    scroller1pos = 0;
    scroller2pos = 0;
    fontSize = 25;
    noteFontSize = 20;
    noteBoxSize = 25;
    parallelMode = true;
    sidebysideMode = true;
    notesToggle = true;
    theme = 1;
    // This also drops the list's change log: a mark of 0 taken from a new list is now older than
    // the log's start of 1, so changesSince(0) answers that the changes are unknown.
    notes.clear();
    highlights.clear();
    bookmarks.clear();
    history.clear();
    myPlans = {};
    plansDay = {};
    plansStatus = {};
    userPlans = {};
    audioAutoScroll = false;
    audioFilesPath.clear();
    audioNextMode = 0;
    audioRepeat = false;
    keepAwake = false;
    audioRate = 0;
    audioVoice.clear();
    audioBothTranslations = false;
    sectionHeadings = true;
    redLetters = true;
    superSized = false;
    commentaryFile.clear();

    appVersion.clear();
    numVerses.clear();
    bookNames.clear();
    bookNames2.clear();
    shortBookNames.clear();
    superSizeMult = 1;
    currentCommentary = 0;
    currentNote = 0;
    noteBoxSelected = 0;
    sortType = 0;
    selectedNoteListItem = -1;
    numBuiltInPlans = 0;
    selectedRP = 0;
    RPsortType = 0;
    RPlistIndex = -1;
    readingPlans.reset();
    search.reset();

    bibleList.reset();
    numBibles = 0;
    bibleXMLVer = 0;
    bibleNames.clear();
    bibleShortNames.clear();
    bibleFileNames.clear();
    bibleHasOT.clear();
    bibleHasNT.clear();
    bibleIsRTL.clear();
    bibleExists.clear();
    bibleUnreadable.clear();
    bibleListSorted.clear();
    bibleIndexSorted.clear();
    // Only Global's own reference is released. Code that still holds a copy of the pointer keeps
    // the text alive.
    bible1.reset();
    bible2.reset();
    cmty.reset();
    // Goes through the setter so that layouts hear of a changed size, and comes last so that a
    // slot run directly by the signal finds the rest already reset.
    setButtonSize(81, 65);
}
