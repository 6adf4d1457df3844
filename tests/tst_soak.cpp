// A scripted user: thousands of random actions against the real screens on the fake clock,
// then a restart that must find everything the user did. KINDREL_SOAK_ACTIONS sets how many
// (`./dev soak N`); KINDREL_SOAK_SEED picks another script.
#include "model/userdatafile.h"
#include "platform/timekeeper.h"
#include "views/exchange/exportfileview.h"
#include "views/exchange/importfileview.h"
#include "views/notes/editnoteview.h"
#include "views/plans/rpdetailsview.h"
#include "views/reader/readbibleview.h"
#include "views/settingsview.h"

#include <QCborArray>
#include "testsupport.h"

#include <QtQml/qqmlextensionplugin.h>
#include <random>

// Links the static QML module into this program; the screens the script opens come from it.
Q_IMPORT_QML_PLUGIN(KindrelPlugin)

using namespace testsupport;

namespace {

// An unset variable, text that is not a number, zero and negative values all give the fallback. A
// seed of 0 therefore runs the default script, 7.
int envInt(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// What a restart must give back: everything the user made or chose.
struct Kept {
    QList<NoteDataObject> notes;
    HighlightGrid highlights;
    QList<BookmarkEntry> bookmarks;
    QList<HistoryEntry> history;
    int theme;
    double fontSize;
    bool parallelMode;
    bool sidebysideMode;
    QCborArray myPlans;
    QCborArray plansStatus;
    QCborArray plansDay;

    // Takes a snapshot by value, so it outlives the later Global::reset. The values are matched to
    // the fields by position: a new field needs its value at the same place in this list.
    static Kept now()
    {
        return {Global::notes,      Global::highlights,     Global::bookmarks, Global::history,
                Global::theme,      Global::fontSize,       Global::parallelMode, Global::sidebysideMode,
                Global::myPlans,    Global::plansStatus,    Global::plansDay};
    }
};

} // namespace

class SoakTest : public QObject {
    Q_OBJECT
private slots:

    // Plays the script in an inner block, takes a snapshot, lets the first application go, then
    // starts a second one on the same options and compares. Nothing but the store may carry the
    // data across.
    void scriptedUser()
    {
        const int actions = envInt("KINDREL_SOAK_ACTIONS", 1000);
        const unsigned seed = unsigned(envInt("KINDREL_SOAK_SEED", 7));
        AppFixture f;
        f.options.assetsDir = QStringLiteral(KINDREL_APP_DIR); // the shipped texts, commentary and plans
        ManualTimekeeper clock(QDateTime(QDate(2026, 12, 1), QTime(7, 0)));
        Timekeeper::install(&clock);
        // Takes the fake clock out on every way out, including a failed check. It is declared
        // after the clock and so destroyed before it, which keeps Timekeeper from pointing at a
        // dead object.
        struct Uninstall {
            ~Uninstall() { Timekeeper::install(nullptr); }
        } uninstall;
        Global::reset();
        Kept kept;
        {
            WindowedApp w(f.options);
            QVERIFY(w.start());
            w.withoutSlides();
            std::mt19937 rng(seed);
            // The generator's sequence is fixed by the C++ standard and the remainder is plain
            // arithmetic, so a seed gives the same picks everywhere. Adding or removing a pick
            // changes the rest of the script for that seed. With n of 0 the result is 0, not a
            // division by zero.
            auto pick = [&](int n) { return int(rng() % unsigned(std::max(1, n))); };
            QVERIFY(w.open(u"ReadBibleView"_qs));
            // A screen counts as reached only when it is on top and the stack has finished its
            // transition; acting earlier could hit the screen being left.
            auto settled = [&](const QString& name) {
                return QTest::qWaitFor([&] { return w.top()->objectName() == name && !w.stack->property("busy").toBool(); });
            };
            // Other screens are opened over the reader and left again, as a user does.
            auto visit = [&](const QString& name) {
                w.app.pushScreen(name);
                return settled(name) ? w.top()->property("view").value<QObject*>() : nullptr;
            };
            auto back = [&] {
                w.app.popScreen();
                return settled(u"ReadBibleView"_qs);
            };
            auto reader = [&] { return w.top()->property("view").value<ReadBibleView*>(); };
            auto selectAVerse = [&](ReadBibleView* r) {
                // Tapping the verse already selected lets it go; a user taps again.
                r->verseClick(1 + pick(canon::verseCount(Global::currentBook, Global::currentCh)));
                if (!r->verseMenuShown())
                    r->verseClick(1 + pick(canon::verseCount(Global::currentBook, Global::currentCh)));
                return r->verseMenuShown();
            };
            for (int i = 0; i < actions; ++i) {
                const QString step = u"action %1"_qs.arg(i);
                ReadBibleView* r = reader();
                QVERIFY2(r, qPrintable(step));
                // The ranges add up to 100: 40 verse actions, 10 notes, 18 page turns, 8 tab
                // changes, 8 settings, 4 exports with import and 8 plan days. From 96 to 99 only
                // the clock moves.
                const int kind = pick(100);
                if (kind < 40) {
                    if (!selectAVerse(r))
                        continue;
                    switch (pick(3)) {
                    case 0: r->setHighlight(pick(7)); break;
                    case 1: r->addBookmark(); break;
                    default: r->copyToClipboard(); break;
                    }
                } else if (kind < 50) {
                    if (!selectAVerse(r))
                        continue;
                    r->addNote();
                    QVERIFY2(settled(u"EditNoteView"_qs), qPrintable(step));
                    auto* editor = w.top()->property("view").value<EditNoteView*>();
                    QVERIFY2(editor, qPrintable(step));
                    // The step number makes each note different, so a mix-up would show in the
                    // comparison. The line break and the ampersand have to survive storing and
                    // loading.
                    editor->saveAndGoBack(u"Note %1"_qs.arg(i), u"Written at step %1,\nwith a second line & more."_qs.arg(i));
                    QVERIFY2(settled(u"ReadBibleView"_qs), qPrintable(step));
                } else if (kind < 68) {
                    pick(2) ? r->goNext() : r->goPrev();
                } else if (kind < 76) {
                    r->goToTab(pick(5));
                } else if (kind < 84) {
                    auto* s = qobject_cast<SettingsView*>(visit(u"SettingsView"_qs));
                    QVERIFY2(s, qPrintable(step));
                    switch (pick(4)) {
                    case 0: s->updateTheme(pick(4)); break;
                    case 1: s->changeFontSize(16 + pick(30)); break;
                    case 2: s->updateParallel(pick(2)); break;
                    default: s->updateSidebyside(pick(2)); break;
                    }
                    QVERIFY2(back(), qPrintable(step));
                } else if (kind < 88) {
                    // Export, then import the file just written: nothing is added twice.
                    auto* e = qobject_cast<ExportFileView*>(visit(u"ExportFileView"_qs));
                    QVERIFY2(e, qPrintable(step));
                    e->exportDataFile();
                    QVERIFY2(back(), qPrintable(step));
                    auto* im = qobject_cast<ImportFileView*>(visit(u"ImportFileView"_qs));
                    QVERIFY2(im, qPrintable(step));
                    // Counted after the export and just before the import, so that only the import
                    // can change the numbers.
                    const auto bookmarks = Global::bookmarks.size();
                    const auto notes = Global::notes.size();
                    im->importFile();
                    QCOMPARE(Global::bookmarks.size(), bookmarks);
                    QCOMPARE(Global::notes.size(), notes);
                    QVERIFY2(back(), qPrintable(step));
                } else if (kind < 96) {
                    Global::selectedRP = pick(16);
                    auto* day = qobject_cast<RPDetailsView*>(visit(u"RPDetailsView"_qs));
                    QVERIFY2(day, qPrintable(step));
                    // A day can be without readings. pick(0) would still return 0 and press a
                    // reading that is not there.
                    if (!day->readingLabels().isEmpty())
                        day->togglePressed(pick(int(day->readingLabels().size())));
                    pick(2) ? day->goNext() : day->goPrev();
                    QVERIFY2(back(), qPrintable(step));
                }
                // Uneven steps let delayed work fall due at different points between the actions.
                // An action given up because no verse was selected skips this.
                clock.advance(pick(7000));
            }
            // Whatever is still pending (status lines, bars) runs out; then what the user has.
            clock.advance(10000);
            kept = Kept::now();
            // Checked while the first application still exists, so a failed save is reported as
            // such and not as a puzzling difference after the restart.
            QVERIFY2(!w.app.changesNotSaved(), "a save failed during the soak");
        }

        // A new start over the same store gives back everything.
        Global::reset();
        kindrel restarted(f.options, ScreenInfo{});
        restarted.init();
        const Kept back = Kept::now();
        // The sizes are compared first, so a lost note is reported as a plain difference in
        // number.
        QCOMPARE(back.notes.size(), kept.notes.size());
        QCOMPARE(back.notes, kept.notes);
        QVERIFY(back.highlights == kept.highlights);
        QCOMPARE(back.bookmarks, kept.bookmarks);
        QCOMPARE(back.history, kept.history);
        QCOMPARE(back.theme, kept.theme);
        QCOMPARE(back.fontSize, kept.fontSize);
        QCOMPARE(back.parallelMode, kept.parallelMode);
        QCOMPARE(back.sidebysideMode, kept.sidebysideMode);
        QCOMPARE(back.myPlans, kept.myPlans);
        QCOMPARE(back.plansStatus, kept.plansStatus);
        QCOMPARE(back.plansDay, kept.plansDay);
        qInfo("soak: %d actions, %lld notes, %d highlights, %lld bookmarks kept", actions,
              qlonglong(kept.notes.size()), kept.highlights.highlightedCount(), qlonglong(kept.bookmarks.size()));
    }
};

QTEST_MAIN(SoakTest)
#include "tst_soak.moc"
