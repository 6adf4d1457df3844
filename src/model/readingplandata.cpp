/*
 * Turns the built-in XML document into Global::readingPlans and answers questions about a plan by
 * its index. An index below Global::numBuiltInPlans goes to the parsed document through builtIn
 * and builtInDay; a higher one goes to the CBOR records in Global::userPlans through userPlan and
 * userDay. Both routes give empty results for a plan or day that isn't there. loadReadingPlans
 * sets the count that divides the two ranges, so the lookups depend on it having run.
 */
#include "model/readingplandata.h"

#include "library/documentsource.h"
#include "model/canon.h"
#include "model/global.h"
#include "platform/files.h"

#include <QCborValue>
#include <QLoggingCategory>
#include <algorithm>
#include <pugixml.hpp>

Q_LOGGING_CATEGORY(lcPlans, "kindrel.plans")

namespace {

QString textOf(pugi::xml_node node)
{
    return QString::fromUtf8(node.child_value()).trimmed();
}

QCborArray passagesToCbor(const QList<QStringList>& passages)
{
    QCborArray out;
    for (const QStringList& parts : passages)
        out.append(QCborArray::fromStringList(parts));
    return out;
}

QList<QStringList> passagesFromCbor(const QCborArray& list)
{
    QList<QStringList> out;
    for (const QCborValue& v : list) {
        QStringList parts;
        for (const QCborValue& part : v.toArray())
            parts << part.toString();
        out << parts;
    }
    return out;
}

// A stored plan as it came back; a damaged record reads as an empty plan, not a fault.
QCborMap userPlan(int plan)
{
    // With 16 built-in plans, index 18 is entry 2 of userPlans. A built-in index gives a negative
    // j and so an empty map.
    const qsizetype j = qsizetype(plan) - Global::numBuiltInPlans;
    if (j < 0 || j >= Global::userPlans.size())
        return {};
    return Global::userPlans.at(j).toMap();
}

QCborMap userDay(int plan, int day)
{
    // No bounds test is needed: a QCborArray answers undefined for an index outside it, and
    // undefined turns into an empty map.
    return userPlan(plan).value(QLatin1StringView("readingList")).toArray().at(day).toMap();
}

const ReadingPlanDataObject* builtIn(int plan)
{
    if (plan < 0 || plan >= Global::numBuiltInPlans || !Global::readingPlans)
        return nullptr;
    const auto& plans = Global::readingPlans->plans;
    // The document can hold fewer plans than the count it announces, so the list's own size is
    // tested too. The pointer leads into the shared document and must not be kept once
    // Global::readingPlans is replaced.
    return plan < plans.size() ? &plans.at(plan) : nullptr;
}

const PassagesDataObject* builtInDay(int plan, int day)
{
    const ReadingPlanDataObject* p = builtIn(plan);
    if (!p || day < 0 || day >= p->readingList.size())
        return nullptr;
    return &p->readingList.at(day);
}

int clampedInt(const QCborValue& v)
{
    // Clamping is done in 64 bits before the narrowing: -3 becomes 0 and 5000000000 becomes the
    // largest int instead of wrapping. A value that is no number counts as 0.
    return int(std::clamp<qint64>(v.toInteger(), 0, std::numeric_limits<int>::max()));
}

} // namespace

QCborMap ReadingPlanDataObject::toCbor() const
{
    // The key names here are the ones fromCbor and the lookups for imported plans search for, so a
    // rename has to be made in all three places.
    QCborArray days;
    for (const PassagesDataObject& d : readingList) {
        QCborMap day;
        day.insert(QLatin1StringView("dayName"), d.dayName);
        day.insert(QLatin1StringView("dayNumPassages"), d.dayNumPassages);
        day.insert(QLatin1StringView("passagesList"), passagesToCbor(d.passagesList));
        day.insert(QLatin1StringView("passagesCompleted"), d.passagesCompleted);
        days.append(day);
    }
    QCborMap map;
    map.insert(QLatin1StringView("rpName"), rpName);
    map.insert(QLatin1StringView("rpDesc"), rpDesc);
    map.insert(QLatin1StringView("rpUUID"), rpUUID);
    map.insert(QLatin1StringView("rpNumDays"), rpNumDays);
    map.insert(QLatin1StringView("readingList"), days);
    map.insert(QLatin1StringView("rpMyPlans"), rpMyPlans);
    map.insert(QLatin1StringView("rpDayNum"), rpDayNum);
    return map;
}

