/*
 * Hands the picked file to the plan importer: a failure only shows a message, a success is saved
 * before it is reported.
 */
#include "views/plans/importrpview.h"

#include "app/kindrel.h"
#include "model/readingplanfile.h"
#include "model/userdatafile.h"

void ImportRPView::importDataFile(const QString& path)
{
    const std::optional<QString> name = readingplanfile::importFile(path);
    if (!name) {
        showMessage(userdatafile::importFailedMessage());
        return;
    }
    kindrel::instance()->saveSharedObjectData();
    showMessage(readingplanfile::importedMessage(*name));
}
