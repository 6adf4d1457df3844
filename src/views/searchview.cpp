/*
 * Searches a translation on a pool thread and shows the verses found as rows. The query, choices
 * and results live in the session in Global::search, while the view keeps the choice lists, the
 * model and the busy state. search() copies what the work needs into a request, runSearch() turns
 * it into an Outcome, and the watcher brings that to showOutcome(). A generation number, raised by
 * each search and each change of translation or scope, tells whether an outcome is still wanted.
 * initSearch() has to run first, since the setters index the lists it fills.
 */
#include "views/searchview.h"

#include "app/kindrel.h"
#include "library/bibletext.h"
#include "library/catalog.h"
#include "library/searchindex.h"
#include "library/strongsearch.h"
#include "library/studydata.h"
#include "model/canon.h"
#include "model/global.h"
#include "views/reader/chaptercontent.h"

#include <QPromise>
#include <QThreadPool>

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const Row& r = rows_.at(index.row());
    switch (role) {
    case ReferenceRole:
        return r.reference;
    case TextRole:
        return r.text;
    case BookHeaderRole:
        return r.bookHeader;
    default:
        return {};
    }
}

QHash<int, QByteArray> SearchResultsModel::roleNames() const
{
    return { { ReferenceRole, "reference" }, { TextRole, "verseText" }, { BookHeaderRole, "bookHeader" } };
}

