#pragma once

#include <QByteArray>
#include <QCborValue>
#include <QString>
#include <cstdint>
#include <cstring>

// A minimal CBOR encoder that appends to one buffer. The record holds tens of thousands
// of small integers; writing their bytes directly is several times faster than going
// through a stream writer item by item.
class CborWriter {
public:
    explicit CborWriter(QByteArray& out) : out_(out) {}

    void startMap(std::uint64_t pairs) { head(5, pairs); }
    void startArray(std::uint64_t items) { head(4, items); }
    void key(const char* latin1Key)
    {
        const qsizetype n = qsizetype(std::strlen(latin1Key));
        if (n < 24) {
            char bytes[24];
            bytes[0] = char(0x60 | char(n));
            std::memcpy(bytes + 1, latin1Key, size_t(n));
            out_.append(bytes, n + 1);
            return;
        }
        head(3, std::uint64_t(n));
        out_.append(latin1Key, n);
    }
    void integer(qint64 v)
    {
        if (v >= 0)
            head(0, std::uint64_t(v));
        else
            head(1, std::uint64_t(-1 - v));
    }
    // A code 0..23 is a single byte.
    void smallCode(int v) { out_.append(char(v)); }
    // Codes 0..23 encode as themselves, so a run of them is copied as it stands.
    void smallCodes(const std::uint8_t* codes, qsizetype n) { out_.append(reinterpret_cast<const char*>(codes), n); }
    void boolean(bool v) { out_.append(char(v ? 0xf5 : 0xf4)); }
    void real(double v)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        char bytes[9];
        bytes[0] = char(0xfb);
        for (int i = 0; i < 8; ++i)
            bytes[1 + i] = char((bits >> (56 - 8 * i)) & 0xff);
        out_.append(bytes, 9);
    }
    void text(const QString& s)
    {
        // Qt's CBOR reader drops one leading U+FEFF from every text, taking it for a
        // byte-order mark; where it does, a text that starts with one is written with one more.
        static const bool readerDropsMark = QCborValue::fromCbor(QByteArray::fromHex("63efbbbf")).toString().isEmpty();
        const QByteArray utf8
            = readerDropsMark && s.startsWith(QChar(0xFEFF)) ? (QString(QChar(0xFEFF)) + s).toUtf8() : s.toUtf8();
        head(3, std::uint64_t(utf8.size()));
        out_.append(utf8);
    }
    void value(const QCborValue& v) { out_.append(v.toCbor()); }

private:
    // Built whole and appended once: a byte at a time is a call into the library for each.
    void head(int major, std::uint64_t n)
    {
        const char m = char(major << 5);
        if (n < 24) {
            out_.append(char(m | char(n)));
            return;
        }
        char bytes[9];
        const int size = n <= 0xff ? 1 : n <= 0xffff ? 2 : n <= 0xffffffffu ? 4 : 8;
        bytes[0] = char(m | (size == 1 ? 24 : size == 2 ? 25 : size == 4 ? 26 : 27));
        for (int i = 0; i < size; ++i)
            bytes[1 + i] = char((n >> (8 * (size - 1 - i))) & 0xff);
        out_.append(bytes, size + 1);
    }

    QByteArray& out_;
};
