// Writes the large state of the benchmarks into the application folders of a directory, for
// a start measured from outside (bench/startup-profile): large_state DIR NOTES [PLAN_DAYS].
#include "largestate.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = args.size() >= 3;
    const int notes = ok ? args.at(2).toInt(&ok) : 0;
    const int planDays = ok && args.size() > 3 ? args.at(3).toInt(&ok) : 0;
    if (!ok || notes < 0 || planDays < 0) {
        std::fprintf(stderr, "usage: large_state DIR NOTES [PLAN_DAYS]\n");
        return 1;
    }
    if (!largestate::writeFolders(args.at(1), notes, planDays)) {
        std::fprintf(stderr, "large_state: the state was not saved\n");
        return 1;
    }
    std::printf("large_state: %d notes (%.1f MiB of text), %d highlights, %d bookmarks in %s\n", notes,
        double(largestate::notesBytes()) / (1 << 20), largestate::kHighlights, largestate::kBookmarks,
        qPrintable(args.at(1)));
    return 0;
}
