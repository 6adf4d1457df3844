#include "platform/timekeeper.h"
#include "platform/units.h"
#include "readerfixture.h"

#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KindrelPlugin)

using namespace testsupport;

class ReaderTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        Timekeeper::install(&clock_);
    }
    void cleanupTestCase() { Timekeeper::install(nullptr); }

    void readerShowsTheChapter()
    {
        AppFixture f;
        f.writeShippedAssets();
        if (!qEnvironmentVariableIsEmpty("KINDREL_SHOT_ASSETS"))
            f.options.assetsDir = qEnvironmentVariable("KINDREL_SHOT_ASSETS");
        f.start();
        Global::theme = qEnvironmentVariableIntValue("KINDREL_SHOT_THEME");
        Global::currentBook = 18;
        Global::currentCh = 118;
        f.app->saveSharedObjectData();
        ReaderWindow w(f, QSize(360, 640));
        QVERIFY(w.ready());
        if (!qEnvironmentVariableIsEmpty("KINDREL_SHOT"))
            w.grab(qEnvironmentVariable("KINDREL_SHOT"));
        QVERIFY(w.item(QStringLiteral("bible1label1")));
    }

private:
    ManualTimekeeper clock_;
};

QTEST_MAIN(ReaderTest)
#include "tst_reader.moc"
