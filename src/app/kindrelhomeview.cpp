/*
 * Fits a frame around the news text and the button row of the home screen, and turns each button
 * press into a screen change or a web page. QML hands over the items through the setters. Moves
 * and resizes of the followed items lead to scheduleNewsBox(), which folds a burst of changes into
 * one drawNewsBox() before the next frame. The button handlers end in open() or openPage(), which
 * emit their signal before acting, so a listener hears of the request whatever comes of it.
 */
#include "app/kindrelhomeview.h"

#include "app/kindrel.h"
#include "controls/units.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcHome, "kindrel.home")

kindrelHomeView::kindrelHomeView(QObject* parent) : QObject(parent) {}

void kindrelHomeView::setScreen(QQuickItem* item)
{
    if (screen_ == item)
        return;
    screen_ = item;
    // A new screen has no size listeners yet, so the next activate() has to connect them.
    listening_ = false;
    emit itemsChanged();
}

void kindrelHomeView::setNewsScroller(QQuickItem* item)
{
    newsScroller_ = item;
    followGeometry(item);
    emit itemsChanged();
}

void kindrelHomeView::setButtonsGroup(QQuickItem* item)
{
    buttonsGroup_ = item;
    followGeometry(item);
    emit itemsChanged();
}

void kindrelHomeView::followGeometry(QQuickItem* item)
{
    // The box also follows its two items when they move without the screen changing size,
    // as when the button size changes under a screen that stays on top.
    if (!item)
        return;
    for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged, &QQuickItem::heightChanged})
        connect(item, signal, this, &kindrelHomeView::scheduleNewsBox);
}

void kindrelHomeView::setNewsRect(QQuickItem* item)
{
    // The frame is not followed like the other two items: drawNewsBox() writes its geometry, so
    // listening to it would make a draw schedule another one.
    newsRect_ = item;
    emit itemsChanged();
}

QUrl kindrelHomeView::donateUrl()
{
    return QUrl(QStringLiteral(KINDREL_DONATE_URL));
}

QUrl kindrelHomeView::socialUrl()
{
    return QUrl(QStringLiteral(KINDREL_SOCIAL_URL));
}

void kindrelHomeView::activate()
{
    // Looked up again at each activation, so the label picks up a translator installed in between;
    // before the first one it is empty.
    readButtonLabel_ = tr("Read Bible");
    emit readButtonLabelChanged();
    scheduleNewsBox();
    // One listener for the life of the screen, however often it comes back to the top.
    if (screen_ && !listening_) {
        listening_ = true;
        connect(screen_, &QQuickItem::widthChanged, this, &kindrelHomeView::scheduleNewsBox);
        connect(screen_, &QQuickItem::heightChanged, this, &kindrelHomeView::scheduleNewsBox);
    }
}

void kindrelHomeView::scheduleNewsBox()
{
    QQuickWindow* window = screen_ ? screen_->window() : nullptr;
    // Without a window there is no frame to wait for, so the box is fitted at once.
    if (!window) {
        drawNewsBox();
        return;
    }
    // Later calls share the draw already pending: x, y, width and height changing together cost
    // one fit, not four.
    if (drawPending_)
        return;
    drawPending_ = true;
    // afterAnimating comes on this thread once the frame's polish (positioners, layouts) is
    // done and before the scene is synchronised, so the frame shows the fitted box.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(window, &QQuickWindow::afterAnimating, this, [this, connection] {
        disconnect(*connection);
        drawPending_ = false;
        drawNewsBox();
    });
    // An idle window renders nothing, so without this request afterAnimating might not come.
    window->update();
}

void kindrelHomeView::drawNewsBox()
{
    if (!newsScroller_ || !buttonsGroup_ || !newsRect_)
        return;
    QQuickItem* host = newsRect_->parentItem();
    // The scroller's position counts from its own parent, the frame's from another. A scroller at
    // (0, 20) in a column at (10, 100) beside the frame maps to (10, 120).
    const QPointF top = host ? newsScroller_->mapToItem(host, QPointF(0, 0)) : newsScroller_->position();
    newsRect_->setPosition(top);
    newsRect_->setWidth(newsScroller_->width());
    newsRect_->setHeight(newsScroller_->height() + buttonsGroup_->height() + Units::toPixels(kNewsBoxPadding));
    emit newsBoxDrawn();
}

void kindrelHomeView::open(const char* screenName)
{
    const QString name = QLatin1StringView(screenName);
    emit screenRequested(name);
    if (kindrel* app = kindrel::instance())
        app->pushScreen(name);
}

void kindrelHomeView::openPage(const QUrl& url)
{
    emit pageOpened(url);
    if (!QDesktopServices::openUrl(url))
        qCWarning(lcHome) << "no browser could open" << url.toString();
}

void kindrelHomeView::readButton_click()
{
    open("ReadBibleView");
}

void kindrelHomeView::booksButton_click()
{
    open("BooksView");
}

void kindrelHomeView::notesButton_click()
{
    open("NotesListView");
}

void kindrelHomeView::settingsButton_click()
{
    open("SettingsView");
}

void kindrelHomeView::homeButton_click()
{
    open("AboutView");
}

void kindrelHomeView::exportButton_click()
{
    open("ExportFileView");
}

void kindrelHomeView::importButton_click()
{
    open("ImportFileView");
}

void kindrelHomeView::donateButton_click()
{
    openPage(donateUrl());
}

void kindrelHomeView::facebookButton_click()
{
    openPage(socialUrl());
}
