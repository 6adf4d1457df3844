/*
 * Reads a typed reference such as "1 Cor 13:4-7" into a 0-based place, or says what was expected
 * instead. Text is folded to a common form and split into a book part and a number part. The book
 * part becomes a key that is looked up in sorted lists: the translation's own names first, then
 * further names and the built-in ones. If one book remains, the numbers are read and checked
 * against the canon. Names and typed text go through the same folding and key building, so a
 * change to either has to serve both.
 */
#include "study/referenceparser.h"

#include "model/canon.h"
#include "study/booknames.h"

#include <QHash>
#include <algorithm>

namespace {

using KeyList = std::vector<std::pair<QString, int>>;

// One typed character as names are compared: digits of any script as ASCII digits, every
// dash as '-', accents, points and vowel marks dropped, case folded, the Arabic letters
// that are written either way made one. Chinese chapter and verse words become separators.
void appendFolded(QString& out, QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80) {
        out += QChar(u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u);
        return;
    }
    if (c.isDigit()) {
        out += QChar(char16_t(u'0' + c.digitValue()));
        return;
    }
    // These are settled before decomposition, which would not bring them to the form wanted: 章 has
    // to act as the colon between chapter and verse, and the Arabic pairs have to end as one
    // letter.
    switch (u) {
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015:
    case 0x2212: case 0xFE63: case 0xFF0D:
        out += u'-';
        return;
    case 0x05BE: // maqaf joins Hebrew words as a hyphen does
    case 0x0640: // tatweel only stretches a word
        out += u' ';
        return;
    case 0x7AE0: // 章
        out += u':';
        return;
    case 0x8282: case 0x7BC0: // 节 節
        out += u' ';
        return;
    case 0x0649: case 0x06CC: // alef maksura, Farsi yeh
        out += QChar(char16_t(0x064A));
        return;
    case 0x03C2: // final sigma
        out += QChar(char16_t(0x03C3));
        return;
    case 0x0629: // teh marbuta
        out += QChar(char16_t(0x0647));
        return;
    default:
        break;
    }
    // Half of a surrogate pair means nothing alone, so it is passed on unchanged and the pair
    // stays whole in the output.
    if (c.isSurrogate()) {
        out += c;
        return;
    }
    // Decomposition parts a letter from its accents: "É" becomes "E" and a combining mark, and the
    // mark is dropped below. Compatibility forms are undone too, so a full-width colon becomes
    // ':'.
    const QString decomposed = QString(c).normalized(QString::NormalizationForm_KD);
    for (QChar d : decomposed) {
        const auto category = d.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing
            || category == QChar::Mark_SpacingCombining || category == QChar::Other_Format)
            continue;
        // Sent round again for the ASCII lower-casing and the digit mapping. Those branches return
        // at once, so the recursion goes one level deep.
        if (d.unicode() < 0x80 || d.isDigit()) {
            appendFolded(out, d);
            continue;
        }
        out += d.toCaseFolded();
    }
}

// `from` gets one entry per character written, the index of the typed character it came from. One
// character may give none (a lone accent) or several (the ligature "ﬁ" gives two), so positions in
// the folded text cannot be used on the typed text directly.
QString folded(const QString& text, QList<int>* from = nullptr)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const qsizetype before = out.size();
        appendFolded(out, text.at(i));
        if (from)
            for (qsizetype k = before; k < out.size(); ++k)
                from->append(i);
    }
    return out;
}

bool isNameLetter(QChar c)
{
    return c.isLetter() && c.category() != QChar::Letter_Modifier;
}

bool isDigit(QChar c)
{
    // Expects folded text, where digits of other scripts are already ASCII.
    return c >= u'0' && c <= u'9';
}

