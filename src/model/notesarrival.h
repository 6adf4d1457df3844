#pragma once

#include "model/notepages.h"
#include "model/records.h"
#include "platform/recordstore.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The notes of a store are read and decoded on a worker while start-up goes on, so the first
// frame waits only for the notes it shows, which the worker looks for first. Until they all
// arrive, Global::notes holds a stand-in at the place of every note but those of the chapter
// on screen, which are the stored notes themselves; a stand-in's place (-1, -1) is no
// chapter's. Whatever needs all the notes awaits them first; the worker also asks the main
// thread to take them in as soon as it ends.
namespace notesarrival {

struct Arrived {
    bool damaged = false; // a page was broken or missing: nothing of the stored notes is taken in
    bool unavailable = false; // the disk would not give a page up now: nothing is taken in either
    QString error;
    staterecord::NoteRepairs repairs;
    QList<NoteDataObject> stored; // as they now stand at the start of Global::notes
    QList<qint64> keys; // each stored note's key
    qint64 mark = 0; // Global::notes' mark with the stored notes in, before those added meanwhile
    // Each page's checksum, for the pages whose notes are as stored (not mended).
    QList<std::optional<quint32>> pageSums;
};
using Handler = std::function<void(const Arrived&)>;

// Starts reading the pages of `pageRows` (of `perPage` keys each) from `store` and decoding them
// on a worker, each held to the checksum stored with it; `onArrival` runs on the main thread
// once they are taken in.
void start(RecordStore& store, QStringList pageRows, int perPage, Handler onArrival);
// Tells the worker which chapter is on screen, whose notes it finds before it decodes the rest.
void showChapter(staterecord::Chapter shown);
// Waits for those and puts the stand-ins and the chapter's notes in Global::notes; false when
// a page proved broken or unreadable on the way: the notes have then arrived as such.
bool awaitChapter();

bool pending();
// Pending, and Global::notes still the stand-ins put there: no note was added or changed.
bool standInsUntouched();
// Takes the notes in when they are pending (waiting for the worker): the stand-ins are
// replaced by the stored notes, and what was added meanwhile follows them.
void await();
// Forgets pending notes without taking them in (a new start, or a start that set the store aside).
void drop();

} // namespace notesarrival
