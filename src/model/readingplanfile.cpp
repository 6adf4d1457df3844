/*
 * Takes a plan in from a file: importFile reads the bytes, parse turns them into a plan or refuses
 * the whole file, and the plan is appended to Global::userPlans as a CBOR record. Nothing is
 * stored until the checks have passed, so a refused file leaves Global as it was.
 */
#include "model/readingplanfile.h"

#include "model/global.h"
#include "platform/files.h"

#include <pugixml.hpp>

namespace readingplanfile {
namespace {

// The stored record's decoder can drop a U+FEFF (a text of it alone comes back empty), so
// one kept here would make the plan read differently after a restart; it means nothing here.
QString textOf(pugi::xml_node node)
{
    return QString::fromUtf8(node.child_value()).remove(QChar(0xFEFF)).trimmed();
}

pugi::xml_node firstChildElement(pugi::xml_node node)
{
    // Text nodes can stand before the first element, so the walk goes on until it meets one; a
    // root without elements gives a null node.
    pugi::xml_node child = node.first_child();
    while (child && child.type() != pugi::node_element)
        child = child.next_sibling();
    return child;
}

std::optional<PassagesDataObject> parseDay(pugi::xml_node d, int dayNumber)
{
    PassagesDataObject day;
    day.dayName = textOf(d.child("title"));
    // The fallback title is counted from 1: the first day becomes "Passages for Day 1".
    if (day.dayName.isEmpty())
        day.dayName = u"Passages for Day "_qs + QString::number(dayNumber);
    for (pugi::xml_node v = d.child("v"); v; v = v.next_sibling("v")) {
        const QStringList parts = textOf(v).split(u';');
        // One bad passage refuses the day, and parse then refuses the file.
        if (!readingplans::namesExistingChapter(parts))
            return std::nullopt;
        day.passagesList << parts;
    }
    day.dayNumPassages = qint32(day.passagesList.size());
    return day;
}

} // namespace

std::optional<ReadingPlanDataObject> parse(const QByteArray& bytes)
{
    if (bytes.size() > kMaxPlanFileBytes)
        return std::nullopt;
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf8))
        return std::nullopt;
    const pugi::xml_node root = doc.document_element();
    if (textOf(firstChildElement(root)) != u"BibleReadingPlanData" || !root.child("rpName") || !root.child("rpDesc")
        || !root.child("rpNumDays"))
        return std::nullopt;
    const pugi::xml_node rp = root.child("rp");
    bool ok = false;
    // A missing rp or ndays needs no test of its own: pugixml reads a null node as empty text, and
    // toInt then fails.
    const int ndays = textOf(rp.child("ndays")).toInt(&ok);
    if (!ok || ndays < 1)
        return std::nullopt;
    ReadingPlanDataObject plan;
    plan.rpName = textOf(rp.child("name"));
    plan.rpDesc = textOf(rp.child("desc"));
    plan.rpNumDays = ndays;
    pugi::xml_node d = rp.child("d");
    // Days beyond ndays are ignored: ndays 7 with 10 d elements gives 7 days.
    for (int j = 0; j < ndays; ++j, d = d.next_sibling("d")) {
        if (!d)
            return std::nullopt;
        std::optional<PassagesDataObject> day = parseDay(d, j + 1);
        if (!day)
            return std::nullopt;
        plan.readingList << std::move(*day);
    }
    return plan;
}

std::optional<QString> importFile(const QString& path)
{
    const std::optional<QByteArray> bytes = files::readAll(path, kMaxPlanFileBytes);
    if (!bytes)
        return std::nullopt;
    std::optional<ReadingPlanDataObject> plan = parse(*bytes);
    if (!plan)
        return std::nullopt;
    Global::userPlans.append(plan->toCbor());
    return plan->rpName;
}

QString importedMessage(const QString& planName)
{
    return u"Imported reading plan: "_qs + planName;
}

} // namespace readingplanfile
