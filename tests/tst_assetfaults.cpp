// The application folder damaged: each shipped file the application reads, missing or
// unreadable, against the real application and its screens. Nothing the user has may be
// lost, every screen must open, and the user hears what is missing.
#include "platform/timekeeper.h"
#include "testsupport.h"

#include <QDirIterator>
#include <QScopeGuard>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KindrelPlugin)

using namespace testsupport;

namespace {

// CutInside: the first half of the file and its last line, as a copy broken off midway and
// mended at the end would leave it.
enum class Damage { Missing, Garbage, Truncated, CutInside };

// An application folder whose files stand in for the build's, one of them damaged.
void linkApplicationFolder(const QString& from, const QString& to, const QString& damaged, Damage damage)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = QDir(from).relativeFilePath(source);
        const QString target = QDir(to).filePath(relative);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (relative != damaged && !relative.startsWith(damaged + u'/')) {
            QVERIFY(QFile::link(source, target));
            continue;
        }
        if (damage == Damage::Missing)
            continue;
        QFile original(source);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();
        const QByteArray lastLine = bytes.trimmed().mid(bytes.trimmed().lastIndexOf('\n') + 1);
        writeFile(target, damage == Damage::Truncated   ? bytes.left(bytes.size() / 2)
                          : damage == Damage::CutInside ? bytes.left(bytes.size() / 2) + '\n' + lastLine
                                                        : QByteArray("\x89PNG garbage <x>&\0\xff", 20).repeated(40));
    }
}

QString describe(Damage damage)
{
    switch (damage) {
    case Damage::Missing:
        return u"missing"_qs;
    case Damage::Garbage:
        return u"garbage"_qs;
    case Damage::Truncated:
        return u"truncated"_qs;
    case Damage::CutInside:
        return u"cut inside"_qs;
    }
    return {};
}

// Everything a restart must give back.
struct UserData {
    QList<NoteDataObject> notes;
    QList<BookmarkEntry> bookmarks;
    int highlight;
    int bible1selected;
    int bible2selected;
    int theme;
    static UserData now()
    {
        return {Global::notes,          Global::bookmarks,      Global::highlights.at(42, 2, 15),
                Global::bible1selected, Global::bible2selected, Global::theme};
    }
};

const QStringList kScreens = {
    u"kindrelHomeView"_qs, u"ReadBibleView"_qs, u"BooksView"_qs, u"NotesListView"_qs, u"SearchView"_qs,
    u"ReadingPlans"_qs,    u"RPDetailsView"_qs, u"SettingsView"_qs, u"ManageBiblesView"_qs, u"AboutView"_qs,
};

} // namespace

Q_DECLARE_METATYPE(Damage)

class AssetFaultsTest : public QObject {
    Q_OBJECT
private slots:

