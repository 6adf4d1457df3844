/*
 * Merges the picked file into the user's data and reports the counts or the failure.
 */
#include "views/exchange/importfileview.h"

#include "app/kindrel.h"
#include "model/userdatafile.h"

void ImportFileView::importDataFile(const QString& path)
{
    const auto counts = userdatafile::importFile(path);
    if (!counts) {
        showMessage(userdatafile::importFailedMessage());
        return;
    }
    // Saved only after a successful import.
    kindrel::instance()->saveSharedObjectData();
    showMessage(userdatafile::importCompleteMessage(*counts));
}