ReadingPlanDataObject ReadingPlanDataObject::fromCbor(const QCborMap& map)
{
    ReadingPlanDataObject plan;
    plan.rpName = map.value(QLatin1StringView("rpName")).toString();
    plan.rpDesc = map.value(QLatin1StringView("rpDesc")).toString();
    plan.rpUUID = map.value(QLatin1StringView("rpUUID")).toString();
    plan.rpNumDays = qint32(map.value(QLatin1StringView("rpNumDays")).toInteger());
    for (const QCborValue& v : map.value(QLatin1StringView("readingList")).toArray()) {
        const QCborMap day = v.toMap();
        PassagesDataObject d;
        d.dayName = day.value(QLatin1StringView("dayName")).toString();
        d.dayNumPassages = qint32(day.value(QLatin1StringView("dayNumPassages")).toInteger());
        d.passagesList = passagesFromCbor(day.value(QLatin1StringView("passagesList")).toArray());
        d.passagesCompleted = day.value(QLatin1StringView("passagesCompleted")).toArray();
        plan.readingList << d;
    }
    plan.rpMyPlans = map.value(QLatin1StringView("rpMyPlans")).toBool();
    plan.rpDayNum = qint32(map.value(QLatin1StringView("rpDayNum")).toInteger());
    return plan;
}

std::optional<ReadingPlanDocument> ReadingPlanDocument::parse(const QByteArray& bytes)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf8))
        return std::nullopt;
    const pugi::xml_node root = doc.document_element();
    ReadingPlanDocument out;
    out.numPlans = std::max(0, textOf(root.child("info").child("numPlans")).toInt());
    // A count this far beyond any plans document would have the plans screen list empty
    // plans without end (and the plan indexes overflow): such a document is not read.
    if (out.numPlans > readingplans::kMaxBuiltInPlans)
        return std::nullopt;
    // The document is ours and checked when it is built: days are taken as they stand,
    // and a plan or day it lacks simply reads as empty.
    for (pugi::xml_node rp = root.child("rp"); rp && out.plans.size() < out.numPlans; rp = rp.next_sibling("rp")) {
        ReadingPlanDataObject plan;
        plan.rpName = textOf(rp.child("name"));
        plan.rpDesc = textOf(rp.child("desc"));
        plan.rpNumDays = std::max(0, textOf(rp.child("ndays")).toInt());
        // ndays is an upper bound, not a demand: with ndays 30, a 31st d is left unread, while 28
        // d elements give a list of 28 days.
        for (pugi::xml_node d = rp.child("d"); d && plan.readingList.size() < plan.rpNumDays; d = d.next_sibling("d")) {
            PassagesDataObject day;
            day.dayName = textOf(d.child("title"));
            // A v of "40;5;1;48" becomes the four parts that passageLabel takes as book, chapter,
            // first and last verse.
            for (pugi::xml_node v = d.child("v"); v; v = v.next_sibling("v"))
                day.passagesList << textOf(v).split(u';');
            day.dayNumPassages = qint32(day.passagesList.size());
            plan.readingList << day;
        }
        out.plans << plan;
    }
    return out;
}

