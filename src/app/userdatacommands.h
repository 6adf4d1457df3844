#pragma once

#include "app/appoptions.h"

// `--export FOLDER` and `--import FILE`: the export and import screens' jobs without a
// window, over the state of the data folder. Prints the screen's message; 0 on success.
int runUserDataCommand(const AppOptions& options);
