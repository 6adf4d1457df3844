/*
 * Runs an import from the source file to the published catalog entry, then writes the report on
 * it. runImport fills one ImportResult step by step: books are identified first, verses placed by
 * that order, names chosen, the study companion built with those names, and the whole published
 * last. It can stop early, and formatReport tells the cases apart by the error, the number of
 * placed books, the fault count and the published flag. The remaining helpers pick usable book
 * names and word parts of the report.
 */
#include "importer.h"

#include "books.h"
#include "model/canon.h"

#include <QFileInfo>

namespace libraryimport {
namespace {

// A name needs at least one letter, and a single question mark or replacement character rejects
// it, as these are the usual traces of text lost in a character conversion.
bool usableName(const std::string& name)
{
    const QString n = QString::fromStdString(name);
    bool letter = false;
    for (QChar c : n) {
        if (c == u'?' || c == QChar::ReplacementCharacter)
            return false;
        letter = letter || c.isLetter();
    }
    return letter;
}

// Zefania's tools label the books of every text with German names; they are the file's own
// names only when the text is German.
bool namesAreToolLabels(const Source& source, const BookOrder& order)
{
    const QString language = QString::fromStdString(source.language).toLower();
    if (language.startsWith(u"ger"_qs) || language.startsWith(u"deu"_qs) || language == u"de"_qs)
        return false;
    // The first book placed as Genesis or Exodus settles the question by its exact name; a file
    // with neither is taken to carry its own names.
    for (size_t i = 0; i < source.books.size(); ++i)
        if (order.canonIndex[i] == 0 || order.canonIndex[i] == 1)
            return source.books[i].name == (order.canonIndex[i] == 0 ? "1 Mose" : "2 Mose");
    return false;
}

// Needs r.order. Both lists start as the 66 English names and are overwritten by canon index, so
// they are complete even when the file holds a few books or names only some.
void chooseBookNames(const Source& source, ImportResult& r)
{
    r.bookTitles.clear();
    r.shortBookTitles.clear();
    for (int b = 0; b < canon::kBookCount; ++b) {
        r.bookTitles.push_back(canon::englishBookNames().value(b).toStdString());
        r.shortBookTitles.push_back(canon::englishShortBookNames().value(b).toStdString());
    }
    if (namesAreToolLabels(source, r.order)) {
        r.namesNote = "English (the file's are the German labels of the tool that made it)";
        return;
    }
    int own = 0, ownShort = 0, present = 0;
    for (size_t i = 0; i < source.books.size(); ++i) {
        const int b = r.order.canonIndex[i];
        if (b < 0)
            continue;
        ++present;
        const SourceBook& book = source.books[i];
        if (usableName(book.name)) {
            r.bookTitles[size_t(b)] = book.name;
            ++own;
        }
        if (usableName(book.shortName)) {
            r.shortBookTitles[size_t(b)] = book.shortName;
            // Without a usable short name, a full name of up to 8 UTF-16 units serves instead:
            // "Romans" (6) is taken, while "Revelation" (10) leaves the English short name in
            // place.
            ++ownShort;
        } else if (usableName(book.name) && QString::fromStdString(book.name).size() <= 8) {
            r.shortBookTitles[size_t(b)] = book.name;
            ++ownShort;
        }
    }
    r.namesNote = own == 0 ? std::string("English (the file has none)")
                           : "the file's for " + std::to_string(own) + " of " + std::to_string(present)
            + " books, short names for " + std::to_string(ownShort) + "; English for the rest";
}

// No lines give an empty string, so callers can append the result without checking.
std::string joined(const std::vector<std::string>& lines, const char* indent = "  ")
{
    std::string out;
    for (const std::string& l : lines)
        out += indent + l + "\n";
    return out;
}

// Reports a few counts that tell numbering schemes apart: Malachi, for one, has four chapters in
// the King James numbering and three in the Hebrew. A book or chapter the file lacks is passed
// over, and with no hints left there is no line at all.
std::string shapeHints(const ImportResult& r)
{
    struct Hint {
        int book;
        int chapter; // 0: the book's chapter count; otherwise this chapter's verse count
        const char* what;
    };
    static const Hint hints[] = { { 38, 0, "Malachi" }, { 28, 0, "Joel" }, { 26, 0, "Daniel" }, { 18, 3, "Psalm 3" },
        { 63, 1, "3 John" } };
    std::string out;
    for (const Hint& h : hints) {
        const auto& chapters = r.shape[size_t(h.book)];
        if (chapters.empty() || (h.chapter > 0 && int(chapters.size()) < h.chapter))
            continue;
        // The first hint opens the line and later ones follow a comma, as in "shape: Malachi has 4
        // chapters, Joel has 3 chapters".
        out += out.empty() ? "shape: " : ", ";
        out += h.what;
        out += h.chapter ? " has " + std::to_string(chapters[size_t(h.chapter - 1)]) + " verses"
                         : " has " + std::to_string(chapters.size()) + " chapters";
    }
    return out.empty() ? out : out + "\n";
}

// Only 1 takes the singular, so zero reads "0 headings".
std::string counted(int n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string studyReport(const ImportResult& r)
{
    const Companion& s = r.study;
    std::string out = "study data: ";
    // Empty bytes mean there is no study document. The path appears only after publishing; a
    // refused import still shows its counts.
    if (s.bytes.empty())
        out += "none (no headings, notes, cross-references, Strong's numbers or words of Christ to keep)\n";
    else
        out += (r.where && !r.where->studyPath.isEmpty() ? r.where->studyPath.toStdString() + ": " : std::string())
            + counted(s.headings, "heading", "headings") + ", " + counted(s.footnotes, "footnote", "footnotes") + ", "
            + counted(s.crossReferences, "cross-reference", "cross-references") + ", "
            + counted(s.strongs, "Strong's number", "Strong's numbers") + ", words of Christ in "
            + counted(s.christVerses, "verse", "verses") + "\n";
    // Marks the reader dropped come before those makeCompanion could not place, in one list with
    // one limit.
    std::vector<std::string> leftOut = r.marksLeftOut;
    leftOut.insert(leftOut.end(), s.leftOut.begin(), s.leftOut.end());
    if (leftOut.empty())
        return out;
    constexpr size_t kShown = 10;
    // The total is taken before the list is cut: 13 lines show as 10 and "... and 3 more", under a
    // heading that still says 13.
    const size_t all = leftOut.size();
    if (all > kShown) {
        leftOut.resize(kShown);
        leftOut.push_back("... and " + std::to_string(all - kShown) + " more");
    }
    return out + "left out of the study data: " + std::to_string(all) + "\n" + joined(leftOut);
}

} // namespace

// Does not throw for a refusal of its own: the result comes back with what was learned so far and
// published left unset. The order of the steps matters, as each reads what earlier ones stored in
// r.
ImportResult runImport(const ImportOptions& options, const Schemes& schemes)
{
    ImportResult r;
    if (!isPlainShortName(options.shortName)) {
        r.error = QStringLiteral("--short must be letters, digits, '-' or '_' (it names the file)");
        return r;
    }
    if (options.name.empty()) {
        r.error = QStringLiteral("--name must not be empty");
        return r;
    }
    std::optional<Source> source = readSource(options.file, &r.error);
    if (!source)
        return r;
    r.bytes = QFileInfo(options.file).size();
    r.format = source->format;
    r.headingsLeftOut = source->headingsLeftOut;
    r.marksLeftOut = source->marksLeftOut;
    r.order = identifyBooks(*source, schemes);
    r.shape.assign(size_t(canon::kBookCount), {});
    for (size_t i = 0; i < source->books.size(); ++i)
        if (const int b = r.order.canonIndex[i]; b >= 0)
            for (const SourceChapter& c : source->books[i].chapters) {
                // The highest number is kept rather than a count of entries, so a chapter holding
                // verse 1 and a joined verse 2-4 has 4 verses. Chapters are appended in the order
                // of the source.
                int highest = 0;
                for (const SourceVerse& v : c.verses)
                    highest = std::max({ highest, v.number, v.lastNumber });
                r.shape[size_t(b)].push_back(highest);
            }
    r.placement = placeVerses(*source, r.order, schemes, options.scheme);
    // Must come before makeCompanion, which reads written cross-references with these names.
    chooseBookNames(*source, r);
    // Leaving books at 0 together with an error is what makes formatReport print only the refusal.
    if (r.placement.books == 0) {
        r.error = QStringLiteral("no book of the file is one of the 66");
        return r;
    }
    r.study = makeCompanion(r.placement, schemes, r.bookTitles, r.shortBookTitles);
    // No error is set here; the fault count itself tells formatReport why nothing was published.
    // The companion is already built, so the report can describe the study data of a refused file
    // too.
    if (r.placement.faultCount > 0 && !options.force)
        return r;

    CatalogEntryInfo entry;
    entry.name = options.name;
    entry.shortName = options.shortName;
    entry.fileName = options.shortName + ".xml";
    entry.hasOT = r.placement.testaments[0];
    entry.hasNT = r.placement.testaments[1];
    entry.isRTL = options.rtl;
    entry.bookTitles = r.bookTitles;
    entry.shortBookTitles = r.shortBookTitles;
    r.where = publish(options.libraryDir, entry, textDocument(r.placement.verses),
        QByteArray::fromStdString(r.study.bytes), &r.error);
    // published is true exactly when where holds a value, which lets formatReport dereference it
    // after checking the flag. When publishing fails, the reason is in r.error.
    r.published = r.where.has_value();
    return r;
}

std::string formatReport(const ImportResult& r, const ImportOptions& options)
{
    std::string out = "import " + options.file.toStdString() + "\n";
    // Only refusals from before any book was placed end here. A publishing error comes with placed
    // books, so it gets the full report and is printed near the end.
    if (!r.error.isEmpty() && r.placement.books == 0)
        return out + "refused: " + r.error.toStdString() + "\n";
    const Placement& p = r.placement;
    out += std::string("format: ") + formatName(r.format) + ", " + std::to_string(r.bytes) + " bytes\n";
    // At least one book is placed by now, so the last case needs no test of its own.
    const char* testaments = p.testaments[0] && p.testaments[1] ? "both testaments"
        : p.testaments[0]                                       ? "Old Testament only"
                                                                : "New Testament only";
    out += "present: " + std::to_string(p.books) + " books (" + testaments + "), " + std::to_string(p.chapters)
        + " chapters, " + std::to_string(p.sourceVerses) + " verses\n";
    out += std::string("scheme: ") + schemeName(p.choice.scheme);
    // A scheme given by the user is printed without match counts; a detected one is shown with its
    // own count and those of its rivals, so a close decision can be seen.
    if (p.choice.told) {
        out += ", as told\n";
    } else {
        out += ", told from the shape: " + std::to_string(p.choice.chaptersMatching[size_t(p.choice.scheme)]) + " of "
            + std::to_string(p.choice.chapters) + " chapters have its verse counts (";
        bool first = true;
        for (Scheme s : kSchemes) {
            if (s == p.choice.scheme)
                continue;
            out += std::string(first ? "" : ", ") + schemeName(s) + " "
                + std::to_string(p.choice.chaptersMatching[size_t(s)]);
            first = false;
        }
        out += ")\n";
    }
    out += shapeHints(r);
    if (!p.choice.exceptions.empty())
        out += "numbered by another scheme:\n" + joined(p.choice.exceptions);
    if (!r.order.notes.empty())
        out += "books:\n" + joined(r.order.notes);
    out += "book names: " + r.namesNote + "\n";
    out += "moved: " + std::to_string(p.moved) + " verses\n" + joined(p.movedLines);
    out += "merged: " + std::to_string(p.merged) + " King James verses hold more than one source verse\n"
        + joined(p.mergedLines);
    if (!p.spanLines.empty())
        out += "spanning: " + std::to_string(p.spanLines.size()) + " source verses hold several King James verses\n"
            + joined(p.spanLines);
    out += "no King James place: " + std::to_string(p.unplaced) + " verses, joined to the nearest verse\n"
        + joined(p.unplacedLines);
    out += "missing: " + std::to_string(p.missing) + " King James verses have no text\n" + joined(p.missingLines);
    if (r.headingsLeftOut)
        out += "headings left out (not verse text): " + std::to_string(r.headingsLeftOut) + "\n";
    out += studyReport(r);
    // Comes before the published check because a defective file stopped without --force has no
    // error text to print. With --force the defects are still listed and the report goes on to the
    // outcome.
    if (p.faultCount > 0) {
        out += "defects: " + std::to_string(p.faultCount) + "\n" + joined(p.faults);
        if (!options.force)
            return out + "refused: the file is defective; nothing written (--force publishes it as it is)\n";
    }
    if (!r.published)
        return out + "refused: " + r.error.toStdString() + "\n";
    const Published& w = *r.where;
    out += "published: " + w.textPath.toStdString() + "; catalog version " + std::to_string(w.version) + " ("
        + w.catalogPath.toStdString() + ") with " + options.shortName + " at index " + std::to_string(w.index)
        + (w.replaced ? ", in place of the earlier entry" : "") + ", " + std::to_string(w.entries) + " entries\n";
    return out;
}

} // namespace libraryimport
