#pragma once

#include <QObject>
#include <algorithm>

class ChapterRowsModel;

// The selected verses of the chapter shown, underlined in their rows, and the time after which
// the selection (and the bars it brings up) ends by itself. A selection is one verse, the one
// tapped, or a range from it to another verse that a long press or Shift extended it to.
class VerseSelection : public QObject {
    Q_OBJECT
public:
    explicit VerseSelection(ChapterRowsModel& rows, QObject* parent = nullptr);

    int verse() const { return verse_; } // the verse tapped, 0-based, -1 none
    // The range, 0-based and in order; both -1 when nothing is selected.
    int first() const { return std::min(verse_, extent_); }
    int last() const { return std::max(verse_, extent_); }
    // The end a range was extended to; the tapped verse itself for one verse.
    int extent() const { return extent_; }
    bool isRange() const { return verse_ != extent_; }
    bool contains(int verse) const { return verse_ >= 0 && verse >= first() && verse <= last(); }

    void select(int verse);
    // From the tapped verse to `verse`; a selection of nothing becomes that verse alone.
    void extendTo(int verse);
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
    void setRange(int verse, int extent);

    ChapterRowsModel& rows_;
    int verse_ = -1;
    int extent_ = -1;
    int timeoutId_ = -1;
};
