#pragma once

class ChapterRowsModel;
class ReaderStatus;
class VerseSelection;

// What the bars do to the selected verse: highlight it, bookmark it, give it a note, copy it.
// Each saves what it changed and tells it on the status line; none acts without a selection.
class VerseActions {
public:
    VerseActions(VerseSelection& selection, ReaderStatus& status, ChapterRowsModel& rows);

    void setHighlight(int code);
    void addBookmark();
    void addNote();
    void copyToClipboard();

private:
    VerseSelection& selection_;
    ReaderStatus& status_;
    ChapterRowsModel& rows_;
};
