/*
 * Searches one of up to two loaded translations and turns the hits into rows for a list.
 * initSearch fills the choices and resets them; the setters only record a choice, and nothing is
 * searched again until search is called. search asks the SearchIndex of the chosen text for hits,
 * formats each as a row and replaces the model's contents in one go, then words the summary.
 * openResult uses the book, chapter and verse numbers kept in the row, not the displayed
 * reference.
 */
#include "views/searchview.h"

#include "app/kindrel.h"
#include "library/bibletext.h"
#include "library/searchindex.h"
#include "model/canon.h"
#include "model/global.h"
#include "views/chaptercontent.h"

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const Row& r = rows_.at(index.row());
    switch (role) {
    case ReferenceRole: return r.reference;
    case TextRole: return r.text;
    case BookHeaderRole: return r.bookHeader;
    default: return {};
    }
}

QHash<int, QByteArray> SearchResultsModel::roleNames() const
{
    // These names are what QML delegates bind to, so renaming one breaks them without a compile
    // error.
    return {{ReferenceRole, "reference"}, {TextRole, "verseText"}, {BookHeaderRole, "bookHeader"}};
}

void SearchResultsModel::reset(QList<Row> rows)
{
    // Views drop their old rows between these two calls, so the assignment has to stay inside the
    // pair.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

namespace {

QString name(const QStringList& list, int index)
{
    return index >= 0 && index < list.size() ? list.at(index) : QString();
}

// The verse as rich text, each matched word in bold.
QString emphasised(const QString& verse, const QList<SearchIndex::Range>& ranges)
{
    // Ranges count characters of the raw verse and must come ordered by start. Each piece is
    // therefore cut first and escaped afterwards. For "God is love" with ranges (0, 3) and (7, 4),
    // "God" and "love" become bold and " is " is copied between them.
    QString out;
    // Seven is the length of an opening and a closing bold tag together; escaping may still make
    // the text grow further.
    out.reserve(verse.size() + ranges.size() * 7);
    int at = 0;
    for (const SearchIndex::Range& r : ranges) {
        if (r.start < at)
            continue; // overlapping matches of two terms: the first one shows
        out += verse.mid(at, r.start - at).toHtmlEscaped();
        out += u"<b>"_qs + verse.mid(r.start, r.length).toHtmlEscaped() + u"</b>"_qs;
        at = r.start + r.length;
    }
    out += verse.mid(at).toHtmlEscaped();
    return out;
}

} // namespace

SearchView::SearchView(QObject* parent) : QObject(parent) {}

int SearchView::bibleIndex() const
{
    return translation_ == 1 ? Global::bible2selected : Global::bible1selected;
}

void SearchView::initSearch()
{
    translations_ = {name(Global::bibleNames, Global::bible1selected)};
    // The second entry appears only when a different second text is loaded, so translation_ can
    // become 1 only in that case.
    if (Global::bible2 && Global::bible2selected != Global::bible1selected)
        translations_ << name(Global::bibleNames, Global::bible2selected);
    // The order matters: search casts the position to SearchIndex::Scope, and setTranslation
    // rewrites entry 3.
    scopes_ = {tr("Whole Bible"), tr("Old Testament"), tr("New Testament"), name(Global::bookNames, Global::currentBook)};
    translation_ = 0;
    scope_ = 0;
    emit choicesChanged();
}

void SearchView::setTranslation(int index)
{
    // Before initSearch the list is empty and every index is refused, which also protects
    // scopes_[3] below.
    if (index < 0 || index >= translations_.size() || index == translation_)
        return;
    translation_ = index;
    // The current book's name follows the translation searched.
    scopes_[3] = name(index == 1 ? Global::bookNames2 : Global::bookNames, Global::currentBook);
    emit choicesChanged();
}

void SearchView::setScope(int index)
{
    if (index < 0 || index >= scopes_.size() || index == scope_)
        return;
    scope_ = index;
    emit choicesChanged();
}

bool SearchView::rightToLeft() const
{
    const int index = bibleIndex();
    return index >= 0 && index < Global::bibleIsRTL.size() && Global::bibleIsRTL.at(index);
}

QString SearchView::fontFamily() const
{
    return ChapterContent::fontFamily(bibleIndex());
}

void SearchView::search(const QString& query)
{
    if (query.trimmed().isEmpty())
        return;
    const auto& text = translation_ == 1 ? Global::bible2 : Global::bible1;
    const auto index = SearchIndex::of(text);
    std::vector<SearchIndex::Hit> hits;
    if (index)
        hits = index->find(query, SearchIndex::Scope(scope_), Global::currentBook);
    const QStringList& bookNames = translation_ == 1 ? Global::bookNames2 : Global::bookNames;
    // Counted ahead of the rows, because each row's header carries its book's full total: three
    // hits in Genesis give "Genesis (3)" on all three.
    int perBook[canon::kBookCount] = {};
    for (const auto& h : hits)
        ++perBook[h.book];
    QList<SearchResultsModel::Row> rows;
    rows.reserve(qsizetype(hits.size()));
    for (const auto& h : hits) {
        const QString book = name(bookNames, h.book);
        // Hits count from 0 and the reference from 1, so chapter 2, verse 15 of John reads "John
        // 3:16".
        rows.append({h.book, h.chapter, h.verse, u"%1 %2:%3"_qs.arg(book).arg(h.chapter + 1).arg(h.verse + 1),
                     emphasised(text->verse(h.book, h.chapter, h.verse), h.ranges),
                     u"%1 (%2)"_qs.arg(book).arg(perBook[h.book])});
    }
    results_.reset(std::move(rows));
    // "No verses found" would be wrong when there was no text to look in.
    if (!text)
        summary_ = tr("The text of %1 could not be read.").arg(Global::bibleShortNames.value(bibleIndex()));
    else
        summary_ = hits.empty() ? tr("No verses found.") : hits.size() == 1 ? tr("1 verse") : tr("%1 verses").arg(hits.size());
    emit summaryChanged();
}

void SearchView::openResult(int row)
{
    if (row < 0 || row >= results_.rows().size())
        return;
    const auto& r = results_.rows().at(row);
    kindrel::instance()->openInReader(r.book, r.chapter, r.verse);
}
