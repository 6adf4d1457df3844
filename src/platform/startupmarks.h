#pragma once

#include <QByteArray>

// Milestones of one start-up, in milliseconds since main() began, with the resident memory at
// each, kept so a measuring run can say where the time went. Only a run that enabled them
// (before any thread starts) records anything; every other start pays a test of a flag.
namespace startupmarks {

void enable();
void mark(const char* name);
// "name=<ms>ms/<resident>MiB ..." in the order recorded.
QByteArray summary();

} // namespace startupmarks
