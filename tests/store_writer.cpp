// Saves the full record in a loop and reports each committed save on stdout, until killed;
// or, given a count, ends after that many saves without closing the store, as a phone ends an
// application.
#include "model/canon.h"
#include "model/global.h"
#include "model/staterecord.h"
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
    RecordStore store(QString::fromLocal8Bit(argv[1]));
    if (!store.open().ok)
        return 1;
    staterecord::seedGlobal();
    for (int b = 0; b < 66; b += 3)
        Global::highlights.set(b, 0, 0, 1 + b % 6);
    const QCborMap extras{{QStringLiteral("firstLoadComplete"), 1}};
    // Carry on from the record a killed writer left, so the counter only ever grows.
    int start = 1;
    if (const auto read = store.read(QStringLiteral("kindreldata")); read.status == RecordStore::ReadStatus::Found)
        start = int(QCborValue::fromCbor(read.value).toMap().value(QStringLiteral("scroller1pos")).toDouble()) + 1;
    for (int n = start;; ++n) {
        // The counter sits in three places so a record mixed from two saves would show.
        Global::currentCh = n % 50;
        Global::scroller1pos = n;
        Global::notes.first().title = QString::number(n);
        if (!store.write(QStringLiteral("kindreldata"), staterecord::encodeRecord(extras)))
            return 1;
        std::printf("%d\n", n);
        std::fflush(stdout);
        if (argc > 2 && n - start + 1 >= std::atoi(argv[2]))
            std::_Exit(0);
    }
}
