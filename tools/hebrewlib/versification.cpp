/*
 * Carries verses from Hebrew numbering into a grid shaped like the King James Bible. A mapping is
 * parsed, may then be patched by apply, and is read by placeVerses, which moves source verses
 * through kjvFor, joins those that share a place and reports what does not fit. In a Ref the book
 * counts from 0, chapter and verse from 1, and verse 0 stands for a title; the grids count from 0
 * throughout, so indexes shift by one. Parsing and placing gather their errors before failing,
 * while apply stops at the first.
 */
#include "versification.h"

#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace hebrewlib {
namespace {

constexpr int kMaxErrors = 20;

// With 25 errors this gives 20 lines and "... and 5 more".
QString joinErrors(const QStringList& errors)
{
    QStringList shown = errors.mid(0, kMaxErrors);
    if (errors.size() > kMaxErrors)
        shown << QStringLiteral("... and %1 more").arg(errors.size() - kMaxErrors);
    return shown.join(QLatin1Char('\n'));
}

} // namespace

bool isKjvVerse(const VerseCounts& kjv, const Ref& ref)
{
    // The bounds are tested in order, each guarding the index that follows. Verse 0 is refused, so
    // callers holding a title ask about verse 1 instead.
    if (ref.book < 0 || ref.book >= int(kjv.size()))
        return false;
    const auto& chapters = kjv[size_t(ref.book)];
    return ref.chapter >= 1 && ref.chapter <= int(chapters.size()) && ref.verse >= 1
        && ref.verse <= chapters[size_t(ref.chapter - 1)];
}

std::optional<VerseMapping> VerseMapping::parse(const QByteArray& text, const VerseCounts& kjv, QString* error)
{
    // The book name matches lazily but must be followed by a space and chapter:verse, so in "1
    // Samuel 20:42 = 1 Samuel 21:1" it grows past the leading 1 to "1 Samuel".
    static const QRegularExpression line(QStringLiteral(R"(^(.+?) (\d+):(\d+) = (.+?) (\d+):(\d+)$)"));
    VerseMapping mapping;
    QStringList errors;
    int number = 0;
    for (const QByteArray& raw : text.split('\n')) {
        // Blank lines count too, so the number in a message is the line in the file.
        ++number;
        const QString content = QString::fromUtf8(raw).trimmed();
        if (content.isEmpty())
            continue;
        const QRegularExpressionMatch m = line.match(content);
        if (!m.hasMatch()) {
            errors << QStringLiteral("line %1: not \"Book c:v = Book c:v\": %2").arg(number).arg(content);
            continue;
        }
        const Ref english { bookFromEnglishName(m.captured(1).toStdString()), m.captured(2).toInt(),
            m.captured(3).toInt() };
        const Ref hebrew { bookFromEnglishName(m.captured(4).toStdString()), m.captured(5).toInt(),
            m.captured(6).toInt() };
        if (english.book < 0 || hebrew.book < 0) {
            errors << QStringLiteral("line %1: unknown book in \"%2\"").arg(number).arg(content);
            continue;
        }
        // Verse 0 is the title before verse 1, so it is inside the canon where verse 1 is.
        const Ref place { english.book, english.chapter, std::max(english.verse, 1) };
        if (!isKjvVerse(kjv, place)) {
            errors << QStringLiteral("line %1: %2 is outside the King James canon").arg(number).arg(refText(english));
            continue;
        }
        // The Hebrew verse is the key and can go to one place only; several Hebrew verses may
        // share an English one and are joined in placeVerses.
        if (!mapping.entries_.emplace(hebrew, english).second)
            errors << QStringLiteral("line %1: Hebrew %2 is listed twice").arg(number).arg(refText(hebrew));
    }
    if (!errors.isEmpty()) {
        if (error)
            *error = joinErrors(errors);
        return std::nullopt;
    }
    return mapping;
}

bool VerseMapping::apply(const std::vector<Correction>& corrections, const VerseCounts& kjv, QString* error)
{
    // Corrections take effect one at a time, so a false return leaves the earlier ones in
    // entries_.
    for (const Correction& c : corrections) {
        const auto it = entries_.find(c.hebrew);
        const std::optional<Ref> listed = it == entries_.end() ? std::nullopt : std::optional<Ref>(it->second);
        // Two absent values compare equal, so a correction can also demand that the file does not
        // list the verse.
        if (listed != c.listed) {
            if (error)
                *error = QStringLiteral("the mapping no longer lists Hebrew %1 as our correction expects (%2); "
                                        "review the corrections")
                             .arg(refText(c.hebrew), listed ? refText(*listed) : QStringLiteral("not listed"));
            return false;
        }
        if (c.corrected
            && !isKjvVerse(kjv, { c.corrected->book, c.corrected->chapter, std::max(c.corrected->verse, 1) })) {
            if (error)
                *error = QStringLiteral("correction for Hebrew %1 points outside the King James canon")
                             .arg(refText(c.hebrew));
            return false;
        }
        // Without an entry kjvFor gives a verse its own number back. In 1 Samuel, erasing 20:41
        // keeps it at 20:41, and setting 21:1 to 20:42 puts it behind Hebrew 20:42 in the same
        // verse.
        if (c.corrected)
            entries_[c.hebrew] = *c.corrected;
        else
            entries_.erase(c.hebrew);
    }
    return true;
}

Ref VerseMapping::kjvFor(const Ref& hebrew) const
{
    const auto it = entries_.find(hebrew);
    return it == entries_.end() ? hebrew : it->second;
}