// Ordinals written before a book's name, and (Hebrew, Arabic) after it.
int leadingOrdinal(const QString& token)
{
    // Returns 0 for a word that is no ordinal. The words are stored in folded form, lower case and
    // without accents, since they are compared with folded tokens.
    static const QHash<QString, int> words = {
        { QStringLiteral("i"), 1 }, { QStringLiteral("ii"), 2 }, { QStringLiteral("iii"), 3 }, { QStringLiteral("iv"), 4 },
        { QStringLiteral("1st"), 1 }, { QStringLiteral("2nd"), 2 }, { QStringLiteral("3rd"), 3 },
        { QStringLiteral("first"), 1 }, { QStringLiteral("second"), 2 }, { QStringLiteral("third"), 3 },
        { QStringLiteral("α"), 1 }, { QStringLiteral("β"), 2 }, { QStringLiteral("γ"), 3 }, { QStringLiteral("δ"), 4 },
        { QStringLiteral("הראשונה"), 1 }, { QStringLiteral("השנייה"), 2 }, { QStringLiteral("השניה"), 2 },
        { QStringLiteral("השלישית"), 3 },
    };
    if (token.size() == 1 && token.at(0) >= u'1' && token.at(0) <= u'4')
        return token.at(0).unicode() - u'0';
    return words.value(token);
}

int trailingOrdinal(const QString& token)
{
    // Folded forms again: "الأولى" is looked up as "الاولي", without its hamza and with the final
    // letter made one. An entry in the usual spelling would not be found.
    static const QHash<QString, int> words = {
        { QStringLiteral("א"), 1 }, { QStringLiteral("ב"), 2 }, { QStringLiteral("ג"), 3 }, { QStringLiteral("ד"), 4 },
        { QStringLiteral("הראשונה"), 1 }, { QStringLiteral("השנייה"), 2 }, { QStringLiteral("השניה"), 2 },
        { QStringLiteral("השלישית"), 3 },
        { QStringLiteral("الاول"), 1 }, { QStringLiteral("الاولي"), 1 }, { QStringLiteral("الثاني"), 2 },
        { QStringLiteral("الثانيه"), 2 }, { QStringLiteral("الثالث"), 3 }, { QStringLiteral("الثالثه"), 3 },
    };
    return words.value(token);
}

void sortKeys(KeyList& keys)
{
    // The lookups below are binary searches and need this order. Only equal pairs are removed: a
    // key that belongs to two books stays twice, which is how an ambiguous name shows.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
}

// The Arabic article is as often left off as written.
void addKey(KeyList& keys, const QString& key, int book)
{
    if (key.isEmpty())
        return;
    keys.emplace_back(key, book);
    // The article may follow the book's number: "1الملوك" is also stored as "1ملوك". At least two
    // letters must remain after the article, so very short names are not cut down further.
    const int at = isDigit(key.at(0)) ? 1 : 0;
    if (key.size() > at + 3 && key.at(at) == QChar(0x0627) && key.at(at + 1) == QChar(0x0644))
        keys.emplace_back(key.left(at) + key.mid(at + 2), book);
}

const KeyList& builtInKeys()
{
    // Built on first use and shared by the parsers, since it does not depend on a translation.
    static const KeyList keys = [] {
        KeyList list;
        for (int b = 0; b < canon::kBookCount; ++b) {
            for (const QString& name : booknames::builtIn(b))
                addKey(list, ReferenceParser::bookKey(name), b);
            addKey(list, ReferenceParser::bookKey(canon::englishBookNames().value(b)), b);
            addKey(list, ReferenceParser::bookKey(canon::englishShortBookNames().value(b)), b);
        }
        sortKeys(list);
        return list;
    }();
    return keys;
}

KeyList::const_iterator firstWithPrefix(const KeyList& keys, const QString& prefix)
{
    // Keys that begin with the prefix stand together from this point on, so callers can stop at
    // the first that does not match.
    return std::lower_bound(keys.begin(), keys.end(), prefix,
                            [](const std::pair<QString, int>& k, const QString& p) { return k.first < p; });
}

