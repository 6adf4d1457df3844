// The reader with the shipped translations' study data: headings, red letters, italics and
// footnote markers in the text, the footnotes panel, its links and Back; a damaged companion.
#include "readerfixture.h"
#include "testsupport.h"

#include "library/bibletext.h"
#include "model/global.h"
#include "skins/theme.h"
#include "views/reader/studytext.h"

#include <QFile>
#include <QTest>

using namespace testsupport;

namespace {

const QString kAssets = QStringLiteral(KINDREL_ASSETS);
constexpr int kRevelation = 65, kGenesis = 0;

// The shipped pair with their companions, over the fixture's small documents.
void writeRealTexts(AppFixture& f)
{
    f.writeShippedAssets();
    for (const char* name : {"WEB.xml", "WEB.study", "KJV.xml", "KJV.study", "biblesFlex12.xml", "CMTY_osis.xml"}) {
        const QString target = f.asset(u"assets/"_qs + QLatin1StringView(name));
        QFile::remove(target);
        QVERIFY(QFile::copy(kAssets + u'/' + QLatin1StringView(name), target));
    }
}

// Opens the chapter in the reader of `w`, one translation or two side by side, the notes panel
// closed so the rows reach down the window.
ReadBibleView* show(ReaderWindow& w, int book, int chapter, bool sideBySide)
{
    ReadBibleView* view = w.readerView();
    if (!view)
        return nullptr;
    if (Global::notesToggle)
        view->toggleNotesBox();
    // The panel closes in a slide; the bars are arranged anew as it goes, which ends a selection.
    if (!QTest::qWaitFor([&] { return w.item(u"scroller2"_qs)->height() == 0; }, 5000))
        return nullptr;
    QTest::qWait(100);
    Global::parallelMode = sideBySide;
    Global::sidebysideMode = sideBySide;
    Global::setReadingPosition(book, chapter);
    view->loadBibleText();
    w.drawFrame();
    w.drawFrame();
    return view;
}

// A point of a verse label, in the window, where the reader's own hit test finds what `wanted`
// asks for: the label's measure and its drawing share one layout, so the point is on it.
template <typename Wanted>
std::optional<QPoint> pointOn(ReadBibleView* view, QQuickItem* label, Wanted wanted)
{
    QQuickItem* group = label->parentItem()->parentItem(); // the row, then the rows' group
    for (double y = 2; y < label->height(); y += 4) {
        for (double x = 1; x < label->width(); x += 2) {
            const QPointF inGroup = label->mapToItem(group, QPointF(x, y));
            if (wanted(view->textHitAt(inGroup.x(), inGroup.y())))
                return label->mapToScene(QPointF(x, y)).toPoint();
        }
    }
    return std::nullopt;
}

// A point of a text where its link is `link`.
std::optional<QPoint> pointOnLink(QQuickItem* text, const QString& link)
{
    for (double y = 2; y < text->height(); y += 3) {
        for (double x = 1; x < text->width(); x += 3) {
            QString at;
            QMetaObject::invokeMethod(text, "linkAt", Q_RETURN_ARG(QString, at), Q_ARG(qreal, x), Q_ARG(qreal, y));
            if (at == link)
                return text->mapToScene(QPointF(x, y)).toPoint();
        }
    }
    return std::nullopt;
}

} // namespace

class StudyTest : public QObject {
    Q_OBJECT
private slots:
    // A label's text: a marker after its word, the red and the italics as runs of their own,
    // closed before the next opens, so a marker inside red words leaves them red either side.
    void labelMarkup()
    {
        StudyVerse v;
        v.christ = {{0, 8}};
        v.added = {{5, 8}};
        v.notes = {{4, false, u"n"_qs, {}}, {0, true, {}, {}}};
        StudyTextBuilder b(QColor(0xB00000));
        b.plain(u"WEB - "_qs);
        b.verse(u"I am the <way>"_qs, &v, 0, 7);
        b.plain(u"\n"_qs);
        ChapterLabel l;
        b.finish(l);
        const QString a = StudyTextBuilder::markerLetter(0), second = StudyTextBuilder::markerLetter(1);
        QCOMPARE(l.text, u"WEB - "_qs + a + u"I am"_qs + second + u" the <way>\n"_qs);
        const QString red = u"<font color=\"#b00000\">"_qs;
        QCOMPARE(l.styled, u"WEB - "_qs + a + red + u"I am</font>"_qs + second + red + u" </font>"_qs + red
                               + u"<i>the</i></font> &lt;way&gt;<br>"_qs);
        QCOMPARE(l.markers.size(), 2);
        QCOMPARE(l.markers[0].note, 1); // the note at the start is lettered first
        QCOMPARE(l.markers[1].at, 11);
        QCOMPARE(l.formats.size(), 1);
        QCOMPARE(l.formats[0].start, 13);
        QCOMPARE(l.formats[0].length, 3);
        QCOMPARE(StudyTextBuilder::withoutMarkers(l.text), u"WEB - I am the <way>\n"_qs);
        // Nothing styled: plain text.
        StudyTextBuilder plain;
        plain.verse(u"In the beginning"_qs, nullptr, 0, 0);
        ChapterLabel p;
        plain.finish(p);
        QVERIFY(p.styled.isEmpty());
        QCOMPARE(p.pieces.size(), 1);
    }

