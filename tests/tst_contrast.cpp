// Every text on every screen reads on every theme: each one's colour against what is drawn
// behind it (the theme's picture, a sheet, a row, a button), at least 4.5:1. The screens are
// the real ones over the application folder the build makes, pictures and all.
#include "app/kindrel.h"
#include "controls/itemlookup.h"
#include "model/global.h"
#include "shotsupport.h"
#include "skins/theme.h"
#include "views/notes/editnoteview.h"
#include "views/reader/readbibleview.h"

#include <QImage>
#include <QRegularExpression>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cmath>

Q_IMPORT_QML_PLUGIN(KindrelPlugin)

namespace {

double channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c)
{
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor over(const QColor& top, double alpha, const QColor& below)
{
    return QColor::fromRgbF(float(top.redF() * alpha + below.redF() * (1 - alpha)),
        float(top.greenF() * alpha + below.greenF() * (1 - alpha)),
        float(top.blueF() * alpha + below.blueF() * (1 - alpha)));
}

bool isText(const QQuickItem* item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

void collectTexts(QQuickItem* item, QList<QQuickItem*>& out)
{
    if (!item->isVisible())
        return;
    if (isText(item))
        out << item;
    for (QQuickItem* child : item->childItems())
        collectTexts(child, out);
}

double effectiveOpacity(const QQuickItem* item)
{
    double o = 1;
    for (; item; item = item->parentItem())
        o *= item->opacity();
    return o;
}

// Where the item shows its text on the window: its box inside its padding (a field's frame is
// not behind its text), cut by every clipping item around it.
QRect shownRect(QQuickItem* item, const QSize& window)
{
    const auto pad = [item](const char* side) { return item->property(side).toReal(); };
    const QRectF box(pad("leftPadding"), pad("topPadding"), item->width() - pad("leftPadding") - pad("rightPadding"),
        item->height() - pad("topPadding") - pad("bottomPadding"));
    QRectF r = item->mapRectToScene(box);
    for (QQuickItem* p = item->parentItem(); p; p = p->parentItem())
        if (p->clip())
            r &= p->mapRectToScene(QRectF(0, 0, p->width(), p->height()));
    return r.toAlignedRect() & QRect(QPoint(0, 0), window);
}

// The contrast that 95% of the text's ground reaches, where the text shows: the pixels that
// its glyphs change (none where something covers it). The picture's grain may dip below
// it in a speck, the text's ground may not.
double contrastOver(
    const QImage& shown, const QImage& background, const QRect& rect, const QColor& colour, double alpha)
{
    QList<double> ratios;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor below = background.pixelColor(x, y);
            if (shown.pixel(x, y) != background.pixel(x, y))
                ratios << contrast(over(colour, alpha, below), below);
        }
    if (ratios.isEmpty())
        return 21;
    std::sort(ratios.begin(), ratios.end());
    return ratios.at(qsizetype(double(ratios.size()) * 0.05));
}

QString describe(QQuickItem* item)
{
    QString path;
    for (QQuickItem* p = item; p; p = p->parentItem())
        if (!p->objectName().isEmpty()) {
            path = p->objectName();
            break;
        }
    return u"%1 \"%2\""_qs.arg(path, item->property("text").toString().left(40).simplified());
}

const char* kScreens[] = {
    "kindrelHomeView",
    "ReadBibleView",
    "BooksView",
    "ChaptersView",
    "HistoryView",
    "BookmarksView",
    "NotesListView",
    "EditNoteView",
    "ExportFileView",
    "ImportFileView",
    "ReadingPlans",
    "RPDetailsView",
    "ImportRPView",
    "SettingsView",
    "AboutView",
    "ManageBiblesView",
    "SearchView",
};

} // namespace

class ContrastTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QDir appDir(QStringLiteral(KINDREL_APP_DIR));
        if (!QFileInfo::exists(appDir.filePath(u"assets/images/Black.png"_qs)))
            QSKIP("the application folder has not been built");
        app_ = std::make_unique<kindrel>(shotOptions(scratch_, appDir), ScreenInfo { QSize(540, 960), 240 });
        stack_ = showHomeScreen(*app_, engine_, window_);
        QVERIFY(stack_);
        stack_->setProperty("duration", 0);
        // Something in every list, and a note selected, so rows and panes have text.
        Global::notes[0].title = u"How to Use Notes"_qs;
        Global::selectedNoteListItem = 0;
        Global::bookmarks << BookmarkEntry { 42, 2, 15 };
        Global::history << HistoryEntry { 18, 22 };
    }

    void everyTextReadsOnEveryTheme_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<QSize>("size");
        for (int theme = 0; theme < Theme::kCount; ++theme) {
            const QString name = QLatin1StringView(Theme::entry(theme).name);
            QTest::newRow(qPrintable(name + u", phone"_qs)) << theme << QSize(360, 640);
            QTest::newRow(qPrintable(name + u", tablet"_qs)) << theme << QSize(1280, 800);
        }
    }
    void everyTextReadsOnEveryTheme()
    {
        QFETCH(int, theme);
        QFETCH(QSize, size);
        Global::theme = theme;
        app_->setCustomSkin();
        window_->resize(size);
        QStringList faults;
        for (const char* screen : kScreens) {
            const QString name = QLatin1StringView(screen);
            app_->popToFirst();
            QTRY_COMPARE(stack_->property("depth").toInt(), 1);
            if (name != u"kindrelHomeView") {
                app_->pushScreen(
                    name, name == u"EditNoteView" ? EditNoteView::dataFor(Global::notes.first()) : QVariant());
                QTRY_COMPARE(stack_->property("depth").toInt(), 2);
            }
            faults << faultsOnTop(name);
        }
        // The books screen's go-to field with its suggestions, one walked to, and with what
        // it expected after an Enter it could not read.
        for (const char* typed : { "Jo 3", "Jude 2:1" }) {
            app_->popToFirst();
            QTRY_COMPARE(stack_->property("depth").toInt(), 1);
            app_->pushScreen(u"BooksView"_qs);
            QTRY_COMPARE(stack_->property("depth").toInt(), 2);
            // The screen on top's own field; the one popped before may not be gone yet.
            QQuickItem* field = nullptr;
            QTRY_VERIFY((field = itemlookup::first(stack_->property("currentItem").value<QQuickItem*>(), u"goToReference"_qs)));
            field->setProperty("text", QString::fromUtf8(typed));
            auto* reference = field->property("reference").value<QObject*>();
            QVERIFY(reference);
            if (QByteArrayView(typed) == "Jo 3") {
                reference->setProperty("current", 1);
                QVERIFY(field->property("showingSuggestions").toBool());
            } else {
                QMetaObject::invokeMethod(reference, "accept");
                QVERIFY(!reference->property("reason").toString().isEmpty());
            }
            faults << faultsOnTop(u"BooksView, go to \"%1\""_qs.arg(QString::fromUtf8(typed)));
        }
        // A chapter with the words of Christ in red, a heading and markers; its footnotes with links.
        app_->popToFirst();
        QTRY_COMPARE(stack_->property("depth").toInt(), 1);
        const bool parallel = std::exchange(Global::parallelMode, false);
        Global::setReadingPosition(65, 0);
        app_->pushScreen(u"ReadBibleView"_qs);
        QTRY_COMPARE(stack_->property("depth").toInt(), 2);
        faults << faultsOnTop(u"ReadBibleView, Revelation 1"_qs);
        auto* reader = stack_->property("currentItem").value<QQuickItem*>()->property("view").value<ReadBibleView*>();
        QVERIFY(reader);
        reader->showFootnotesOf(5);
        faults << faultsOnTop(u"ReadBibleView, footnotes of Revelation 1:6"_qs);
        Global::parallelMode = parallel;
        Global::setReadingPosition(0, 0);
        QVERIFY2(faults.isEmpty(), qPrintable(u"\n"_qs + faults.join(u'\n')));
    }

    // The keyboard's ring shows around every control it reaches, on every theme: all round
    // the control, one of its bands reaches 3:1 against what it is drawn over, whether that
    // is the picture, the action bar, a sheet or a row.
    void focusRingShowsOnEveryTheme_data()
    {
        QTest::addColumn<int>("theme");
        for (int theme = 0; theme < Theme::kCount; ++theme)
            QTest::newRow(Theme::entry(theme).name) << theme;
    }
    void focusRingShowsOnEveryTheme()
    {
        QFETCH(int, theme);
        Global::theme = theme;
        app_->setCustomSkin();
        window_->resize(360, 640);
        window_->requestActivate();
        QStringList faults;
        for (const char* screen : {"kindrelHomeView", "SettingsView", "NotesListView", "ReadBibleView", "AboutView"}) {
            const QString name = QLatin1StringView(screen);
            app_->popToFirst();
            QTRY_COMPARE(stack_->property("depth").toInt(), 1);
            if (name != u"kindrelHomeView") {
                app_->pushScreen(name);
                QTRY_COMPARE(stack_->property("depth").toInt(), 2);
            }
            QVERIFY(settle(window_, stack_));
            auto* top = stack_->property("currentItem").value<QQuickItem*>();
            top->forceActiveFocus();
            QQuickItem* first = nullptr;
            for (int i = 0; i < 60; ++i) {
                QTest::keyClick(window_, Qt::Key_Tab);
                QQuickItem* at = window_->activeFocusItem();
                if (!at || at == first)
                    break;
                if (!first)
                    first = at;
                QQuickItem* ring = nullptr;
                for (QQuickItem* child : at->childItems())
                    if (child->objectName() == u"focusRing")
                        ring = child;
                if (!ring || !ring->isVisible()) {
                    faults << u"%1: %2 has no ring"_qs.arg(name, describe(at));
                    continue;
                }
                // A grab draws the scene as it stands.
                const QImage shown = window_->grabWindow();
                ring->setOpacity(0);
                const QImage behind = window_->grabWindow();
                ring->setOpacity(1);
                const double dpr = double(shown.width()) / window_->width();
                const QRect box = ring->mapRectToScene(QRectF(0, 0, ring->width(), ring->height())).toAlignedRect();
                const QRect seen = QRect(box.topLeft() * dpr, box.size() * dpr) & shown.rect();
                int strong = 0;
                for (int y = seen.top(); y <= seen.bottom(); ++y)
                    for (int x = seen.left(); x <= seen.right(); ++x)
                        if (shown.pixel(x, y) != behind.pixel(x, y)
                            && contrast(shown.pixelColor(x, y), behind.pixelColor(x, y)) >= 3)
                            ++strong;
                // A band two pixels wide all the way round, less its corners.
                const int perimeter = 2 * (seen.width() + seen.height());
                if (strong < 1.5 * perimeter)
                    faults << u"%1: the ring of %2 stands out over %3 pixels of %4 round"_qs.arg(
                        name, describe(at), QString::number(strong), QString::number(perimeter));
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(u"\n"_qs + faults.join(u'\n')));
    }

private:
    // Every text of the screen on top whose colour does not stand out from what lies behind it.
    QStringList faultsOnTop(const QString& name)
    {
        QStringList faults;
        {
            if (!settle(window_, stack_))
                return { name + u": did not settle"_qs };
            QList<QQuickItem*> texts;
            collectTexts(stack_->property("currentItem").value<QQuickItem*>(), texts);
            const QImage shown = window_->grabWindow();
            // What lies behind the texts: the same screen with every text drawn clear (their
            // colours, not the items, so a field's own ground stays).
            QList<std::pair<QColor, QColor>> colours;
            for (QQuickItem* t : texts) {
                colours.append({ t->property("color").value<QColor>(), t->property("linkColor").value<QColor>() });
                t->setProperty("color", QColor(Qt::transparent));
                t->setProperty("linkColor", QColor(Qt::transparent));
            }
            settle(window_, stack_);
            const QImage behind = window_->grabWindow();
            for (int i = 0; i < texts.size(); ++i) {
                texts[i]->setProperty("color", colours[i].first);
                texts[i]->setProperty("linkColor", colours[i].second);
            }
            const QSize scale = behind.size();
            for (QQuickItem* t : texts) {
                const QString text = t->property("text").toString();
                const double alpha = effectiveOpacity(t);
                // A control that is switched off need not read; nor what is out of sight.
                if (text.trimmed().isEmpty() || !t->isEnabled() || alpha <= 0)
                    continue;
                QRect rect = shownRect(t, window_->size());
                if (rect.isEmpty())
                    continue;
                const double dpr = double(scale.width()) / window_->width();
                rect = QRect(QPoint(int(rect.left() * dpr), int(rect.top() * dpr)), rect.size() * dpr) & behind.rect();
                QList<std::pair<const char*, QColor>> drawn { { "text", t->property("color").value<QColor>() } };
                const bool formatted = t->property("textFormat").toInt() != Qt::PlainText;
                if (formatted && (text.contains(u"://"_qs) || text.contains(u"<a "_qs)))
                    drawn.append({ "link", t->property("linkColor").value<QColor>() });
                // Colours the markup gives its words (the words of Christ).
                if (formatted) {
                    static const QRegularExpression fontColour(u"<font color=\"(#[0-9a-fA-F]{6})\">"_qs);
                    QStringList seen;
                    for (auto it = fontColour.globalMatch(text); it.hasNext();) {
                        const QString colour = it.next().captured(1);
                        if (!seen.contains(colour)) {
                            seen << colour;
                            drawn.append({ "marked words", QColor(colour) });
                        }
                    }
                }
                for (const auto& [what, colour] : drawn) {
                    const double ratio = contrastOver(shown, behind, rect, colour, alpha * colour.alphaF());
                    if (ratio < 4.5)
                        faults << u"%1: %2 %3 %4 at %5:1"_qs.arg(
                            name, describe(t), QLatin1StringView(what), colour.name(), QString::number(ratio, 'f', 2));
                }
            }
        }
        return faults;
    }

    QTemporaryDir scratch_;
    std::unique_ptr<kindrel> app_;
    QQmlApplicationEngine engine_;
    QQuickWindow* window_ = nullptr;
    QQuickItem* stack_ = nullptr;
};

QTEST_MAIN(ContrastTest)
#include "tst_contrast.moc"
