#include "model/xmlchars.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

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

// Whether the 16 units at `units` are all carried whole: none a control other than tab, LF
// and CR, none from the surrogates up. Without a branch per unit, so compilers test them
// side by side.
bool plainBlock(const ushort* units)
{
    ushort other = 0;
    for (int k = 0; k < 16; ++k) {
        const ushort u = units[k];
        other
            |= (ushort(u < 0x20) & ushort(u != u'\t') & ushort(u != u'\n') & ushort(u != u'\r')) | ushort(u >= 0xD800);
    }
    return other == 0;
}

QString carriable(const QString& text)
{
    // Most text is below the surrogates and above the controls: 16 units at a time while it
    // is, unit by unit through a block that is not.
    const ushort* units = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        if (size - i >= 16 && plainBlock(units + i)) {
            i += 16;
            continue;
        }
        const qsizetype blockEnd = std::min(size, i + 16);
        int carried = 1;
        while (i < blockEnd && (carried = carriedAt(text, i)) > 0)
            i += carried;
        if (carried == 0)
            break;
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

namespace {

enum class Ascii : unsigned char { Plain, Dropped, Amp, Lt, Gt };

constexpr std::array<Ascii, 0x80> kAscii = [] {
    std::array<Ascii, 0x80> table {};
    for (char c = 0; c < 0x20; ++c)
        table[size_t(c)] = c == '\t' || c == '\n' || c == '\r' ? Ascii::Plain : Ascii::Dropped;
    table['&'] = Ascii::Amp;
    table['<'] = Ascii::Lt;
    table['>'] = Ascii::Gt;
    return table;
}();

char* put(char* out, std::string_view s)
{
    std::memcpy(out, s.data(), s.size());
    return out + s.size();
}

// A unit from U+0080 up to the surrogates or between them and U+FFFE, as two or three bytes.
inline char* putBmpUnit(char* out, char16_t u)
{
    if (u < 0x800) {
        out[0] = char(0xC0 | (u >> 6));
        out[1] = char(0x80 | (u & 0x3F));
        return out + 2;
    }
    out[0] = char(0xE0 | (u >> 12));
    out[1] = char(0x80 | ((u >> 6) & 0x3F));
    out[2] = char(0x80 | (u & 0x3F));
    return out + 3;
}

#ifndef __SSE2__
// Whether the 16 units at `s` are all printable ASCII other than the markup characters, or
// tab, LF or CR: written as they are, one byte each. Without a branch per unit, so compilers test them side by side.
bool plainAsciiBlock(const char16_t* s)
{
    ushort other = 0;
    for (int k = 0; k < 16; ++k) {
        const char16_t u = s[k];
        const ushort printable
            = ushort(ushort(u - 0x20) < 0x60) & ushort(u != u'&') & ushort(u != u'<') & ushort(u != u'>');
        other |= ushort(printable == 0) & ushort(u != u'\n') & ushort(u != u'\t') & ushort(u != u'\r');
    }
    return other == 0;
}

// Whether the 16 units at `s` are all characters below the surrogates or between them and
// U+FFFE, none a markup character or a control other than tab, LF and CR: written one unit
// at a time as one to three bytes, with no table and no pairs to look for. Readers' notes mix
// scripts word by word, so most blocks that are not plain ASCII are these.
bool plainBmpBlock(const char16_t* s)
{
    ushort other = 0;
    for (int k = 0; k < 16; ++k) {
        const char16_t u = s[k];
        other |= (ushort(u < 0x20) & ushort(u != u'\t') & ushort(u != u'\n') & ushort(u != u'\r')) | ushort(u == u'&')
            | ushort(u == u'<') | ushort(u == u'>') | ushort(ushort(u - 0xD800) < 0x800) | ushort(u >= 0xFFFE);
    }
    return other == 0;
}

char* putBmpBlock(char* out, const char16_t* s)
{
    for (int k = 0; k < 16; ++k) {
        const char16_t u = s[k];
        if (u < 0x80)
            *out++ = char(u);
        else
            out = putBmpUnit(out, u);
    }
    return out;
}

#endif

// One character of `s`, one or two units, as putEscaped writes it.
char* putCharacter(char* out, const char16_t*& s, const char16_t* end)
{
    const char16_t u = *s++;
    if (u < 0x80) {
        // Plain first and not by a jump table: nearly every character is.
        const Ascii kind = kAscii[u];
        if (kind == Ascii::Plain)
            *out++ = char(u);
        else if (kind == Ascii::Amp)
            out = put(out, "&amp;");
        else if (kind == Ascii::Lt)
            out = put(out, "&lt;");
        else if (kind == Ascii::Gt)
            out = put(out, "&gt;");
    } else if (u < 0x800) {
        *out++ = char(0xC0 | (u >> 6));
        *out++ = char(0x80 | (u & 0x3F));
    } else if (QChar::isSurrogate(u)) {
        // A pair is one character; a surrogate alone stands for nothing and is left out.
        if (QChar::isHighSurrogate(u) && s < end && QChar::isLowSurrogate(*s)) {
            const char32_t c = QChar::surrogateToUcs4(u, *s++);
            *out++ = char(0xF0 | (c >> 18));
            *out++ = char(0x80 | ((c >> 12) & 0x3F));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    } else if (canCarry(u)) {
        *out++ = char(0xE0 | (u >> 12));
        *out++ = char(0x80 | ((u >> 6) & 0x3F));
        *out++ = char(0x80 | (u & 0x3F));
    }
    return out;
}

} // namespace

#ifdef __SSE2__
namespace {

// The units of the 16 at `s` that are written as they are, one bit each from the first:
// printable ASCII other than the markup characters, or tab, LF or CR. Unsigned comparisons
// as signed ones: only units below 0x80 count, and they are positive either way.
[[gnu::always_inline]] inline unsigned plainAsciiMask(__m128i v)
{
    const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFF80))), _mm_setzero_si128());
    const __m128i space = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(u'\t')), _mm_cmpeq_epi16(v, _mm_set1_epi16(u'\n'))),
        _mm_cmpeq_epi16(v, _mm_set1_epi16(u'\r')));
    const __m128i control = _mm_andnot_si128(space, _mm_cmplt_epi16(v, _mm_set1_epi16(0x20)));
    const __m128i markup = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(u'&')), _mm_cmpeq_epi16(v, _mm_set1_epi16(u'<'))),
        _mm_cmpeq_epi16(v, _mm_set1_epi16(u'>')));
    const __m128i plain = _mm_andnot_si128(_mm_or_si128(control, markup), ascii);
    return unsigned(_mm_movemask_epi8(plain));
}

} // namespace
#endif

