#include "views/notes/noteslistview.h"

#include "app/kindrel.h"
#include "model/global.h"
#include "model/isolate.h"
#include "skins/theme.h"
#include "views/notes/editnoteview.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <numeric>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

void save()
{
    if (kindrel* app = kindrel::instance())
        app->saveSharedObjectData();
}

// Writes the decimal digits of v and returns the end.
char16_t* putNumber(char16_t* out, qint64 v)
{
    if (v < 0)
        *out++ = u'-';
    quint64 u = v < 0 ? quint64(0) - quint64(v) : quint64(v);
    char16_t digits[20];
    int count = 0;
    do {
        digits[count++] = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u != 0);
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

// Sorts positions by a key taken once per note, so the comparisons touch one small array.
template <typename Key>
std::vector<int> stableOrder(const QList<NoteDataObject>& notes, Key key)
{
    using K = decltype(key(notes.front()));
    std::vector<K> keys;
    keys.reserve(size_t(notes.size()));
    for (const NoteDataObject& n : notes)
        keys.push_back(key(n));
    std::vector<int> order(size_t(notes.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    return order;
}

// More than the widest row shows, and a page of the pane, so the cut is never seen in a
// real title, yet a title of a million characters is laid out in a moment, not minutes.
constexpr qsizetype kShownTitleLength = 1000;

// The part of a title a row can show, cut at a whole character and marked as cut.
QString shownTitle(const QString& title)
{
    if (title.size() <= kShownTitleLength)
        return title;
    // Character boundaries need only a little of what follows; the rest is never looked at.
    const QString head = title.first(std::min(title.size(), kShownTitleLength + 64));
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, head);
    characters.setPosition(kShownTitleLength);
    qsizetype end = characters.isAtBoundary() ? kShownTitleLength : characters.toPreviousBoundary();
    // One character longer than the cut (a base with endless marks): cut between code points.
    if (end <= 0)
        end = QChar::isLowSurrogate(title.at(kShownTitleLength).unicode()) ? kShownTitleLength - 1 : kShownTitleLength;
    return title.first(end) + u'\u2026';
}

} // namespace

QStringList NotesListView::sortTypeDP()
{
    return {u"Sort By Date"_qs, u"Sort By Verse"_qs, u"Sort By Title"_qs};
}

int NotesListView::sortType() const
{
    return std::clamp(Global::sortType, 0, 2);
}

QString NotesListView::itemText(const NoteDataObject& n)
{
    // One allocation per row: a long list builds thousands of these at once.
    static const QString noBook;
    const QString& book = n.book >= 0 && n.book < Global::bookNames.size() ? Global::bookNames.at(n.book) : noBook;
    char16_t middle[96];
    char16_t* p = middle;
    auto put = [&p](std::u16string_view text) {
        for (char16_t c : text)
            *p++ = c;
    };
    put(u" ");
    p = putNumber(p, qint64(n.chapter) + 1);
    put(u":");
    p = putNumber(p, qint64(n.verse) + 1);
    put(u" (");
    p = putNumber(p, n.year);
    put(u"-");
    p = putNumber(p, qint64(n.month) + 1);
    put(u"-");
    p = putNumber(p, n.day);
    put(u") - ");
    const qsizetype middleSize = p - middle;
    const QString title = shownTitle(n.title);
    // A right-to-left name is isolated, as in the editor's title: otherwise it turns the row's
    // direction and takes the verse and date after it along.
    const bool isolate = book.isRightToLeft();
    const qsizetype bookSize = book.size() + (isolate ? 2 : 0);
    QString text(bookSize + middleSize + title.size(), Qt::Uninitialized);
    QChar* out = text.data();
    if (isolate) {
        out[0] = kFirstStrongIsolate;
        out[bookSize - 1] = kPopDirectionalIsolate;
    }
    std::copy_n(book.constData(), book.size(), out + (isolate ? 1 : 0));
    std::copy_n(reinterpret_cast<const QChar*>(middle), middleSize, out + bookSize);
    std::copy_n(title.constData(), title.size(), out + bookSize + middleSize);
    return text;
}

NotesListView::Rows NotesListView::buildRows(const QList<NoteDataObject>& notes, int sortType)
{
    Rows rows;
    if (notes.isEmpty())
        return rows;
    std::vector<int> order;
    switch (sortType) {
    case ByVerse:
        order = stableOrder(notes, [](const NoteDataObject& n) { return std::tuple(n.book, n.chapter, n.verse); });
        break;
    case ByTitle:
        // Strings compare by UTF-16 code units, case-sensitive: the order the list promises.
        order = stableOrder(notes, [](const NoteDataObject& n) { return QStringView(n.title); });
        break;
    default:
        order = stableOrder(notes, [](const NoteDataObject& n) { return std::tuple(n.year, n.month, n.day); });
        break;
    }
    // Texts are made in stored order, where the notes lie in memory, then moved into place.
    QStringList inStoredOrder;
    inStoredOrder.reserve(notes.size());
    for (const NoteDataObject& n : notes)
        inStoredOrder << itemText(n);
    rows.texts.reserve(notes.size());
    rows.sortIndex.reserve(notes.size());
    for (int i : order) {
        rows.texts << std::move(inStoredOrder[i]);
        rows.sortIndex << i;
    }
    return rows;
}

void NotesListView::initNotesList()
{
    fontColor_ = QColor(QRgb(Theme::fontColorFor(Global::theme)));
    sortList();
}

void NotesListView::sortList()
{
    // Old data counted a month 12; valid months are 0-11.
    bool repaired = false;
    for (qsizetype i = 0; i < Global::notes.size(); ++i) {
        if (Global::notes.at(i).month == 12) {
            Global::notes[i].month = 11;
            repaired = true;
        }
    }
    if (repaired)
        save();
    Rows rows = buildRows(Global::notes, sortType());
    notesDP_ = std::move(rows.texts);
    sortIndex_ = std::move(rows.sortIndex);
    emit listChanged();
    noteText_.clear();
    if (notesDP_.isEmpty()) {
        selectedRow_ = -1;
        selectedNote_ = -1;
        emit selectionChanged();
        return;
    }
    noteSelected(Global::selectedNoteListItem);
}

void NotesListView::noteSelected(int row)
{
    if (row >= 0 && row < sortIndex_.size()) {
        selectedRow_ = row;
        selectedNote_ = sortIndex_.at(row);
        Global::selectedNoteListItem = row;
        const NoteDataObject& n = Global::notes.at(selectedNote_);
        noteText_ = shownTitle(n.title) + u'\n' + n.note;
    } else {
        selectedRow_ = -1;
        selectedNote_ = -1;
        Global::selectedNoteListItem = -1;
        noteText_.clear();
    }
    emit selectionChanged();
    emit noteScrollResetRequested();
}

void NotesListView::updateSort(int index)
{
    if (index < 0 || index > 2)
        return;
    Global::sortType = index;
    if (Global::notes.isEmpty()) {
        Global::selectedNoteListItem = -1;
        emit listChanged();
        return;
    }
    Global::selectedNoteListItem = 0;
    sortList();
}

void NotesListView::readBible()
{
    if (selectedNote_ < 0 || selectedNote_ >= Global::notes.size())
        return;
    const NoteDataObject n = Global::notes.at(selectedNote_);
    if (kindrel* app = kindrel::instance())
        app->openInReader(n.book, n.chapter, n.verse);
}

void NotesListView::editNote()
{
    if (selectedNote_ < 0 || selectedNote_ >= Global::notes.size())
        return;
    if (kindrel* app = kindrel::instance())
        app->pushScreen(QStringLiteral("EditNoteView"), EditNoteView::dataFor(Global::notes.at(selectedNote_)));
}

void NotesListView::delNote()
{
    if (selectedNote_ < 0 || selectedNote_ >= Global::notes.size())
        return;
    Global::notes.removeAt(selectedNote_);
    save();
    Global::selectedNoteListItem = -1;
    selectedNote_ = -1;
    sortList();
}