    // Revelation 1 in the WEB: its heading above verse 1, markers after their words, the words
    // of Christ in the theme's red; the KJV's added words in italics beside it; both settings off.
    void chapterShowsStudyData()
    {
        AppFixture f;
        writeRealTexts(f);
        ReaderWindow w(f, QSize(800, 1280));
        QVERIFY(w.ready());
        ReadBibleView* view = show(w, kRevelation, 0, false);
        QVERIFY(view);
        QTRY_VERIFY(w.item(u"bible1label8"_qs));
        QQuickItem* verse1 = w.item(u"bible1label1"_qs);
        QCOMPARE(verse1->property("textFormat").toInt(), 4); // Text.StyledText
        QVERIFY(verse1->property("text").toString().mid(1).startsWith(u"<b>The Revelation to John</b><br>This is"_qs));
        // The number stands by the verse, below the heading's line.
        QQuickItem* number = w.item(u"vNumlabel1"_qs);
        QVERIFY(number->y() >= verse1->y() + 0.8 * number->height());
        QVERIFY(number->y() < verse1->y() + 2 * number->height());
        const QString red = QColor(QRgb(Theme::wordsOfChristColorFor(Global::theme))).name();
        const QString verse8 = w.item(u"bible1label8"_qs)->property("text").toString();
        QVERIFY2(verse8.contains(u"<font color=\""_qs + red + u"\">“I am the Alpha"_qs), qPrintable(verse8));
        QVERIFY(verse1->property("text").toString().contains(u"Christ,"_qs + StudyTextBuilder::markerLetter(0)));
        // A screen reader hears the words without the markers, after the reference and heading.
        const QString spoken = view->rows()->spoken(1 - view->rows()->firstRow());
        QVERIFY2(spoken.contains(u"1:1. The Revelation to John. This is the Revelation of Jesus Christ, which God"_qs),
                 qPrintable(spoken));

        show(w, kGenesis, 0, true);
        QVERIFY(w.item(u"bible2label2"_qs)->property("text").toString().contains(u"darkness <i>was</i> upon"_qs));

        Global::sectionHeadings = false;
        Global::redLetters = false;
        show(w, kRevelation, 0, false);
        QVERIFY(!w.item(u"bible1label1"_qs)->property("text").toString().contains(u"Revelation to John"_qs));
        QCOMPARE(w.item(u"vNumlabel1"_qs)->y(), w.item(u"bible1label1"_qs)->y());
        QVERIFY(!w.item(u"bible1label8"_qs)->property("text").toString().contains(u"<font"_qs));
        Global::sectionHeadings = Global::redLetters = true;
    }

