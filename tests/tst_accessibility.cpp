#include "testsupport.h"

#include <QAccessible>
#include <QQmlApplicationEngine>
#include <QQmlProperty>
#include <QRegularExpression>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>

Q_IMPORT_QML_PLUGIN(KindrelPlugin)

using namespace testsupport;

namespace {

// Every screen the application has or will have; those not built are skipped.
const char* const kScreens[] = {
    "kindrelHomeView", "ReadBibleView", "BooksView", "ChaptersView", "HistoryView", "BookmarksView",
    "NotesListView", "EditNoteView", "ExportFileView", "ImportFileView", "ReadingPlans", "RPDetailsView",
    "ImportRPView", "SettingsView", "AboutView", "ManageBiblesView", "SearchView",
};

// What a person can operate: buttons, list rows, switches, sliders and drop-down lists say
// so by their role; a text input is one whatever it says.
bool isInteractive(QQuickItem* item)
{
    if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
        return true;
    const int role = QQmlProperty(item, u"Accessible.role"_qs, qmlContext(item)).read().toInt();
    static const QAccessible::Role kinds[] = {QAccessible::Button, QAccessible::CheckBox, QAccessible::Slider,
                                              QAccessible::ListItem, QAccessible::ComboBox, QAccessible::EditableText};
    return std::find(std::begin(kinds), std::end(kinds), QAccessible::Role(role)) != std::end(kinds);
}

QString accessibleName(QQuickItem* item)
{
    return QQmlProperty(item, u"Accessible.name"_qs, qmlContext(item)).read().toString().trimmed();
}

// The controls a screen reader would reach on screen that carry no name.
void collectUnnamed(QQuickItem* item, QStringList& out)
{
    if (!item->isVisible() || item->opacity() == 0)
        return;
    const QString name = accessibleName(item);
    const QString shown = item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : item->objectName();
    if (isInteractive(item) && item->isEnabled() && name.isEmpty())
        out << shown;
    // A drop-down says what it chooses, then its value: "Theme: Light Wood".
    const int role = QQmlProperty(item, u"Accessible.role"_qs, qmlContext(item)).read().toInt();
    if (role == QAccessible::ComboBox) {
        const QString value = item->property("selectedItem").toString();
        const QString said = value.isEmpty() ? u":"_qs : u": "_qs + value;
        if (!name.endsWith(said) || name.size() <= said.size())
            out << shown + u" \""_qs + name + u"\" does not say what it chooses"_qs;
    }
    // A sign stands in for a picture on the screen; read aloud it says nothing.
    if (isInteractive(item) && name.size() == 1 && !name.at(0).isLetterOrNumber())
        out << shown + u" \""_qs + name + u"\""_qs;
    for (QQuickItem* child : item->childItems())
        collectUnnamed(child, out);
}

} // namespace

// Screen readers read the names that the controls carry; every screen is walked and each
// control a person can operate must have one.
class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        fixture_.writeShippedAssets();
        Global::reset();
        app_ = std::make_unique<WindowedApp>(fixture_.options);
        QVERIFY(app_->start());
    }

    // Walking every screen also builds every control: none may hit a script error on the way.
    void init() { QTest::failOnWarning(QRegularExpression(u"ReferenceError|TypeError|is not a type|Cannot assign"_qs)); }

    void everyControlHasAName_data()
    {
        QTest::addColumn<QString>("screen");
        for (const char* screen : kScreens)
            QTest::newRow(screen) << QString::fromLatin1(screen);
    }
    void everyControlHasAName()
    {
        QFETCH(QString, screen);
        if (app_->app.screenUrl(screen).isEmpty())
            QSKIP("not built yet");
        QVERIFY(app_->open(screen));
        QQuickItem* top = app_->top();
        QStringList unnamed;
        collectUnnamed(app_->window->contentItem(), unnamed);
        // The view menu's items, too, as a reader meets them when it opens.
        if (QObject* menu = top->property("viewMenu").value<QObject*>()) {
            QMetaObject::invokeMethod(top, "showMenu");
            QTRY_VERIFY(menu->property("opened").toBool());
            if (auto* content = menu->property("contentItem").value<QQuickItem*>())
                collectUnnamed(content, unnamed);
            QMetaObject::invokeMethod(menu, "close");
            QTRY_VERIFY(!menu->property("visible").toBool());
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", "_qs)));
    }

    // The highlighter bar's buttons say the colour they paint, as the bar shows them left to
    // right on a wide text area.
    void highlightersSayTheirColour()
    {
        app_->window->resize(1000, 700);
        QVERIFY(app_->open(u"ReadBibleView"_qs));
        QObject* view = app_->top()->property("view").value<QObject*>();
        QVERIFY(view);
        QTRY_VERIFY(view->property("highlighterButtons").toStringList().size() == 7);
        QMetaObject::invokeMethod(view, "verseClick", Q_ARG(int, 1));
        QTRY_VERIFY(view->property("verseMenuShown").toBool());
        QQuickItem* bar = findItem(app_->top(), u"highlightersGroup"_qs);
        QVERIFY(bar);
        QStringList names;
        for (const char* button : {"redButton", "greenButton", "blueButton", "yellowButton", "orangeButton",
                                   "purpleButton", "clearButton"})
            names << accessibleName(findItem(bar, QLatin1StringView(button)));
        QCOMPARE(names, (QStringList{u"Highlight red"_qs, u"Highlight green"_qs, u"Highlight blue"_qs,
                                     u"Highlight yellow"_qs, u"Highlight orange"_qs, u"Highlight purple"_qs,
                                     u"Clear highlight"_qs}));
        app_->window->resize(360, 640);
    }

    // The chapter is readable verse by verse: each row says its reference and its text, of
    // both translations where two are shown, and a screen reader's press selects it.
    void versesAreReadAndSelected()
    {
        // As when a screen reader listens: the verses are described only then.
        QAccessible::setActive(true);
        if (!QAccessible::isActive())
            QSKIP("this platform has no accessibility; tst_atspi reads the verses through the bus");
        QVERIFY(app_->open(u"ReadBibleView"_qs));
        QObject* view = app_->top()->property("view").value<QObject*>();
        QTRY_VERIFY(findItem(app_->top(), u"verseRow3"_qs));
        QQuickItem* header = findItem(app_->top(), u"verseRow0"_qs);
        QQuickItem* verse = findItem(app_->top(), u"verseRow3"_qs);
        QCOMPARE(QQmlProperty(header, u"Accessible.role"_qs, qmlContext(header)).read().toInt(), int(QAccessible::Heading));
        QCOMPARE(accessibleName(header), u"WEB Book 1 1"_qs);
        QCOMPARE(QQmlProperty(verse, u"Accessible.role"_qs, qmlContext(verse)).read().toInt(), int(QAccessible::Paragraph));
        QCOMPARE(accessibleName(verse), u"WEB Book 1 1:3. WEB 1:1:3 KJV 1:1:3"_qs);
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(verse);
        QVERIFY(spoken && spoken->actionInterface());
        spoken->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(view->property("verseSelected").toInt(), 2);
        spoken->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(view->property("verseSelected").toInt(), -1);
    }

private:
    AppFixture fixture_;
    std::unique_ptr<WindowedApp> app_;
};

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
