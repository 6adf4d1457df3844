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
        out_.append(char(0xfb));
        for (int shift = 56; shift >= 0; shift -= 8)
            out_.append(char((bits >> shift) & 0xff));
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
    void head(int major, std::uint64_t n)
    {
        const char m = char(major << 5);
        if (n < 24) {
            out_.append(char(m | char(n)));
        } else if (n <= 0xff) {
            out_.append(char(m | 24));
            out_.append(char(n));
        } else if (n <= 0xffff) {
            out_.append(char(m | 25));
            out_.append(char(n >> 8));
            out_.append(char(n));
        } else if (n <= 0xffffffffu) {
            out_.append(char(m | 26));
            for (int shift = 24; shift >= 0; shift -= 8)
                out_.append(char((n >> shift) & 0xff));
        } else {
            out_.append(char(m | 27));
            for (int shift = 56; shift >= 0; shift -= 8)
                out_.append(char((n >> shift) & 0xff));
        }
    }

    QByteArray& out_;
};
