#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

// The footnotes and cross-references of the chapter in the reader, of each translation it
// shows, verse by verse, as the notes panel's "Footnotes" shows them: each behind the marker
// letter it has in the text, its references links.
class ChapterFootnotes {
    Q_DECLARE_TR_FUNCTIONS(ChapterFootnotes)
public:
    // The reading position's chapter in the translations shown.
    void load();
    bool isEmpty() const { return verses_.isEmpty(); }
    // The verses (0-based) that have notes, in order.
    const QList<int>& verses() const { return verses_; }
    bool hasNotes(int verse) const;
    // The next verse with notes after `verse` (by > 0), or the last before it; -1 when none is.
    int neighbour(int verse, int by) const;

    // A verse's notes as the panel shows them: plain (what it reads), and StyledText with links;
    // empty for a verse without notes.
    QString plainText(int verse) const;
    QString styledText(int verse) const;

private:
    struct Side {
        QString name; // the translation's short name, shown when both have notes
        int side = 0; // 0 the first translation, 1 the second
    };
    QString text(int verse, bool styled) const;

    int book_ = 0, chapter_ = 0;
    QList<Side> sides_;
    QList<int> verses_;
};
