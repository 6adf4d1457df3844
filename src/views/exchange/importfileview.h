#pragma once

#include "controls/importpicker.h"

#include <QtQml/qqmlregistration.h>

// The import screen: pick a folder and one of its ".xml" files, merge it into the user's data.
class ImportFileView : public ImportPicker {
    Q_OBJECT
    QML_ELEMENT
public:
    using ImportPicker::ImportPicker;

    void importDataFile(const QString& path) override;
};
