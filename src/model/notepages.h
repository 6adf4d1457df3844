#pragma once

#include "model/records.h"

#include <QByteArray>
#include <QCborArray>
#include <QList>
#include <QString>
#include <optional>

class CborWriter;

// The notes as the store keeps them: each under a key that stays its own while it lives, in
// pages of kNotesPerPage keys, so an edited, added or deleted note writes its page alone. A
// page is a list with a note, or a null where a deleted note was, for each of its keys; a
// row says how many pages there are and how many keys each holds. Keys grow in creation
// order, which the notes keep.
namespace staterecord {

inline constexpr auto kNotesRow = "state.notes";
// A page small enough that an edit rewrites a few of the file's pages, not a dozen.
inline constexpr int kNotesPerPage = 32;
// The notes row of an earlier layout names no count: its pages held 128 keys each.
inline constexpr int kNotesPerPageUnnamed = 128;

void writeNote(CborWriter& w, const NoteDataObject& n);

// What reading notes mended.
struct NoteRepairs {
    bool mended = false; // a field out of shape or a place outside the canon
    bool monthTwelve = false; // old data counted a note's month 12 (valid months are 0-11)
};
// Notes of a decoded record; each keeps its words even when its place is damaged. A null
// is a deleted note's key; with `onPage`, each note's index in `raw`.
QList<NoteDataObject> readNotes(const QCborArray& raw, NoteRepairs& repairs, QList<int>* onPage = nullptr);

QString notePageRow(int page);
// The page of `notes` (ascending `keys`, the same length) from `first` to `end`, which hold
// the page's keys.
QByteArray encodeNotePage(
    int page, const QList<NoteDataObject>& notes, const QList<qint64>& keys, qsizetype first, qsizetype end);
// The notes row: how many pages of kNotesPerPage keys there are.
QByteArray notePagesHead(int pages);
struct NotePaging {
    int pages = 0;
    int perPage = kNotesPerPage;
};
// What a notes row says of its pages; nothing when it holds the notes themselves.
std::optional<NotePaging> notePagingIn(const QByteArray& notesRow);
// The notes row as one map of its pages; nothing when one is not exactly one list of at
// most `perPage` keys.
std::optional<QByteArray> notesFromPages(const QList<QByteArray>& pages, int perPage);

// One stored page's notes, mended as a restore mends them; nothing when the page is not
// exactly one list, is broken, or holds a key twice (judged as strictly as a whole record).
// With `only`, the notes of that chapter alone are made, with their places on the page; the
// others are counted (and looked at no closer than their place).
struct PageNotes {
    QList<NoteDataObject> notes;
    QList<int> onPage; // each note's key on the page (its key less the page's first)
    QList<int> at; // with `only`: each note's place among the page's notes
    int count = 0; // notes on the page
    NoteRepairs repairs;
};
// A record's notes list from p to end as writeNote lays them out, read straight from the
// bytes; nothing when it is in any other shape (the general reading then judges it).
std::optional<QList<NoteDataObject>> readWrittenNotes(const char* p, const char* end, NoteRepairs& repairs);

struct Chapter {
    int book = 0;
    int chapter = 0;
};
// `perPage` is the store's, as its notes row says.
std::optional<PageNotes> decodeNotePage(const QByteArray& page, int perPage, std::optional<Chapter> only = std::nullopt);

} // namespace staterecord
