// Saves the state in a loop and reports each committed save on stdout, until killed; or,
// given a count, ends after that many saves without closing the store, as a phone ends an
// application. A third argument adds that many notes, for the scale of years of use.
#include "model/canon.h"
#include "model/global.h"
#include "model/staterecord.h"
#include "model/statestore.h"
#include "platform/recordstore.h"

#include <QCborMap>
#include <QCborValue>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const int count = argc > 2 ? std::atoi(argv[2]) : 0;
    const int notes = argc > 3 ? std::atoi(argv[3]) : 0;
    RecordStore store(QString::fromLocal8Bit(argv[1]));
    if (!store.open().ok)
        return 1;
    StateStore state(store);
    staterecord::seedGlobal();
    for (int b = 0; b < 66; b += 3)
        Global::highlights.set(b, 0, 0, 1 + b % 6);
    for (int i = 0; i < notes; ++i)
        Global::notes << NoteDataObject { i % 20, i % 66, 0, 2026, i % 12, 1 + i % 28, QStringLiteral("Note %1").arg(i),
            QStringLiteral("A few sentences of a typical note, written while reading. ") };
    const QCborMap extras { { QStringLiteral("firstLoadComplete"), 1 } };
    // Carry on from the state a killed writer left, so the counter only ever grows.
    int start = 1;
    if (const StateStore::Read read = state.read(); read.status == StateStore::Status::Found)
        start = int(QCborValue::fromCbor(read.record).toMap().value(QStringLiteral("scroller1pos")).toDouble()) + 1;
    for (int n = start;; ++n) {
        // The counter sits in four rows so a state mixed from two saves would show.
        Global::currentCh = n % 50;
        Global::scroller1pos = n;
        Global::fontSize = n;
        Global::history = { HistoryEntry { 0, n % 50 } };
        Global::notes[0].title = QString::number(n);
        if (!state.save(extras))
            return 1;
        std::printf("%d\n", n);
        std::fflush(stdout);
        if (count > 0 && n - start + 1 >= count)
            std::_Exit(0);
    }
}
