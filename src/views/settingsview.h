/*
 * Declares the object a QML settings page binds to: readable properties without setters, and
 * invokable methods through which changes are made. A control calls its update or change method,
 * which ends in save, and the changed signal then makes the bindings read again. Limits that never
 * vary are constants, whereas the two font maxima depend on large-button mode and are kept per
 * object. Call init when the page opens, as the maxima and labels are not derived from Global
 * before that.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The settings screen: layouts, the notes panel, large-button mode, text sizes, the notes
// panel's size and the theme. Every change goes to Global and is saved at once.
class SettingsView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool superSized READ superSized NOTIFY changed)
    Q_PROPERTY(bool parallelMode READ parallelMode NOTIFY changed)
    Q_PROPERTY(bool sidebysideMode READ sidebysideMode NOTIFY changed)
    Q_PROPERTY(bool notesToggle READ notesToggle NOTIFY changed)
    Q_PROPERTY(int theme READ theme NOTIFY changed)
    Q_PROPERTY(double fontSize READ fontSize NOTIFY changed)
    Q_PROPERTY(double noteFontSize READ noteFontSize NOTIFY changed)
    Q_PROPERTY(double noteBoxSize READ noteBoxSize NOTIFY changed)
    Q_PROPERTY(double fontSizeMax READ fontSizeMax NOTIFY changed)
    Q_PROPERTY(double noteFontSizeMax READ noteFontSizeMax NOTIFY changed)
    Q_PROPERTY(double fontSizeMin READ fontSizeMin CONSTANT)
    Q_PROPERTY(double noteBoxSizeMin READ noteBoxSizeMin CONSTANT)
    Q_PROPERTY(double noteBoxSizeMax READ noteBoxSizeMax CONSTANT)
    Q_PROPERTY(QString fontSizeLabel READ fontSizeLabel NOTIFY changed)
    Q_PROPERTY(QString noteFontSizeLabel READ noteFontSizeLabel NOTIFY changed)
    Q_PROPERTY(QString noteBoxSizeLabel READ noteBoxSizeLabel NOTIFY changed)

public:
    static constexpr double kFontSizeMin = 12;
    static constexpr double kNoteBoxSizeMin = 10;
    // Box sizes are percentages, as the label's percent sign shows, so this range runs from 10% to
    // 75%.
    static constexpr double kNoteBoxSizeMax = 75;
    // Upper limit of both font sizes outside large-button mode, and the value they are cut to on
    // leaving it.
    static constexpr double kSmallMax = 48;
    static constexpr double kLargeMax = 128;
    // Commentary maximum that applySuperSize returns on switching large mode on; the main text
    // gets kLargeMax.
    static constexpr double kLargeNoteMaxAfterSwitch = 72;

    using QObject::QObject;

    // Large-button mode as the switch applies it: the flag, the text sizes it bounds and the
    // button metrics of every screen. Returns the two font maxima the mode now allows.
    struct Maxima {
        double fontSize;
        double noteFontSize;
    };
    // Static and limited to Global, so it works without a settings page; saving and notifying are
    // left to the caller.
    static Maxima applySuperSize(bool on);

    Q_INVOKABLE void init();
    Q_INVOKABLE void manageBiblesButton_click();
    Q_INVOKABLE void updateTheme(int position);
    Q_INVOKABLE void updateParallel(bool on);
    Q_INVOKABLE void updateSidebyside(bool on);
    Q_INVOKABLE void updateNotes(bool on);
    Q_INVOKABLE void updateSuperSize(bool on);
    Q_INVOKABLE void changeFontSize(double value);
    Q_INVOKABLE void changeNoteFontSize(double value);
    Q_INVOKABLE void changeNoteBoxSize(double value);

    bool superSized() const;
    bool parallelMode() const;
    bool sidebysideMode() const;
    bool notesToggle() const;
    int theme() const;
    double fontSize() const;
    double noteFontSize() const;
    double noteBoxSize() const;
    double fontSizeMin() const { return kFontSizeMin; }
    double noteBoxSizeMin() const { return kNoteBoxSizeMin; }
    double noteBoxSizeMax() const { return kNoteBoxSizeMax; }
    double fontSizeMax() const { return fontSizeMax_; }
    double noteFontSizeMax() const { return noteFontSizeMax_; }
    QString fontSizeLabel() const { return fontSizeLabel_; }
    QString noteFontSizeLabel() const { return noteFontSizeLabel_; }
    QString noteBoxSizeLabel() const { return noteBoxSizeLabel_; }

signals:
    // Shared by all properties that are not constant, so one emission makes every binding to them
    // read again.
    void changed();

private:
    void save();
    void setLabels();

    // Match normal mode until init or updateSuperSize sets them.
    double fontSizeMax_ = kSmallMax;
    double noteFontSizeMax_ = kSmallMax;
    // Empty until setLabels first runs; afterwards each change method rewrites just its own label.
    QString fontSizeLabel_;
    QString noteFontSizeLabel_;
    QString noteBoxSizeLabel_;
};
