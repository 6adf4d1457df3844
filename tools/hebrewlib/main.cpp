// Builds the Hebrew text of the download library from the Open Scriptures Hebrew Bible that
// Debian's bibledit-data ships, in King James positions so that it reads in parallel with the
// other texts.
//
//   hebrewlib --source DIR --mapping FILE [--keep-accents] OUT.xml
//
// DIR holds one OSIS file per book (Gen.xml .. Mal.xml); FILE is the English-Hebrew verse
// correspondence. Anything that does not convert cleanly is reported and the program exits with
// status 1, which stops the build; nothing is written then.

#include "books.h"
#include "oshb.h"
#include "versification.h"

#include "model/canon.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <pugixml.hpp>

#include <cstdio>
#include <cstring>

using namespace hebrewlib;

namespace {

// Returns the exit status, so main can report and stop in a single return statement.
int fail(const QString& message)
{
    std::fprintf(stderr, "hebrewlib: %s\n", qPrintable(message));
    return 1;
}

// An empty list becomes "none", so a message comparing two lists never shows a blank.
QString refList(const std::vector<Ref>& refs)
{
    QStringList names;
    for (const Ref& r : refs)
        names << refText(r);
    return names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "));
}

// pugixml may hand over the document in several pieces, so each write appends to what is already
// there.
struct ByteWriter : pugi::xml_writer {
    QByteArray bytes;
    void write(const void* data, size_t size) override
    {
        bytes.append(static_cast<const char*>(data), qsizetype(size));
    }
};

// The elements carry no numbers: a verse is identified only by its place among its siblings, as
// are chapters and books. The order of placement.verses is therefore the numbering of the finished
// document.
QByteArray buildDocument(const Placement& placement)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("bible");
    // A downloaded text proves itself with this first child.
    root.append_child("check").text().set("validcheck");
    for (const auto& book : placement.verses) {
        pugi::xml_node b = root.append_child("b");
        for (const auto& chapter : book) {
            pugi::xml_node c = b.append_child("c");
            for (const QString& verse : chapter) {
                // An empty verse still gets its element. Without it every later verse in the
                // chapter would move up by one.
                pugi::xml_node v = c.append_child("v");
                if (!verse.isEmpty())
                    v.text().set(verse.toUtf8().constData());
            }
        }
    }
    ByteWriter writer;
    doc.save(writer, " ", pugi::format_indent, pugi::encoding_utf8);
    return writer.bytes;
}

// Reads the document back as a reader would and checks its shape and how much text it holds.
bool measureDocument(const QByteArray& bytes, const VerseCounts& kjv, qint64* letters, qint64* words, QString* error)
{
    // The letter and word counts are added to whatever the caller passes in, so they must start at
    // zero. They may be partly summed when the function returns false.
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size()))) {
        *error = QStringLiteral("the written document does not parse");
        return false;
    }
    const pugi::xml_node root = doc.document_element();
    // pugixml gives empty strings for missing nodes, so a document without a root or a first child
    // fails this comparison without a null check.
    if (std::strcmp(root.first_child().name(), "check") != 0
        || std::strcmp(root.first_child().text().get(), "validcheck") != 0) {
        *error = QStringLiteral("the document does not begin with its validcheck element");
        return false;
    }
    size_t b = 0;
    for (pugi::xml_node book = root.child("b"); book; book = book.next_sibling("b"), ++b) {
        size_t c = 0;
        for (pugi::xml_node chapter = book.child("c"); chapter; chapter = chapter.next_sibling("c"), ++c) {
            int v = 0;
            for (pugi::xml_node verse = chapter.child("v"); verse; verse = verse.next_sibling("v"), ++v) {
                const QString text = QString::fromUtf8(verse.text().get());
                *letters += countLetters(text);
                *words += countWords(text);
            }
            // The bounds tests come first because kjv[b][c] is only valid for a book and chapter
            // the canon has. Surplus books and chapters are caught here too. For Genesis 1, b and
            // c are 0 and v must be 31; the message adds one to both indexes.
            if (b >= kjv.size() || c >= kjv[b].size() || v != kjv[b][c]) {
                *error
                    = QStringLiteral("book %1 chapter %2 has %3 verses in the document").arg(b + 1).arg(c + 1).arg(v);
                return false;
            }
        }
        // Catches a book that ends too early. The book index is tested again because a surplus
        // book with no chapters never enters the loop above.
        if (b >= kjv.size() || c != kjv[b].size()) {
            *error = QStringLiteral("book %1 has %2 chapters in the document").arg(b + 1).arg(c);
            return false;
        }
    }
    // Only missing books get this far, since a surplus one has already failed inside the loop.
    if (b != kjv.size()) {
        *error = QStringLiteral("the document has %1 books").arg(b);
        return false;
    }
    return true;
}

// Status 2 tells a wrong command line apart from a failed conversion, which gives 1.
int usage()
{
    std::fprintf(stderr, "usage: hebrewlib --source DIR --mapping FILE [--keep-accents] OUT.xml\n");
    return 2;
}

} // namespace

