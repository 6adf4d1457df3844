#pragma once

#include "model/records.h"

#include <QByteArray>
#include <QCborArray>
#include <QList>
#include <QString>
#include <optional>

class CborWriter;

// The notes as the store keeps them: in pages of kNotesPerPage in creation order, so an edited
// or an added note writes its page alone, under a row that says how many pages there are.
namespace staterecord {

inline constexpr auto kNotesRow = "state.notes";
inline constexpr int kNotesPerPage = 128;

void writeNote(CborWriter& w, const NoteDataObject& n);

// What reading notes mended.
struct NoteRepairs {
    bool mended = false; // a field out of shape or a place outside the canon
    bool monthTwelve = false; // old data counted a note's month 12 (valid months are 0-11)
};
// Notes of a decoded record; each keeps its words even when its place is damaged.
QList<NoteDataObject> readNotes(const QCborArray& raw, NoteRepairs& repairs);

QString notePageRow(int page);
QByteArray encodeNotePage(int page);
QByteArray notePagesHead(int pages);
std::optional<int> notePagesIn(const QByteArray& notesRow);
// The notes row as one map of its pages; nothing when one is not exactly one list.
std::optional<QByteArray> notesFromPages(const QList<QByteArray>& pages);

// One stored page's notes, mended as a restore mends them; nothing when the page is not
// exactly one list, is broken, or holds a key twice (judged as strictly as a whole record).
// With `only`, the notes of that chapter alone are made, with their places on the page; the
// others are counted (and looked at no closer than their place).
struct PageNotes {
    QList<NoteDataObject> notes;
    QList<int> at; // with `only`: each note's place on the page
    int count = 0; // notes on the page
    NoteRepairs repairs;
};
struct Chapter {
    int book = 0;
    int chapter = 0;
};
std::optional<PageNotes> decodeNotePage(const QByteArray& page, std::optional<Chapter> only = std::nullopt);

} // namespace staterecord
