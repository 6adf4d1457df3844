#pragma once

#include <QString>

constexpr QChar kFirstStrongIsolate(0x2068);
constexpr QChar kPopDirectionalIsolate(0x2069);

// A name set into a sentence, kept apart from the text around it: a right-to-left name
// (a Hebrew or Arabic book title) then neither takes the numbers after it into its own
// direction nor turns the sentence around.
inline QString isolated(const QString& name)
{
    return kFirstStrongIsolate + name + kPopDirectionalIsolate;
}
