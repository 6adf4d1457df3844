/*
 * Adds one text to a library folder by writing its text file, its optional study companion and a
 * new numbered catalog. The flow in publish is read, change in memory, then write: it parses the
 * highest numbered catalog, fills or adds one entry in that tree, and saves the tree under the
 * next number, so the catalog it read stays as it was. Text and companion bytes arrive ready made,
 * and textDocument builds such a text from a verse grid. The order of the writes matters, because
 * the catalog is what announces the rest.
 */
#include "publish.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

namespace libraryimport {
namespace {

// Gathers the output in memory. pugixml may hand over a document in several pieces, so each call
// has to append and not replace.
struct ByteWriter : pugi::xml_writer {
    QByteArray bytes;
    void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), qsizetype(size)); }
};

QByteArray serialized(const pugi::xml_document& doc)
{
    ByteWriter writer;
    doc.save(writer, " ", pugi::format_indent, pugi::encoding_utf8);
    return writer.bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    // QSaveFile writes to a temporary file and puts it in place only on commit. A short write
    // stops the chain before commit, so an existing file of that name keeps its old content.
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
        return true;
    *error = QStringLiteral("cannot write %1: %2").arg(path, out.errorString());
    return false;
}

void fillEntry(pugi::xml_node bible, const CatalogEntryInfo& e)
{
    // Clearing the children first lets one function serve both a new element and a replaced one. A
    // replaced element keeps its place among its siblings but none of its old fields.
    bible.remove_children();
    bible.append_child("name").text().set(e.name.c_str());
    bible.append_child("shortName").text().set(e.shortName.c_str());
    bible.append_child("fileName").text().set(e.fileName.c_str());
    bible.append_child("OT").text().set(e.hasOT ? "true" : "false");
    bible.append_child("NT").text().set(e.hasNT ? "true" : "false");
    bible.append_child("RTL").text().set(e.isRTL ? "true" : "false");
    bible.append_child("audio").text().set(0);
    bible.append_child("singleCharWords").text().set("false");
    bible.append_child("langCode").text().set(0);
    pugi::xml_node titles = bible.append_child("bookTitles");
    for (const std::string& t : e.bookTitles)
        titles.append_child("b").text().set(t.c_str());
    pugi::xml_node shortTitles = bible.append_child("shortBookTitles");
    for (const std::string& t : e.shortBookTitles)
        shortTitles.append_child("b").text().set(t.c_str());
}

QString catalogPath(const QString& dir, int version)
{
    return QDir(dir).filePath(QStringLiteral("biblesFlex%1.xml").arg(version));
}

} // namespace

QByteArray textDocument(const VerseGrid& verses)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("bible");
    // A downloaded text proves itself with this first child.
    root.append_child("check").text().set("validcheck");
    // The elements carry no numbers, so position alone says which book, chapter or verse one is.
    for (const auto& book : verses) {
        pugi::xml_node b = root.append_child("b");
        for (const auto& chapter : book) {
            pugi::xml_node c = b.append_child("c");
            for (const std::string& verse : chapter) {
                // An empty verse still gets its element. Without it the verses after it would move
                // up: "A", "", "C" must give three elements for "C" to stay verse 3.
                pugi::xml_node v = c.append_child("v");
                if (!verse.empty())
                    v.text().set(verse.c_str());
            }
        }
    }
    return serialized(doc);
}

int latestCatalogVersion(const QString& libraryDir)
{
    // The directory filter also lets through names such as biblesFlexOld.xml, which this pattern
    // rejects. Six digits at most keep toInt within range.
    static const QRegularExpression name(QStringLiteral("^biblesFlex(\\d{1,6})\\.xml$"));
    int latest = 0;
    for (const QString& file : QDir(libraryDir).entryList({ QStringLiteral("biblesFlex*.xml") }, QDir::Files)) {
        const QRegularExpressionMatch m = name.match(file);
        // Numbers are compared as integers, so 10 beats 9, which an order by file name would not
        // give.
        if (m.hasMatch())
            latest = std::max(latest, m.captured(1).toInt());
    }
    return latest;
}

