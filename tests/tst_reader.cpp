/*
 * Checks the chapter reader at two depths. Some tests call the view object or the content builder
 * directly and compare labels, counters and stored values. Others run the real window and measure
 * the items on the screen. The usual path is to write assets, start the application, set the
 * static Global fields, save them where a window must start from them, then act and compare
 * Global, the view and the stored record. Books, chapters and verses count from 0 in Global but
 * from 1 in the texts and labels. Delays run on one manual clock that moves only when a test
 * advances it.
 */
#include "app/startfonts.h"
#include "library/bibletext.h"
#include "platform/embeddedfonts.h"
#include "platform/recordstore.h"
#include "platform/timekeeper.h"
#include "platform/units.h"
#include "readerfixture.h"

#include <QCborArray>
#include <QFont>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML plugin has to be imported by name, or the linker may drop it and its
// types would be unknown to the engine.
Q_IMPORT_QML_PLUGIN(KindrelPlugin)

using namespace testsupport;

// Each test builds its own AppFixture, so files and stored records are not shared between tests.
// The Global fields are static and the clock is a member, so both outlive a single test; a test
// sets the fields its result depends on.
class ReaderTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Installed before the first test, so the application objects made later find the manual
        // clock in place and nothing waits for real seconds.
        Timekeeper::install(&clock_);
    }
    // Taken out again while clock_ still exists, so the installed pointer does not outlast the
    // member.
    void cleanupTestCase() { Timekeeper::install(nullptr); }

    // Layouts x testament availability x right-to-left, as the rows read them.
    void chapterContent_data()
    {
        // The numbers first and second choose the Bibles: 0 is WEB, 1 KJV, 2 RV1909 (New Testament
        // only) and 3 WLC (right-to-left). An empty verse1second means that the row has no second
        // label, and rtl2 is then not looked at.
        QTest::addColumn<bool>("parallel");
        QTest::addColumn<bool>("sideBySide");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("book");
        QTest::addColumn<QString>("verse1");
        QTest::addColumn<QString>("verse1second");
        QTest::addColumn<bool>("rtl1");
        QTest::addColumn<bool>("rtl2");
        // Side by side is on here while parallel is off, and still only one text is expected: the
        // side by side setting counts only in parallel mode.
        QTest::newRow("single, Genesis") << false << true << 0 << 1 << 0 << "WEB 1:1:1\n" << "" << false << false;
        // A missing testament gives a bare "N/A" without the line break that verse texts end with.
        // The same Bible at book 39, the first of the New Testament, gives its text, numbered 40
        // because the texts count from 1.
        QTest::newRow("single, NT-only Bible at Genesis") << false << false << 2 << 1 << 0 << "N/A" << "" << false << false;
        QTest::newRow("single, NT-only Bible at Matthew") << false << false << 2 << 1 << 39 << "RV 40:1:1\n" << ""
                                                          << false << false;
        QTest::newRow("single, right-to-left") << false << false << 3 << 1 << 0 << "WLC 1:1:1\n" << "" << true << false;
        // Stacked puts both translations into the first label, each after its name, so the second
        // label stays empty and the names are what tells the lines apart.
        QTest::newRow("stacked") << true << false << 0 << 1 << 0 << "WEB - WEB 1:1:1\nKJV - KJV 1:1:1\n" << ""
                                 << false << false;
        QTest::newRow("stacked, first lacks the testament")
            << true << false << 2 << 1 << 0 << "RV1909 - N/A\nKJV - KJV 1:1:1\n" << "" << false << false;
        QTest::newRow("stacked, second lacks the testament")
            << true << false << 0 << 2 << 0 << "WEB - WEB 1:1:1\nRV1909 - N/A" << "" << false << false;
        QTest::newRow("stacked, right-to-left Bible: no label runs right-to-left")
            << true << false << 3 << 0 << 0 << "WLC - WLC 1:1:1\nWEB - WEB 1:1:1\n" << "" << false << false;
        QTest::newRow("side by side") << true << true << 0 << 1 << 0 << "WEB 1:1:1\n" << "KJV 1:1:1\n" << false << false;
        QTest::newRow("side by side, right-to-left first")
            << true << true << 3 << 0 << 0 << "WLC 1:1:1\n" << "WEB 1:1:1\n" << true << false;
        QTest::newRow("side by side, right-to-left second, second lacks OT")
            << true << true << 2 << 3 << 0 << "N/A" << "WLC 1:1:1\n" << false << true;
    }
    void chapterContent()
    {
        QFETCH(bool, parallel);
        QFETCH(bool, sideBySide);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, book);
        QFETCH(QString, verse1);
        QFETCH(QString, verse1second);
        QFETCH(bool, rtl1);
        QFETCH(bool, rtl2);
        AppFixture f;
        writeReaderAssets(f);
        f.start();
        Global::parallelMode = parallel;
        Global::sidebysideMode = sideBySide;
        Global::bible1selected = first;
        Global::bible2selected = second;
        // The selections were changed after start(), so both Bibles are loaded again, and then the
        // book names, which the header rows are compared with below.
        f.app->loadBible1();
        f.app->loadBible2();
        f.app->setupBibleBooknames();
        Global::currentBook = book;
        Global::currentCh = 0;

        const ChapterContent c = ChapterContent::build(ChapterContent::layoutFromSettings());
        const int verses = canon::verseCount(book, 0);
        // Row 0 is the chapter header and row n is verse n, so Genesis 1 with its 31 verses gives
        // 32 rows.
        QCOMPARE(c.rows.size(), verses + 1);
        QCOMPARE(c.rows[0].idnum, 0);
        QCOMPARE(c.rows[0].text1.text, Global::bookNames[book] + u" 1\n"_qs);
        // The header turns right-to-left only in the side by side layout. A single right-to-left
        // Bible has its verses right-to-left under a header that is not.
        QCOMPARE(c.rows[0].text1.rtl, sideBySide && parallel && rtl1);
        QCOMPARE(c.rows[1].idnum, 1);
        QCOMPARE(c.rows[1].number.text, u"1"_qs);
        QVERIFY(c.rows[1].number.bold);
        QCOMPARE(c.rows[1].text1.text, verse1);
        QCOMPARE(c.rows[1].text1.rtl, rtl1);
        QCOMPARE(c.rows[1].text2.present(), !verse1second.isEmpty());
        if (!verse1second.isEmpty()) {
            QCOMPARE(c.rows[1].text2.text, verse1second);
            QCOMPARE(c.rows[1].text2.rtl, rtl2);
            QCOMPARE(c.rows[0].text2.text, Global::bookNames2[book] + u" 1\n"_qs);
            // build() is given no width, so these are shares and not pixels. A text on its own may
            // take 0.875; beside a second one it is held to 0.425, and the second starts at 0.55.
            QCOMPARE(c.rows[1].text2.x, 0.55);
            QCOMPARE(c.rows[1].text1.maxWidth, 0.425);
        } else {
            QCOMPARE(c.rows[1].text1.maxWidth, 0.875);
        }
        // Room after the last verse, in every column.
        QVERIFY(c.rows.last().text1.text.endsWith(u"\n\n\n\n\n"_qs));
        if (!verse1second.isEmpty())
            QVERIFY(c.rows.last().text2.text.endsWith(u"\n\n\n\n\n"_qs));
    }

    void tamilFamily_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<bool>("sideBySide");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("verse");
        QTest::addColumn<QString>("verse2");
        // Stacked verses share one label and so one family: a Tamil Bible in either place makes
        // the whole label Tamil. The header goes by the first Bible alone, so it stays
        // ArialEmbedded when only the second is Tamil. Side by side, each column has its own
        // family.
        QTest::newRow("stacked, first is Tamil") << 59 << 0 << false << "Tamil" << "Tamil" << "";
        QTest::newRow("stacked, second is Tamil") << 0 << 59 << false << "ArialEmbedded" << "Tamil" << "";
        QTest::newRow("side by side, second is Tamil") << 0 << 59 << true << "ArialEmbedded" << "ArialEmbedded"
                                                       << "Tamil";
    }
    void tamilFamily()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(bool, sideBySide);
        QFETCH(QString, header);
        QFETCH(QString, verse);
        QFETCH(QString, verse2);
        AppFixture f;
        f.writeShippedAssets(13, 60);
        f.start();
        Global::parallelMode = true;
        Global::sidebysideMode = sideBySide;
        Global::bible1selected = first;
        Global::bible2selected = second;
        // The Bibles are not loaded again after the selection changed, so only the families are
        // compared and not the texts: the family follows the selected index.
        const ChapterContent c = ChapterContent::build(ChapterContent::layoutFromSettings());
        QCOMPARE(c.rows[0].text1.family, header);
        QCOMPARE(c.rows[1].text1.family, verse);
        if (!verse2.isEmpty())
            QCOMPARE(c.rows[1].text2.family, verse2);
    }

    void navigation_data()
    {
        QTest::addColumn<int>("book");
        QTest::addColumn<int>("chapter");
        QTest::addColumn<int>("direction"); // swipe offset: +1 previous, -1 next
        QTest::addColumn<int>("toBook");
        QTest::addColumn<int>("toChapter");
        // Going back over the start of a book lands on the last chapter of the one before: from
        // Exodus 1 (book 1, chapter 0) to Genesis 50 (book 0, chapter 49). The two ends of the
        // Bible do not wrap round.
        QTest::newRow("Exodus 1, previous") << 1 << 0 << 1 << 0 << 49;
        QTest::newRow("Matthew 1, previous") << 39 << 0 << 1 << 38 << 3;
        QTest::newRow("Malachi 4, next") << 38 << 3 << -1 << 39 << 0;
        QTest::newRow("Jude 1, next") << 64 << 0 << -1 << 65 << 0;
        QTest::newRow("Genesis 1, next") << 0 << 0 << -1 << 0 << 1;
        QTest::newRow("Genesis 1, previous: nothing") << 0 << 0 << 1 << 0 << 0;
        QTest::newRow("Revelation 22, next: nothing") << 65 << 21 << -1 << 65 << 21;
        QTest::newRow("vertical swipe: nothing") << 5 << 3 << 0 << 5 << 3;
    }
    void navigation()
    {
        QFETCH(int, book);
        QFETCH(int, chapter);
        QFETCH(int, direction);
        QFETCH(int, toBook);
        QFETCH(int, toChapter);
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        Global::currentBook = book;
        Global::currentCh = chapter;
        // Values other than zero, so that the resets checked after a move can be told from values
        // that were zero all along.
        Global::scroller1pos = 120;
        Global::currentCommentary = 2;
        auto view = openView();
        // The counts are taken once the view is open, so whatever opening it built or saved is not
        // counted as the swipe's work.
        const int rebuilds = view->rebuildCount();
        const int writes = f.app->store()->writeCount();
        const auto history = Global::history;

        view->handleSwipe(direction);
        QCOMPARE(Global::currentBook, toBook);
        QCOMPARE(Global::currentCh, toChapter);
        const bool moved = toBook != book || toChapter != chapter;
        // A move costs exactly one rebuild and one write. A swipe that leads nowhere costs neither
        // and adds nothing to the history.
        QCOMPARE(view->rebuildCount(), rebuilds + (moved ? 1 : 0));
        QCOMPARE(f.app->store()->writeCount(), writes + (moved ? 1 : 0));
        if (moved) {
            QCOMPARE(Global::history.last(), (HistoryEntry{toBook, toChapter}));
            QCOMPARE(Global::scroller1pos, 0.0);
            QCOMPARE(Global::currentCommentary, 0);
            // The entry of the current tab moves along with the reader, with its offset back at 0.
            QCOMPARE(Global::tabVerse[0], (TabEntry{toBook, toChapter, 0}));
        } else {
            QCOMPARE(Global::history, history);
        }
    }

    void tabs()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        auto view = openView();
        QCOMPARE(view->tabLabels(), QStringList(5, u"WEB1 1"_qs));
        // Only the current tab follows a move: after goNext() on tab 1 the other four labels still
        // read chapter 1. The entry {0, 1, 0} is book 0, chapter 1 and offset 0, shown as chapter
        // 2 in the label.
        view->goToTab(1);
        view->goNext();
        QCOMPARE(view->tabLabels(), (QStringList{u"WEB1 1"_qs, u"WEB1 2"_qs, u"WEB1 1"_qs, u"WEB1 1"_qs, u"WEB1 1"_qs}));
        QCOMPARE(Global::tabVerse[1], (TabEntry{0, 1, 0}));

        // A tab restores its own chapter and offset; the notes panel starts at its top.
        Global::tabVerse[3] = TabEntry{18, 22, 340};
        Global::scroller2pos = 55;
        // The spy has to exist before goToTab() to catch the request. Only the last request is
        // compared, so earlier ones during the switch do no harm.
        QSignalSpy scroll(view.get(), &ReadBibleView::scroller1PositionRequested);
        view->goToTab(3);
        QCOMPARE(Global::currentBook, 18);
        QCOMPARE(Global::currentCh, 22);
        QCOMPARE(Global::scroller1pos, 340.0);
        QCOMPARE(Global::scroller2pos, 0.0);
        QCOMPARE(scroll.last().at(0).toDouble(), 340.0);
        QCOMPARE(view->currentTab(), 3);
        QCOMPARE(f.app->storedRecord().value(u"currentTab"_qs).toInteger(), 3);
    }

    void barsFollowTheTextArea_data()
    {
        QTest::addColumn<double>("widthUnits");
        QTest::addColumn<double>("notesUnits");
        QTest::addColumn<int>("highlighters");
        QTest::addColumn<int>("noteButtons");
        QTest::addColumn<double>("noteButtonHeight");
        // The rows lie one unit below the limits and exactly on them: 700 and 150 already belong
        // to the larger arrangement, 699 and 149 still to the smaller one.
        QTest::newRow("699 wide, 149 high") << 699.0 << 149.0 << 5 << 4 << 50.0;
        QTest::newRow("700 wide, 150 high") << 700.0 << 150.0 << 7 << 6 << 65.0;
    }
    void barsFollowTheTextArea()
    {
        QFETCH(double, widthUnits);
        QFETCH(double, notesUnits);
        QFETCH(int, highlighters);
        QFETCH(int, noteButtons);
        QFETCH(double, noteButtonHeight);
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        auto view = openView();
        QSignalSpy bars(view.get(), &ReadBibleView::barsChanged);
        // Several changes within one update arrange the bars once.
        view->textAreaHeightChanged(units::toPixels(300), units::toPixels(10));
        view->textAreaHeightChanged(units::toPixels(widthUnits), units::toPixels(notesUnits));
        // The bars are arranged later, from the event loop, so the spy has its one signal only
        // after the events have run. The last size wins: 300 by 10 units leaves no trace in the
        // result.
        QCoreApplication::processEvents();
        QCOMPARE(bars.size(), 1);
        QCOMPARE(view->highlighterButtons().size(), highlighters);
        QCOMPARE(view->highlighterButtons().constFirst(), u"redButton"_qs);
        QCOMPARE(view->highlighterButtons().constLast(), u"clearButton"_qs);
        // Red comes first and clear last in both sets. The two extra colours take places 4 and 5,
        // which moves clear from place 4 to place 6.
        if (highlighters == 7)
            QCOMPARE(view->highlighterButtons().mid(4, 2), (QStringList{u"orangeButton"_qs, u"purpleButton"_qs}));
        QCOMPARE(view->noteButtons().size(), noteButtons);
        QCOMPARE(view->noteButtonHeight(), noteButtonHeight);
    }

    void togglesAndTheirLabels()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        auto view = openView();
        QCOMPARE(view->notesShare(), 0.25);
        // The label names what a press will do and not the present state: it reads "Notes Off"
        // while the notes take their quarter of the space, and "Notes On" once their share is 0.
        QCOMPARE(view->toggleNotesLabel(), u"Notes Off"_qs);
        view->toggleNotesBox();
        QCOMPARE(view->notesShare(), 0.0);
        QCOMPARE(view->toggleNotesLabel(), u"Notes On"_qs);
        QCOMPARE(f.app->storedRecord().value(u"notesToggle"_qs).toBool(), false);

        QCOMPARE(view->toggleParallelLabel(), u"Parallel Off"_qs);
        const int rebuilds = view->rebuildCount();
        view->toggleParallel();
        // Leaving parallel mode changes which labels a row has, so it needs a rebuild, and one is
        // enough. The layout becomes Single whatever the side by side setting says.
        QCOMPARE(view->rebuildCount(), rebuilds + 1);
        QCOMPARE(view->layout(), int(ChapterLayoutKind::Single));
        QCOMPARE(view->toggleParallelLabel(), u"Parallel On"_qs);
        QCOMPARE(view->themeTextColour(0), QColor(Qt::black));
        QCOMPARE(view->themeTextColour(1), QColor(Qt::white));
        QCOMPARE(view->themeTextColour(2), QColor(Qt::black));
        QCOMPARE(view->themeTextColour(3), QColor(Qt::white));
    }

    void chooseBibles()
    {
        AppFixture f;
        writeReaderAssets(f);
        f.start();
        auto view = openView();
        // Installed translations by full name: "Translation KJV", "... RV1909", "... WEB", "... WLC".
        QCOMPARE(view->biblesDP(), (QStringList{u"KJV"_qs, u"RV1909"_qs, u"WEB"_qs, u"WLC"_qs}));
        // These are places in the list sorted by name and not the numbers Global uses: WEB is 0 in
        // Global and 2 here, KJV is 1 in Global and 0 here.
        QCOMPARE(view->bible1index(), 2);
        QCOMPARE(view->bible2index(), 0);
        // WLC is at 3 in both orders, so the same number is expected in Global and in the stored
        // record.
        view->setBible2(3);
        QCOMPARE(Global::bible2selected, 3);
        QCOMPARE(f.app->storedRecord().value(u"bible2selected"_qs).toInteger(), 3);
        // The new choice has to reach the loaded Bible, the header and the text direction in the
        // view that is already open, without opening it again.
        QCOMPARE(Global::bible2->verse(0, 0, 0), u"WLC 1:1:1"_qs);
        QCOMPARE(view->content().rows[0].text2.text, u"WLC Book 1 1\n"_qs);
        QVERIFY(view->content().rows[1].text2.rtl);
    }

    void highlightsPaintTheTextLabels()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        // Verse 2 counts from 0 and so is the row with idnum 3, which the loop below looks for.
        // The last argument, 5, is the colour. It is set before the view opens, so the first build
        // has to pick it up.
        Global::highlights.set(0, 0, 2, 5);
        auto view = openView();
        ChapterRowsModel* rows = view->rows();
        for (int i = 0; i < rows->rowCount(); ++i) {
            const QModelIndex index = rows->index(i);
            const QColor c = rows->data(index, ChapterRowsModel::HighlightRole).value<QColor>();
            if (rows->data(index, ChapterRowsModel::IdnumRole).toInt() == 3) {
                // rgb() reports an opaque alpha byte, which the mask removes, so only the colour
                // itself is compared. The real alpha is tested apart, with a tolerance, because
                // QColor does not hold 0.3 exactly.
                QCOMPARE(c.rgb() & 0xffffff, 0xFFB800u);
                QVERIFY(qAbs(c.alphaF() - 0.3) < 0.01);
            } else {
                // Rows without a highlight, the header among them, get a fully transparent colour,
                // so a delegate can paint it without asking whether there is one.
                QCOMPARE(c.alpha(), 0);
            }
        }
        QCOMPARE(ChapterRowsModel::highlightColour(4).rgb() & 0xffffff, 0xEEEE00u);
        QCOMPARE(ChapterRowsModel::highlightColour(6).rgb() & 0xffffff, 0x340736u);
    }

    // The fonts on screen once the reader shows are kept for the next start to ready early;
    // what that file holds is only ever a hint: garbage in it changes nothing else, and its
    // length is bounded.
    void startFontsAreKeptForTheNextStart()
    {
        AppFixture f;
        f.writeShippedAssets();
        const QString kept = f.data(QLatin1StringView(startfonts::kFileName));
        // The length 8 is given because the bytes contain a NUL, where a plain string would end.
        // Reading checks no line for being a font: it fills up to kMaxFonts with garbage, and that
        // is the bound tested on the next line.
        writeFile(kept, QByteArray("not a font\n").repeated(100) + QByteArray(",,,,\n\0\xff\n", 8));
        QCOMPARE(startfonts::read(kept).size(), startfonts::kMaxFonts);
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        // The list is written again only after the reader has shown, so the test waits until the
        // garbage has been replaced and then checks that each kept line parses as a font.
        QTRY_VERIFY(!startfonts::read(kept).contains(u"not a font"_qs));
        const QStringList fonts = startfonts::read(kept);
        QVERIFY(fonts.size() >= 2 && fonts.size() <= startfonts::kMaxFonts);
        QStringList families;
        for (const QString& description : fonts) {
            QFont font;
            QVERIFY2(font.fromString(description), qPrintable(description));
            families << font.family();
        }
        // The reader's verses and the home screen's buttons beneath it.
        QVERIFY(families.contains(embeddedfonts::family(u"ArialEmbedded"_qs)));
        QVERIFY(families.contains(QGuiApplication::font().family()));
    }

    // The first frame makes only what it shows; once it is on the screen the rows of the next
    // half screen and the whole commentary entry follow, so nothing stays cut short.
    void theFirstFrameLeavesTheRestForTheNext()
    {
        AppFixture f;
        f.writeShippedAssets();
        QByteArray commentary = commentaryXml();
        // The "<" in the search text keeps the match to the entry of verse 1 alone; without it
        // "Note 1:10" and its like would grow as well. With 300 repeats the entry is several times
        // as high as its panel.
        commentary.replace("Note 1:1<", "Note 1:1" + QByteArray(" and a word more").repeated(300) + '<');
        writeFile(f.asset(u"assets/CMTY_osis.xml"_qs), commentary);
        f.start();
        Global::currentBook = 0;
        Global::currentCh = 0;
        // The window starts from the stored record, so the place set in Global has to be saved
        // before it is made.
        f.app->saveSharedObjectData();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        ReadBibleView* view = w.readerView();
        QTRY_VERIFY(view->frameShown());
        QQuickItem* note = w.item(u"noteLabel"_qs);
        QQuickItem* panel = w.item(u"scroller2"_qs);
        QQuickItem* text = w.item(u"scroller1"_qs);
        QTRY_VERIFY(!note->property("truncated").toBool());
        QVERIFY(note->height() > 3 * panel->height()); // a long entry, laid out to its end
        auto lowestRow = [&] {
            double lowest = 0;
            // The list makes items only for rows on or near the screen, so a missing row is normal
            // and is skipped. 31 is the last verse of Genesis 1.
            for (int idnum = 1; idnum <= 31; ++idnum)
                if (QQuickItem* row = w.item(u"verseRow%1"_qs.arg(idnum)))
                    lowest = std::max(lowest, row->y());
            return lowest;
        };
        QVERIFY(lowestRow() > text->height()); // rows wait below the text area

        // As before a first frame: the visible rows and lines only.
        view->setFrameShown(false);
        // Dropping the flag must bring the short form back: the note is cut again and the rows
        // below the text area go. Both follow a little later, so they are waited for.
        QTRY_VERIFY(note->property("truncated").toBool());
        QVERIFY(note->height() < 2 * panel->height());
        QTRY_VERIFY(lowestRow() <= text->height());
        // A notes panel scrolled down needs its lines at once.
        panel->setProperty("contentY", 40.0);
        QTRY_VERIFY(!note->property("truncated").toBool());
    }

    // Opening the reader records where it opened; that save waits for the chapter's first
    // frame, and a reader left before its first frame still makes it.
    void theOpeningIsSavedOnceOnScreen()
    {
        AppFixture f;
        f.writeShippedAssets();
        // No fixture start() comes first here, so values that earlier tests left in the static
        // fields are cleared before the application reads its settings.
        Global::reset();
        WindowedApp w(f.options);
        QVERIFY(w.start());
        // A save writes what changed: each opening here is at a place not yet saved.
        Global::currentCh = 22;
        const int before = w.app.store()->writeCount();
        w.app.pushScreen(u"ReadBibleView"_qs);
        auto* view = w.top()->property("view").value<ReadBibleView*>();
        // No events have run since the push, so no frame can have been shown yet. That makes this
        // the moment to see that the opening has not been written.
        QVERIFY(view && !view->frameShown());
        QCOMPARE(w.app.store()->writeCount(), before);
        QTRY_VERIFY(view->frameShown());
        QTRY_COMPARE(w.app.store()->writeCount(), before + 1);

        w.app.popToFirst();
        QTRY_COMPARE(w.stack->property("depth").toInt(), 1);
        const int again = w.app.store()->writeCount();
        // Different from the 22 saved before, since a save without a change would write nothing
        // and the count would prove nothing.
        Global::currentCh = 23;
        w.app.pushScreen(u"ReadBibleView"_qs);
        // Popped before any event runs, so the reader never had a frame. The save then has to
        // happen during the pop itself, which is why the count is compared without waiting.
        w.app.popScreen();
        QCOMPARE(w.app.store()->writeCount(), again + 1);
    }

    // The window's labels wrap exactly as the rows were measured, so positions are exact.
    void rowsAreExactOnScreen_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("phone portrait, side by side") << QSize(360, 640) << true;
        QTest::newRow("phone landscape, stacked") << QSize(640, 360) << false;
        QTest::newRow("tablet, side by side") << QSize(800, 1280) << true;
    }
    void rowsAreExactOnScreen()
    {
        QFETCH(QSize, size);
        QFETCH(bool, sideBySide);
        AppFixture f;
        f.writeShippedAssets();
        // Long verses, so labels wrap over several lines.
        QByteArray text = textXml("WEB");
        // Matching the start of the reference lengthens every verse of this chapter and leaves the
        // rest of the book as it was. Book 18 and chapter 118, set below, are the same chapter
        // counted from 0.
        text.replace("WEB 19:119:", "In every word of this verse there is a long way to go before the line ends 19:119:");
        writeFile(f.asset(u"assets/WEB.xml"_qs), text);
        f.start();
        Global::currentBook = 18;
        Global::currentCh = 118;
        Global::sidebysideMode = sideBySide;
        f.app->saveSharedObjectData();
        ReaderWindow w(f, size);
        QVERIFY(w.ready());
        ReadBibleView* view = w.readerView();
        auto* scroller = w.item(u"scroller1"_qs);
        QVERIFY(scroller);
        const double padding = units::toPixels(20);
        int checked = 0;
        for (int idnum = 1; idnum <= 176; ++idnum) {
            QQuickItem* row = w.item(u"verseRow%1"_qs.arg(idnum));
            if (!row)
                continue;
            // Counted so that the loop cannot pass by finding no rows at all; at least three must
            // have been compared.
            ++checked;
            QCOMPARE(row->y(), view->rowY(idnum));
            QCOMPARE(row->height(), view->rowHeight(idnum));
            double tallest = 0;
            // The tallest visible label decides the height of a row. A layout without a second
            // text has that label hidden or absent, so it must not count.
            for (const QString& name : {u"bible1label%1"_qs, u"bible2label%1"_qs, u"vNumlabel%1"_qs}) {
                QQuickItem* label = w.item(name.arg(idnum));
                if (label && label->isVisible())
                    tallest = std::max(tallest, label->property("contentHeight").toDouble());
            }
            // A row is the padding plus its tallest label, rounded up. With a padding of 20 pixels
            // and a label of 57.3, the sum 77.3 gives a row of 78. One pixel of difference is
            // allowed here, while the item's own position and height must equal the view's
            // figures.
            QVERIFY2(qAbs(std::ceil(padding + tallest) - view->rowHeight(idnum)) <= 1.0,
                     qPrintable(u"verse %1: label %2, row %3"_qs.arg(idnum).arg(tallest).arg(view->rowHeight(idnum))));
        }
        QVERIFY(checked >= 3);
        QVERIFY(!w.item(u"verseRow176"_qs)); // far rows have no items
    }

    void scrollIsSavedAfterOneQuietSecondAndRestored()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        Global::currentTab = 2;
        Global::currentBook = 18;
        Global::currentCh = 118;
        f.app->saveSharedObjectData();
        {
            ReaderWindow w(f, QSize(360, 640));
            QVERIFY(w.ready());
            auto* scroller = w.item(u"scroller1"_qs);
            scroller->setProperty("contentY", 700.0);
            clock_.advance(500);
            // The second scroll comes 500 ms after the first and must start the wait anew. After
            // 999 ms more, 1499 ms have passed since the first scroll and still nothing is saved;
            // the next millisecond completes the quiet second, and only the last position, 1234,
            // is kept.
            scroller->setProperty("contentY", 1234.0);
            clock_.advance(999);
            QCOMPARE(Global::scroller1pos, 0.0);
            clock_.advance(1);
            QCOMPARE(Global::scroller1pos, 1234.0);
            // The outer index is the tab, and the inner 2 is the offset, after book and chapter.
            QCOMPARE(f.app->storedRecord().value(u"tabVerse"_qs).toArray().at(2).toArray().at(2).toDouble(), 1234.0);
        }
        // A new start from the same store: same chapter, tab and offset.
        ReaderWindow again(f, QSize(360, 640));
        QVERIFY(again.ready());
        QCOMPARE(Global::currentTab, 2);
        QCOMPARE(Global::currentCh, 118);
        QTRY_COMPARE(again.item(u"scroller1"_qs)->property("contentY").toDouble(), 1234.0);
        // Object names count from 1, so tab3 is the current tab 2. The current tab is disabled, as
        // there is nothing to switch to.
        QVERIFY(!again.item(u"tab3"_qs)->isEnabled());
        QVERIFY(again.item(u"tab1"_qs)->isEnabled());
        // Every tab's label reads in full; the current one stands out by its weight.
        QVERIFY(again.item(u"tab3"_qs)->property("font").value<QFont>().bold());
        QVERIFY(!again.item(u"tab1"_qs)->property("font").value<QFont>().bold());
    }

    // A change of width lays the chapter out again but builds nothing of it again: the reader
    // opens with one build, laid out at its real width, and a turn keeps it.
    void turningTheDeviceKeepsTheVerseAtTheTop()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        Global::currentBook = 18;
        Global::currentCh = 118;
        f.app->saveSharedObjectData();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        ReadBibleView* view = w.readerView();
        QCOMPARE(view->chapterBuildCount(), 1);
        auto* scroller = w.item(u"scroller1"_qs);
        // A third of the way into the row, so the top edge is clearly inside verse 51 and a small
        // rounding cannot put it in a neighbouring verse. It is rounded to a whole pixel.
        const double top = std::round(view->rowY(51) + view->rowHeight(51) / 3);
        scroller->setProperty("contentY", top);
        QCoreApplication::processEvents();
        const int rebuilds = view->rebuildCount();
        w.window->resize(640, 360);
        // rebuildCount() counts layouts and chapterBuildCount() counts builds of the content. The
        // turn must raise the first and leave the second at 1.
        QTRY_VERIFY(view->rebuildCount() > rebuilds);
        QCoreApplication::processEvents();
        const double y = scroller->property("contentY").toDouble();
        // rowY() and rowHeight() are read again after the turn, since other line breaks give the
        // verse another place. The top only has to lie within the verse, not at the same third of
        // it.
        QVERIFY2(y >= view->rowY(51) && y < view->rowY(51) + view->rowHeight(51),
                 qPrintable(u"top %1, verse 51 at %2"_qs.arg(y).arg(view->rowY(51))));
        // The clock has not been advanced, so this position is taken over by the turn itself and
        // not by the save after a quiet second.
        QCOMPARE(Global::scroller1pos, y);
        QCOMPARE(view->chapterBuildCount(), 1);
    }

    // On a desktop: arrow keys turn the chapter and a sideways mouse drag swipes.
    void keysAndDragsTurnTheChapter()
    {
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        Global::currentBook = 1;
        f.app->saveSharedObjectData();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        QQuickItem* stack = w.item(u"viewStack"_qs);
        // The keys are sent only once the push transition has ended and the reader is the settled
        // top screen.
        QTRY_VERIFY(!stack->property("busy").toBool());
        // From Exodus 1 the right key leads to chapter 2. The first left key comes back to chapter
        // 1, and the second crosses into Genesis 50, which is chapter 49.
        QTest::keyClick(w.window, Qt::Key_Right);
        QCOMPARE(Global::currentCh, 1);
        QTest::keyClick(w.window, Qt::Key_Left);
        QTest::keyClick(w.window, Qt::Key_Left);
        QCOMPARE(Global::currentBook, 0);
        QCOMPARE(Global::currentCh, 49);

        auto drag = [&](int fromX, int toX) {
            const int y = 300;
            QTest::mousePress(w.window, Qt::LeftButton, {}, QPoint(fromX, y));
            // Ten steps with 10 ms between them make a path that can be recognised as a drag. From
            // 300 to 60 each step is 24 pixels to the left, at an unchanged height.
            for (int i = 1; i <= 10; ++i)
                QTest::mouseMove(w.window, QPoint(fromX + (toX - fromX) * i / 10, y), 10);
            QTest::mouseRelease(w.window, Qt::LeftButton, {}, QPoint(toX, y), 10);
        };
        drag(300, 60); // finger moves left: next chapter
        QCOMPARE(Global::currentBook, 1);
        QCOMPARE(Global::currentCh, 0);
        drag(60, 300); // finger moves right: previous chapter
        QCOMPARE(Global::currentBook, 0);
        QCOMPARE(Global::currentCh, 49);
    }

    void openedAtAVerse_data()
    {
        QTest::addColumn<int>("verse");
        QTest::addColumn<bool>("moves");
        // Verses count from 0 with -1 for the header, so verse v is row v + 1. Genesis 1 accepts
        // -1 to 30; 31 would be row 32 and -2 row -1, and neither exists.
        QTest::newRow("verse 10") << 9 << true;
        QTest::newRow("the header") << -1 << true;
        QTest::newRow("beyond the chapter") << 31 << false;
        QTest::newRow("before the header") << -2 << false;
    }
    void openedAtAVerse()
    {
        QFETCH(int, verse);
        QFETCH(bool, moves);
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        // A saved offset that no scroll would give by chance, so a rejected verse can be seen to
        // leave it alone.
        Global::scroller1pos = 77;
        f.app->saveSharedObjectData();
        auto view = openView(540, verse);
        QCoreApplication::processEvents();
        if (moves) {
            // The row is placed 20 units below the top edge and not right against it, and the sum
            // is rounded to a whole pixel.
            const double expected = std::round(view->rowY(verse + 1) - units::toPixels(20));
            QCOMPARE(Global::scroller1pos, expected);
            QCOMPARE(Global::tabVerse[0].offset, expected);
            QCOMPARE(view->navigationVerse().toInt(), verse);
            view->goNext(); // a move clears the verse to scroll to
            QVERIFY(!view->navigationVerse().isValid());
        } else {
            QCOMPARE(Global::scroller1pos, 77.0); // nothing to scroll to: nothing saved
        }
    }

    // The real screen opened at a verse, as the lists open it: that verse at the top (or the
    // end of the chapter in view), reached without the scroller and its content chasing each other.
    void openedAtAVerseOnScreen_data()
    {
        QTest::addColumn<int>("book");
        QTest::addColumn<int>("chapter");
        QTest::addColumn<int>("verse");
        QTest::newRow("Genesis 1:10") << 0 << 0 << 9;
        QTest::newRow("John 3:16") << 42 << 2 << 15;
        QTest::newRow("the last verse") << 0 << 0 << 30;
        QTest::newRow("Psalm 119:100") << 18 << 118 << 99;
    }
    void openedAtAVerseOnScreen()
    {
        QFETCH(int, book);
        QFETCH(int, chapter);
        QFETCH(int, verse);
        // Qt reports a binding loop only as a warning. This turns it into a failure, and it has to
        // be set before the window is made, as the loop would show up while the screen is laid
        // out.
        QTest::failOnWarning(QRegularExpression(u"Binding loop"_qs));
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        Global::setReadingPosition(book, chapter);
        f.app->saveSharedObjectData();
        ReaderWindow w(f, QSize(360, 640), verse);
        QVERIFY(w.ready());
        ReadBibleView* view = w.readerView();
        QQuickItem* scroller = w.item(u"scroller1"_qs);
        const auto settled = [&] {
            const double top = std::round(view->rowY(verse + 1) - units::toPixels(20));
            // The scroller cannot go past its end, so a verse near the end of the chapter does not
            // reach the top. With content of 2000 and a height of 500 the end is 1500; a wanted
            // top of 1880 then settles at 1500.
            const double end = scroller->property("contentHeight").toDouble() - scroller->height();
            return scroller->property("contentY").toDouble() == std::min(top, end);
        };
        QTRY_VERIFY(settled());
        QCOMPARE(Global::scroller1pos, scroller->property("contentY").toDouble());
    }

    // The verse a reader was opened at belongs to that chapter: back on it from a screen it
    // pushed, it scrolls there again, but not once another screen opened another chapter.
    void aReturnScrollsToTheVerseOfItsOwnChapterOnly_data()
    {
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("the same chapter") << false;
        QTest::newRow("a search opened another") << true;
    }
    void aReturnScrollsToTheVerseOfItsOwnChapterOnly()
    {
        QFETCH(bool, elsewhere);
        AppFixture f;
        f.writeShippedAssets();
        f.start();
        Global::setReadingPosition(18, 118); // Psalm 119, long enough to scroll anywhere
        f.app->saveSharedObjectData();
        ReaderWindow w(f, QSize(360, 640), 4);
        QVERIFY(w.ready());
        // Kept only to be compared with the later view and not to be used after the reader has
        // been covered.
        ReadBibleView* first = w.readerView();
        QQuickItem* firstScreen = w.top();
        f.app->pushScreen(u"SearchView"_qs);
        QVERIFY(w.waitForTop(u"SearchView"_qs));
        double elsewhereTop = 0;
        if (elsewhere) {
            f.app->openInReader(18, 117, 20); // Psalm 118:21, as a search hit opens it
            QVERIFY(w.waitForTop(u"ReadBibleView"_qs));
            // The second reader scrolls to its verse only after its layout, so the test waits for
            // a position above 0 before it remembers it.
            QTRY_VERIFY(Global::scroller1pos > 0);
            elsewhereTop = Global::scroller1pos;
            f.app->popScreen();
            QVERIFY(w.waitForTop(u"SearchView"_qs));
        }
        f.app->popScreen();
        QVERIFY(w.waitForTop(u"ReadBibleView"_qs));
        QCOMPARE(w.top(), firstScreen);
        ReadBibleView* back = w.topReader();
        // The screen on the stack is the same item, but it has got a new view on its return. What
        // the old view knew is gone, so the verse has to come from the screen's own screenData.
        QVERIFY(back && back != first);
        // The new view lays out more than once on its way back. Positions read before the second
        // time could still change.
        QTRY_VERIFY(back->rebuildCount() >= 2);
        QCoreApplication::processEvents();
        QQuickItem* scroller = w.item(u"scroller1"_qs);
        if (elsewhere) {
            QCOMPARE(Global::currentCh, 117);
            QVERIFY(!back->navigationVerse().isValid());
            // The remembered verse is dropped from the screen as well and not just from the view.
            // Otherwise a later return would scroll the other chapter to a verse it was never
            // opened at.
            QVERIFY(!firstScreen->property("screenData").isValid() || firstScreen->property("screenData").isNull());
            QCOMPARE(Global::scroller1pos, elsewhereTop);
            QTRY_COMPARE(scroller->property("contentY").toDouble(), elsewhereTop);
        } else {
            // The verse is 4 counted from 0, which makes it row 5 below.
            QCOMPARE(back->navigationVerse(), QVariant(4));
            const double verseTop = std::round(back->rowY(5) - units::toPixels(20));
            QTRY_COMPARE(scroller->property("contentY").toDouble(), verseTop);
        }
    }

private:
    // Shared by the whole run, so its time goes on from test to test. Tests therefore advance it
    // by steps and do not rely on its absolute value.
    ManualTimekeeper clock_;
};

QTEST_MAIN(ReaderTest)
#include "tst_reader.moc"
