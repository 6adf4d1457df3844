/*
 * Picks the button names for the highlighter and note bars, and the note buttons' height, from the
 * sizes it is given.
 */
#include "views/reader/readerbars.h"

#include "platform/units.h"

void ReaderBars::arrange(double textAreaWidthPx, double notesPanelHeightPx)
{
    // The limits are in units, so pixels are converted first: 699 units give five highlighter
    // buttons, 700 give seven.
    if (units::fromPixels(textAreaWidthPx) < 700) {
        highlighterButtons_ = {u"redButton"_qs, u"greenButton"_qs, u"blueButton"_qs, u"yellowButton"_qs, u"clearButton"_qs};
        noteButtons_ = {u"prevNoteButton"_qs, u"nextNoteButton"_qs, u"editNoteButton"_qs, u"noteBoxDD"_qs};
    } else {
        highlighterButtons_ = {u"redButton"_qs,    u"greenButton"_qs,  u"blueButton"_qs, u"yellowButton"_qs,
                               u"orangeButton"_qs, u"purpleButton"_qs, u"clearButton"_qs};
        noteButtons_ = {u"prevNoteButton"_qs, u"nextNoteButton"_qs,     u"noteButtonsSpacer1"_qs,
                        u"editNoteButton"_qs, u"noteButtonsSpacer2"_qs, u"noteBoxDD"_qs};
    }
    noteButtonHeight_ = units::fromPixels(notesPanelHeightPx) < 150 ? 50 : 65;
}
