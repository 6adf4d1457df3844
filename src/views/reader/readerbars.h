#pragma once

#include <QStringList>

// Which buttons the bars over the text hold, and how tall the note buttons are, for the size
// of the text area and of the notes panel: a narrow screen gets fewer colours and no spacers.
class ReaderBars {
public:
    void arrange(double textAreaWidthPx, double notesPanelHeightPx);

    QStringList highlighterButtons() const { return highlighterButtons_; }
    QStringList noteButtons() const { return noteButtons_; }
    double noteButtonHeight() const { return noteButtonHeight_; } // units

private:
    QStringList highlighterButtons_;
    QStringList noteButtons_;
    double noteButtonHeight_ = 65;
};