char* putEscaped(char* out, QStringView text)
{
    const char16_t* s = text.utf16();
    const char16_t* const end = s + text.size();
#ifdef __SSE2__
    // One pass: 16 units at a time while they are plain ASCII, stored as 16 bytes; else the
    // plain ones before the first other unit, then that unit's character on its own. The
    // 16 bytes stored always fit: there is room for kMostEscapedBytesPerUnit a unit left.
    while (end - s >= 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
        const unsigned plain = plainAsciiMask(low) | (plainAsciiMask(high) << 16);
        if (plain == 0xFFFFFFFFu) {
            s += 16;
            out += 16;
            continue;
        }
        const int run = __builtin_ctz(~plain) / 2;
        s += run;
        out += run;
        // Words of other scripts go character by character up to the next ASCII unit, with
        // nothing to look for but their length in UTF-8.
        const char16_t* const word = s;
        for (char16_t u; s < end && (u = *s) >= 0x80 && (u < 0xD800 || (u >= 0xE000 && u < 0xFFFE)); ++s)
            out = putBmpUnit(out, u);
        if (s == word)
            out = putCharacter(out, s, end);
    }
#else
    // 16 units at a time while they are plain ASCII or plain characters of other scripts,
    // character by character through a block that holds anything else.
    while (end - s >= 16) {
        if (plainAsciiBlock(s)) {
            for (int k = 0; k < 16; ++k)
                out[k] = char(s[k]);
            s += 16;
            out += 16;
            continue;
        }
        if (plainBmpBlock(s)) {
            out = putBmpBlock(out, s);
            s += 16;
            continue;
        }
        const char16_t* const blockEnd = s + 16;
        while (s < blockEnd)
            out = putCharacter(out, s, end);
    }
#endif
    // The end of a text, and a short one: plain ASCII without a call.
    while (s < end) {
        if (*s < 0x80 && kAscii[*s] == Ascii::Plain)
            *out++ = char(*s++);
        else
            out = putCharacter(out, s, end);
    }
    return out;
}

std::optional<QString> carriedFromUtf8(QByteArrayView bytes)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = s + bytes.size();
    if (bytes.size() >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF)
        return std::nullopt;
    // Never more units than bytes.
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* d = begin;
    auto continuation = [&](qsizetype k) { return (s[k] & 0xC0) == 0x80; };
    while (s < end) {
#ifdef __SSE2__
        if (end - s >= 16) {
            // 16 bytes at a time while they are ASCII and no control but tab, LF and CR; bytes
            // from 0x80 up are negative as signed ones, so they count among the controls here.
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            const __m128i space = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
                _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
            const unsigned other
                = unsigned(_mm_movemask_epi8(_mm_andnot_si128(space, _mm_cmplt_epi8(v, _mm_set1_epi8(0x20)))));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8), _mm_unpackhi_epi8(v, _mm_setzero_si128()));
            const int plain = other == 0 ? 16 : __builtin_ctz(other);
            s += plain;
            d += plain;
            if (plain == 16)
                continue;
        }
        if (s == end)
            break;
#endif
        const unsigned c = *s;
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                return std::nullopt;
            *d++ = char16_t(c);
            ++s;
        } else if (c >= 0xC2 && c < 0xE0) {
            if (end - s < 2 || !continuation(1))
                return std::nullopt;
            *d++ = char16_t(((c & 0x1F) << 6) | (s[1] & 0x3F));
            s += 2;
        } else if (c >= 0xE0 && c < 0xF0) {
            if (end - s < 3 || !continuation(1) || !continuation(2))
                return std::nullopt;
            const unsigned u = ((c & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F);
            // Too long a form, a surrogate, U+FFFE or U+FFFF.
            if (u < 0x800 || (u >= 0xD800 && u < 0xE000) || u >= 0xFFFE)
                return std::nullopt;
            *d++ = char16_t(u);
            s += 3;
        } else if (c >= 0xF0 && c < 0xF5) {
            if (end - s < 4 || !continuation(1) || !continuation(2) || !continuation(3))
                return std::nullopt;
            const char32_t u = ((c & 0x07) << 18) | ((s[1] & 0x3F) << 12) | ((s[2] & 0x3F) << 6) | (s[3] & 0x3F);
            if (u < 0x10000 || u > 0x10FFFF)
                return std::nullopt;
            d[0] = QChar::highSurrogate(u);
            d[1] = QChar::lowSurrogate(u);
            d += 2;
            s += 4;
        } else {
            return std::nullopt;
        }
    }
    out.truncate(d - begin);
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
