#pragma once

#include <functional>

class QObject;
struct NoteDataObject;

// The reader's calls up into the application object, in one place. Each does nothing when
// there is no application (a view made on its own, as tests make it).
namespace appcalls {

void save();
void recordHistory();
void openNoteEditor(const NoteDataObject& note);
// Loads the text now chosen as the first (or second) translation and renames the books after it.
void loadChosenText(bool second);
// Whether a window shows the screens, so that a first frame is to come.
bool hasWindow();
// Keeps the fonts of the frame just shown for the next start, once its events are done.
void rememberStartFontsSoon();
// Opens the reader at a place over the screens shown, so Back returns to them.
void openInReader(int book, int chapter, int verse);
// As a jump (a link followed): Back to this reader returns it to the place it was left at.
void jumpInReader(int book, int chapter, int verse);
// Runs `leaving` while `context` lives, each time a reader is about to be left for another place.
void onReaderLeaving(QObject* context, std::function<void()> leaving);
// Runs `changed` while `context` lives, whenever the user's notes, highlights or bookmarks are
// replaced from outside the screens (an import another start hands to this window).
void onUserDataChanged(QObject* context, std::function<void()> changed);

} // namespace appcalls
