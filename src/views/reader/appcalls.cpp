/*
 * Passes the reader's requests on to the kindrel instance, which is looked up anew on each call,
 * so no pointer or state is kept here between calls. Most functions hand over one call with its
 * arguments, while the two subscriptions connect a callback to a signal of that instance.
 */
#include "views/reader/appcalls.h"

#include "app/kindrel.h"
#include "views/notes/editnoteview.h"

#include <QTimer>

namespace appcalls {

void save()
{
    if (kindrel* app = kindrel::instance())
        app->saveSharedObjectData();
}

void recordHistory()
{
    if (kindrel* app = kindrel::instance())
        app->updateHistory();
}

void openNoteEditor(const NoteDataObject& note)
{
    if (kindrel* app = kindrel::instance())
        app->pushScreen(QStringLiteral("EditNoteView"), EditNoteView::dataFor(note));
}

void loadChosenText(bool second)
{
    if (kindrel* app = kindrel::instance()) {
        if (second)
            app->loadBible2();
        else
            app->loadBible1();
        // Follows the load in both branches, so the book names are set up with the newly chosen
        // text already loaded.
        app->setupBibleBooknames();
    }
}

bool hasWindow()
{
    kindrel* app = kindrel::instance();
    return app && app->mainWindow();
}

void rememberStartFontsSoon()
{
    // A zero delay queues the call until control returns to the event loop; with the application
    // as context, it is dropped if that object is destroyed first.
    if (kindrel* app = kindrel::instance())
        QTimer::singleShot(0, app, &kindrel::rememberStartFonts);
}

void openInReader(int book, int chapter, int verse)
{
    if (kindrel* app = kindrel::instance())
        app->openInReader(book, chapter, verse);
}

void jumpInReader(int book, int chapter, int verse)
{
    if (kindrel* app = kindrel::instance())
        app->jumpInReader(book, chapter, verse);
}

void onReaderLeaving(QObject* context, std::function<void()> leaving)
{
    // The connection ends when the context is destroyed, so the callback may use that object. With
    // no instance at this moment nothing is connected, and an instance made later is not picked
    // up.
    if (kindrel* app = kindrel::instance())
        QObject::connect(app, &kindrel::readerLeaving, context, std::move(leaving));
}

void onUserDataChanged(QObject* context, std::function<void()> changed)
{
    if (kindrel* app = kindrel::instance())
        QObject::connect(app, &kindrel::userDataChanged, context, std::move(changed));
}

} // namespace appcalls
