// Word study in the reader, on the shipped KJV with its Strong's numbers and the shipped
// lexicon: a tap on a word shows its entry in the notes panel, and the panel's button finds
// every verse with the word.
#include "app/kindrel.h"
#include "library/bibletext.h"
#include "views/searchview.h"
#include "readerfixture.h"
#include "wordpoint.h"

#include <QFontMetricsF>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KindrelPlugin)

using namespace testsupport;

class WordStudyTest : public QObject {
    Q_OBJECT
private slots:
    void tapShowsTheEntryAndFindsEveryVerse()
    {
        AppFixture f;
        // The shipped documents, not the pictures: the screen is looked at, not shown off.
        for (const char* name : {"biblesFlex12.xml", "WEB.xml", "WEB.study", "KJV.xml", "KJV.study", "CMTY_osis.xml",
                                 "lexicon.xml"}) {
            const QString file = u"assets/"_qs + QLatin1StringView(name);
            QDir().mkpath(QFileInfo(f.asset(file)).absolutePath());
            QVERIFY(QFile::copy(QDir(QStringLiteral(KINDREL_APP_DIR)).filePath(file), f.asset(file)));
        }
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        ReadBibleView* view = w.readerView();
        Global::bible1selected = 1; // the KJV
        Global::parallelMode = false;
        Global::setReadingPosition(0, 0);
        w.app->loadBible1();
        w.app->setupBibleBooknames();
        view->loadBibleText();
        view->noteBoxTypeChange(NotesPanel::WordStudyMode);
        QVERIFY(view->noteText().contains(u"Tap a word"_qs));
        QVERIFY(!view->wordSearchShown());
        w.drawFrame();

        struct Case {
            const char* word;
            const char* number;
            const char* original;
            const char* usage;
        };
        const Case cases[] = {
            {"beginning", "H7225", "ראשׁית", "Translated as: beginning; chief (-est); first (-fruits, part, time); principal thing"},
            {"God", "H430", "אלהים", "judges"},
            {"created", "H1254", "בּרא", "create (creator)"},
        };
        QQuickItem* label = w.onTop(u"bible1label1"_qs);
        QVERIFY(label);
        for (const Case& c : cases) {
            QTest::mouseClick(w.window, Qt::LeftButton, {}, pointOnWord(view, label, QString::fromUtf8(c.word)));
            const QString shown = view->noteText();
            QVERIFY2(shown.startsWith(u"\u201C"_qs + QString::fromUtf8(c.word) + u"\u201D  "_qs + QString::fromUtf8(c.number)),
                     qPrintable(shown.left(80)));
            QVERIFY2(shown.contains(QString::fromUtf8(c.original)) && shown.contains(QString::fromUtf8(c.usage)),
                     qPrintable(shown));
        }
        // A tap in word study does not select the verse its word is in.
        QCOMPARE(view->verseSelected(), -1);

        // By keyboard: Ctrl+Down selects a verse and the panel shows its first tagged word; the
        // panel's step goes on through the verse's words.
        QTest::keyClick(w.window, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(view->verseSelected(), 0);
        QVERIFY2(view->noteText().startsWith(u"\u201Cbeginning\u201D  H7225  (word 1 of"_qs), qPrintable(view->noteText().left(60)));
        view->goNextNote();
        QVERIFY2(view->noteText().startsWith(u"\u201CGod\u201D  H430  (word 2 of"_qs), qPrintable(view->noteText().left(60)));
        view->verseClick(1); // let the verse go

        // Back to "beginning", then every verse with it, in the search screen.
        QTest::mouseClick(w.window, Qt::LeftButton, {}, pointOnWord(view, label, u"beginning"_qs));
        QVERIFY(view->wordSearchShown());
        w.drawFrame();
        w.tap(w.onTop(u"findWordButton"_qs));
        QVERIFY(w.waitForTop(u"SearchView"_qs));
        auto* search = qobject_cast<SearchView*>(w.topView());
        QVERIFY(search);
        QTRY_VERIFY_WITH_TIMEOUT(!search->busy(), 10000);
        QCOMPARE(search->query(), u"H7225"_qs);
        QCOMPARE(search->results()->rowCount(), 48);
        QCOMPARE(search->summary(), u"48 verses"_qs);
        QVERIFY(search->results()->rows().constFirst().text.contains(u"<b>beginning</b>"_qs));
    }
};

QTEST_MAIN(WordStudyTest)
#include "tst_wordstudy.moc"
