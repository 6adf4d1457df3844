#pragma once

#include "library/bibletext.h"
#include "model/global.h"
#include "views/reader/readbibleview.h"

#include <QPoint>
#include <QQuickItem>

// Where a finger lands on `word` of a verse label: a point the reader's own hit test puts on
// the word's middle letter (the labels and the hit test share one layout, which a label's
// section heading, markers and italics change).
inline QPoint pointOnWord(ReadBibleView* view, QQuickItem* label, const QString& word)
{
    const int verse = label->property("idnum").toInt() - 1;
    const QString text = Global::bible1->verse(Global::currentBook, Global::currentCh, verse);
    const int middle = int(text.indexOf(word)) + int(word.size()) / 2;
    QQuickItem* group = label->parentItem()->parentItem(); // the row, then the rows' group
    for (double y = 2; y < label->height(); y += 4)
        for (double x = 1; x < label->width(); x += 2) {
            const QPointF inGroup = label->mapToItem(group, QPointF(x, y));
            const TextHit hit = view->textHitAt(inGroup.x(), inGroup.y());
            if (hit.side == 0 && hit.offset == middle)
                return label->mapToScene(QPointF(x, y)).toPoint();
        }
    return {};
}
