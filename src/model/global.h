#pragma once

#include "model/notelist.h"
#include "model/records.h"

#include <QCborArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class BibleText;
class Commentary;
class CatalogDocument;
struct ReadingPlanDocument;
struct SearchSession;

// Announces changes of the few members that layouts bind to.
class GlobalNotifier : public QObject {
    Q_OBJECT
    Q_PROPERTY(double buttonWidth READ buttonWidth NOTIFY buttonSizeChanged)
    Q_PROPERTY(double buttonHeight READ buttonHeight NOTIFY buttonSizeChanged)
public:
    double buttonWidth() const;
    double buttonHeight() const;
signals:
    void buttonSizeChanged();
};

// The application-wide state. Screens read and write it directly and ask the
// application object to save; every save writes the persisted members as one record.
class Global {
public:
    // Persisted, in record order.
    static int bible1selected;
    static int bible2selected;
    static int currentBook;
    static int currentCh;
    static int currentTab;
    static QList<TabEntry> tabVerse;
    static double scroller1pos;
    static double scroller2pos;
    static double fontSize;
    static double noteFontSize;
    static double noteBoxSize;
    static bool parallelMode;
    static bool sidebysideMode;
    static bool notesToggle;
    static int theme;
    static NoteList notes;
    static HighlightGrid highlights;
    static QList<BookmarkEntry> bookmarks;
    static QList<HistoryEntry> history;
    static QCborArray myPlans;
    static QCborArray plansDay;
    static QCborArray plansStatus;
    static QCborArray userPlans;
    static bool audioAutoScroll;
    static QString audioFilesPath;
    static int audioNextMode;
    static bool audioRepeat;
    static bool keepAwake;
    // Listening's rate (-1 to 1), the chosen voice (empty: the language's first) and, with two
    // translations shown, both read verse by verse.
    static double audioRate;
    static QString audioVoice;
    static bool audioBothTranslations;
    // The reader's study data: section headings above their verses, the words of Christ in red.
    static bool sectionHeadings;
    static bool redLetters;
    static bool superSized;
    // The notes panel's commentary by its file in private storage; empty for the shipped one.
    static QString commentaryFile;

    // Rebuilt at every start.
    static QString appVersion;
    static QList<QList<int>> numVerses;
    static QStringList bookNames;
    static QStringList bookNames2;
    static QStringList shortBookNames;
    static double superSizeMult;
    static int currentCommentary;
    static int currentNote;
    static int noteBoxSelected;
    static int sortType;
    static int selectedNoteListItem;
    static int numBuiltInPlans;
    static int selectedRP;
    static int RPsortType;
    static int RPlistIndex;
    // The built-in plans, parsed each time the plans screen is built; null before.
    static std::shared_ptr<const ReadingPlanDocument> readingPlans;
    // The search screen's query, choices and verses found, kept for the run; null before.
    static std::shared_ptr<SearchSession> search;

    // Catalog and documents.
    static std::shared_ptr<const CatalogDocument> bibleList;
    static int numBibles;
    static int bibleXMLVer;
    static QStringList bibleNames;
    static QStringList bibleShortNames;
    static QStringList bibleFileNames;
    static QList<bool> bibleHasOT;
    static QList<bool> bibleHasNT;
    static QList<bool> bibleIsRTL;
    static QList<bool> bibleExists;
    // Downloaded translations whose file is on the device but did not load: they are offered
    // for download again, which replaces the file.
    static QSet<int> bibleUnreadable;
    static QStringList bibleListSorted;
    static QList<int> bibleIndexSorted;
    // Null while a text or the commentary could not be read.
    static std::shared_ptr<const BibleText> bible1;
    static std::shared_ptr<const BibleText> bible2;
    static std::shared_ptr<const Commentary> cmty;

    static double buttonWidth() { return buttonWidth_; }
    static double buttonHeight() { return buttonHeight_; }
    static void setButtonSize(double width, double height);
    static GlobalNotifier& notifier();

    // A new chapter to read: it opens at the top, with the notes panel at its first entry.
    static void setReadingPosition(int book, int chapter);

    // Back to the values before any start-up step ran (first-run values, empty lists).
    static void reset();

private:
    static double buttonWidth_;
    static double buttonHeight_;
};
