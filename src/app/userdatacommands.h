#pragma once

#include "app/appoptions.h"
#include "platform/instancechannel.h"

class kindrel;

// The one-job verbs (`--dump-state`, `--export FOLDER`, `--import FILE`): the export and
// import screens' jobs without a window, over the state of the data folder, done by the
// process that owns the folder: this one when no window is open on it, else that window.
// Prints the screen's message, and ends the process there when it ran the job itself (0 on
// success); returns the status when the window that owns the folder ran it.
int runUserDataCommand(const AppOptions& options);

// How the owner of the data folder answers a request: the job, over the state it holds,
// with the message and exit status the command line gives.
JobAnswer answerRequest(kindrel& app, const InstanceRequest& request);

// The request a one-job command line makes.
InstanceRequest requestFor(const AppOptions& options);
