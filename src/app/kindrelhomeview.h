#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The home screen: the main menu of the application. It holds no state of its own; the QML
// lays it out and hands over the items the news box is fitted to.
class kindrelHomeView : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(KindrelHomeView)
    Q_PROPERTY(QQuickItem* screen READ screen WRITE setScreen NOTIFY itemsChanged)
    Q_PROPERTY(QQuickItem* newsScroller READ newsScroller WRITE setNewsScroller NOTIFY itemsChanged)
    Q_PROPERTY(QQuickItem* buttonsGroup READ buttonsGroup WRITE setButtonsGroup NOTIFY itemsChanged)
    Q_PROPERTY(QQuickItem* newsRect READ newsRect WRITE setNewsRect NOTIFY itemsChanged)
    Q_PROPERTY(QString readButtonLabel READ readButtonLabel NOTIFY readButtonLabelChanged)

public:
    // Space below the button row inside the news box, in units.
    static constexpr double kNewsBoxPadding = 10;

    explicit kindrelHomeView(QObject* parent = nullptr);

    QQuickItem* screen() const { return screen_; }
    void setScreen(QQuickItem* item);
    QQuickItem* newsScroller() const { return newsScroller_; }
    void setNewsScroller(QQuickItem* item);
    QQuickItem* buttonsGroup() const { return buttonsGroup_; }
    void setButtonsGroup(QQuickItem* item);
    QQuickItem* newsRect() const { return newsRect_; }
    void setNewsRect(QQuickItem* item);
    QString readButtonLabel() const { return readButtonLabel_; }

    static QUrl donateUrl();
    static QUrl socialUrl();

    // Each time the screen comes to the top.
    Q_INVOKABLE void activate();
    // Fits the frame to the news text and the button row under it.
    Q_INVOKABLE void drawNewsBox();
    // Draws the news box once the current layout pass has placed everything.
    Q_INVOKABLE void scheduleNewsBox();

    Q_INVOKABLE void readButton_click();
    Q_INVOKABLE void booksButton_click();
    Q_INVOKABLE void notesButton_click();
    Q_INVOKABLE void settingsButton_click();
    Q_INVOKABLE void homeButton_click();
    Q_INVOKABLE void exportButton_click();
    Q_INVOKABLE void importButton_click();
    Q_INVOKABLE void donateButton_click();
    Q_INVOKABLE void facebookButton_click();

signals:
    void itemsChanged();
    void readButtonLabelChanged();
    void screenRequested(const QString& name);
    void pageOpened(const QUrl& url);
    void newsBoxDrawn();

private:
    void open(const char* screenName);
    void followGeometry(QQuickItem* item);
    void openPage(const QUrl& url);

    QPointer<QQuickItem> screen_;
    QPointer<QQuickItem> newsScroller_;
    QPointer<QQuickItem> buttonsGroup_;
    QPointer<QQuickItem> newsRect_;
    QString readButtonLabel_;
    bool listening_ = false;
    bool drawPending_ = false;
};
