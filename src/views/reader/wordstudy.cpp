/*
 * Turns a verse's Strong's tags into a list of words to step through, and writes the shown one
 * with its dictionary entry as plain text. A look-up goes through readVerse(), which replaces the
 * list and starts at the first word; lookUp() then moves to the word under the tap, and step()
 * moves from there. text() and findEveryVerse() work from the item at shown_, which stays within
 * the list.
 */
#include "views/reader/wordstudy.h"

#include "app/kindrel.h"
#include "library/bibletext.h"
#include "library/searchindex.h"
#include "library/studydata.h"
#include "model/global.h"
#include "views/searchview.h"

#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcWordStudy, "kindrel.wordstudy")

std::shared_ptr<const Lexicon> WordStudy::lexicon()
{
    // Kept per file: tests start applications over folders of their own.
    static QString path;
    static std::shared_ptr<const Lexicon> held;
    kindrel* app = kindrel::instance();
    const QString wanted = app ? app->assetPath(QLatin1StringView(kLexicon)) : QString();
    // The file is read only when its path changes. A failed read is kept as null too, so it is
    // logged once and not tried again for the same path.
    if (wanted != path) {
        path = wanted;
        QString error;
        held = wanted.isEmpty() ? nullptr : std::shared_ptr<const Lexicon>(Lexicon::load(wanted, &error));
        if (!held)
            qCWarning(lcWordStudy) << "lexicon unreadable:" << error;
    }
    return held;
}

bool WordStudy::readVerse(int bible, int book, int chapter, int verse)
{
    // A catalog index other than the first translation's is taken to mean the second one.
    const std::shared_ptr<const BibleText>& text = bible == Global::bible1selected ? Global::bible1 : Global::bible2;
    const StudyData* study = text ? text->study() : nullptr;
    if (!study || !study->hasStrongs())
        return false;
    QList<Item> items;
    const QString verseText = text->verse(book, chapter, verse);
    for (const StudyWord& w : study->words(book, chapter, verse)) {
        // An item repeats only if its place and its number both match, so a word tagged with two
        // numbers is listed twice, once for each.
        const bool again = std::any_of(items.cbegin(), items.cend(), [&w](const Item& i) {
            return i.begin == w.begin && i.end == w.end && i.number == w.strong;
        });
        if (!again)
            items.append({ verseText.mid(w.begin, w.end - w.begin), w.strong, w.begin, w.end });
    }
    if (items.isEmpty())
        return false;
    // The members change only after the verse gave at least one word; a failed look-up leaves the
    // former word on show.
    items_ = std::move(items);
    bible_ = bible;
    shown_ = 0;
    return true;
}

bool WordStudy::lookUp(int bible, int book, int chapter, int verse, int offset)
{
    const std::shared_ptr<const BibleText>& text = bible == Global::bible1selected ? Global::bible1 : Global::bible2;
    const StudyData* study = text ? text->study() : nullptr;
    // Between words nothing changes: the tap is the verse's.
    if (!study || study->strongsAt(book, chapter, verse, offset).isEmpty() || !readVerse(bible, book, chapter, verse))
        return false;
    // The end is exclusive: a word from 4 to 8 answers to offsets 4 to 7. Of a word with two
    // numbers the first is shown, and a step brings the second.
    for (int i = 0; i < items_.size(); ++i)
        if (offset >= items_.at(i).begin && offset < items_.at(i).end) {
            shown_ = i;
            break;
        }
    return true;
}

bool WordStudy::lookUpVerse(int bible, int book, int chapter, int verse)
{
    return readVerse(bible, book, chapter, verse);
}

bool WordStudy::step(int delta)
{
    const int next = shown_ + delta;
    if (next < 0 || next >= items_.size())
        return false;
    shown_ = next;
    return true;
}

QString WordStudy::text() const
{
    if (items_.isEmpty())
        return tr("Word study") + u"\n\n"_qs
            + tr("Tap a word of a translation with Strong's numbers (the KJV, the WEB) to see it in Strong's dictionary.")
            + u"\n\n"_qs;
    const Item& item = items_.at(shown_);
    const QString& number = item.number;
    const std::shared_ptr<const Lexicon> lex = lexicon();
    const std::optional<LexiconEntry> e = lex ? lex->entry(number) : std::nullopt;
    QString head = u"\u201C"_qs + item.word + u"\u201D  "_qs + number;
    if (items_.size() > 1)
        head += u"  ("_qs + tr("word %1 of %2").arg(shown_ + 1).arg(items_.size()) + u')';
    // The number is still shown when the lexicon could not be read or lacks it.
    if (!e)
        return head + u"\n\n"_qs + tr("Strong's dictionary has no entry for %1.").arg(number) + u"\n\n"_qs;
    QString out = head + u"\n\n"_qs + e->word;
    if (!e->transliteration.isEmpty())
        out += u"   "_qs + e->transliteration;
    if (!e->pronunciation.isEmpty())
        out += u"   ("_qs + e->pronunciation + u')';
    out += u"\n\n"_qs + e->definition;
    if (!e->usage.isEmpty())
        out += u"\n\n"_qs + tr("Translated as: %1").arg(e->usage.join(u"; "_qs));
    return out + u"\n\n"_qs;
}

void WordStudy::findEveryVerse() const
{
    kindrel* app = kindrel::instance();
    if (!app || items_.isEmpty())
        return;
    if (!Global::search)
        Global::search = std::make_shared<SearchSession>();
    SearchSession& s = *Global::search;
    // The number itself is the query; the search recognises it as a Strong's number and looks
    // through the tags instead of the words.
    s.query = number();
    s.bible = bible_;
    s.scope = int(SearchIndex::Scope::WholeBible);
    s.rows.clear();
    s.summary.clear();
    s.openedRow = -1;
    // The screen searches what is pending as it opens.
    s.pending = true;
    app->pushScreen(QStringLiteral("SearchView"));
}