    void damagedApplicationFolder_data()
    {
        QTest::addColumn<QString>("asset");
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<bool>("firstStart"); // no working catalog yet
        QTest::addColumn<QString>("message"); // what the user is told, on each screen named
        QTest::addColumn<QStringList>("screens");
        const QStringList home = {u"kindrelHomeView"_qs};
        for (Damage d : {Damage::Missing, Damage::Garbage, Damage::Truncated}) {
            auto row = [&](const char* name, bool first) {
                return &QTest::addRow("%s %s%s", name, qPrintable(describe(d)), first ? ", first start" : "");
            };
            *row("catalog", true) << u"assets/biblesFlex12.xml"_qs << d << true
                                  << u"The list of translations could not be read."_qs << home;
            *row("catalog", false) << u"assets/biblesFlex12.xml"_qs << d << false << QString() << home;
            *row("primary text", false) << u"assets/WEB.xml"_qs << d << false << u"The text of WEB could not be read."_qs
                                        << QStringList{u"kindrelHomeView"_qs, u"SearchView"_qs};
            *row("secondary text", false) << u"assets/KJV.xml"_qs << d << false << u"The text of KJV could not be read."_qs << home;
            *row("commentary", false) << u"assets/CMTY_osis.xml"_qs << d << false
                                      << u"The commentary could not be read; the notes panel shows your own notes only."_qs << home;
            *row("reading plans", false) << u"assets/readingplans2.xml"_qs << d << false
                                         << u"The built-in reading plans could not be read."_qs << QStringList{u"ReadingPlans"_qs};
            *row("pictures", false) << u"assets/images"_qs << d << false << u"\u24d8"_qs << home; // the About button's sign
            *row("icons", false) << u"assets/icons"_qs << d << false << u"\u2261"_qs << home; // the menu button
            *row("credits", false) << u"assets/credits"_qs << d << false << QString() << home;
        }
        QTest::addRow("icons cut inside") << u"assets/icons"_qs << Damage::CutInside << false << u"\u2261"_qs << QStringList{u"kindrelHomeView"_qs};
    }
    void damagedApplicationFolder()
    {
        QFETCH(QString, asset);
        QFETCH(Damage, damage);
        QFETCH(bool, firstStart);
        QFETCH(QString, message);
        QFETCH(QStringList, screens);
        AppFixture good;
        good.options.assetsDir = QStringLiteral(KINDREL_APP_DIR);
        ManualTimekeeper clock(QDateTime(QDate(2026, 12, 1), QTime(7, 0)));
        Timekeeper::install(&clock);
        const auto uninstall = qScopeGuard([] { Timekeeper::install(nullptr); });

        // The user's notes, a bookmark and a highlight, saved with a sound folder.
        good.start();
        Global::notes << NoteDataObject{0, 42, 2, 2024, 5, 3, u"Kept"_qs, u"For God so loved the world"_qs};
        Global::bookmarks << BookmarkEntry{42, 2, 15};
        Global::highlights.set(42, 2, 15, 4);
        Global::setReadingPosition(42, 2);
        good.app->saveSharedObjectData();
        const UserData before = UserData::now();
        good.app.reset();
        if (firstStart)
            QVERIFY(QFile::remove(good.data(u"bibles.xml"_qs)));

        AppOptions damaged = good.options;
        damaged.assetsDir = good.root.filePath(u"damaged"_qs);
        linkApplicationFolder(QStringLiteral(KINDREL_APP_DIR "/assets"), QDir(damaged.assetsDir).filePath(u"assets"_qs),
                              asset.mid(7), damage);
        Global::reset();
        {
            WindowedApp w(damaged);
            QVERIFY(w.start());
            // Ten screens a case: without their slide the cases take seconds, not minutes.
            w.withoutSlides();
            for (const QString& name : kScreens) {
                QVERIFY2(w.open(name), qPrintable(name));
                if (name == u"SearchView")
                    QVERIFY(QMetaObject::invokeMethod(w.top()->property("view").value<QObject*>(), "search",
                                                      Q_ARG(QString, u"God"_qs)));
                clock.advance(10);
                if (name == u"ReadBibleView" || name == u"SearchView")
                    QTest::qWait(100); // laid out over a few frames
                const QImage shot = w.window->grabWindow();
                QVERIFY(!shot.isNull());
                // KINDREL_FAULT_SHOTS=folder keeps every screen of every case for a look.
                if (const QString folder = qEnvironmentVariable("KINDREL_FAULT_SHOTS"); !folder.isEmpty())
                    shot.save(QDir(folder).filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-') + u'-' + name + u".png"_qs));
                if (!message.isEmpty() && screens.contains(name)) {
                    const QStringList told = visibleTexts(w.top());
                    QVERIFY2(std::any_of(told.cbegin(), told.cend(), [&](const QString& t) { return t.contains(message); }),
                             qPrintable(name + u": "_qs + told.join(u" | "_qs)));
                }
                if (name == u"ReadBibleView")
                    w.app.updateHistory(); // a save while the folder is damaged
            }
        }

        // A start with the folder mended finds everything the user had.
        good.start();
        const UserData after = UserData::now();
        QCOMPARE(after.notes, before.notes);
        QCOMPARE(after.bookmarks, before.bookmarks);
        QCOMPARE(after.highlight, before.highlight);
        QCOMPARE(after.bible1selected, before.bible1selected);
        QCOMPARE(after.bible2selected, before.bible2selected);
        QCOMPARE(after.theme, before.theme);
    }

private:
    // The texts a user can see on a screen.
    static QStringList visibleTexts(QQuickItem* root)
    {
        QStringList texts;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (!item->isVisible())
                return;
            const QVariant text = item->property("text");
            if (text.isValid() && !text.toString().isEmpty())
                texts << text.toString().trimmed();
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(root);
        return texts;
    }
};

QTEST_MAIN(AssetFaultsTest)
#include "tst_assetfaults.moc"