namespace readingplans {

bool loadReadingPlans(const QString& path)
{
    QString error;
    const std::optional<QByteArray> bytes = files::readAll(path, kMaxDocumentBytes, &error);
    std::optional<ReadingPlanDocument> doc = bytes ? ReadingPlanDocument::parse(*bytes) : std::nullopt;
    if (!doc) {
        qCWarning(lcPlans) << "built-in plans unreadable:" << (bytes ? QStringLiteral("not XML") : error);
        Global::readingPlans = std::make_shared<const ReadingPlanDocument>();
        Global::numBuiltInPlans = kShippedPlanCount;
        return false;
    }
    // The announced count is stored, not the number of plans parsed. If 16 are announced and 14
    // found, indexes 14 and 15 read as empty and the first imported plan is still 16.
    Global::numBuiltInPlans = doc->numPlans;
    Global::readingPlans = std::make_shared<const ReadingPlanDocument>(std::move(*doc));
    return true;
}

int planCount()
{
    return Global::numBuiltInPlans + int(Global::userPlans.size());
}

bool isAvailable(int plan)
{
    return plan >= Global::numBuiltInPlans ? plan < planCount() : builtIn(plan) != nullptr;
}

QString name(int plan)
{
    if (plan < Global::numBuiltInPlans)
        return builtIn(plan) ? builtIn(plan)->rpName : QString();
    return userPlan(plan).value(QLatin1StringView("rpName")).toString();
}

QString description(int plan)
{
    if (plan < Global::numBuiltInPlans)
        return builtIn(plan) ? builtIn(plan)->rpDesc : QString();
    return userPlan(plan).value(QLatin1StringView("rpDesc")).toString();
}

int numDays(int plan)
{
    // Only days that exist are offered, whatever a damaged count says.
    if (plan < Global::numBuiltInPlans)
        return builtIn(plan) ? int(builtIn(plan)->readingList.size()) : 0;
    const QCborMap p = userPlan(plan);
    // Both limits apply: a count of 400 over 365 stored days gives 365, and a count of 30 over the
    // same list gives 30.
    return std::min(clampedInt(p.value(QLatin1StringView("rpNumDays"))),
                    int(p.value(QLatin1StringView("readingList")).toArray().size()));
}

QString dayTitle(int plan, int day)
{
    if (plan < Global::numBuiltInPlans) {
        const PassagesDataObject* d = builtInDay(plan, day);
        return d ? d->dayName : QString();
    }
    return userDay(plan, day).value(QLatin1StringView("dayName")).toString();
}

int numPassages(int plan, int day)
{
    if (plan < Global::numBuiltInPlans) {
        const PassagesDataObject* d = builtInDay(plan, day);
        return d ? int(d->passagesList.size()) : 0;
    }
    const QCborMap d = userDay(plan, day);
    return std::min(clampedInt(d.value(QLatin1StringView("dayNumPassages"))),
                    int(d.value(QLatin1StringView("passagesList")).toArray().size()));
}

QStringList passage(int plan, int day, int k)
{
    if (plan < Global::numBuiltInPlans) {
        const PassagesDataObject* d = builtInDay(plan, day);
        // value, unlike at, returns an empty list when k is outside the day's passages.
        return d ? d->passagesList.value(k) : QStringList();
    }
    QStringList parts;
    for (const QCborValue& part : userDay(plan, day).value(QLatin1StringView("passagesList")).toArray().at(k).toArray())
        parts << part.toString();
    return parts;
}

QString passageLabel(const QStringList& parts)
{
    // Parts are counted from 1 and bookNames from 0, so "40" looks up entry 39. value gives an
    // empty text for a missing part or an unknown book.
    const int book = parts.value(0).toInt() - 1;
    QString label = Global::bookNames.value(book) + u' ' + parts.value(1);
    if (parts.size() == 3)
        return label + u':' + parts.at(2);
    if (parts.size() >= 4) {
        QString last = parts.at(3);
        // The verse count needs both indexes from 0, hence the - 1 on the chapter. In 1;1;1;e the
        // e becomes the verse count of book 0, chapter 0.
        if (last == u"e")
            last = QString::number(canon::verseCount(book, parts.value(1).toInt() - 1));
        return label + u':' + parts.at(2) + u'-' + last;
    }
    return label;
}

bool namesExistingChapter(const QStringList& parts)
{
    bool bookOk = false, chapterOk = false;
    // Text that is no number reads as 0 and would give index -1; the two flags turn it away before
    // canon is asked.
    const int book = parts.value(0).toInt(&bookOk) - 1;
    const int chapter = parts.value(1).toInt(&chapterOk) - 1;
    return parts.size() >= 2 && bookOk && chapterOk && canon::isValidChapter(book, chapter);
}

std::optional<ReadingPosition> readingPosition(const QStringList& parts)
{
    if (!namesExistingChapter(parts))
        return std::nullopt;
    // at stays within bounds because the check above demands two parts. 1;3;16 gives book 0,
    // chapter 2, verse 15, and without a verse part the position is verse 0.
    return ReadingPosition{parts.at(0).toInt() - 1, parts.at(1).toInt() - 1, parts.size() >= 3 ? parts.at(2).toInt() - 1 : 0};
}

} // namespace readingplans
