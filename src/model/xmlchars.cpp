#include "model/xmlchars.h"

namespace xmlchars {

bool canCarry(char32_t c)
{
    if (c < 0x20)
        return c == 0x9 || c == 0xA || c == 0xD;
    if (c < 0xD800)
        return true;
    if (c < 0xE000)
        return false; // surrogates stand for nothing on their own
    if (c < 0xFFFE)
        return true;
    return c >= 0x10000 && c <= 0x10FFFF;
}

namespace {

// How many units of `text` from `i` form one character XML carries: 1 or 2, or 0 for none.
int carriedAt(QStringView text, qsizetype i)
{
    const QChar ch = text[i];
    if (ch.isHighSurrogate())
        return i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 0;
    return canCarry(ch.unicode()) ? 1 : 0;
}

} // namespace

QString carriable(const QString& text)
{
    // Most text is below the surrogates and above the controls: that is tested first.
    const ushort* units = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const ushort u = units[i];
        if (u >= 0x20 && u < 0xD800) {
            ++i;
            continue;
        }
        const int carried = carriedAt(text, i);
        if (carried == 0)
            break;
        i += carried;
    }
    if (i == size)
        return text;
    // Nearly every text carries whole; only one that does not is copied.
    QString out;
    out.reserve(text.size());
    out.append(text.left(i));
    while (i < text.size()) {
        const int units = carriedAt(text, i);
        if (units == 0) {
            ++i;
            continue;
        }
        out.append(text.mid(i, units));
        i += units;
    }
    return out;
}

QStringView leftWhole(QStringView text, qsizetype units)
{
    if (units >= text.size())
        return text;
    if (units > 0 && text[units - 1].isHighSurrogate() && text[units].isLowSurrogate())
        --units;
    return text.left(units);
}

} // namespace xmlchars
