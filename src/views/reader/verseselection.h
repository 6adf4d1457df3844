#pragma once

#include <QObject>

class ChapterRowsModel;

// The selected verse of the chapter shown, underlined in its row, and the time after which the
// selection (and the bars it brings up) ends by itself.
class VerseSelection : public QObject {
    Q_OBJECT
public:
    explicit VerseSelection(ChapterRowsModel& rows, QObject* parent = nullptr);

    int verse() const { return verse_; } // 0-based, -1 none
    void select(int verse);
    // Gives the selection its whole time again.
    void rearm();
    void close();
    // Ends the selection now: the time-out goes, the selection with it.
    void end();
    // As end, but only when a time-out was ever armed (the bars are laid out anew).
    void endIfArmed();
    void cancelTimeout();

signals:
    void changed();

private:
    ChapterRowsModel& rows_;
    int verse_ = -1;
    int timeoutId_ = -1;
};
