#pragma once

#include <QString>

// A name set into a sentence, kept apart from the text around it: a right-to-left name
// (a Hebrew or Arabic book title) then neither takes the numbers after it into its own
// direction nor turns the sentence around.
inline QString isolated(const QString& name)
{
    return QChar(0x2068) + name + QChar(0x2069); // FIRST STRONG ISOLATE ... POP DIRECTIONAL ISOLATE
}
