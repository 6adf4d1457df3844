#pragma once

#include <QObject>

// The offsets of the text and of the notes panel, stored once a scroll has settled, and stored
// at once when the screen is left before that.
class ScrollPositions : public QObject {
    Q_OBJECT
public:
    explicit ScrollPositions(QObject* parent = nullptr);

    void textScrolled(double y);
    void notesScrolled(double y);
    // Stores the offsets still waiting; true when there were any (the caller saves).
    bool storePending();

private:
    struct Scroller {
        double* stored; // where Global keeps the offset
        double last = 0;
        int timeoutId = -1;
    };
    void scrolled(Scroller& s, double y);

    Scroller text_;
    Scroller notes_;
};
