/*
 * Lays a formatted text out in a temporary QTextDocument and turns its anchor fragments into a
 * list of maps. A setter that sees its value change runs the whole pass before it returns.
 */
#include "controls/textlinks.h"

#include <QAbstractTextDocumentLayout>
#include <cmath>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

void TextLinks::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    update();
}

void TextLinks::setMarkdown(bool markdown)
{
    if (markdown == markdown_)
        return;
    markdown_ = markdown;
    update();
}

void TextLinks::setFont(const QFont& font)
{
    if (font == font_)
        return;
    font_ = font;
    update();
}

void TextLinks::setWidth(double width)
{
    if (qFuzzyCompare(width, width_))
        return;
    width_ = width;
    update();
}

void TextLinks::update()
{
    // Sent before the list is rebuilt, so a direct handler still reads the earlier links.
    emit inputChanged();
    QVariantList found;
    // Empty text or a width that is not positive gives an empty list. width_ starts at -1, so
    // nothing is laid out until a width is set.
    if (!text_.isEmpty() && width_ > 0) {
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setDefaultFont(font_);
        if (markdown_)
            doc.setMarkdown(text_);
        else
            doc.setHtml(text_);
        doc.setTextWidth(width_);
        (void)doc.size(); // lays every block out
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            const QTextLayout* lines = block.layout();
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment part = it.fragment();
                if (!part.isValid() || !part.charFormat().isAnchor())
                    continue;
                const QString href = part.charFormat().anchorHref();
                // A link split in fragments (a bold word inside it) is one link.
                if (!found.isEmpty()) {
                    QVariantMap last = found.last().toMap();
                    // Both positions count through the whole document, so equality means the
                    // fragments touch: 10 to 14 and 14 to 18 with one href become one link, which
                    // keeps the first fragment's rectangle. Links in neighbouring paragraphs stay
                    // apart, as the paragraph separator takes a position.
                    if (last.value(u"href"_qs) == href && last.value(u"end"_qs).toInt() == part.position()) {
                        last[u"text"_qs] = last.value(u"text"_qs).toString() + part.text();
                        last[u"end"_qs] = part.position() + part.length();
                        found.last() = last;
                        continue;
                    }
                }
                // QTextLayout counts from the start of its block: a fragment at 25 in a block at
                // 20 is at 5.
                const int at = part.position() - block.position();
                const QTextLine line = lines->lineForTextPosition(at);
                if (!line.isValid())
                    continue;
                // A link that wraps is measured on its first line only: from 5 with length 20, on
                // a line ending at 12, it spans 5 to 12.
                const int lineEnd = line.textStart() + line.textLength();
                // In right-to-left text x falls as the position grows, hence the smaller edge for
                // x and the absolute difference for the width.
                const qreal left = line.cursorToX(at);
                const qreal right = line.cursorToX(std::min(at + part.length(), lineEnd));
                found << QVariantMap{{u"href"_qs, href},
                                     {u"text"_qs, part.text()},
                                     {u"end"_qs, part.position() + part.length()},
                                     {u"x"_qs, lines->position().x() + std::min(left, right)},
                                     {u"y"_qs, lines->position().y() + line.y()},
                                     {u"width"_qs, std::abs(right - left)},
                                     {u"height"_qs, line.height()}};
            }
        }
    }
    if (found != links_) {
        links_ = found;
        emit linksChanged();
    }
}
