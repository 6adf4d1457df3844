/*
 * Checks the canon's verse counts and the highlight grid built on the same book, chapter and verse
 * numbering. Whole-table sums catch a wrong count anywhere, single rows pin down chosen chapters,
 * and the bounds checks probe the indices just past an end. Indices start at 0, so Psalm 119 is
 * book 18, chapter 118. The tests share no state and need no application object.
 */
#include "model/canon.h"
#include "model/records.h"

#include <QTest>

class CanonTest : public QObject {
    Q_OBJECT
private slots:
    void totals()
    {
        int chapters = 0, verses = 0, otChapters = 0, otVerses = 0;
        const auto table = canon::buildVerseCountTable();
        QCOMPARE(table.size(), 66);
        for (int b = 0; b < 66; ++b) {
            for (int count : table[b]) {
                ++chapters;
                verses += count;
                if (canon::isOldTestament(b)) {
                    ++otChapters;
                    otVerses += count;
                }
            }
        }
        QCOMPARE(chapters, 1189);
        QCOMPARE(verses, 31102);
        QCOMPARE(otChapters, 929);
        QCOMPARE(otVerses, 23145);
        // The New Testament is what remains: 1189 - 929 = 260 chapters, and below 31102 - 23145 =
        // 7957 verses.
        QCOMPARE(chapters - otChapters, 260);
        QCOMPARE(verses - otVerses, 7957);
        // Ordinals start at 0 as well, so the last verse of Revelation gives the total less one.
        QCOMPARE(canon::verseOrdinal(65, 21, 20), 31101);
        QCOMPARE(canon::chapterOrdinal(65, 21), 1188);
    }

    // Many rows sit where numbering traditions differ: Joel has 3 chapters here but 4 in Hebrew
    // Bibles, Malachi 4 against 3, and Psalm 3 has 8 verses against 9. Two such shifts can cancel
    // out in the totals, but not here.
    void tellingRows_data()
    {
        QTest::addColumn<int>("book");
        QTest::addColumn<int>("chapter"); // -1: the row gives the book's chapter count
        QTest::addColumn<int>("expected");
        QTest::newRow("Psalms chapters") << 18 << -1 << 150;
        QTest::newRow("Psalm 119") << 18 << 118 << 176;
        QTest::newRow("Psalm 117") << 18 << 116 << 2;
        QTest::newRow("Psalm 3") << 18 << 2 << 8;
        QTest::newRow("Genesis 31") << 0 << 30 << 55;
        QTest::newRow("Genesis 32") << 0 << 31 << 32;
        QTest::newRow("Exodus 8") << 1 << 7 << 32;
        QTest::newRow("Joel chapters") << 28 << -1 << 3;
        QTest::newRow("Malachi chapters") << 38 << -1 << 4;
        QTest::newRow("Malachi 4") << 38 << 3 << 6;
        QTest::newRow("Mark 9") << 40 << 8 << 50;
        QTest::newRow("Acts 19") << 43 << 18 << 41;
        QTest::newRow("Romans 16") << 44 << 15 << 27;
        QTest::newRow("3 John 1") << 63 << 0 << 14;
        QTest::newRow("Revelation 12") << 65 << 11 << 17;
        QTest::newRow("Revelation chapters") << 65 << -1 << 22;
        QTest::newRow("Haggai chapters") << 36 << -1 << 2;
        QTest::newRow("Jude chapters") << 64 << -1 << 1;
    }
    void tellingRows()
    {
        QFETCH(int, book);
        QFETCH(int, chapter);
        QFETCH(int, expected);
        QCOMPARE(chapter < 0 ? canon::chapterCount(book) : canon::verseCount(book, chapter), expected);
    }

    void boundsAndTestaments()
    {
        // Book 63 has a single chapter, so index 1 is already outside.
        QVERIFY(!canon::isValidChapter(63, 1));
        QVERIFY(!canon::isValidChapter(66, 0));
        QVERIFY(!canon::isValidChapter(-1, 0));
        QVERIFY(canon::isValidVerse(18, 118, 175));
        QVERIFY(!canon::isValidVerse(18, 118, 176));
        // Asking for a chapter that does not exist must give 0 verses, so a loop over them simply
        // does not run.
        QCOMPARE(canon::verseCount(63, 1), 0);
        // The testaments meet between books 38 and 39, and each book must belong to exactly one
        // side.
        QVERIFY(canon::isOldTestament(38) && !canon::isNewTestament(38));
        QVERIFY(canon::isNewTestament(39) && !canon::isOldTestament(39));
        int oneChapter = 0;
        for (int b = 0; b < 66; ++b)
            oneChapter += canon::chapterCount(b) == 1;
        QCOMPARE(oneChapter, 5);
        QCOMPARE(canon::englishBookNames().size(), 66);
        QCOMPARE(canon::englishShortBookNames().size(), 66);
    }

    void highlightGridCoversEveryVerse()
    {
        HighlightGrid grid;
        // The canon's last and first verses, with the highest and lowest colours used here, try
        // both ends of the grid.
        grid.set(65, 21, 20, 6);
        grid.set(0, 0, 0, 1);
        grid.set(18, 118, 176, 3); // outside the canon: ignored
        grid.set(0, 0, 1, 7);      // no such colour: ignored
        QCOMPARE(grid.at(65, 21, 20), 6);
        QCOMPARE(grid.at(0, 0, 0), 1);
        QCOMPARE(grid.at(18, 118, 176), 0);
        // The count shows that neither ignored call left a mark on some other verse; storing
        // colour 7 would have made it 3.
        QCOMPARE(grid.highlightedCount(), 2);
    }
};

QTEST_APPLESS_MAIN(CanonTest)
#include "tst_canon.moc"
