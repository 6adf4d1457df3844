#include "schemes.h"

#include "books.h"
#include "model/canon.h"

#include <versificationmgr.h>

#include <QtGlobal>

#include <algorithm>
#include <cstring>

namespace libraryimport {
namespace {

struct SchemeNames {
    const char* name; // as the report and --versification spell it
    const char* swordSystem; // the libsword system with its shape (and, but for Hebrew, its mapping)
};

// In the order of kSchemes.
constexpr std::array<SchemeNames, kSchemes.size()> kNames { { { "KJV", "KJV" }, { "Hebrew", "Leningrad" },
    { "NRSV", "NRSV" }, { "Synodal", "Synodal" }, { "Vulgate", "Vulg" } } };

const char* swordSystem(Scheme scheme) { return kNames[size_t(scheme)].swordSystem; }

const sword::VersificationMgr::System* system(const char* name)
{
    return sword::VersificationMgr::getSystemVersificationMgr()->getVersificationSystem(name);
}

// The system's book with the OSIS name of a canon book, or null when the system lacks it.
const sword::VersificationMgr::Book* swordBook(const sword::VersificationMgr::System* s, int book)
{
    const int number = s ? s->getBookNumberByOSISName(hebrewlib::osisId(book)) : 0;
    return number > 0 ? s->getBook(number - 1) : nullptr; // the lookup counts from 1
}

std::vector<int> swordShape(const char* systemName, int book)
{
    std::vector<int> counts;
    if (const auto* b = swordBook(system(systemName), book))
        for (int c = 1; c <= b->getChapterMax(); ++c)
            counts.push_back(b->getVerseMax(c));
    return counts;
}

bool isKjv(const KjvPlace& p)
{
    return canon::isValidVerse(p.book, p.chapter - 1, std::max(p.verse, 1) - 1);
}

} // namespace

const char* schemeName(Scheme scheme) { return kNames[size_t(scheme)].name; }

std::optional<Scheme> schemeFromName(std::string_view name)
{
    const QString n = QString::fromUtf8(name.data(), qsizetype(name.size())).toLower();
    for (Scheme s : kSchemes)
        if (n == QString::fromLatin1(schemeName(s)).toLower())
            return s;
    if (n == u"leningrad"_qs || n == u"luther"_qs)
        return Scheme::Hebrew;
    if (n == u"vulg"_qs)
        return Scheme::Vulgate;
    return std::nullopt;
}

std::optional<Schemes> Schemes::load(const QByteArray& englishMapping, QString* error)
{
    Schemes s;
    const auto& kjv = canon::verseCounts();
    s.hebrew_ = hebrewlib::VerseMapping::parse(englishMapping, kjv, error);
    if (!s.hebrew_ || !s.hebrew_->apply(hebrewlib::englishMappingCorrections(), kjv, error))
        return std::nullopt;
    for (size_t i = 0; i < kSchemes.size(); ++i) {
        s.shapes_[i].resize(size_t(canon::kBookCount));
        for (int b = 0; b < canon::kBookCount; ++b) {
            const Scheme scheme = kSchemes[i];
            // The Hebrew numbering of the New Testament is the Greek one, which is King James.
            if (scheme == Scheme::Kjv || (scheme == Scheme::Hebrew && canon::isNewTestament(b)))
                s.shapes_[i][size_t(b)] = kjv[size_t(b)];
            else
                s.shapes_[i][size_t(b)] = swordShape(swordSystem(scheme), b);
        }
    }
    // Every numbering libsword knows counts as known, also those we cannot map (Luther, the
    // Septuagint's additions): only numbers beyond all of them make a source defective.
    s.widest_.resize(size_t(canon::kBookCount));
    const sword::StringList systems = sword::VersificationMgr::getSystemVersificationMgr()->getVersificationSystems();
    for (int b = 0; b < canon::kBookCount; ++b) {
        std::vector<std::vector<int>> all;
        for (const Shape& shape : s.shapes_)
            all.push_back(shape[size_t(b)]);
        for (const sword::SWBuf& name : systems)
            all.push_back(swordShape(name.c_str(), b));
        auto& widest = s.widest_[size_t(b)];
        for (const std::vector<int>& counts : all) {
            if (widest.size() < counts.size())
                widest.resize(counts.size());
            for (size_t c = 0; c < counts.size(); ++c)
                widest[c] = std::max(widest[c], counts[c]);
        }
    }
    return s;
}

int Schemes::chapterCount(Scheme scheme, int book) const
{
    if (book < 0 || book >= canon::kBookCount)
        return 0;
    return int(shapes_[size_t(scheme)][size_t(book)].size());
}

int Schemes::verseCount(Scheme scheme, int book, int chapter) const
{
    if (chapter < 1 || chapter > chapterCount(scheme, book))
        return 0;
    return shapes_[size_t(scheme)][size_t(book)][size_t(chapter - 1)];
}

int Schemes::maxChapterCount(int book) const
{
    return book >= 0 && book < canon::kBookCount ? int(widest_[size_t(book)].size()) : 0;
}

int Schemes::maxVerseCount(int book, int chapter) const
{
    if (chapter < 1 || chapter > maxChapterCount(book))
        return 0;
    return widest_[size_t(book)][size_t(chapter - 1)];
}

std::optional<Mapped> Schemes::toKjv(Scheme scheme, int book, int chapter, int verse) const
{
    if (verse < 1 || book < 0 || book >= canon::kBookCount)
        return std::nullopt;
    Mapped m;
    switch (scheme) {
    case Scheme::Kjv:
        m.first = { book, chapter, verse };
        break;
    case Scheme::Hebrew: {
        // The correspondence's one New Testament line (Acts 19:41) does not fit the Greek
        // numbering the shape stands for, so only the Old Testament moves.
        const hebrewlib::Ref r = canon::isNewTestament(book) ? hebrewlib::Ref { book, chapter, verse }
                                                             : hebrew_->kjvFor({ book, chapter, verse });
        m.first = { r.book, r.chapter, r.verse };
        break;
    }
    default: {
        // libsword reads past its tables for a verse the source system lacks.
        if (verse > verseCount(scheme, book, chapter))
            return std::nullopt;
        const char* osis = hebrewlib::osisId(book);
        int c = chapter, v = verse, end = verse;
        system(swordSystem(scheme))->translateVerse(system("KJV"), &osis, &c, &v, &end);
        m.first = { hebrewlib::bookFromOsisId(osis ? osis : ""), c, v };
        m.last = end;
        break;
    }
    }
    if (!isKjv(m.first))
        return std::nullopt;
    const int count = canon::verseCount(m.first.book, m.first.chapter - 1);
    m.last = std::clamp(m.last, m.first.verse, count);
    return m;
}

} // namespace libraryimport
