/*
 * Turns screen names into QML addresses and hands each stack move to the window object, calling
 * its QML functions by name. The stack itself lives in that window, so nothing here records which
 * screens are open. The QPointer to the window is null before setWindow() and again once the
 * window is destroyed, and then no move reaches a screen.
 */
#include "app/viewstack.h"

#include "app/applog.h"
#include "model/notesarrival.h"

#include <QWindow>

namespace {
struct ScreenEntry {
    const char* name;
    const char* qml;
};

// The name must match exactly, case included; "BooksView" gives views/BooksScreen.qml under the
// resource prefix.
const ScreenEntry kScreens[] = {
    {"kindrelHomeView", "app/KindrelHomeScreen.qml"},
    {"ReadBibleView", "views/reader/ReadBibleScreen.qml"},
    {"BooksView", "views/BooksScreen.qml"},
    {"ChaptersView", "views/ChaptersScreen.qml"},
    {"HistoryView", "views/HistoryScreen.qml"},
    {"BookmarksView", "views/BookmarksScreen.qml"},
    {"NotesListView", "views/notes/NotesListScreen.qml"},
    {"EditNoteView", "views/notes/EditNoteScreen.qml"},
    {"SettingsView", "views/SettingsScreen.qml"},
    {"ManageBiblesView", "views/ManageBiblesScreen.qml"},
    {"AboutView", "views/AboutScreen.qml"},
    {"ExportFileView", "views/exchange/ExportFileScreen.qml"},
    {"ImportFileView", "views/exchange/ImportFileScreen.qml"},
    {"ReadingPlans", "views/plans/ReadingPlansScreen.qml"},
    {"RPDetailsView", "views/plans/RPDetailsScreen.qml"},
    {"ImportRPView", "views/plans/ImportRPScreen.qml"},
    {"SearchView", "views/SearchScreen.qml"},
};
} // namespace

QUrl ViewStack::screenUrl(const QString& name)
{
    for (const ScreenEntry& s : kScreens) {
        if (name == QLatin1StringView(s.name))
            return QUrl(QStringLiteral("qrc:/qt/qml/Kindrel/%1").arg(QLatin1StringView(s.qml)));
    }
    return {};
}

void ViewStack::push(const QString& name, const QVariant& data)
{
    // Every screen but these two may need all the notes, and never shows part of them.
    if (name != u"kindrelHomeView" && name != u"ReadBibleView")
        notesarrival::await();
    const QUrl url = screenUrl(name);
    // A missing window is logged the same way as an unknown name.
    if (!window_ || url.isEmpty()) {
        qCWarning(lcApp) << "no such screen" << name;
        return;
    }
    // The function is looked up at run time by name and argument types, so pushScreen must keep
    // its name and its two QVariant parameters in QML.
    QMetaObject::invokeMethod(window_, "pushScreen", Q_ARG(QVariant, QVariant(url)), Q_ARG(QVariant, data));
}

void ViewStack::pop()
{
    if (window_)
        QMetaObject::invokeMethod(window_, "popScreen");
}

void ViewStack::popToFirst()
{
    if (window_)
        QMetaObject::invokeMethod(window_, "popToFirst");
}

void ViewStack::setOnNearest(const QString& name, const QString& property, const QVariant& value)
{
    if (window_)
        QMetaObject::invokeMethod(window_, "setOnNearest", Q_ARG(QVariant, QVariant(name)), Q_ARG(QVariant, QVariant(property)),
                                  Q_ARG(QVariant, value));
}

void ViewStack::bringToFront()
{
    // The cast gives null for an unset window as well as for an object that is not a QWindow.
    auto* window = qobject_cast<QWindow*>(window_.data());
    if (!window)
        return;
    // Drops the minimized bit alone and passes the other state bits back unchanged.
    if (window->windowStates() & Qt::WindowMinimized)
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->requestActivate();
}