void addExact(const KeyList& keys, const QString& key, QList<int>& books)
{
    for (auto it = firstWithPrefix(keys, key); it != keys.end() && it->first == key; ++it)
        if (!books.contains(it->second))
            books << it->second;
}

void addPrefixed(const KeyList& keys, const QString& prefix, QList<int>& books)
{
    for (auto it = firstWithPrefix(keys, prefix); it != keys.end() && it->first.startsWith(prefix); ++it)
        if (!books.contains(it->second))
            books << it->second;
}

} // namespace

// An empty `book` means no name was found. `numbers` can also begin with a blank, ':' or ','.
struct ReferenceParser::Split {
    QString book;       // folded
    QString bookTyped;  // as typed, for answers
    QString numbers;    // folded, from the first number after the name
};

ReferenceParser::ReferenceParser(const QStringList& names, const QStringList& shortNames, const QStringList& moreNames)
{
    for (int b = 0; b < canon::kBookCount; ++b) {
        const QString name = names.value(b).trimmed();
        // value() gives an empty string past the end of a short or empty list, and the English
        // name then takes its place in answers.
        names_ << (name.isEmpty() ? canon::englishBookNames().value(b) : name);
        // Own names decide a lookup by themselves when they match exactly; the further names are
        // weighed together with the built-in ones.
        add(names.value(b), b, true);
        add(shortNames.value(b), b, true);
        add(moreNames.value(b), b, false);
        for (const QString& own : { names.value(b), shortNames.value(b) }) {
            const QString f = folded(own.trimmed());
            // Looks for a digit after the first character, so "Book 18" is listed but "1 Samuel"
            // is not. The min() keeps the start within an empty name.
            if (std::any_of(f.begin() + std::min<qsizetype>(1, f.size()), f.end(), isDigit))
                numberedNames_.emplace_back(f, b);
        }
    }
    // The longest first, so that "Book 18" is not read as "Book 1" and 8.
    std::sort(numberedNames_.begin(), numberedNames_.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    // Has to come after the last add(), because lookups search these lists by halves.
    sortKeys(ownKeys_);
    sortKeys(keys_);
}

void ReferenceParser::add(const QString& name, int book, bool own)
{
    const QString key = bookKey(name);
    addKey(own ? ownKeys_ : keys_, key, book);
}

// Cuts folded text into runs of letters and digits, moves an ordinal to the front as a digit and
// joins the rest without blanks. "I Cor." and "1Cor" both give "1cor", "שמואל א" gives "1שמואל",
// and "Song of Songs" gives "songofsongs".
QString ReferenceParser::bookKey(const QString& name)
{
    const QString text = folded(name);
    QStringList tokens;
    QString token;
    for (QChar c : text) {
        if (isNameLetter(c) || isDigit(c)) {
            token += c;
        } else if (!token.isEmpty()) {
            tokens << token;
            token.clear();
        }
    }
    if (!token.isEmpty())
        tokens << token;
    // A single token is left as it is, so a lone "I" stays a name and does not turn into a bare
    // number.
    if (tokens.size() >= 2) {
        if (const int n = leadingOrdinal(tokens.first())) {
            tokens.removeFirst();
            tokens.prepend(QString::number(n));
        } else if (const int m = trailingOrdinal(tokens.last())) {
            tokens.removeLast();
            tokens.prepend(QString::number(m));
        }
    }
    return tokens.join(QString());
}

QString ReferenceParser::bookName(int book) const
{
    return names_.value(book);
}

// Goes back to 1-based numbers: book 42, chapter 2, verses 15 to 17 gives "3:16-18" after the
// name. A verse of -1 leaves the chapter alone.
QString ReferenceParser::format(const BibleReference& r) const
{
    QString text = bookName(r.book) + u' ' + QString::number(r.chapter + 1);
    if (r.verse >= 0) {
        text += u':' + QString::number(r.verse + 1);
        if (r.lastVerse > r.verse)
            text += u'-' + QString::number(r.lastVerse + 1);
    }
    return text;
}

ReferenceParser::Split ReferenceParser::split(const QString& text) const
{
    QList<int> from;
    const QString f = folded(text, &from);
    const int n = int(f.size());
    int i = 0;
    // Skips leading blanks and signs, such as an opening bracket.
    while (i < n && !isNameLetter(f.at(i)) && !isDigit(f.at(i)))
        ++i;
    const int start = i;
    for (const auto& [name, book] : numberedNames_) {
        // Names that contain a number are tried first, as the general rule below would end them at
        // their digit. The character after the name must not be a digit, so "Book 1" does not
        // match the start of "Book 12".
        const int end = start + int(name.size());
        if (f.mid(start).startsWith(name) && (end >= n || !isDigit(f.at(end)))) {
            Split parts;
            parts.book = name;
            parts.bookTyped = text.mid(from.at(start), from.at(end - 1) - from.at(start) + 1).trimmed();
            parts.numbers = f.mid(end);
            return parts;
        }
    }
    // A number before the first letter numbers the book ("1 Cor"); one alone is no book.
    if (i < n && isDigit(f.at(i))) {
        int k = i;
        while (k < n && isDigit(f.at(k)))
            ++k;
        while (k < n && (f.at(k) == u' ' || f.at(k) == u'.'))
            ++k;
        // "3:16" has no letter after its first number, so there is no book and the whole goes to
        // the numbers.
        if (k >= n || !isNameLetter(f.at(k)))
            return { {}, {}, f.mid(start) };
        // `start` stays at the number, so the book part of "1 Cor 13" is "1 cor".
        i = k;
    }
    while (i < n && !isDigit(f.at(i)) && f.at(i) != u':' && f.at(i) != u',')
        ++i;
    int end = i;
    // Takes points and blanks off the end of the name. The numbers still begin at `i`: "Gen. 3:16"
    // gives "gen" and "3:16", and the point is not taken for a separator.
    while (end > start && !isNameLetter(f.at(end - 1)))
        --end;
    Split parts;
    parts.book = f.mid(start, end - start);
    if (end > start)
        parts.bookTyped = text.mid(from.at(start), from.at(end - 1) - from.at(start) + 1).trimmed();
    parts.numbers = f.mid(i);
    return parts;
}

// Works from the surest match to the loosest and stops at the first step that finds something.
// More than one book in the answer means the name is ambiguous; none means it is unknown.
QList<int> ReferenceParser::resolve(const QString& key) const
{
    QList<int> books;
    if (key.isEmpty())
        return books;
    addExact(ownKeys_, key, books);
    if (!books.isEmpty())
        return books;
    addExact(keys_, key, books);
    addExact(builtInKeys(), key, books);
    // An exact match outweighs longer names. "Jud" is listed for Jude, so names that merely begin
    // with it, such as Judges, are not consulted.
    if (!books.isEmpty()) {
        std::sort(books.begin(), books.end());
        return books;
    }
    addPrefixed(ownKeys_, key, books);
    addPrefixed(keys_, key, books);
    addPrefixed(builtInKeys(), key, books);
    // "Corinthians", "Kings": the numbered books of that name.
    if (books.isEmpty() && !isDigit(key.at(0)))
        for (char16_t number = u'1'; number <= u'4'; ++number)
            addExact(builtInKeys(), QChar(number) + key, books);
    std::sort(books.begin(), books.end());
    return books;
}

// Unlike resolve(), this keeps the longer names as well: exact matches come first, then the other
// books whose names begin with the text, both groups in canon order.
QList<int> ReferenceParser::booksStartingWith(const QString& typed) const
{
    const QString key = bookKey(typed);
    if (key.isEmpty())
        return {};
    QList<int> exact;
    addExact(ownKeys_, key, exact);
    if (exact.isEmpty()) {
        addExact(keys_, key, exact);
        addExact(builtInKeys(), key, exact);
    }
    QList<int> prefixed;
    addPrefixed(ownKeys_, key, prefixed);
    addPrefixed(keys_, key, prefixed);
    addPrefixed(builtInKeys(), key, prefixed);
    std::sort(prefixed.begin(), prefixed.end());
    std::sort(exact.begin(), exact.end());
    for (int b : prefixed)
        if (!exact.contains(b))
            exact << b;
    return exact;
}

// Finds the book, then leaves the numbers to readNumbers(). The faults about the book return
// before that, so they carry no place read so far.
ReferenceParser::Result ReferenceParser::parse(const QString& text) const
{
    const Split parts = split(text);
    Result result;
    result.hasNumbers = !parts.numbers.trimmed().isEmpty();
    if (parts.book.isEmpty()) {
        result.fault = Fault::NoBook;
        result.reason = result.hasNumbers
            ? tr("Expected a book name before %1").arg(text.trimmed())
            : tr("Expected a book name, such as %1").arg(format({ 42, 2, 15, 15 }));
        return result;
    }
    result.books = resolve(bookKey(parts.book));
    if (result.books.isEmpty()) {
        result.fault = Fault::UnknownBook;
        result.reason = tr("Expected a book name instead of “%1”").arg(parts.bookTyped);
        return result;
    }
    if (result.books.size() > 1) {
        result.fault = Fault::AmbiguousBook;
        QStringList candidates;
        for (int b : result.books.mid(0, 4))
            candidates << bookName(b);
        if (result.books.size() > 4)
            candidates << QStringLiteral("…");
        result.reason = tr("Expected more of the book's name: “%1” could be %2")
                            .arg(parts.bookTyped, candidates.join(QStringLiteral(", ")));
        return result;
    }
    Result read = readNumbers(result.books.first(), parts);
    // readNumbers() starts a result of its own, so the books are put back in, also when the
    // numbers were refused.
    read.books = result.books;
    return read;
}

// Reads the numbers for a book already decided on. A name in the text is split off but not looked
// up, so an ambiguous one does not matter here.
ReferenceParser::Result ReferenceParser::parseFor(int book, const QString& text) const
{
    Result read = readNumbers(book, split(text));
    read.books = { book };
    return read;
}

// Walks through the folded numbers with `pos`. Numbers are 1-based while they are read and
// checked, and 0-based in the places stored. `readSoFar` grows as parts prove valid and is
// returned with a fault too; `reference` is set only at the end.
ReferenceParser::Result ReferenceParser::readNumbers(int book, const Split& parts) const
{
    const QString& p = parts.numbers;
    const int n = int(p.size());
    int pos = 0;
    Result r;
    r.hasNumbers = !p.trimmed().isEmpty();
    const QString name = bookName(book);
    const int chapters = canon::chapterCount(book);
    const bool oneChapter = chapters == 1;

    auto skipSpaces = [&] {
        while (pos < n && p.at(pos).isSpace())
            ++pos;
    };
    // Five digits or more are out of every range; they are read as too large.
    auto number = [&] {
        int value = 0;
        while (pos < n && isDigit(p.at(pos))) {
            // The cap is applied at each digit, so a long run cannot overflow: 100000 * 10 + 9
            // still fits an int and is cut back to 100000.
            value = std::min(value * 10 + (p.at(pos).unicode() - u'0'), 100000);
            ++pos;
        }
        return value;
    };
    auto fail = [&](Fault fault, const QString& reason) {
        r.fault = fault;
        r.reason = reason;
        return r;
    };
    auto example = [&](int chapter) {
        // Shows up to three verses, such as 3:1-3, and fewer in a shorter chapter. The chapter
        // passed in is 0-based.
        const int last = std::max(1, std::min(3, canon::verseCount(book, chapter)));
        return format({ book, chapter, 0, last - 1 });
    };

    skipSpaces();
    if (pos >= n || !isDigit(p.at(pos)))
        return fail(Fault::NoChapter, oneChapter ? tr("Expected a verse number after %1").arg(name)
                                                  : tr("Expected a chapter number after %1").arg(name));
    const int first = number();
    const int afterFirst = pos;
    skipSpaces();
    int chapter = first;
    int verse = 0; // 1-based
    bool hasVerse = false;
    bool separated = false;
    if (pos < n && (p.at(pos) == u':' || p.at(pos) == u'.' || p.at(pos) == u',')) {
        separated = true;
    } else if (pos > afterFirst && pos < n && isDigit(p.at(pos))) {
        separated = true; // "John 3 16"
        // Steps back onto the blank, so that it is consumed as the separator below just as ':'
        // would be.
        --pos;
    }
    // In a book of one chapter a lone number is the verse: "Jude 5" gives chapter 1, verse 5,
    // while "Jude 1:5" takes the usual way.
    if (oneChapter && !separated) {
        chapter = 1;
        verse = first;
        hasVerse = true;
    } else if (chapter < 1 || chapter > chapters) {
        return fail(Fault::NoSuchChapter, oneChapter ? tr("%1 has one chapter").arg(name)
                                                      : tr("%1 has chapters 1 to %2").arg(name).arg(chapters));
    }
    const int verses = canon::verseCount(book, chapter - 1);
    // Recorded before the verse is looked at, so a bad verse still leaves the chapter known.
    r.readSoFar = { book, chapter - 1, -1, -1 };
    if (separated) {
        const QChar separator = p.at(pos);
        ++pos;
        skipSpaces();
        if (pos >= n || !isDigit(p.at(pos))) {
            const QString typed = name + u' ' + QString::number(chapter) + (separator.isSpace() ? QString() : QString(separator));
            return fail(Fault::NoVerse, tr("Expected a verse number after %1").arg(typed));
        }
        verse = number();
        hasVerse = true;
    }
    if (hasVerse && (verse < 1 || verse > verses))
        return fail(Fault::NoSuchVerse, tr("%1 %2 has verses 1 to %3").arg(name).arg(chapter).arg(verses));
    if (hasVerse)
        r.readSoFar = { book, chapter - 1, verse - 1, verse - 1 };
    int lastVerse = verse;
    skipSpaces();
    if (pos < n && p.at(pos) == u'-') {
        // "John 3-4" would be a range of chapters, which a place cannot hold.
        if (!hasVerse)
            return fail(Fault::CrossRange, tr("Expected a range of verses within one chapter, such as %1").arg(example(chapter - 1)));
        ++pos;
        skipSpaces();
        if (pos >= n || !isDigit(p.at(pos)))
            return fail(Fault::NoLastVerse, tr("Expected the last verse after %1-").arg(format(r.readSoFar)));
        lastVerse = number();
        skipSpaces();
        // Has to precede the check for a backward range: in "3:16-4:2" the 4 is a chapter, and it
        // would otherwise be reported as a last verse before 16.
        if (pos + 1 < n && (p.at(pos) == u':' || p.at(pos) == u'.') && isDigit(p.at(pos + 1)))
            return fail(Fault::CrossRange, tr("Expected a range of verses within one chapter, such as %1").arg(example(chapter - 1)));
        // An equal end is accepted, so "3:16-16" is the single verse 16.
        if (lastVerse < verse)
            return fail(Fault::BackwardRange, tr("Expected the range to end at verse %1 or later").arg(verse));
        if (lastVerse > verses)
            return fail(Fault::NoSuchVerse, tr("%1 %2 has verses 1 to %3").arg(name).arg(chapter).arg(verses));
    }
    // Without a verse, `verse` is still 0 and becomes -1, the mark of a whole chapter.
    const BibleReference place = { book, chapter - 1, verse - 1, hasVerse ? lastVerse - 1 : -1 };
    skipSpaces();
    // Anything left over refuses the whole text; the place is not opened with its ending ignored.
    if (pos < n)
        return fail(Fault::TrailingText, tr("Expected nothing after %1").arg(format(place)));
    r.reference = place;
    r.readSoFar = place;
    return r;
}
