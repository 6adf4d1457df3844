/*
 * Renders a CBOR value as indented JSON text. write() walks maps and arrays recursively, while
 * scalar() leaves keys and plain values to QJsonDocument. The layout is made here because a
 * QJsonObject would sort the keys and lose the record's order.
 */
#include "app/statedump.h"

#include <QCborArray>
#include <QCborMap>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace {

QByteArray scalar(const QCborValue& v)
{
    // A one-element array lets QJsonDocument do the escaping and number formatting.
    QByteArray wrapped = QJsonDocument(QJsonArray{v.toJsonValue()}).toJson(QJsonDocument::Compact);
    // The text "abc" comes out as ["abc"]; dropping the first and last byte leaves the quoted text
    // alone.
    return wrapped.mid(1, wrapped.size() - 2);
}

// An empty array counts as flat, so it prints as [].
bool isFlat(const QCborArray& a)
{
    for (const QCborValue& v : a) {
        if (v.isArray() || v.isMap())
            return false;
    }
    return true;
}

// The caller has already indented the first line, or put a key before the value, so only the lines
// after it are indented here. A map holding the list 1, 2 under "a" gives "{", then two spaces and
// "a": [1, 2], then "}".
void write(const QCborValue& v, int depth, QByteArray& out)
{
    const QByteArray indent(depth * 2, ' ');
    const QByteArray inner((depth + 1) * 2, ' ');
    if (v.isMap()) {
        const QCborMap m = v.toMap();
        if (m.isEmpty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        for (auto it = m.constBegin(); it != m.constEnd(); ++it) {
            out += inner + scalar(QCborValue(it.key().toString())) + ": ";
            write(it.value(), depth + 1, out);
            // JSON allows no comma after the last entry.
            out += std::next(it) == m.constEnd() ? "\n" : ",\n";
        }
        out += indent + "}";
    } else if (v.isArray()) {
        const QCborArray a = v.toArray();
        if (isFlat(a)) {
            out += '[';
            for (qsizetype i = 0; i < a.size(); ++i)
                out += (i ? ", " : "") + scalar(a.at(i));
            out += ']';
            return;
        }
        out += "[\n";
        for (qsizetype i = 0; i < a.size(); ++i) {
            out += inner;
            write(a.at(i), depth + 1, out);
            out += i + 1 == a.size() ? "\n" : ",\n";
        }
        out += indent + "]";
    } else {
        out += scalar(v);
    }
}

} // namespace

QByteArray stateAsJson(const QCborValue& value)
{
    QByteArray out;
    write(value, 0, out);
    out += '\n';
    return out;
}