    // A tap on a footnote marker opens the Footnotes panel at its verse; a cross-reference there
    // opens the reader at its place over this one, whose panel follows the verse opened and then
    // the verse selected, and Back returns to the chapter.
    void markerTapShowsFootnotesAndLinksOpenPlaces()
    {
        AppFixture f;
        writeRealTexts(f);
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        ReadBibleView* view = show(w, kRevelation, 0, false);
        QVERIFY(view);
        view->scrollToVerse(5);
        QTRY_VERIFY(w.item(u"bible1label6"_qs) && w.item(u"bible1label6"_qs)->mapToScene(QPointF(0, 0)).y() < 400);
        w.drawFrame();
        const ChapterLabel& verse6 = view->content().rows.at(6).text1;
        QCOMPARE(verse6.markers.size(), 1);
        QQuickItem* label = w.item(u"bible1label6"_qs);
        // The word before the marker is "priests"; its first letter, and the marker.
        const int priests = int(verse6.text.indexOf(u"priests"_qs));
        const auto word = pointOn(view, label, [&](const TextHit& h) { return h.offset == priests && !h.marker; });
        const auto marker = pointOn(view, label, [](const TextHit& h) { return h.marker.has_value(); });
        QVERIFY(word && marker);
        QCOMPARE(view->textHitAt(0, 0).idnum, 0);
        // Beside the marker, a tap on a word selects the verse and opens no panel.
        QTest::mouseClick(w.window, Qt::LeftButton, {}, *word);
        QCOMPARE(view->verseSelected(), 5);
        QVERIFY(!Global::notesToggle);
        view->verseClick(6); // the same verse again: the selection ends
        QTest::mouseClick(w.window, Qt::LeftButton, {}, *marker);
        QVERIFY(Global::notesToggle);
        QCOMPARE(view->noteBoxSelected(), int(NotesPanel::Footnotes));
        QCOMPARE(view->noteText(), u"Footnotes for Verse 6\n\n"_qs + StudyTextBuilder::markerLetter(0)
                                       + u" See Exodus 19:6; Isaiah 61:6\n\n"_qs);
        QVERIFY(view->noteMarkup().contains(u"<a href=\"ref:22.60.5\">Isaiah 61:6</a>"_qs));
        // Stepping goes to the next verse with notes.
        view->goNextNote();
        QVERIFY(view->noteText().startsWith(u"Footnotes for Verse 7"_qs));
        view->goPrevNote();

        w.drawFrame();
        QQuickItem* note = w.item(u"noteLabel"_qs);
        QTRY_VERIFY(note->property("textFormat").toInt() != int(Qt::PlainText));
        w.drawFrame();
        const auto link = pointOnLink(note, u"ref:22.60.5"_qs);
        QVERIFY(link);
        QTest::mouseClick(w.window, Qt::LeftButton, {}, *link);
        QVERIFY(w.waitForTop(u"ReadBibleView"_qs));
        QTRY_COMPARE(w.item(u"viewStack"_qs)->property("depth").toInt(), 3);
        QCOMPARE(Global::currentBook, 22);
        QCOMPARE(Global::currentCh, 60);
        QCOMPARE(w.topReader()->navigationVerse().toInt(), 5);
        // The panel follows the verse opened, and then the verse selected: Isaiah 61 has notes
        // on its first verse only, Isaiah 57 on its first and ninth.
        ReadBibleView* isaiah = w.topReader();
        QCOMPARE(isaiah->noteBoxSelected(), int(NotesPanel::Footnotes));
        QCOMPARE(isaiah->noteText(), u"No footnotes on verse 6.\n\n"_qs);
        isaiah->goPrevNote();
        QVERIFY(isaiah->noteText().startsWith(u"Footnotes for Verse 1\n"_qs));
        Global::setReadingPosition(22, 56);
        isaiah->loadBibleText();
        isaiah->verseClick(9);
        QVERIFY(isaiah->noteText().startsWith(u"Footnotes for Verse 9\n"_qs));
        isaiah->verseClick(15);
        QCOMPARE(isaiah->noteText(), u"No footnotes on verse 15.\n\n"_qs);
        isaiah->goNextNote(); // none after it
        QCOMPARE(isaiah->noteText(), u"No footnotes on verse 15.\n\n"_qs);

        w.app->popScreen();
        QTRY_COMPARE(w.item(u"viewStack"_qs)->property("depth").toInt(), 2);
        QTRY_COMPARE(Global::currentBook, kRevelation);
        QCOMPARE(Global::currentCh, 0);
    }

    // A companion that is not one, or whose chapters are damaged, costs its study data only.
    void damagedCompanionReadsAsPlainText()
    {
        AppFixture f;
        writeRealTexts(f);
        QByteArray bytes;
        {
            QFile real(kAssets + u"/WEB.study"_qs);
            QVERIFY(real.open(QIODevice::ReadOnly));
            bytes = real.readAll();
        }
        // Every chapter's block overwritten: the frame is whole, no chapter decodes.
        const qsizetype blocks = 16 + 1189 * 8;
        for (qsizetype i = blocks; i < bytes.size(); ++i)
            bytes[i] = char(0xFF);
        writeFile(f.asset(u"assets/WEB.study"_qs), bytes);
        writeFile(f.asset(u"assets/KJV.study"_qs), "<bible><b><c><v>not a companion</v></c></b></bible>");
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        ReadBibleView* view = show(w, kRevelation, 0, true);
        QVERIFY(view);
        QVERIFY(Global::bible1->study() && !Global::bible2->study());
        for (int row = 1; row < view->content().rows.size(); ++row) {
            const ChapterRow& r = view->content().rows.at(row);
            QVERIFY(r.text1.styled.isEmpty() && r.text2.styled.isEmpty() && !r.heading1.present());
        }
        QVERIFY(view->content().rows.at(1).text1.text.startsWith(u"This is the Revelation of Jesus Christ, which God"_qs));
    }
};

QTEST_MAIN(StudyTest)
#include "tst_study.moc"
