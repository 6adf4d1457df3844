#pragma once

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// One row of the theme table; `Global::theme` is the row's position.
struct ThemeEntry {
    const char* name;        // as the theme chooser shows it
    const char* skin;        // the application background skin
    const char* picture;     // under the application folder
    unsigned textColor;      // 0xRRGGBB of the text the reading screens colour themselves
    unsigned backdropColor;  // drawn beneath the picture
    bool dark;               // light text and icons read better on it
    unsigned linkColor; // 0xRRGGBB of links on the sheets that carry text, 4.5:1 on them
    // The keyboard focus ring: its band, and the thin lines either side of it. One of the two
    // reaches 3:1 on every ground a control stands on: the picture, the dark action bar, a
    // button's face, a light field.
    unsigned focusColor;
    unsigned focusHaloColor;
    // The words of Christ in the reader, 4.5:1 on the reader's ground.
    unsigned wordsOfChristColor;
};

// The theme in use, for QML: follows `Global::theme` each time the application applies
// the skin, so a change in the settings reaches every screen at once.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int index READ index NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString skinName READ skinName NOTIFY changed)
    Q_PROPERTY(QUrl picture READ picture NOTIFY changed)
    Q_PROPERTY(QColor textColor READ textColor NOTIFY changed)
    Q_PROPERTY(int fontColor READ fontColor NOTIFY changed)
    Q_PROPERTY(QColor backdropColor READ backdropColor NOTIFY changed)
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QColor linkColor READ linkColor NOTIFY changed)
    Q_PROPERTY(QColor focusColor READ focusColor NOTIFY changed)
    Q_PROPERTY(QColor focusHaloColor READ focusHaloColor NOTIFY changed)
    Q_PROPERTY(QStringList names READ names CONSTANT)
    Q_PROPERTY(double buttonWidth READ buttonWidth NOTIFY buttonSizeChanged)
    Q_PROPERTY(double buttonHeight READ buttonHeight NOTIFY buttonSizeChanged)

public:
    static constexpr int kCount = 4;
    static const ThemeEntry& entry(int theme); // out of range: the first row
    static bool isValid(int theme) { return theme >= 0 && theme < kCount; }
    // The reading screens' text colour; a theme outside the table reads black.
    static unsigned fontColorFor(int theme);
    static QUrl pictureUrl(int theme);
    static unsigned wordsOfChristColorFor(int theme);

    explicit Theme(QObject* parent = nullptr);

    int index() const { return index_; }
    QString name() const;
    QString skinName() const;
    QUrl picture() const { return pictureUrl(index_); }
    QColor textColor() const { return QColor::fromRgb(entry(index_).textColor); }
    int fontColor() const { return int(entry(index_).textColor); }
    QColor backdropColor() const { return QColor::fromRgb(entry(index_).backdropColor); }
    bool dark() const { return entry(index_).dark; }
    QColor linkColor() const { return QColor::fromRgb(entry(index_).linkColor); }
    QColor focusColor() const { return QColor::fromRgb(entry(index_).focusColor); }
    QColor focusHaloColor() const { return QColor::fromRgb(entry(index_).focusHaloColor); }
    QStringList names() const;
    double buttonWidth() const;  // units
    double buttonHeight() const; // units

    Q_INVOKABLE QUrl pictureFor(int theme) const { return pictureUrl(theme); }
    Q_INVOKABLE QColor backdropFor(int theme) const { return QColor::fromRgb(entry(theme).backdropColor); }
    // Re-reads `Global::theme`; a value outside the table keeps the theme in use.
    Q_INVOKABLE void refresh();

signals:
    void changed();
    void buttonSizeChanged();

private:
    int index_ = 1;
};
