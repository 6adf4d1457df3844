/*
 * Runs one export or import from the command line over an application initialised without a
 * window, and turns the outcome into a message and an exit code. When both options are given, the
 * export runs and the import is not reached.
 */
#include "app/userdatacommands.h"

#include "app/kindrel.h"
#include "model/userdatafile.h"
#include "platform/recordstore.h"
#include "platform/timekeeper.h"

#include <cstdio>

namespace {

int say(const QString& message, bool ok)
{
    // The screens' messages carry line breaks to frame them on the status line.
    std::fputs((message.trimmed() + u'\n').toLocal8Bit().constData(), ok ? stdout : stderr);
    return ok ? 0 : 1;
}

} // namespace

int runUserDataCommand(const AppOptions& options)
{
    kindrel app(options, ScreenInfo{});
    app.init();
    if (!options.exportFolder.isEmpty()) {
        const auto outcome = userdatafile::exportToFolder(options.exportFolder, Timekeeper::current().now());
        if (!outcome.ok)
            return say(u"Export failed: "_qs + outcome.error, false);
        return say(userdatafile::exportCompleteMessage(options.exportFolder, outcome.fileName), true);
    }
    const auto counts = userdatafile::importFile(options.importFile);
    if (!counts)
        return say(userdatafile::importFailedMessage(), false);
    // The save is judged by the store's write counter: 3 before and 3 after means nothing was
    // written, and the import is reported as failed although the file was read. Having no store
    // counts as a failure too.
    const int writesBefore = app.store() ? app.store()->writeCount() : 0;
    app.saveSharedObjectData();
    if (!app.store() || app.store()->writeCount() == writesBefore)
        return say(u"Import failed.\nThe saved state could not be written."_qs, false);
    return say(userdatafile::importCompleteMessage(*counts), true);
}