// Works in one direction: read all the books, load and correct the mapping, place the verses,
// build the document in memory, check it, then write it. Each stage returns at its first failure,
// so the output file is not touched until every check has passed.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString sourceDir;
    QString mappingPath;
    QString outPath;
    ExtractOptions options;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        // An option that takes a value consumes the next argument, whatever it looks like. As the
        // last argument it matches no branch and ends in usage(), as does a second output path.
        if (args[i] == QLatin1String("--source") && i + 1 < args.size())
            sourceDir = args[++i];
        else if (args[i] == QLatin1String("--mapping") && i + 1 < args.size())
            mappingPath = args[++i];
        else if (args[i] == QLatin1String("--keep-accents"))
            options.keepAccents = true;
        else if (!args[i].startsWith(QLatin1String("--")) && outPath.isEmpty())
            outPath = args[i];
        else
            return usage();
    }
    if (sourceDir.isEmpty() || mappingPath.isEmpty() || outPath.isEmpty())
        return usage();

    QElapsedTimer timer;
    timer.start();
    const VerseCounts& kjv = canon::verseCounts();

    // Tested before the loop so that a missing package is named as such, rather than showing up as
    // an unreadable Gen.xml.
    if (!QDir(sourceDir).exists())
        return fail(QStringLiteral("%1 is missing: install the Debian package bibledit-data").arg(sourceDir));
    std::vector<SourceVerse> source;
    // These two totals are taken while reading and compared at the end with what the finished
    // document holds.
    qint64 lettersIn = 0;
    qint64 wordsIn = 0;
    int wElements = 0;
    int qereOnly = 0;
    // Covers indexes 0 to 38, Genesis to Malachi. Books are read in canon order, so their verses
    // are also appended to source in that order.
    for (int b = 0; b < kOldTestamentBooks; ++b) {
        QString error;
        const QString path = QDir(sourceDir).filePath(QString::fromLatin1(osisId(b)) + QStringLiteral(".xml"));
        std::optional<SourceBook> book = readBook(path, b, options, &error);
        if (!book)
            return fail(error);
        lettersIn += book->letters;
        wElements += book->words;
        qereOnly += book->qereOnly;
        wordsIn += book->readerWords;
        for (SourceVerse& v : book->verses)
            source.push_back(std::move(v));
    }

    QFile mappingFile(mappingPath);
    if (!mappingFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(mappingPath, mappingFile.errorString()));
    QString error;
    std::optional<VerseMapping> mapping = VerseMapping::parse(mappingFile.readAll(), kjv, &error);
    if (!mapping)
        return fail(QStringLiteral("%1:\n%2").arg(mappingPath, error));
    // The corrections have to be in the mapping before placeVerses uses it to decide where each
    // verse goes.
    if (!mapping->apply(englishMappingCorrections(), kjv, &error))
        return fail(error);

    std::optional<Placement> placement = placeVerses(source, *mapping, kjv, &error);
    if (!placement)
        return fail(error);
    // The comparison is exact and includes the order. It fails both when an unexpected verse is
    // empty and when a verse expected to be empty has received text.
    const std::vector<Ref> empty = emptyOldTestamentVerses(*placement);
    if (empty != kjvVersesWithoutHebrew())
        return fail(QStringLiteral("Old Testament verses left empty: %1; expected: %2")
                        .arg(refList(empty), refList(kjvVersesWithoutHebrew())));

    // The check parses the same bytes that are later written, so it also covers what serialising
    // and escaping did to the text.
    const QByteArray bytes = buildDocument(*placement);
    qint64 lettersOut = 0;
    qint64 wordsOut = 0;
    if (!measureDocument(bytes, kjv, &lettersOut, &wordsOut, &error))
        return fail(error);
    // Both totals must match exactly, so a verse that was dropped or written twice stops the run,
    // as does a letter lost within a word.
    if (wordsOut != wordsIn || lettersOut != lettersIn)
        return fail(QStringLiteral("text was lost: %1 words and %2 letters read, %3 words and %4 letters written")
                        .arg(wordsIn)
                        .arg(lettersIn)
                        .arg(wordsOut)
                        .arg(lettersOut));

    // QSaveFile writes to a temporary file and replaces the target only in commit(). If opening,
    // writing or committing fails, an existing output file keeps its old content. The size
    // comparison also catches a short write.
    QSaveFile out(outPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(outPath, out.errorString()));

    // The casts to long long make the 64-bit counts match %lld on every platform.
    std::printf("hebrewlib: %zu Hebrew verses (%d <w>, %lld words, %lld letters; %d read-only qere left out) -> "
                "%d verses moved, %d King James verses joined, %zu empty as expected, %d New Testament "
                "entries unused; %lld bytes in %lld ms\n",
        source.size(), wElements, static_cast<long long>(wordsIn), static_cast<long long>(lettersIn), qereOnly,
        placement->moved, placement->joined, empty.size(), placement->unusedEntries,
        static_cast<long long>(bytes.size()), static_cast<long long>(timer.elapsed()));
    return 0;
}
