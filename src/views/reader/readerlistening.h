#pragma once

#include <QObject>
#include <functional>

class ChapterViewport;
class ReaderStatus;
class VerseSelection;

// The reader's side of listening: where Listen starts, the verse being read underlined and
// followed, the page turned when listening goes on into another chapter, and listening's
// messages on the status line. Listening itself goes on while other screens are shown; a
// reader that is not on top neither turns nor scrolls.
class ReaderListening : public QObject {
    Q_OBJECT
public:
    using TurnTo = std::function<void(int book, int chapter)>;

    ReaderListening(ChapterViewport& chapter, VerseSelection& selection, ReaderStatus& status, TurnTo turnTo,
                    QObject* parent = nullptr);
    ~ReaderListening() override;

    // Reads the chapter shown from the selected verse, else from the first verse on screen.
    void start(bool bothShown);
    void setActive(bool active);
    // The chapter was built afresh: its rows learn the verse being read again.
    void chapterShown();
    // Listening reads the chapter the reader shows.
    bool readingShownChapter() const;

signals:
    // What is read, or the chapter shown, changed.
    void placeChanged();

private:
    void positionChanged();
    void chapterTurned(int book, int chapter);
    void showMessage();

    ChapterViewport& chapter_;
    VerseSelection& selection_;
    ReaderStatus& status_;
    TurnTo turnTo_;
    bool active_ = false;
    // The chapter listening was in before its latest turn: the reader follows only from it.
    int heardBook_ = -1;
    int heardChapter_ = -1;
};
