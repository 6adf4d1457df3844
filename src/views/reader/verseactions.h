#pragma once

#include <QCoreApplication>

class ChapterRowsModel;
class ReaderStatus;
class VerseSelection;

// What the bars do to the selected verses: highlight them, bookmark them, give the first a
// note, copy them. Each saves what it changed and tells it on the status line; none acts
// without a selection.
class VerseActions {
    Q_DECLARE_TR_FUNCTIONS(VerseActions)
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
