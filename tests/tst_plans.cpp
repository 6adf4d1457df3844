// Reading plans without a window: passage references, the sparse progress lists, plan
// indexes, the plan file import, the shipped document and the build's check of it.
#include "library/bibletext.h"
#include "model/planprogress.h"
#include "model/readingplandata.h"
#include "model/readingplanfile.h"
#include "planrules.h"
#include "testsupport.h"

#include <QCborArray>
#include <QRegularExpression>

using namespace testsupport;

namespace {

// Builds an import file holding one plan. Called with just kTwoDays it is a file the import
// accepts, so a test can spoil one argument and know what caused the refusal. The spaces around
// the name are there for importAccepts, which expects them trimmed.
QByteArray planFile(const QByteArray& days, const QByteArray& ndays = "2",
    const QByteArray& summary = "<rpName>x</rpName><rpDesc>x</rpDesc><rpNumDays>2</rpNumDays>",
    const QByteArray& check = "<check>BibleReadingPlanData</check>", const QByteArray& root = "planData")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">" + check + summary
        + "<rp n=\"1\"><name> Evening Psalms </name><desc>Psalms at night.</desc><ndays>" + ndays + "</ndays>" + days
        + "</rp></" + root + ">";
}

// Two passages on the first day and one on the second; the progress tests count on that shape. The
// empty second title is what makes the import supply "Passages for Day 2".
const QByteArray kTwoDays
    = "<d n=\"1\"><title>Rest</title><v>19;4</v><v>1;1;5</v></d><d n=\"2\"><title/><v>40;5;1;e</v></d>";

// Yields a null string when the file cannot be opened, so shippedDocument_ checks for emptiness
// before it parses.
QString shippedDocument()
{
    QFile f(QStringLiteral(KINDREL_BUILT_PLANS));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Loaded on the first call and then shared by all data rows. A failed load ends the whole test
// program through qFatal, since no row could give a meaningful result without the text.
const planrules::TextLengths& shippedLengths()
{
    static const planrules::TextLengths lengths = [] {
        planrules::TextLengths l;
        std::string error;
        if (!l.load(KINDREL_PLAN_TEXT, &error))
            qFatal("%s", error.c_str());
        return l;
    }();
    return lengths;
}

// The books of one thread of a plan, in reading order.
using Thread = QList<int>;
// Both ends are included and books count from 0, so the default exception of -1 matches nothing.
// bookRange(0, 38, 18) gives 38 books: 0 to 17, then 19 to 38.
QList<int> bookRange(int first, int last, int except = -1)
{
    QList<int> out;
    for (int b = first; b <= last; ++b)
        if (b != except)
            out << b;
    return out;
}

// Where a thread stands: the next verse it must read.
struct ThreadPlace {
    qsizetype book = 0; // position in the thread
    // Chapter and verse count from 0, as in the positions readingPosition returns, so a fresh
    // place stands on the first verse of the thread's first book.
    int chapter = 0;
    int verse = 0;
};

// Takes its own copy, so sorting leaves the caller's days in order. The list must not be empty. An
// even count averages the two middle values: 1, 2, 3, 10 gives 2.5.
double median(QList<long> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? double(values[n / 2]) : (double(values[n / 2 - 1]) + double(values[n / 2])) / 2.0;
}

} // namespace

