#pragma once

#include <QStringList>

// The books' names and abbreviations in the languages of the library's texts, which any
// translation's reader may type.
namespace booknames {

// Every name of the 0-based book, as written; empty outside the canon.
QStringList builtIn(int book);

} // namespace booknames
