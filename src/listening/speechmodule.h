#pragma once

#include "listening/speechengine.h"

#include <QString>
#include <memory>

// Finds and loads the speech module once; later calls reuse it.
namespace speechmodule {

// Where the module is looked for first (tests point at the build's own).
void setPath(const QString& path);
bool isLoaded();

// Null with `error` set when the module or its engine library cannot be loaded.
std::unique_ptr<SpeechEngine> create(const QString& engine, QString* error);
std::unique_ptr<RecordingPlayer> createPlayer(QString* error);

} // namespace speechmodule