bool isPlainShortName(std::string_view name)
{
    // Explicit ASCII ranges keep the answer independent of the locale. The bytes of an accented
    // letter in UTF-8 fall outside them, as do dots, slashes and blanks.
    return !name.empty() && name.size() <= 32 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

std::optional<Published> publish(const QString& libraryDir, const CatalogEntryInfo& entry, const QByteArray& text,
    const QByteArray& study, QString* error)
{
    const int latest = latestCatalogVersion(libraryDir);
    if (latest == 0) {
        *error = QStringLiteral("%1 holds no catalog (biblesFlexN.xml) to follow; build the library first").arg(libraryDir);
        return std::nullopt;
    }
    QFile file(catalogPath(libraryDir, latest));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    pugi::xml_document doc;
    pugi::xml_node root;
    // When parsing fails root stays null, so broken XML and a wrong root element end in the same
    // error below.
    if (doc.load_buffer(bytes.constData(), size_t(bytes.size())))
        root = doc.child("biblesList");
    if (!root || !root.child("info")) {
        *error = QStringLiteral("%1 is not a catalog").arg(file.fileName());
        return std::nullopt;
    }
    Published out;
    out.version = latest + 1;
    pugi::xml_node target;
    int index = 0;
    // Only bible elements are counted, so info or other siblings do not shift an index. The loop
    // goes on after a match because the final index is also the number of entries.
    for (pugi::xml_node bible = root.child("bible"); bible; bible = bible.next_sibling("bible"), ++index) {
        // With several entries for one file name the first is taken and the others stay.
        if (std::strcmp(bible.child("fileName").text().get(), entry.fileName.c_str()) == 0 && !target) {
            target = bible;
            out.index = index;
            out.replaced = true;
        }
    }
    // With three entries and a match at index 1 the total stays 3. Without a match it becomes 4,
    // and the new entry gets index 3.
    out.entries = index + (target ? 0 : 1);
    if (!target) {
        // Looks backwards for the last bible element, so that a new one joins the list directly
        // and whatever follows the list stays behind it.
        pugi::xml_node last = root.last_child();
        while (last && std::strcmp(last.name(), "bible") != 0)
            last = last.previous_sibling();
        target = last ? root.insert_child_after("bible", last) : root.append_child("bible");
        out.index = index;
    }
    fillEntry(target, entry);
    pugi::xml_node info = root.child("info");
    (info.child("version") ? info.child("version") : info.append_child("version")).text().set(out.version);
    (info.child("numBibles") ? info.child("numBibles") : info.append_child("numBibles")).text().set(out.entries);

    out.textPath = QDir(libraryDir).filePath(QString::fromStdString(entry.fileName));
    out.catalogPath = catalogPath(libraryDir, out.version);
    // The text goes first, so that no catalog ever names a file the library lacks. The companion
    // is found by its name, not the catalog; one left from an earlier text would not fit this one.
    // The name the reader's StudyData::companionPath gives: "X.xml" -> "X.study".
    const QString studyPath = QDir(libraryDir).filePath(QFileInfo(out.textPath).completeBaseName() + u".study"_qs);
    if (!writeFile(out.textPath, text, error))
        return std::nullopt;
    if (!study.isEmpty()) {
        if (!writeFile(studyPath, study, error))
            return std::nullopt;
        // Set only after the write succeeded, since an empty path tells the caller that there is
        // no companion.
        out.studyPath = studyPath;
    } else if (QFile::exists(studyPath) && !QFile::remove(studyPath)) {
        *error = QStringLiteral("cannot remove %1, which belongs to the earlier text").arg(studyPath);
        return std::nullopt;
    }
    // From here on latestCatalogVersion finds the new number. A failure before this point leaves
    // the earlier catalog as the latest one.
    if (!writeFile(out.catalogPath, serialized(doc), error))
        return std::nullopt;
    return out;
}

} // namespace libraryimport
