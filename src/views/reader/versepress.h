#pragma once

#include <QObject>
#include <functional>

// A finger held still on the text for the platform's press-and-hold time: a long press. It is
// timed by our clock, so it is the same on every platform and in tests; the release that ends
// it is no tap.
class VersePress : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The finger went down at content position y; `held` runs with it if it stays that long.
    void pressed(double y, std::function<void(double)> held);
    // It was lifted, or the text or a swipe took it over.
    void ended();
    // Whether the press that ended last was a long one; asked once, by the tap it ended in.
    bool takeHeld();

private:
    int timeoutId_ = -1;
    bool held_ = false;
};