void SearchResultsModel::reset(QList<Row> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// What a worker hands back. The generation and the translation are copied from the request, so
// showOutcome() can drop the result of a search that has been replaced.
struct SearchView::Outcome {
    int generation = 0;
    int bible = -1;
    std::shared_ptr<const BibleText> text; // null when it could not be read
    QList<SearchResultsModel::Row> rows;
};

namespace {

QString name(const QStringList& list, int index)
{
    return index >= 0 && index < list.size() ? list.at(index) : QString();
}

QStringList bookNamesOf(int bible)
{
    // An index outside the catalog uses an empty entry, so the list still has one item for each
    // book of the canon.
    const CatalogEntry fallback;
    const CatalogEntry& entry = Global::bibleList && bible >= 0 && bible < Global::bibleList->entries.size()
        ? Global::bibleList->entries.at(bible)
        : fallback;
    QStringList names;
    for (int b = 0; b < canon::kBookCount; ++b)
        names << entry.bookTitle(b);
    return names;
}

// The verse as rich text, each matched word in bold.
QString emphasised(const QString& verse, const QList<SearchIndex::Range>& ranges)
{
    QString out;
    // Each match adds seven characters of tags, three to open and four to close; escaping may
    // still make the text longer.
    out.reserve(verse.size() + ranges.size() * 7);
    int at = 0;
    for (const SearchIndex::Range& r : ranges) {
        // Ranges are expected in order of their start. After a match over 0 to 5, one starting at
        // 3 is skipped, since its first characters are already written.
        if (r.start < at)
            continue; // overlapping matches of two terms: the first one shows
        // The pieces are escaped one by one, because the ranges count characters of the raw verse
        // and the bold tags have to stay tags.
        out += verse.mid(at, r.start - at).toHtmlEscaped();
        out += u"<b>"_qs + verse.mid(r.start, r.length).toHtmlEscaped() + u"</b>"_qs;
        at = r.start + r.length;
    }
    out += verse.mid(at).toHtmlEscaped();
    return out;
}

QList<SearchResultsModel::Row> rowsOf(
    const std::vector<SearchIndex::Hit>& hits, const BibleText& text, const QStringList& bookNames)
{
    // Counted in a pass of its own, so that the first row of a book can already carry the total;
    // all rows of one book get the same header.
    int perBook[canon::kBookCount] = {};
    for (const auto& h : hits)
        ++perBook[h.book];
    QList<SearchResultsModel::Row> rows;
    rows.reserve(qsizetype(hits.size()));
    for (const auto& h : hits) {
        const QString book = name(bookNames, h.book);
        rows.append({ h.book, h.chapter, h.verse, u"%1 %2:%3"_qs.arg(book).arg(h.chapter + 1).arg(h.verse + 1),
            emphasised(text.verse(h.book, h.chapter, h.verse), h.ranges),
            u"%1 (%2)"_qs.arg(book).arg(perBook[h.book]) });
    }
    return rows;
}

// Everything a search needs, copied, so a worker runs it without touching shared state.
struct SearchRequest {
    int generation;
    int bible;
    QString query;
    SearchIndex::Scope scope;
    int book;
    QStringList bookNames;
    std::shared_ptr<const BibleText> text; // null: read it from `path`
    QString path;
};

// Runs on a pool thread and reads only the request. An outcome without a text means that it could
// not be read; one with a text but no rows means that nothing was found.
std::shared_ptr<SearchView::Outcome> runSearch(const SearchRequest& request)
{
    auto outcome = std::make_shared<SearchView::Outcome>();
    outcome->generation = request.generation;
    outcome->bible = request.bible;
    outcome->text = request.text;
    if (!outcome->text && !request.path.isEmpty())
        outcome->text = BibleText::load(request.path);
    if (!outcome->text)
        return outcome;
    // A Strong's number ("H7225") on a tagged translation finds the words tagged with it.
    const std::optional<Lexicon::Key> strong = Lexicon::parseKey(request.query);
    const StudyData* study = outcome->text->study();
    if (strong && study && study->hasStrongs()) {
        outcome->rows = rowsOf(strongsearch::find(*study, *strong, request.scope, request.book), *outcome->text,
                               request.bookNames);
        return outcome;
    }
    // Also taken for a query shaped like a Strong's number when the translation has no tags: it is
    // then searched as ordinary words.
    const auto index = SearchIndex::of(outcome->text);
    outcome->rows = rowsOf(index->find(request.query, request.scope, request.book), *outcome->text, request.bookNames);
    return outcome;
}

QString couldNotRead(int bible)
{
    return SearchView::tr("The text of %1 could not be read.").arg(Global::bibleShortNames.value(bible));
}

} // namespace

SearchView::SearchView(QObject* parent)
    : QObject(parent)
{
    connect(&watcher_, &QFutureWatcher<std::shared_ptr<Outcome>>::finished, this, &SearchView::showOutcome);
}

SearchSession& SearchView::session() const
{
    // Made on first use and held by Global, so the query and the results outlast this view.
    if (!Global::search)
        Global::search = std::make_shared<SearchSession>();
    return *Global::search;
}

void SearchView::initSearch()
{
    SearchSession& s = session();
    translations_.clear();
    bibles_.clear();
    for (int i : std::as_const(Global::bibleIndexSorted)) {
        // A translation whose text failed to load is left out, even though it counts as present on
        // the device.
        if (!Global::bibleExists.value(i) || Global::bibleUnreadable.contains(i))
            continue;
        bibles_ << i;
        translations_ << Global::bibleNames.value(i);
    }
    if (!bibles_.contains(s.bible)) {
        // First use, or the translation searched is gone: its verses go with it.
        s.bible = bibles_.contains(Global::bible1selected) ? Global::bible1selected : bibles_.value(0, -1);
        s.rows.clear();
        s.summary.clear();
        s.pending = false;
        s.openedRow = -1;
    }
    // A search limited to one book keeps that book when the reader has moved on; with another
    // scope the last choice follows the reader.
    if (s.scope != int(SearchIndex::Scope::Book))
        s.book = Global::currentBook;
    scopes_ = { tr("Whole Bible"), tr("Old Testament"), tr("New Testament"), lastScopeName() };
    results_.reset(s.rows);
    summary_ = s.summary;
    emit queryChanged();
    emit choicesChanged();
    emit summaryChanged();
    // Left before its verses came: they are looked for again.
    if (s.pending)
        search(s.query);
}

QString SearchView::query() const
{
    return session().query;
}

void SearchView::setQuery(const QString& query)
{
    if (query == session().query)
        return;
    session().query = query;
    emit queryChanged();
}

int SearchView::translation() const
{
    // Gives -1 when the session's translation is not in the list.
    return int(bibles_.indexOf(session().bible));
}

void SearchView::setTranslation(int index)
{
    if (index < 0 || index >= bibles_.size() || bibles_.at(index) == session().bible)
        return;
    session().bible = bibles_.at(index);
    // The current book's name follows the translation searched.
    scopes_[3] = lastScopeName();
    emit choicesChanged();
    searchAgainIfSearched();
}

int SearchView::scope() const
{
    return session().scope;
}

void SearchView::setScope(int index)
{
    if (index < 0 || index >= scopes_.size() || index == session().scope)
        return;
    session().scope = index;
    emit choicesChanged();
    searchAgainIfSearched();
}

QString SearchView::lastScopeName() const
{
    return name(bookNamesOf(session().bible), session().book);
}

bool SearchView::rightToLeft() const
{
    return Global::bibleIsRTL.value(session().bible, false);
}

QString SearchView::fontFamily() const
{
    return ChapterContent::fontFamily(session().bible);
}

QString SearchView::summary() const
{
    return summary_;
}

int SearchView::openedRow() const
{
    return session().openedRow;
}

double SearchView::openedRowOffset() const
{
    return session().openedRowOffset;
}

void SearchView::setSummary(const QString& summary, bool busy)
{
    summary_ = summary;
    busy_ = busy;
    emit summaryChanged();
}

void SearchView::searchAgainIfSearched()
{
    SearchSession& s = session();
    // A summary or a pending search shows that this query was really run; one that was only typed
    // is not started by a change of choice.
    const bool searched = s.pending || !summary_.isEmpty();
    // Raised even if no new search follows, so that a worker still running cannot bring back rows
    // for the old choice.
    ++generation_;
    s.rows.clear();
    s.summary.clear();
    s.pending = false;
    s.openedRow = -1;
    results_.reset({});
    if (searched && !s.query.trimmed().isEmpty())
        search(s.query);
    else
        setSummary({});
}

void SearchView::search(const QString& query)
{
    if (query.trimmed().isEmpty())
        return;
    setQuery(query);
    SearchSession& s = session();
    // Outcomes of earlier searches carry a lower number and are dropped when they arrive.
    const int generation = ++generation_;
    s.rows.clear();
    s.summary.clear();
    s.openedRow = -1;
    s.pending = false;
    results_.reset({});

    SearchRequest request { generation, s.bible, query, SearchIndex::Scope(s.scope), s.book, bookNamesOf(s.bible), {},
        {} };
    // A text in memory is shared with the worker: one of the reader's two, or the one kept from
    // the last search. Otherwise the worker gets a path and loads the file itself.
    const bool loaded = s.bible == Global::bible1selected || s.bible == Global::bible2selected;
    if (loaded)
        request.text = s.bible == Global::bible1selected ? Global::bible1 : Global::bible2;
    else if (s.textBible == s.bible)
        request.text = s.text;
    else if (kindrel* app = kindrel::instance())
        request.path = app->translationPath(s.bible);
    // "No verses found" would be wrong when there is no text to look in.
    if (!request.text && request.path.isEmpty()) {
        s.summary = couldNotRead(s.bible);
        setSummary(s.summary);
        return;
    }

    s.pending = true;
    // The message is for a word search whose index is still to be built; a Strong's number
    // normally goes by the tags and needs no index.
    const bool preparing = !SearchIndex::built(request.text) && !Lexicon::parseKey(query);
    auto promise = std::make_shared<QPromise<std::shared_ptr<Outcome>>>();
    promise->start();
    // The watcher follows only the newest future. A worker started earlier still runs to its end,
    // but its result is no longer reported here.
    watcher_.setFuture(promise->future());
    QThreadPool::globalInstance()->start([promise, request = std::move(request)] {
        promise->addResult(runSearch(request));
        promise->finish();
    });
    setSummary(preparing ? tr("Preparing search\u2026") : QString(), true);
}

void SearchView::showOutcome()
{
    // A future can finish without a result, and result() may only be asked when there is one.
    if (watcher_.future().resultCount() == 0)
        return;
    const std::shared_ptr<Outcome> outcome = watcher_.result();
    SearchSession& s = session();
    // The session can be changed from outside the view as well, so the translation is compared
    // along with the generation.
    if (outcome->generation != generation_ || outcome->bible != s.bible)
        return;
    s.pending = false;
    if (!outcome->text) {
        // Catalog indexes 0 and 1 are not marked unreadable here; a failure there only shows the
        // message.
        if (outcome->bible >= 2)
            Global::bibleUnreadable.insert(outcome->bible); // offered for download again
        s.summary = couldNotRead(outcome->bible);
        setSummary(s.summary);
        return;
    }
    // Kept so that the next search in this translation skips reading the file.
    s.text = outcome->text;
    s.textBible = outcome->bible;
    // Counted before the rows are moved out of the outcome, as the summary needs the number
    // afterwards.
    const qsizetype n = outcome->rows.size();
    s.rows = std::move(outcome->rows);
    results_.reset(s.rows);
    s.summary = n == 0 ? tr("No verses found.") : n == 1 ? tr("1 verse") : tr("%1 verses").arg(n);
    setSummary(s.summary);
}

void SearchView::openResult(int row, double offset)
{
    if (row < 0 || row >= results_.rows().size())
        return;
    SearchSession& s = session();
    // The row and its offset go into the session, where a view opened later can read them to
    // return to the same place.
    s.openedRow = row;
    s.openedRowOffset = offset;
    const auto& r = results_.rows().at(row);
    kindrel::instance()->openInReader(r.book, r.chapter, r.verse);
}
