#pragma once

#include "app/kindrel.h"
#include "controls/itemlookup.h"
#include "model/canon.h"
#include "model/global.h"

#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A private storage folder and an application folder of our own, with small documents.
namespace testsupport {

struct FixtureEntry {
    QString name;
    QString shortName;
    QString fileName;
    QString ot = QStringLiteral("true");
    QString nt = QStringLiteral("true");
    QString rtl = QStringLiteral("false");
    int titles = 66; // how many book titles the entry lists
};

inline QByteArray catalogXml(int version, const QList<FixtureEntry>& entries, int numBibles = -1)
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<biblesList><check>validcheck</check><info><version>"
        + QByteArray::number(version) + "</version><numBibles>"
        + QByteArray::number(numBibles < 0 ? entries.size() : numBibles) + "</numBibles></info>\n";
    for (const FixtureEntry& e : entries) {
        x += "<bible><name>" + e.name.toUtf8() + "</name><shortName>" + e.shortName.toUtf8() + "</shortName><fileName>"
            + e.fileName.toUtf8() + "</fileName><OT>" + e.ot.toUtf8() + "</OT><NT>" + e.nt.toUtf8() + "</NT><RTL>"
            + e.rtl.toUtf8() + "</RTL><audio>0</audio><singleCharWords>false</singleCharWords><langCode>0</langCode>";
        x += "<bookTitles>";
        for (int b = 0; b < e.titles; ++b)
            x += "<b>" + e.shortName.toUtf8() + " Book " + QByteArray::number(b + 1) + "</b>";
        x += "</bookTitles><shortBookTitles>";
        for (int b = 0; b < e.titles; ++b)
            x += "<b>" + e.shortName.toUtf8() + QByteArray::number(b + 1) + "</b>";
        x += "</shortBookTitles></bible>\n";
    }
    return x + "</biblesList>\n";
}

inline QList<FixtureEntry> standardEntries(int count = 3)
{
    QList<FixtureEntry> list;
    const char* shorts[] = {"WEB", "KJV", "RV1909", "WLC", "XYZ"};
    for (int i = 0; i < count; ++i)
        list << FixtureEntry{QStringLiteral("Translation %1").arg(QLatin1StringView(shorts[i % 5])),
                             QLatin1StringView(shorts[i % 5]), QStringLiteral("%1.xml").arg(QLatin1StringView(shorts[i % 5]))};
    return list;
}

// A whole text in the canon's shape whose verses read "<tag> b:c:v" (1-based).
inline QByteArray textXml(const QByteArray& tag, bool withCheck = false)
{
    QByteArray x;
    x.reserve(1 << 20);
    x += "<bible>";
    if (withCheck)
        x += "<check>validcheck</check>";
    const auto& counts = canon::verseCounts();
    for (size_t b = 0; b < counts.size(); ++b) {
        x += "<b>";
        for (size_t c = 0; c < counts[b].size(); ++c) {
            x += "<c>";
            for (int v = 0; v < counts[b][c]; ++v)
                x += "<v>" + tag + ' ' + QByteArray::number(b + 1) + ':' + QByteArray::number(c + 1) + ':'
                    + QByteArray::number(v + 1) + "</v>";
            x += "</c>";
        }
        x += "</b>";
    }
    return x + "</bible>\n";
}

inline QByteArray commentaryXml()
{
    QByteArray x = "<commentary title=\"Test Commentary\">";
    const auto& counts = canon::verseCounts();
    for (size_t b = 0; b < counts.size(); ++b) {
        x += "<div>";
        for (size_t c = 0; c < counts[b].size(); ++c)
            x += "<chapter><verse>Note " + QByteArray::number(b + 1) + ':' + QByteArray::number(c + 1)
                + "</verse><verse>Second</verse></chapter>";
        x += "</div>";
    }
    return x + "</commentary>\n";
}

// Items in the visual tree by objectName (Repeater rows are not QObject children).
inline QList<QQuickItem*> findItems(QQuickItem* root, const QString& name)
{
    return itemlookup::all(root, name);
}

inline QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    return itemlookup::first(root, name);
}

// A tap at the middle of an item, as a finger gives it.
inline void tapItem(QQuickWindow* window, QQuickItem* target)
{
    QVERIFY(target);
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Folders for one application run; the documents are written once per fixture.
class AppFixture {
public:
    AppFixture()
    {
        options.dataDir = root.filePath(QStringLiteral("data"));
        options.assetsDir = root.filePath(QStringLiteral("app"));
        options.homeDir = root.filePath(QStringLiteral("home"));
        options.libraryUrl = QUrl(QStringLiteral("http://127.0.0.1:9/"));
        QDir().mkpath(options.dataDir);
        QDir().mkpath(options.homeDir);
    }

    void writeShippedAssets(int catalogVersion = 13, int entryCount = 3)
    {
        writeFile(asset("assets/biblesFlex12.xml"), catalogXml(catalogVersion, standardEntries(entryCount)));
        writeFile(asset("assets/WEB.xml"), textXml("WEB"));
        writeFile(asset("assets/KJV.xml"), textXml("KJV"));
        writeFile(asset("assets/CMTY_osis.xml"), commentaryXml());
    }

    QString asset(const QString& relative) const { return QDir(options.assetsDir).filePath(relative); }
    QString data(const QString& relative) const { return QDir(options.dataDir).filePath(relative); }

    // A fresh application object over these folders, as at a new start.
    kindrel& start(ScreenInfo screen = {})
    {
        app.reset();
        Global::reset();
        app = std::make_unique<kindrel>(options, screen);
        app->init();
        return *app;
    }

    QTemporaryDir root;
    AppOptions options;
    std::unique_ptr<kindrel> app;
};

// The application with its main window, started as a user starts it, on a phone-sized window.
class WindowedApp {
public:
    explicit WindowedApp(const AppOptions& options) : owned_(std::make_unique<kindrel>(options, ScreenInfo{})), app(*owned_) {}
    // Over an application object someone else keeps, for tests that look at it afterwards.
    explicit WindowedApp(kindrel& existing) : app(existing) {}

    // Shows the window and waits for start-up to finish; false if it did not.
    bool start(QSize size = {360, 640})
    {
        if (!app.showMainWindow(engine))
            return false;
        window = qobject_cast<QQuickWindow*>(app.mainWindow());
        window->resize(size);
        stack = window->findChild<QQuickItem*>(QStringLiteral("viewStack"));
        return stack && QTest::qWaitFor([&] { return app.started(); }, 10000);
    }

    QQuickItem* top() const { return stack->property("currentItem").value<QQuickItem*>(); }

    // Screens change at once instead of sliding in real time, for tests that change screens
    // hundreds of times; the slides themselves are the other tests' business.
    void withoutSlides()
    {
        stack->setProperty("duration", 0);
    }

    // Pushes a screen by name over the first one and waits until it stands still on top.
    bool open(const QString& name)
    {
        app.popToFirst();
        if (!QTest::qWaitFor([&] { return stack->property("depth").toInt() == 1; }))
            return false;
        if (name != u"kindrelHomeView")
            app.pushScreen(name);
        return QTest::qWaitFor([&] { return top() && top()->objectName() == name && !stack->property("busy").toBool(); });
    }

    void tap(QQuickItem* item) { tapItem(window, item); }

private:
    std::unique_ptr<kindrel> owned_;

public:
    kindrel& app;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    QQuickItem* stack = nullptr;
};

} // namespace testsupport
