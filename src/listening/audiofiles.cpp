/*
 * Turns audio file names into canon chapters, and a folder into a map from chapter ordinal to
 * path. recognise() checks the extension, splits the stem into tokens and looks for a book's name
 * first, falling back on a leading book number. Either way checked() has the last word on the
 * canon's range. scan() applies this to the readable files of one folder. Numbers in names count
 * from 1, results from 0.
 */
#include "listening/audiofiles.h"

#include "model/canon.h"
#include "study/booknames.h"

#include <QDir>
#include <QRegularExpression>

namespace audiofiles {
namespace {

// Dropping spaces as well as case lets a table name like "1 Samuel" and the joined tokens "1" and
// "Samuel" meet at the one key "1samuel".
QString folded(const QString& s)
{
    QString out = s.toCaseFolded();
    out.remove(u' ');
    return out;
}

// Built once, at first use. The first book to claim a key keeps it, so a name that two languages
// give to different books goes to the earlier one in canon order.
const QHash<QString, int>& bookNames()
{
    static const QHash<QString, int> names = [] {
        QHash<QString, int> out;
        for (int book = 0; book < canon::kBookCount; ++book) {
            QStringList all = booknames::builtIn(book);
            all << canon::englishBookNames().value(book) << canon::englishShortBookNames().value(book);
            for (const QString& name : std::as_const(all)) {
                const QString key = folded(name);
                // One or two letters name more than one book across languages: too loose for file names.
                if (key.size() > 2 && !out.contains(key))
                    out.insert(key, book);
            }
        }
        return out;
    }();
    return names;
}

// ASCII digits only, since isDigit() also accepts those of other scripts. The limit of four
// characters keeps a later toInt() at 9999 or below.
bool isNumber(const QString& token)
{
    if (token.isEmpty() || token.size() > 4)
        return false;
    for (QChar c : token)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    return true;
}

// "A01" counts the Old Testament's books, "B01" the New Testament's.
std::optional<int> testamentBook(const QString& token)
{
    static const QRegularExpression pattern(QStringLiteral("^([AaBb])(\\d{1,2})$"));
    const auto m = pattern.match(token);
    if (!m.hasMatch())
        return std::nullopt;
    const int n = m.captured(2).toInt() - 1;
    const bool nt = m.captured(1).compare(u"b", Qt::CaseInsensitive) == 0;
    const int book = nt ? canon::kFirstNewTestamentBook + n : n;
    const int last = nt ? canon::kBookCount : canon::kFirstNewTestamentBook;
    // "A00" gives n = -1 and is refused; a number past its own testament's end is refused too, so
    // an "A" number never runs on into the New Testament.
    if (n < 0 || book >= last)
        return std::nullopt;
    return book;
}

std::optional<Chapter> checked(int book, int chapterNumber)
{
    // The book is tested first, so chapterCount() is asked only about a book in the canon.
    if (book < 0 || book >= canon::kBookCount || chapterNumber < 1 || chapterNumber > canon::chapterCount(book))
        return std::nullopt;
    return Chapter{book, chapterNumber - 1};
}

} // namespace

std::optional<Chapter> recognise(const QString& fileName)
{
    static const QStringList audio = {QStringLiteral("mp3"), QStringLiteral("ogg"), QStringLiteral("oga"),
                                      QStringLiteral("opus"), QStringLiteral("wav"), QStringLiteral("m4a"),
                                      QStringLiteral("flac")};
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // Refuses a name with no dot (-1) and one that is all extension, like ".mp3" (0).
    if (dot <= 0 || !audio.contains(fileName.mid(dot + 1).toLower()))
        return std::nullopt;
    static const QRegularExpression separators(QStringLiteral("[\\s_\\-.]+"));
    const QStringList tokens = fileName.left(dot).split(separators, Qt::SkipEmptyParts);

    // The book by its name: a token, or a number and the name after it ("1_Samuel").
    int nameAt = -1;
    int nameEnd = -1;
    int book = -1;
    for (int i = 0; i < tokens.size() && book < 0; ++i) {
        // The pair is tried before the single token: "1_John_2" must match "1john" before "John"
        // alone can claim it.
        if (i + 1 < tokens.size() && tokens.at(i).size() == 1 && isNumber(tokens.at(i))) {
            if (auto found = bookNames().constFind(folded(tokens.at(i) + tokens.at(i + 1))); found != bookNames().constEnd()) {
                book = *found;
                nameAt = i;
                nameEnd = i + 2;
                break;
            }
        }
        if (auto found = bookNames().constFind(folded(tokens.at(i))); found != bookNames().constEnd()) {
            book = *found;
            nameAt = i;
            nameEnd = i + 1;
        }
    }
    if (book >= 0) {
        // The chapter follows the name ("Gen_1"); else it comes between the book's number and
        // the name ("B01___01_Genesis").
        for (int i = nameEnd; i < tokens.size(); ++i)
            if (isNumber(tokens.at(i)))
                return checked(book, tokens.at(i).toInt());
        // Token 0 is left out, as a number there is the book's. "B01___01_Genesis" has its name at
        // 2 and takes token 1 as the chapter, while "01_Genesis" yields nothing.
        for (int i = nameAt - 1; i > 0; --i)
            if (isNumber(tokens.at(i)))
                return checked(book, tokens.at(i).toInt());
        return std::nullopt;
    }

    // Numbers alone: the book's, then the chapter's ("40_001", "B01___01").
    if (tokens.size() < 2)
        return std::nullopt;
    // "40_001" becomes book 39 and chapter 0. A leading "00" becomes book -1, which checked()
    // refuses.
    if (auto t = testamentBook(tokens.at(0)))
        book = *t;
    else if (isNumber(tokens.at(0)))
        book = tokens.at(0).toInt() - 1;
    else
        return std::nullopt;
    if (!isNumber(tokens.at(1)))
        return std::nullopt;
    return checked(book, tokens.at(1).toInt());
}

QHash<int, QString> scan(const QString& folder)
{
    QHash<int, QString> files;
    const QDir dir(folder);
    // QDir takes an empty path for the current directory, so the empty string needs its own test.
    if (folder.isEmpty() || !dir.exists())
        return files;
    const QStringList names = dir.entryList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& name : names) {
        if (const auto c = recognise(name)) {
            const int ordinal = canon::chapterOrdinal(c->book, c->chapter);
            if (!files.contains(ordinal))
                files.insert(ordinal, dir.filePath(name));
        }
    }
    return files;
}

} // namespace audiofiles
