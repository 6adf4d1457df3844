// What building the shared controls costs, twenty at a time into a shown window, beside plain
// Qt Quick items that draw the same: every screen is built afresh each time it comes to the
// top, so these costs are paid at every start and every change of screen.
#include "appwindow.h"
#include "benchsupport.h"
#include "model/global.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(KindrelPlugin)

namespace {

constexpr int kCount = 20;

// `body` is one control; each iteration builds twenty in a column, lays them out, and
// throws them away again.
void build(benchmark::State& state, const char* body)
{
    AppWindow shell;
    if (!shell.open()) {
        state.SkipWithError("window did not open");
        return;
    }
    const QByteArray qml = QByteArray("import QtQuick\nimport Kindrel\nColumn { width: 360\n Repeater { model: ")
        + QByteArray::number(kCount) + "\n " + body + " } }";
    QQmlComponent component(shell.engine.get());
    component.setData(qml, QUrl(QStringLiteral("qrc:/qt/qml/Kindrel/bench/Controls.qml")));
    if (!component.isReady()) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    // One build first, untimed: the fonts, pictures and types it needs are loaded once a run.
    delete component.create();
    for (auto _ : state) {
        std::unique_ptr<QObject> made(component.create());
        auto* column = qobject_cast<QQuickItem*>(made.get());
        column->setParentItem(shell.window->contentItem());
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(column->height());
    }
    state.counters["us_per_control"] = benchmark::Counter(double(state.iterations()) * kCount,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}

void BM_CustomButton_Text(benchmark::State& state)
{
    build(state, R"(CustomButton { width: 300; height: 60; text: "Books" })");
}

void BM_CustomButton_Icon(benchmark::State& state)
{
    build(state, R"(CustomButton { width: 60; height: 60; iconName: "home" })");
}

void BM_ActionBarButton(benchmark::State& state)
{
    build(state, R"(ActionBarButton { iconName: "menu" })");
}

void BM_DropDownList_Closed(benchmark::State& state)
{
    build(state, R"(DropDownList { width: 300; height: 60; items: ["KJV", "WEB", "RV1909", "LSG", "ASV"]; selectedIndex: 1 })");
}

void BM_NotSavedNotice_Hidden(benchmark::State& state)
{
    build(state, R"(NotSavedNotice { width: 360 })");
}

// The floor: what a button draws (a framed rectangle with a centred label) and takes (a press).
void BM_Floor_RectangleTextMouseArea(benchmark::State& state)
{
    build(state, R"(Rectangle {
        width: 300; height: 60; radius: 2; border.color: "#6f7274"
        Text { anchors.centerIn: parent; text: "Books"; font.pixelSize: 26 }
        MouseArea { anchors.fill: parent }
    })");
}

} // namespace

BENCHMARK(BM_CustomButton_Text)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CustomButton_Icon)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActionBarButton)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DropDownList_Closed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NotSavedNotice_Hidden)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Floor_RectangleTextMouseArea)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