// QtTest runs each private slot as a test, except init and the slots ending in _data; those fill
// the table whose rows are fed one by one to the slot of the same name.
class PlansTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before every test and every data row. The progress lists and imported
    // plans live in Global, so without the reset one test would see the plans of another. The
    // names are set after the reset so that it cannot undo them.
    void init()
    {
        Global::reset();
        Global::bookNames = canon::englishBookNames();
    }

    // References count books, chapters and verses from 1, positions from 0: "1;1;5" is Genesis 1:5
    // but position 0, 0, 4. A missing verse means the start of the chapter.
    void passageLabelsAndPositions_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QList<int>>("position"); // book, chapter, verse; empty: none
        QTest::newRow("whole chapter") << "1;1"
                                       << "Genesis 1" << QList<int> { 0, 0, 0 };
        QTest::newRow("from a verse") << "1;1;5"
                                      << "Genesis 1:5" << QList<int> { 0, 0, 4 };
        // The label resolves "e" to the chapter's last verse, 48 here, while the position holds
        // just the start of the passage.
        QTest::newRow("to the end") << "40;5;1;e"
                                    << "Matthew 5:1-48" << QList<int> { 39, 4, 0 };
        QTest::newRow("range") << "19;119;105;112"
                               << "Psalms 119:105-112" << QList<int> { 18, 118, 104 };
        QTest::newRow("psalm") << "19;23"
                               << "Psalms 23" << QList<int> { 18, 22, 0 };
        // A fifth part changes neither the label nor the position.
        QTest::newRow("five parts: the first four") << "43;3;16;e;9"
                                                    << "John 3:16-36" << QList<int> { 42, 2, 15 };
        // The label copies the digits as written, but the position reads them as numbers, so "007"
        // becomes verse index 6.
        QTest::newRow("written as it stands") << "1;01;007"
                                              << "Genesis 01:007" << QList<int> { 0, 0, 6 };
        // This row and the next two show that a label is still made where there is no position; an
        // unknown book simply contributes an empty name before the space.
        QTest::newRow("no such book") << "67;1"
                                      << " 1" << QList<int> {};
        QTest::newRow("no such chapter") << "1;51"
                                         << "Genesis 51" << QList<int> {};
        QTest::newRow("one part") << "1"
                                  << "Genesis " << QList<int> {};
    }
    void passageLabelsAndPositions()
    {
        QFETCH(QString, reference);
        QFETCH(QString, label);
        QFETCH(QList<int>, position);
        const QStringList parts = reference.split(u';');
        QCOMPARE(readingplans::passageLabel(parts), label);
        const auto at = readingplans::readingPosition(parts);
        // An absent position becomes an empty list, so that rows with and without a position can
        // be compared in the same way.
        const QList<int> got = at ? QList<int> { at->book, at->chapter, at->verse } : QList<int> {};
        QCOMPARE(got, position);
    }

    // Absent entries read as false or day 0, are created only where a rule needs them, and
    // the holes before them stay absent.
    void sparseProgress()
    {
        Global::userPlans.append(readingplanfile::parse(planFile(kTwoDays))->toCbor());
        // Pretends three built-in plans exist without loading a document. The one imported plan
        // then has index 3, with room for holes at 0 to 2.
        Global::numBuiltInPlans = 3;
        const int plan = 3;
        QVERIFY(!planprogress::isMyPlan(plan));
        QVERIFY(!planprogress::plansDay(plan));
        QVERIFY(!planprogress::isCompleted(plan, 1, 0));
        // The queries above must not have created anything: asking about a plan is not a reason to
        // store an entry for it.
        QVERIFY(Global::myPlans.isEmpty() && Global::plansStatus.isEmpty());

        // Setting index 3 in an empty list stretches it to four entries. Entries 0 to 2 are
        // undefined rather than false, which keeps "never touched" apart from "not chosen".
        planprogress::toggleMyRP(plan);
        QVERIFY(planprogress::isMyPlan(plan));
        QCOMPARE(Global::myPlans.size(), 4);
        QVERIFY(Global::myPlans.at(0).isUndefined());
        // Writes false at the requested index alone; its neighbour at 2 remains a hole.
        planprogress::ensureMembership(1);
        QCOMPARE(Global::myPlans.at(1), QCborValue(false));
        QVERIFY(Global::myPlans.at(2).isUndefined());

        // The result is the new state of the mark: true here, false when the same passage is
        // toggled again below. The second day of this plan has one passage, yet index 2 is
        // accepted, so marks are not bounded by the plan's own passage count.
        QVERIFY(planprogress::togglePassage(plan, 1, 2));
        QCOMPARE(
            Global::plansStatus.at(plan).toArray().at(1).toArray(), (QCborArray { QCborValue(), QCborValue(), true }));
        // Fills the two holes with false and must keep the mark that is already set, or opening a
        // day would lose progress.
        planprogress::createDayEntries(plan, 1, 2);
        QCOMPARE(Global::plansStatus.at(plan).toArray().at(1).toArray(), (QCborArray { false, false, true }));
        QVERIFY(!planprogress::togglePassage(plan, 1, 2));

        // A damaged entry (not a list, not a flag) reads as absent.
        Global::plansStatus[0] = 7;
        Global::plansDay.append(u"five"_qs);
        QVERIFY(!planprogress::isCompleted(0, 0, 0));
        QVERIFY(!planprogress::plansDay(0));
    }

    // A never-opened plan: every passage of every day unmarked, day 0, membership untouched.
    void resetOfANeverOpenedPlan()
    {
        Global::userPlans.append(readingplanfile::parse(planFile(kTwoDays))->toCbor());
        Global::numBuiltInPlans = 16;
        // The reset has no earlier entries to clear, so it must take the shape from the plan
        // itself: two passages on the first day, one on the second.
        planprogress::resetRP(16);
        QCOMPARE(
            Global::plansStatus.at(16).toArray(), (QCborArray { QCborArray { false, false }, QCborArray { false } }));
        // A stored day 0 differs from no stored day, which plansDay reports as an empty optional.
        QCOMPARE(planprogress::plansDay(16), std::optional<int>(0));
        QVERIFY(Global::myPlans.isEmpty());
        for (int i = 0; i < 16; ++i)
            QVERIFY(Global::plansStatus.at(i).isUndefined());

        // The second round starts from a plan in use: one passage marked, the day moved on and the
        // plan chosen. The reset clears the first two and leaves the choice alone.
        planprogress::togglePassage(16, 1, 0);
        planprogress::setPlansDay(16, 1);
        planprogress::toggleMyRP(16);
        planprogress::resetRP(16);
        QVERIFY(!planprogress::isCompleted(16, 1, 0));
        QCOMPARE(planprogress::plansDay(16), std::optional<int>(0));
        QVERIFY(planprogress::isMyPlan(16));
    }

    // Built-in plans first, then the imported ones in import order, by plan index.
    void planIndexes()
    {
        AppFixture f;
        writeFile(f.asset(u"assets/readingplans2.xml"_qs), shippedDocument().toUtf8());
        QVERIFY(readingplans::loadReadingPlans(f.asset(u"assets/readingplans2.xml"_qs)));
        QCOMPARE(Global::numBuiltInPlans, 16);
        for (const QByteArray& name : { QByteArray("First"), QByteArray("Second") })
            Global::userPlans.append(
                readingplanfile::parse(planFile(kTwoDays).replace("Evening Psalms", name))->toCbor());
        // Sixteen built-in plans and two imported ones: the first import gets index 16, the second
        // 17.
        QCOMPARE(readingplans::planCount(), 18);
        QCOMPARE(readingplans::name(16), u"First"_qs);
        QCOMPARE(readingplans::name(17), u"Second"_qs);
        QCOMPARE(readingplans::numDays(17), 2);
        // The arguments are plan, day and passage, all from 0, while the returned parts keep the
        // document's own numbering from 1.
        QCOMPARE(readingplans::passage(17, 1, 0), QStringList({ u"40"_qs, u"5"_qs, u"1"_qs, u"e"_qs }));
        QCOMPARE(readingplans::name(0), u"The Whole Bible in a Year"_qs);
        QCOMPARE(readingplans::dayTitle(0, 0), QString());
        QCOMPARE(readingplans::numDays(0), 365);

        // Without the document the imported plans keep their indexes, so no progress moves.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"built-in plans unreadable"_qs));
        // The expected warning has to be announced before the call that logs it; QtTest also fails
        // the test if the warning never comes.
        QVERIFY(!readingplans::loadReadingPlans(f.asset(u"assets/missing.xml"_qs)));
        QCOMPARE(readingplans::name(16), u"First"_qs);
        // The index of a built-in plan is still reserved after the failed load, but the plan
        // behind it has no days.
        QCOMPARE(readingplans::numDays(0), 0);

        // So is a document announcing more plans than any could hold (its fuzz entry hung: the
        // plans screen listed empty plans without end, and the largest count overflowed).
        for (const QByteArray& count : { QByteArray("2147483647"), QByteArray("30000000"), QByteArray("1001") }) {
            // Each round alters just the announced count of an otherwise good document, so the
            // count alone can cause the refusal. 1001 is the smallest refused value tried; 1000 is
            // accepted further down.
            QByteArray huge = shippedDocument().toUtf8();
            huge.replace("<numPlans>16</numPlans>", "<numPlans>" + count + "</numPlans>");
            writeFile(f.asset(u"assets/huge.xml"_qs), huge);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"built-in plans unreadable"_qs));
            QVERIFY2(!readingplans::loadReadingPlans(f.asset(u"assets/huge.xml"_qs)), count.constData());
            // Still 18: a refused document leaves the earlier count of 16 in force, and the
            // imported plans stay where they were.
            QCOMPARE(readingplans::planCount(), 18);
            QCOMPARE(readingplans::name(16), u"First"_qs);
        }
        // The largest count that loads. The document still holds sixteen plans, so an index such
        // as 999 has an empty name, and the imported plans begin at 1000.
        const QByteArray most
            = shippedDocument().toUtf8().replace("<numPlans>16</numPlans>", "<numPlans>1000</numPlans>");
        writeFile(f.asset(u"assets/most.xml"_qs), most);
        QVERIFY(readingplans::loadReadingPlans(f.asset(u"assets/most.xml"_qs)));
        QCOMPARE(readingplans::name(1000), u"First"_qs);
        QCOMPARE(readingplans::name(999), QString());
    }

    // The shipped document: sixteen plans; the first a year long, opening with Genesis 1
    // and 2, Matthew 1 and Psalm 1 under an empty title, and covering the whole Bible.
    void shippedDocument_()
    {
        // The slot has a trailing underscore because a member called shippedDocument would hide
        // the free function called here.
        const QString xml = shippedDocument();
        QVERIFY(!xml.isEmpty());
        const auto doc = ReadingPlanDocument::parse(xml.toUtf8());
        QVERIFY(doc);
        // The announced count and the number of plans present are checked separately: planIndexes
        // shows that a document may announce more plans than it holds and still load.
        QCOMPARE(doc->numPlans, 16);
        QCOMPARE(doc->plans.size(), 16);
        const ReadingPlanDataObject& first = doc->plans.at(0);
        QCOMPARE(first.rpNumDays, 365);
        QCOMPARE(first.readingList.size(), 365);
        // An empty title stays empty in a built-in plan, unlike in an imported one, where a title
        // is made up from the day number.
        QCOMPARE(first.readingList.at(0).dayName, QString());
        QCOMPARE(first.readingList.at(0).passagesList,
            (QList<QStringList> {
                { u"1"_qs, u"1"_qs }, { u"1"_qs, u"2"_qs }, { u"40"_qs, u"1"_qs }, { u"19"_qs, u"1"_qs } }));
        // A set drops duplicates, so its size is 16 only if no two plans share a name.
        QSet<QString> names;
        for (const ReadingPlanDataObject& p : doc->plans) {
            QVERIFY(!p.rpName.isEmpty() && !p.rpDesc.isEmpty());
            names << p.rpName;
        }
        QCOMPARE(names.size(), 16);
        // Shows that the first definition names all 66 books. The check that follows ties the
        // document to the definitions, and an empty list of faults means that they agree.
        QCOMPARE(planrules::booksOf(planrules::builtInDefinitions().front()).size(), size_t(66));
        QCOMPARE(planrules::checkDocument(xml.toStdString(), shippedLengths(), planrules::builtInDefinitions()),
            std::vector<std::string> {});
    }

    // What each shipped plan's description promises, checked against the shipped text with
    // the application's own reader of it: the days the plan has always had (saved progress
    // counts by them), each thread read in order from its first verse to its last with
    // nothing skipped or read twice, every thread on every day, and days of even length.
    void shippedPlansKeepTheirWord_data()
    {
        QTest::addColumn<int>("plan");
        QTest::addColumn<int>("days");
        QTest::addColumn<QList<Thread>>("threads");
        QTest::addColumn<int>("chapterADayThread"); // reads one whole chapter of it each day; -1 none
        QTest::addColumn<QList<int>>("splitChapter"); // book, chapter and the number of days it is read on
        // Book indexes from 0, so Psalms is 18 here but 19 in the document's references.
        constexpr int psalms = 18, proverbs = 19;
        // Psalms is taken out of the Old Testament because it is read as a thread of its own. The
        // threads of a plan must not share a book: a passage is assigned to the first thread that
        // contains its book.
        const Thread oldTestament = bookRange(0, 38, psalms), newTestament = bookRange(39, 65);
        const QList<int> none;
        // The row name is also the expected plan name, which the test compares with the document.
        // The first column is the plan's index there.
        QTest::newRow("The Whole Bible in a Year")
            << 0 << 365 << QList<Thread> { oldTestament, newTestament, { psalms } } << -1 << none;
        QTest::newRow("The Whole Bible in 90 Days") << 1 << 90 << QList<Thread> { bookRange(0, 65) } << -1 << none;
        QTest::newRow("The Whole Bible in Two Years")
            << 2 << 730 << QList<Thread> { oldTestament, newTestament, { psalms } } << -1 << none;
        QTest::newRow("The New Testament in a Year") << 3 << 365 << QList<Thread> { newTestament } << -1 << none;
        QTest::newRow("The New Testament in 90 Days") << 4 << 90 << QList<Thread> { newTestament } << -1 << none;
        QTest::newRow("The New Testament in 30 Days") << 5 << 30 << QList<Thread> { newTestament } << -1 << none;
        QTest::newRow("The Old Testament in a Year")
            << 6 << 365 << QList<Thread> { oldTestament, { psalms } } << -1 << none;
        QTest::newRow("The Gospels in 30 Days") << 7 << 30 << QList<Thread> { bookRange(39, 42) } << -1 << none;
        // Thread 1 is Proverbs: its 31 chapters fall one to a day over the 31 days, while the
        // Psalms are spread freely.
        QTest::newRow("Psalms and Proverbs in a Month")
            << 8 << 31 << QList<Thread> { { psalms }, { proverbs } } << 1 << none;
        QTest::newRow("Proverbs in 31 Days") << 9 << 31 << QList<Thread> { { proverbs } } << 0 << none;
        // Chapter index 118 is Psalm 119, which must be spread over exactly two days.
        QTest::newRow("The Psalms in 30 Days")
            << 10 << 30 << QList<Thread> { { psalms } } << -1 << QList<int> { psalms, 118, 2 };
        QTest::newRow("The Letters of Paul in 30 Days")
            << 11 << 30 << QList<Thread> { bookRange(44, 56) } << -1 << none;
        QTest::newRow("The Torah in 90 Days") << 12 << 90 << QList<Thread> { bookRange(0, 4) } << -1 << none;
        QTest::newRow("The Prophets in 90 Days") << 13 << 90 << QList<Thread> { bookRange(22, 38) } << -1 << none;
        QTest::newRow("Acts in 21 Days") << 14 << 21 << QList<Thread> { { 43 } } << -1 << none;
        // Job to the Song of Songs. Here the Psalms stay in their place between Job and Proverbs
        // instead of forming a separate thread.
        QTest::newRow("The Wisdom Books in 60 Days") << 15 << 60 << QList<Thread> { bookRange(17, 21) } << -1 << none;
    }
    void shippedPlansKeepTheirWord()
    {
        QFETCH(int, plan);
        QFETCH(int, days);
        QFETCH(QList<Thread>, threads);
        QFETCH(int, chapterADayThread);
        QFETCH(QList<int>, splitChapter);
        // Both are static, so the document is parsed and the text loaded once for all sixteen
        // rows.
        static const auto doc = ReadingPlanDocument::parse(shippedDocument().toUtf8());
        static const std::unique_ptr<BibleText> text = BibleText::load(QStringLiteral(KINDREL_PLAN_TEXT));
        QVERIFY(doc && text);
        const ReadingPlanDataObject& p = doc->plans.at(plan);
        // Catches a plan that has moved: progress is stored by index, so the order of the plans
        // matters as much as their contents.
        QCOMPARE(p.rpName, QString::fromLatin1(QTest::currentDataTag()));
        QCOMPARE(p.rpNumDays, days);
        QCOMPARE(p.readingList.size(), days);

        // One place for each thread, kept across the days. That is what lets the loop notice a gap
        // or a repeat between one day and the next.
        QList<ThreadPlace> places(threads.size());
        QList<long> dayLengths;
        int daysOnSplitChapter = 0;
        for (int d = 0; d < days; ++d) {
            const QString day = u"day "_qs + QString::number(d + 1);
            // Unlike the places, these counters start afresh each day.
            QList<int> passagesOfThread(threads.size(), 0);
            QList<int> wholeChaptersOfThread(threads.size(), 0);
            long length = 0;
            bool onSplitChapter = false;
            for (const QStringList& parts : p.readingList.at(d).passagesList) {
                const QString where = day + u": "_qs + parts.join(u';');
                const auto at = readingplans::readingPosition(parts);
                QVERIFY2(at, qPrintable(where));
                const int count = canon::verseCount(at->book, at->chapter);
                // The end is exclusive when counting from 0, which equals the last verse when
                // counting from 1. "19;119;105;112" runs from index 104 up to but not including
                // 112, eight verses. With fewer than four parts, or with "e", the passage goes on
                // to the end of the chapter.
                const int last = parts.size() < 4 ? count : parts.at(3) == u"e" ? count : parts.at(3).toInt();
                const auto t = std::find_if(
                    threads.begin(), threads.end(), [&](const Thread& th) { return th.contains(at->book); });
                QVERIFY2(t != threads.end(), qPrintable(where + u" is in none of the plan's books"_qs));
                ThreadPlace& place = places[t - threads.begin()];
                // A passage must begin exactly where its thread stopped, so both a skipped and a
                // repeated verse fail here. The first condition guards the lookup once a thread
                // has been read to its end; the last refuses an empty or backward range.
                QVERIFY2(place.book < t->size() && t->at(place.book) == at->book && place.chapter == at->chapter
                        && place.verse == at->verse && at->verse < last,
                    qPrintable(where + u" does not go on where its thread stopped"_qs));
                for (int v = at->verse; v < last; ++v)
                    length += text->verse(at->book, at->chapter, v).size();
                ++passagesOfThread[t - threads.begin()];
                // Counts a chapter only when a single passage covers it from first verse to last;
                // a chapter split into two passages adds nothing.
                if (at->verse == 0 && last == count)
                    ++wholeChaptersOfThread[t - threads.begin()];
                // The emptiness test comes first because the list has no elements to look at in
                // most rows. Several passages of the chapter on one day still count as one day.
                onSplitChapter
                    |= !splitChapter.isEmpty() && at->book == splitChapter[0] && at->chapter == splitChapter[1];
                place.verse = last;
                if (last == count) {
                    place.verse = 0;
                    // Carries into the next chapter and then the next book. After the 22 verses of
                    // Ruth 4, chapter index 3 becomes 4, which equals the book's chapter count, so
                    // the place moves to the first verse of the following book. After the last
                    // book, the book position equals the thread's size, which is the sign of
                    // completion tested below.
                    if (++place.chapter == canon::chapterCount(at->book)) {
                        place.chapter = 0;
                        ++place.book;
                    }
                }
            }
            for (qsizetype t = 0; t < threads.size(); ++t)
                QVERIFY2(passagesOfThread[t] > 0,
                    qPrintable(day + u" reads nothing of thread "_qs + QString::number(t + 1)));
            // Both counts are needed: one passage alone could be part of a chapter, and one whole
            // chapter could come with further verses.
            if (chapterADayThread >= 0)
                QVERIFY2(passagesOfThread[chapterADayThread] == 1 && wholeChaptersOfThread[chapterADayThread] == 1,
                    qPrintable(day + u" reads other than one whole chapter of its daily book"_qs));
            daysOnSplitChapter += onSplitChapter;
            dayLengths << length;
        }
        for (qsizetype t = 0; t < threads.size(); ++t)
            QVERIFY2(places[t].book == threads[t].size(),
                qPrintable(u"thread "_qs + QString::number(t + 1) + u" is not read to its end"_qs));
        // The chapter itself is known to be read in full and in order by now; this fixes how many
        // days it takes.
        if (!splitChapter.isEmpty())
            QCOMPARE(daysOnSplitChapter, splitChapter[2]);

        // Even days, by the characters a reader reads: most near the median, none far above it.
        const double middle = median(dayLengths);
        // With a median of 1000 characters, days from 700 to 1300 count as near.
        const auto near = std::count_if(
            dayLengths.begin(), dayLengths.end(), [&](long l) { return std::abs(l - middle) <= 0.3 * middle; });
        const long longest = *std::max_element(dayLengths.begin(), dayLengths.end());
        // For a plan of 90 days the bound is 76.5, so at least 77 days must be near the median.
        QVERIFY2(near >= 0.85 * days,
            qPrintable(
                QString::number(near) + u" of "_qs + QString::number(days) + u" days within 30% of the median"_qs));
        // Limits the single worst day, which the share above would let through in a long plan.
        QVERIFY2(longest <= 2 * middle,
            qPrintable(
                u"a day of "_qs + QString::number(longest) + u" characters, the median "_qs + QString::number(middle)));
    }

    // The build's check names the plan and the day of each fault.
    void buildCheckNamesPlanAndDay_data()
    {
        QTest::addColumn<QByteArray>("days");
        QTest::addColumn<QList<QList<int>>>("tracks");
        QTest::addColumn<QString>("fault");
        // Definitions count books from 0, so Ruth is 7 and Jonah 31, while the references below
        // say 8 and 32.
        const QList<QList<int>> ruth = { { 7 } }, ruthAndJonah = { { 7 }, { 31 } };
        // The first three chapters of Ruth, one a day. Most rows add a fourth day, and the fault
        // lies there.
        const QByteArray chapters = "<d><title/><v>8;1</v></d><d><title/><v>8;2</v></d><d><title/><v>8;3</v></d>";
        // An empty text stands for no fault at all.
        QTest::newRow("sound") << chapters + "<d><title/><v>8;4</v></d>" << ruth << "";
        // "8;1;22;e" is just the last verse of a chapter already read on day 1, so the message
        // names that one verse and both days.
        QTest::newRow("read twice") << chapters + "<d><title/><v>8;4</v><v>8;1;22;e</v></d>" << ruth
                                    << "plan 1 \"Ruth\", day 4: Ruth 1:22 is read again (first on day 1)";
        // Day 4 stops one verse short. An unread verse belongs to no day, so this message names
        // the plan alone.
        QTest::newRow("missed") << chapters + "<d><title/><v>8;4;1;21</v></d>" << ruth
                                << "plan 1 \"Ruth\": no day reads Ruth 4:22";
        QTest::newRow("no such chapter") << chapters + "<d><title/><v>8;4</v><v>8;5</v></d>" << ruth
                                         << "plan 1 \"Ruth\", day 4: \"8;5\" names no existing book and chapter";
        QTest::newRow("no such verse") << chapters + "<d><title/><v>8;4;1;23</v></d>" << ruth
                                       << "plan 1 \"Ruth\", day 4: \"8;4;1;23\" names no verse range of its chapter";
        // Jonah is read completely and without error; the fault is that the definition lists only
        // Ruth.
        QTest::newRow("other books") << chapters
                + "<d><title/><v>8;4</v><v>32;1</v><v>32;2</v><v>32;3</v><v>32;4</v></d>"
                                     << ruth << "plan 1 \"Ruth\": reads other books than its definition names";
        // Few verses of long ones, many of short ones: counted by characters, not verses.
        QTest::newRow("long day")
            << QByteArray("<d><title/><v>8;1;1;5</v></d><d><title/><v>8;1;6;10</v></d>"
                          "<d><title/><v>8;1;11;e</v></d><d><title/><v>8;2</v><v>8;3</v><v>8;4</v></d>")
            << ruth << "plan 1 \"Ruth\", day 4: 9386 characters, above twice the plan's median day of 1198";
        // Searching from position 1 passes over the opening day tag, so mid drops the whole first
        // day of the common chapters. Chapter 1 is split over two days instead, giving five days,
        // of which two, or 40%, are near the median.
        QTest::newRow("uneven")
            << QByteArray("<d><title/><v>8;1;1;5</v></d><d><title/><v>8;1;6;e</v></d>")
                + chapters.mid(chapters.indexOf("<d>", 1)) + "<d><title/><v>8;4</v></d>"
            << ruth << "plan 1 \"Ruth\": 2 of 5 days within 30% of the median day of 2460 characters, fewer than 85%";
        // Every verse of both books is read once, so only the spread is wrong. Day 4 lacks Ruth as
        // well, but day 3 is reported first.
        QTest::newRow("a thread skipped")
            << QByteArray("<d><title/><v>8;1</v><v>32;1</v></d><d><title/><v>8;2</v><v>32;2</v></d>"
                          "<d><title/><v>8;3</v><v>8;4</v></d><d><title/><v>32;3</v><v>32;4</v></d>")
            << ruthAndJonah << "plan 1 \"Ruth\", day 3: reads nothing of Jonah";
    }
    void buildCheckNamesPlanAndDay()
    {
        QFETCH(QByteArray, days);
        QFETCH(QList<QList<int>>, tracks);
        QFETCH(QString, fault);
        // Counts the bare tag, so the rows must write their days without attributes; a day with a
        // number attribute would be missed.
        const int ndays = int(days.count("<d>"));
        // The built-in layout, with its own check word and a plan count. The import refuses that
        // check word, as importRefuses shows.
        const QByteArray xml
            = "<rpList><check>validcheck</check><info><numPlans>1</numPlans></info><rp><name>Ruth</name>"
              "<desc>Ruth.</desc><ndays>"
            + QByteArray::number(ndays) + "</ndays>" + days + "</rp></rpList>";
        // Name, description and day count are made to match the document, which leaves the days
        // and their passages as the possible source of a fault.
        planrules::PlanDefinition definition { "Ruth", "Ruth.", ndays, {} };
        for (const QList<int>& books : tracks)
            definition.tracks.push_back({ std::vector<int>(books.begin(), books.end()) });
        // Only the first fault is compared, because a row may well cause several; the order in
        // which faults are reported is therefore part of what is tested.
        const auto faults = planrules::checkDocument(xml.toStdString(), shippedLengths(), { definition });
        QCOMPARE(faults.empty() ? QString() : QString::fromStdString(faults.front()), fault);
    }

    void importAccepts()
    {
        const auto plan = readingplanfile::parse(planFile(kTwoDays));
        QVERIFY(plan);
        QCOMPARE(plan->rpName, u"Evening Psalms"_qs);
        QCOMPARE(plan->rpDesc, u"Psalms at night."_qs);
        QCOMPARE(plan->rpNumDays, 2);
        QCOMPARE(plan->readingList.size(), 2);
        QCOMPARE(plan->readingList.at(0).dayName, u"Rest"_qs);
        QCOMPARE(plan->readingList.at(0).dayNumPassages, 2);
        QCOMPARE(plan->readingList.at(0).passagesList.at(1), QStringList({ u"1"_qs, u"1"_qs, u"5"_qs }));
        // The title was empty, so the import makes one from the day number, counted from 1.
        QCOMPARE(plan->readingList.at(1).dayName, u"Passages for Day 2"_qs);
        QCOMPARE(plan->readingList.at(1).passagesList.at(0).last(), u"e"_qs);
        // An imported plan starts out not chosen, at day 0 and without an identifier.
        QVERIFY(!plan->rpMyPlans);
        QCOMPARE(plan->rpDayNum, 0);
        QVERIFY(plan->rpUUID.isEmpty());
        // Stored with every field, and back the same.
        const QCborMap stored = plan->toCbor();
        // Fields with empty or false values are stored too; leaving them out would give fewer than
        // seven keys.
        QCOMPARE(stored.keys().size(), 7);
        // Goes through encoded bytes and not just the map, so anything lost in the encoding shows
        // up as a difference.
        QCOMPARE(ReadingPlanDataObject::fromCbor(QCborValue::fromCbor(QCborValue(stored).toCbor()).toMap()), *plan);

        // Texts as the store gives them back: a U+FEFF inside a text is not kept.
        const auto marked
            = readingplanfile::parse(planFile("<d><title>\xEF\xBB\xBFRest</title><v>19;4;1;e;\xEF\xBB\xBF</v></d>"
                                              "<d><title/><v>1;1</v></d>"));
        QVERIFY(marked);
        QCOMPARE(marked->readingList.at(0).dayName, u"Rest"_qs);
        // The mark stands in a title and in a passage part. Had the import kept either one, the
        // plan read back would differ from the plan in memory.
        QCOMPARE(ReadingPlanDataObject::fromCbor(QCborValue::fromCbor(QCborValue(marked->toCbor()).toCbor()).toMap()),
            *marked);

        // Any root name, a byte-order mark, further plans and days beyond ndays.
        QVERIFY(readingplanfile::parse("\xEF\xBB\xBF"
            + planFile(
                kTwoDays, "2", "<rpName/><rpDesc/><rpNumDays/>", "<check>BibleReadingPlanData</check>", "anything")));
        // Three days are present but one is announced, so the list is cut to one, and the second
        // plan in the file is ignored.
        const auto first
            = readingplanfile::parse(planFile(kTwoDays + "<d><title/><v>1;2</v></d>", "1")
                                         .replace("</rp>", "</rp><rp><name>Other</name><ndays>1</ndays></rp>"));
        QVERIFY(first);
        QCOMPARE(first->readingList.size(), 1);
        QCOMPARE(first->rpName, u"Evening Psalms"_qs);
    }

    void importRefuses_data()
    {
        QTest::addColumn<QByteArray>("file");
        // The same text as planFile's default, needed here because a row that replaces the check
        // must also pass the summary before it.
        const QByteArray summary = "<rpName>x</rpName><rpDesc>x</rpDesc><rpNumDays>2</rpNumDays>";
        QTest::newRow("not XML") << QByteArray("<planData><check>BibleReadingPlanData</check>");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("built-in layout") << planFile(kTwoDays, "2", summary, "<check>validcheck</check>");
        // Puts another element in the first place and moves the right check to the end of the
        // summary, so its position is what gets it refused.
        QTest::newRow("check not first") << planFile(
            kTwoDays, "2", summary + "<check>BibleReadingPlanData</check>", "<info/>");
        QTest::newRow("no rpName") << planFile(kTwoDays, "2", "<rpDesc/><rpNumDays/>");
        QTest::newRow("no rpDesc") << planFile(kTwoDays, "2", "<rpName/><rpNumDays/>");
        QTest::newRow("no rpNumDays") << planFile(kTwoDays, "2", "<rpName/><rpDesc/>");
        QTest::newRow("ndays 0") << planFile(kTwoDays, "0");
        QTest::newRow("ndays negative") << planFile(kTwoDays, "-2");
        QTest::newRow("ndays not a number") << planFile(kTwoDays, "two");
        QTest::newRow("ndays fraction") << planFile(kTwoDays, "1.5");
        // More days announced than present is refused, while fewer is accepted with the surplus
        // dropped.
        QTest::newRow("ndays beyond the days") << planFile(kTwoDays, "3");
        QTest::newRow("ndays huge") << planFile(kTwoDays, "2147483647");
        // Renaming both tags keeps the file well formed but leaves no plan in it.
        QTest::newRow("no rp") << planFile("", "2").replace("<rp n=\"1\">", "<xp>").replace("</rp>", "</xp>");
        // This row and those after it have a sound second day, so the day count holds and the
        // first day's passage is the only reason to refuse.
        QTest::newRow("one part") << planFile("<d><title/><v>19</v></d><d><title/><v>1;1</v></d>");
        QTest::newRow("empty passage") << planFile("<d><title/><v></v></d><d><title/><v>1;1</v></d>");
        QTest::newRow("book 67") << planFile("<d><title/><v>67;1</v></d><d><title/><v>1;1</v></d>");
        QTest::newRow("book 0") << planFile("<d><title/><v>0;1</v></d><d><title/><v>1;1</v></d>");
        QTest::newRow("Genesis 51") << planFile("<d><title/><v>1;51</v></d><d><title/><v>1;1</v></d>");
        QTest::newRow("chapter not a number") << planFile("<d><title/><v>1;one</v></d><d><title/><v>1;1</v></d>");
    }
    void importRefuses()
    {
        QFETCH(QByteArray, file);
        QVERIFY(!readingplanfile::parse(file));
    }

    // The fuzzer starts from these; each must be a plan the import takes.
    void fuzzSeedsAreAccepted()
    {
        const QDir seeds(QStringLiteral(KINDREL_PLAN_SEEDS));
        const QStringList files = seeds.entryList({ u"*.xml"_qs }, QDir::Files);
        // A wrong directory would give an empty list and let the loop pass without testing
        // anything.
        QVERIFY(!files.isEmpty());
        for (const QString& name : files) {
            QFile f(seeds.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(readingplanfile::parse(f.readAll()), qPrintable(name));
        }
    }

    // Through the file: too large, missing, and a good one appended without a save.
    void importFile()
    {
        AppFixture f;
        const QString big = f.root.filePath(u"big.xml"_qs);
        QByteArray padded = planFile(kTwoDays);
        // Blanks between elements leave the XML valid, so size is the only reason to refuse this
        // file. The padding alone reaches the limit, and the plan's own text takes the file past
        // it.
        padded.insert(padded.indexOf("<rp "), QByteArray(readingplanfile::kMaxPlanFileBytes, ' '));
        writeFile(big, padded);
        QVERIFY(!readingplanfile::importFile(big));
        QVERIFY(!readingplanfile::importFile(f.root.filePath(u"missing.xml"_qs)));
        // Neither refused import may leave anything behind in the list.
        QVERIFY(Global::userPlans.isEmpty());
        const QString good = f.root.filePath(u"good.xml"_qs);
        writeFile(good, planFile(kTwoDays));
        QCOMPARE(readingplanfile::importFile(good), std::optional<QString>(u"Evening Psalms"_qs));
        // Importing the same file again is allowed and appends a second copy, hence the size of 2.
        QCOMPARE(readingplanfile::importFile(good), std::optional<QString>(u"Evening Psalms"_qs));
        QCOMPARE(Global::userPlans.size(), 2);
        QCOMPARE(readingplanfile::importedMessage(u"Evening Psalms"_qs), u"Imported reading plan: Evening Psalms"_qs);
    }
};

// Supplies the program's main function. The moc include after it is needed because the Q_OBJECT
// class is declared in a source file and not in a header.
QTEST_MAIN(PlansTest)
#include "tst_plans.moc"
