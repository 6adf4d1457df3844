#pragma once

#include <QByteArray>

// Milestones of one start-up, in milliseconds since main() began, kept so a measuring run
// can say where the time went. Recording costs a clock read; nothing is printed unless asked.
namespace startupmarks {

void mark(const char* name);
// "name=<ms>ms/<resident>MiB ..." in the order recorded.
QByteArray summary();

} // namespace startupmarks