const std::vector<VerseMapping::Correction>& englishMappingCorrections()
{
    // Ref counts books from 0, so 1 Samuel, the ninth book, is 8.
    constexpr int samuel1 = 8;
    constexpr int nehemiah = 15;
    static const std::vector<VerseMapping::Correction> corrections = {
        // Hebrew 21:1 is the end of King James 20:42, and Hebrew 20:41-42 keep their numbers;
        // the file moves 20:41 instead, which empties 20:41 and pushes 21:1 onto 21:2.
        { { samuel1, 20, 41 }, Ref { samuel1, 20, 42 }, std::nullopt },
        { { samuel1, 21, 1 }, std::nullopt, Ref { samuel1, 20, 42 } },
        // The Leningrad Codex lacks King James 7:68; its 7:67 is King James 7:67.
        { { nehemiah, 7, 67 }, Ref { nehemiah, 7, 68 }, std::nullopt },
    };
    return corrections;
}

const std::vector<Ref>& kjvVersesWithoutHebrew()
{
    // The first number is the book, counted from 0; chapter and verse count from 1.
    static const std::vector<Ref> verses = {
        { 10, 18, 34 }, // 1 Kings 18:34 begins inside Hebrew 18:34, placed at 18:33
        { 15, 7, 68 }, // Nehemiah 7:68: not in the Leningrad Codex
        { 18, 13, 6 }, // Psalm 13:5-6 are Hebrew 13:6
        { 22, 64, 1 }, // Isaiah 64:1 is the end of Hebrew 63:19
    };
    return verses;
}

std::optional<Placement> placeVerses(
    const std::vector<SourceVerse>& source, const VerseMapping& mapping, const VerseCounts& kjv, QString* error)
{
    // text points into source, so the strings must stay in place until the parts are joined below.
    struct Part {
        bool title;
        Ref hebrew;
        const QString* text;
    };
    std::vector<std::vector<std::vector<std::vector<Part>>>> parts(kjv.size());
    for (size_t b = 0; b < kjv.size(); ++b) {
        parts[b].resize(kjv[b].size());
        for (size_t c = 0; c < kjv[b].size(); ++c)
            parts[b][c].resize(size_t(kjv[b][c]));
    }

    Placement placement;
    QStringList errors;
    std::set<Ref> present;
    std::set<int> sourceBooks;
    for (const SourceVerse& verse : source) {
        present.insert(verse.ref);
        sourceBooks.insert(verse.ref.book);
        const Ref target = mapping.kjvFor(verse.ref);
        // A title has no cell of its own and goes into that of verse 1. If Hebrew Psalm 3:1 maps
        // to 3:0 and 3:2 to 3:1, both land in 3:1, title first, and add one to joined and two to
        // moved.
        const bool title = target.verse == 0;
        const Ref place { target.book, target.chapter, title ? 1 : target.verse };
        if (!isKjvVerse(kjv, place)) {
            errors << QStringLiteral("Hebrew %1 has no place in the King James canon (it would be %2)")
                          .arg(refText(verse.ref), refText(target));
            continue;
        }
        if (target != verse.ref)
            ++placement.moved;
        parts[size_t(place.book)][size_t(place.chapter - 1)][size_t(place.verse - 1)].push_back(
            { title, verse.ref, &verse.text });
    }
    for (const auto& [hebrew, english] : mapping.entries()) {
        // A book wholly absent from the source just leaves its entries unused. An entry for a book
        // that is there must find its verse, or the mapping and the source do not share a
        // numbering.
        if (!sourceBooks.count(hebrew.book))
            ++placement.unusedEntries;
        else if (!present.count(hebrew))
            errors
                << QStringLiteral("the mapping lists Hebrew %1, which the source does not have").arg(refText(hebrew));
    }
    if (!errors.isEmpty()) {
        if (error)
            *error = joinErrors(errors);
        return std::nullopt;
    }

    placement.verses.resize(kjv.size());
    for (size_t b = 0; b < kjv.size(); ++b) {
        placement.verses[b].resize(kjv[b].size());
        for (size_t c = 0; c < kjv[b].size(); ++c) {
            placement.verses[b][c].resize(size_t(kjv[b][c]));
            for (size_t v = 0; v < parts[b][c].size(); ++v) {
                auto& here = parts[b][c][v];
                // A title opens its verse; otherwise the Hebrew order is the reading order.
                std::stable_sort(here.begin(), here.end(),
                    [](const Part& x, const Part& y) { return x.title != y.title ? x.title : x.hebrew < y.hebrew; });
                QStringList texts;
                for (const Part& p : here)
                    texts << *p.text;
                // A place that no verse reached becomes an empty string, which is what
                // emptyOldTestamentVerses looks for.
                placement.verses[b][c][v] = texts.join(QLatin1Char(' '));
                if (here.size() > 1)
                    ++placement.joined;
            }
        }
    }
    return placement;
}

std::vector<Ref> emptyOldTestamentVerses(const Placement& placement)
{
    std::vector<Ref> empty;
    // The loops follow canon order, so the result is sorted; indexes gain one on the way back to
    // chapter and verse numbers.
    for (size_t b = 0; b < placement.verses.size() && int(b) < kOldTestamentBooks; ++b)
        for (size_t c = 0; c < placement.verses[b].size(); ++c)
            for (size_t v = 0; v < placement.verses[b][c].size(); ++v)
                if (placement.verses[b][c][v].isEmpty())
                    empty.push_back({ int(b), int(c) + 1, int(v) + 1 });
    return empty;
}

} // namespace hebrewlib
