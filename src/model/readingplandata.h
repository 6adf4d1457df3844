#pragma once

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Reading plans: the records of an imported plan, the built-in plans document, and the
// reading of any plan by its plan index (built-in plans first, then the imported ones).

struct PassagesDataObject {
    QString dayName;
    qint32 dayNumPassages = 0;
    QList<QStringList> passagesList; // each reference split at ";"
    QCborArray passagesCompleted;    // stays empty: completion lives in Global::plansStatus

    bool operator==(const PassagesDataObject&) const = default;
};

struct ReadingPlanDataObject {
    QString rpName;
    QString rpDesc;
    QString rpUUID;
    qint32 rpNumDays = 0;
    QList<PassagesDataObject> readingList;
    bool rpMyPlans = false; // membership lives in Global::myPlans
    qint32 rpDayNum = 0;    // the current day lives in Global::plansDay

    bool operator==(const ReadingPlanDataObject&) const = default;

    // As stored in "userPlans": every field by name.
    QCborMap toCbor() const;
    static ReadingPlanDataObject fromCbor(const QCborMap& map);
};

// The shipped plans, taken by position: plan i is the i-th `rp`, day j its j-th `d`.
struct ReadingPlanDocument {
    int numPlans = 0; // from info/numPlans, not a count of plans
    QList<ReadingPlanDataObject> plans; // dayName holds the title as written, maybe empty

    static std::optional<ReadingPlanDocument> parse(const QByteArray& bytes);
};

namespace readingplans {

inline constexpr auto kDocument = "assets/readingplans2.xml";
// Imported plans are numbered after the built-in ones, so the count must not shift when
// the shipped document cannot be read; this is what it holds.
inline constexpr int kShippedPlanCount = 16;
// The most built-in plans a document may announce.
inline constexpr int kMaxBuiltInPlans = 1000;

// Parses the built-in document into Global::readingPlans and sets Global::numBuiltInPlans.
// False when it cannot be read; the built-in plans then read as empty.
bool loadReadingPlans(const QString& path);

int planCount();
// False for a built-in plan the shipped document does not hold (unreadable, or fewer plans).
bool isAvailable(int plan);
QString name(int plan);
QString description(int plan);
int numDays(int plan);
QString dayTitle(int plan, int day);
int numPassages(int plan, int day);
QStringList passage(int plan, int day, int k);

// "Genesis 1", "Genesis 1:5", "Matthew 5:1-48": the book by the primary translation's names,
// chapter and verses as written, an end verse "e" as the chapter's verse count.
QString passageLabel(const QStringList& parts);

struct ReadingPosition {
    int book = 0;
    int chapter = 0;
    int verse = 0;
};
// Where the reader opens a passage (0-based); nothing when it names no existing chapter.
std::optional<ReadingPosition> readingPosition(const QStringList& parts);

// The reference names an existing book and chapter (its first two parts).
bool namesExistingChapter(const QStringList& parts);

} // namespace readingplans
