#pragma once

#include "controls/importpicker.h"

#include <QtQml/qqmlregistration.h>

// The reading plan import: pick a folder and one of its ".xml" files, add the plan it holds
// to the imported plans. The user stays on the screen and may import more.
class ImportRPView : public ImportPicker {
    Q_OBJECT
    QML_ELEMENT
public:
    using ImportPicker::ImportPicker;

    void importDataFile(const QString& path) override;
};
