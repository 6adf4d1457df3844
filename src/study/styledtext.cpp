/*
 * Escapes plain text character by character, with one function wrapping the other, which appends.
 */
#include "study/styledtext.h"

QString escapedForStyledText(QStringView text)
{
    QString out;
    // An eighth extra leaves room for some escapes: 800 characters reserve 900, and a longer
    // result grows.
    out.reserve(text.size() + text.size() / 8);
    appendEscapedForStyledText(out, text);
    return out;
}

void appendEscapedForStyledText(QString& out, QStringView text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += u"&amp;"_qs; break;
        case u'<': out += u"&lt;"_qs; break;
        case u'>': out += u"&gt;"_qs; break;
        case u'"': out += u"&quot;"_qs; break;
        case u'\n': out += u"<br>"_qs; break;
        default: out += c;
        }
    }
}
