// Text that scales: every screen, with the platform's whole-screen scale at 1.5 (a window with
// two thirds of the room, as QT_SCALE_FACTOR gives it) and with text alone 1.5 times larger (a
// font DPI of 144 over 96), cuts no text that it shows whole at the standard scale. A text is
// cut when it is elided, when it runs out of its own box, or when it runs past the window or a
// clipping item that cannot be scrolled to show the rest. The screens are the real ones over
// the application folder the build makes.
#include "app/kindrel.h"
#include "controls/itemlookup.h"
#include "model/global.h"
#include "platform/units.h"
#include "shotsupport.h"
#include "views/notes/editnoteview.h"
#include "views/settingsview.h"

#include <QFont>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KindrelPlugin)

namespace {

const char* const kScreens[] = {
    "kindrelHomeView", "ReadBibleView", "BooksView", "ChaptersView", "HistoryView", "BookmarksView",
    "NotesListView", "EditNoteView", "ExportFileView", "ImportFileView", "ReadingPlans", "RPDetailsView",
    "ImportRPView", "SettingsView", "AboutView", "ManageBiblesView", "SearchView",
};

// A scroller that can move to show what lies beyond its edge.
bool scrolls(const QQuickItem* item)
{
    if (!item->inherits("QQuickFlickable"))
        return false;
    return item->property("contentHeight").toReal() > item->height() + 1
        || item->property("contentWidth").toReal() > item->width() + 1;
}

QString nameOf(const QQuickItem* item)
{
    for (const QQuickItem* p = item; p; p = p->parentItem())
        if (!p->objectName().isEmpty())
            return p->objectName();
    return QString();
}

// Why a text shown on the window does not show whole, or nothing when it does.
QString cutOf(QQuickItem* text, const QSizeF& window)
{
    if (text->property("truncated").toBool())
        return u"elided"_qs;
    const qreal width = text->width(), height = text->height();
    const qreal contentWidth = text->property("contentWidth").toReal();
    const qreal contentHeight = text->property("contentHeight").toReal();
    if (contentWidth > width + 1)
        return u"%1 wide in a box of %2"_qs.arg(qRound(contentWidth)).arg(qRound(width));
    if (contentHeight > height + 1)
        return u"%1 tall in a box of %2"_qs.arg(qRound(contentHeight)).arg(qRound(height));
    // Where the glyphs lie, against the window and every clipping item up to the first one that
    // scrolls (a list, a page that moves): what that one hides, it shows when moved.
    QRectF drawn(0, 0, std::min(width, contentWidth), std::min(height, contentHeight));
    const int align = text->property("horizontalAlignment").toInt();
    if (align & Qt::AlignRight)
        drawn.moveLeft(width - drawn.width());
    else if (align & Qt::AlignHCenter)
        drawn.moveLeft((width - drawn.width()) / 2);
    // Out of the item that holds it (a row of a fixed height), it lies over its neighbours.
    if (const QQuickItem* holder = text->parentItem(); holder && !holder->clip() && holder->height() > 0) {
        const QRectF inHolder = text->mapRectToItem(holder, drawn);
        if (inHolder.top() < -1 || inHolder.bottom() > holder->height() + 1)
            return u"runs %1 past the %2 tall item that holds it"_qs.arg(
                qRound(std::max(-inHolder.top(), inHolder.bottom() - holder->height()))).arg(qRound(holder->height()));
    }
    drawn = text->mapRectToScene(drawn);
    QRectF shown = drawn;
    const QQuickItem* scroller = nullptr;
    for (const QQuickItem* p = text->parentItem(); p && !scroller; p = p->parentItem()) {
        if (scrolls(p))
            scroller = p;
        else if (p->clip())
            shown &= p->mapRectToScene(QRectF(0, 0, p->width(), p->height()));
    }
    if (!scroller)
        shown &= QRectF(QPointF(0, 0), window);
    if (shown.width() < drawn.width() - 1)
        return u"%1 of %2 wide shown"_qs.arg(qRound(std::max(0.0, shown.width()))).arg(qRound(drawn.width()));
    if (shown.height() < drawn.height() - 1 && !scroller)
        return u"%1 of %2 tall shown"_qs.arg(qRound(std::max(0.0, shown.height()))).arg(qRound(drawn.height()));
    return QString();
}

void collectTexts(QQuickItem* item, QList<QQuickItem*>& out)
{
    if (!item->isVisible() || item->opacity() == 0)
        return;
    if (item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty())
        out << item;
    for (QQuickItem* child : item->childItems())
        collectTexts(child, out);
}

// One text as both renders know it: the nearest name and what it says.
QString keyOf(QQuickItem* text)
{
    return u"%1 \"%2\""_qs.arg(nameOf(text), text->property("text").toString().simplified().left(48));
}

} // namespace

class TextScaleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QDir appDir(QStringLiteral(KINDREL_APP_DIR));
        if (!QFileInfo::exists(appDir.filePath(u"assets/images/Black.png"_qs)))
            QSKIP("the application folder has not been built");
        app_ = std::make_unique<kindrel>(shotOptions(scratch_, appDir), ScreenInfo{QSize(540, 960), 240});
        stack_ = showHomeScreen(*app_, engine_, window_);
        QVERIFY(stack_);
        stack_->setProperty("duration", 0);
        // Something in every list, and a note selected, so rows and panes have text.
        Global::notes[0].title = u"How to Use Notes"_qs;
        Global::selectedNoteListItem = 0;
        Global::bookmarks << BookmarkEntry{42, 2, 15};
        Global::history << HistoryEntry{18, 22};
    }
    void cleanup()
    {
        units::setTextScale(1);
        SettingsView::applySuperSize(false);
    }

    // The platform's text scale is its font DPI over its base one (144 over 96 in this process,
    // as a desktop without screen scaling gives it), and every text follows it: the labels the
    // screens size and the verses the reader lays out.
    void textFollowsTheFontDpi()
    {
        QCOMPARE(ScreenInfo::primary().textScale, 1.5);
        const auto sizes = [this] {
            app_->popToFirst();
            // Nothing reached gives sizes of 0, which the checks below refuse.
            if (!QTest::qWaitFor([&] { return stack_->property("depth").toInt() == 1; }, 5000))
                return std::pair{0, 0};
            QQuickItem* home = stack_->property("currentItem").value<QQuickItem*>();
            QQuickItem* label = itemlookup::first(itemlookup::first(home, u"readButton"_qs), u"buttonText"_qs);
            app_->pushScreen(u"ReadBibleView"_qs);
            QQuickItem* verse = nullptr;
            if (!QTest::qWaitFor([&] {
                    auto* top = stack_->property("currentItem").value<QQuickItem*>();
                    return top && top->objectName() == u"ReadBibleView" && (verse = itemlookup::first(top, u"verseRow1"_qs));
                }, 5000))
                return std::pair{0, 0};
            return std::pair{label ? label->property("font").value<QFont>().pixelSize() : 0,
                             verse ? verse->property("textFontSize").toInt() : 0};
        };
        const auto standard = sizes();
        units::setTextScale(ScreenInfo::primary().textScale);
        const auto larger = sizes();
        QVERIFY(standard.first > 0 && standard.second > 0);
        QVERIFY2(std::abs(larger.first - 1.5 * standard.first) <= 1, qPrintable(QString::number(larger.first)));
        QVERIFY2(std::abs(larger.second - 1.5 * standard.second) <= 1, qPrintable(QString::number(larger.second)));
    }

    void noScreenCutsTextAtLargerScale_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("largeButtons");
        QTest::newRow("phone") << QSize(360, 640) << false;
        QTest::newRow("phone, landscape") << QSize(640, 360) << false;
        QTest::newRow("tablet") << QSize(1280, 800) << false;
        QTest::newRow("phone, large buttons") << QSize(360, 640) << true;
    }
    void noScreenCutsTextAtLargerScale()
    {
        QFETCH(QSize, size);
        QFETCH(bool, largeButtons);
        SettingsView::applySuperSize(largeButtons);
        const QMap<QString, QStringList> standard = cutTexts(size);
        // The whole screen at 1.5: the same screen gives the window two thirds of the room.
        const QMap<QString, QStringList> screenScaled = cutTexts((QSizeF(size) / 1.5).toSize());
        // Text alone at 1.5, in the same room.
        units::setTextScale(1.5);
        const QMap<QString, QStringList> textScaled = cutTexts(size);
        QStringList faults;
        for (const auto& [scaled, what] : {std::pair{&screenScaled, u"the screen at 1.5"_qs},
                                           std::pair{&textScaled, u"text at 1.5"_qs}}) {
            for (auto it = scaled->cbegin(); it != scaled->cend(); ++it) {
                const QStringList before = standard.value(it.key());
                for (const QString& cut : it.value()) {
                    const QString text = cut.section(u" — "_qs, 0, 0) + u" — "_qs;
                    if (std::none_of(before.begin(), before.end(), [&](const QString& b) { return b.startsWith(text); }))
                        faults << u"%1, %2: %3"_qs.arg(what, it.key(), cut);
                }
            }
        }
        for (const QString& fault : faults)
            qWarning().noquote() << fault;
        QVERIFY2(faults.isEmpty(), qPrintable(u"%1 texts cut (listed above)"_qs.arg(faults.size())));
    }

private:
    // For each screen, the texts it cuts, each as "name "text" — why".
    QMap<QString, QStringList> cutTexts(QSize size)
    {
        window_->resize(size);
        QMap<QString, QStringList> cuts;
        for (const char* screen : kScreens) {
            const QString name = QLatin1StringView(screen);
            app_->popToFirst();
            if (!QTest::qWaitFor([&] { return stack_->property("depth").toInt() == 1; }, 5000))
                cuts[name] << u"did not open"_qs;
            if (name != u"kindrelHomeView") {
                app_->pushScreen(
                    name, name == u"EditNoteView" ? EditNoteView::dataFor(Global::notes.first()) : QVariant());
                if (!QTest::qWaitFor([&] { return stack_->property("depth").toInt() == 2; }, 5000))
                    cuts[name] << u"did not open"_qs;
            }
            if (!settle(window_, stack_))
                cuts[name] << u"did not settle"_qs;
            QList<QQuickItem*> texts;
            collectTexts(stack_->property("currentItem").value<QQuickItem*>(), texts);
            for (QQuickItem* t : texts) {
                const QString why = cutOf(t, window_->size());
                if (!why.isEmpty())
                    cuts[name] << keyOf(t) + u" — "_qs + why;
            }
        }
        return cuts;
    }

    QTemporaryDir scratch_;
    std::unique_ptr<kindrel> app_;
    QQmlApplicationEngine engine_;
    QQuickWindow* window_ = nullptr;
    QQuickItem* stack_ = nullptr;
};

int main(int argc, char** argv)
{
    // Text alone larger, as a desktop whose screen is not scaled asks for it.
    qputenv("QT_FONT_DPI", "144");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QGuiApplication app(argc, argv);
    TextScaleTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_textscale.moc"
