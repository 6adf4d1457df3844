#include "app/userdatacommands.h"

#include "app/kindrel.h"
#include "app/statedump.h"
#include "model/userdatafile.h"
#include "platform/datafolderlock.h"
#include "platform/recordstore.h"
#include "platform/timekeeper.h"

#include <QCborValue>
#include <cstdio>
#include <cstdlib>

namespace {

// Long enough for queued one-job runs ahead of this one; only a hung owner is given up on.
constexpr int kOwnerWaitMs = 60000;

JobAnswer said(const QString& message, bool ok)
{
    // The screens' messages carry line breaks to frame them on the status line.
    return JobAnswer { ok ? 0 : 1, (message.trimmed() + u'\n').toLocal8Bit() };
}

JobAnswer exportTo(const QString& folder)
{
    const auto outcome = userdatafile::exportToFolder(folder, Timekeeper::current().now());
    if (!outcome.ok)
        return said(u"Export failed: "_qs + outcome.error, false);
    return said(userdatafile::exportCompleteMessage(folder, outcome.fileName), true);
}

JobAnswer importFrom(kindrel& app, const QString& file)
{
    const auto counts = userdatafile::importFile(file);
    if (!counts)
        return said(userdatafile::importFailedMessage(), false);
    app.saveSharedObjectData();
    if (!app.store() || app.changesNotSaved()) {
        const QString cause
            = app.notSavedReason().isEmpty() ? u"The saved state could not be written."_qs : app.notSavedReason();
        return said(u"Import failed.\n"_qs + cause, false);
    }
    emit app.userDataChanged();
    return said(userdatafile::importCompleteMessage(*counts), true);
}

int print(const JobAnswer& answer)
{
    std::fputs(answer.text.constData(), answer.exitCode == 0 ? stdout : stderr);
    return answer.exitCode;
}

} // namespace

InstanceRequest requestFor(const AppOptions& options)
{
    if (options.dumpState)
        return { InstanceRequest::Verb::DumpState, {} };
    if (!options.exportFolder.isEmpty())
        return { InstanceRequest::Verb::Export, options.exportFolder };
    if (!options.importFile.isEmpty())
        return { InstanceRequest::Verb::Import, options.importFile };
    return { InstanceRequest::Verb::Raise, {} };
}

JobAnswer answerRequest(kindrel& app, const InstanceRequest& request)
{
    switch (request.verb) {
    case InstanceRequest::Verb::Raise:
        app.bringToFront();
        return JobAnswer { 1, (instancechannel::alreadyOpenMessage() + u'\n').toLocal8Bit() };
    case InstanceRequest::Verb::DumpState:
        return JobAnswer { 0, stateAsJson(QCborValue(app.storedRecord())) };
    case InstanceRequest::Verb::Export:
        return exportTo(request.path);
    case InstanceRequest::Verb::Import:
        return importFrom(app, request.path);
    }
    return {};
}

int runUserDataCommand(const AppOptions& options)
{
    const InstanceRequest request = requestFor(options);
    instancechannel::Ownership owner
        = instancechannel::takeOrHandOff(options.dataDir, request, kOwnerWaitMs, kOwnerWaitMs);
    if (owner.answer)
        return print(*owner.answer);
    int exitCode = 0;
    {
        kindrel app(options, ScreenInfo {});
        app.init();
        exitCode = print(answerRequest(app, request));
    }
    owner.lock.reset();
    // The store is closed and the folder given up: what is left is memory, and freeing tens
    // of thousands of notes one by one is work nobody waits for.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}
