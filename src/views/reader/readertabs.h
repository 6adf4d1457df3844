#pragma once

#include <QStringList>

// The five tabs over the text, each a reading place of its own.
namespace readertabs {

QStringList labels();
int current();
// Makes tab n the reading position at the offset it kept; false for no such tab.
bool open(int n);

} // namespace readertabs
