/*
 * Finds the speech library, loads it on first need and makes engines and players through its C
 * entry points. Both create functions go through resolve(), which calls load() first. The library
 * is then kept in a static pointer and not unloaded, since the objects it made run its code.
 */
#include "listening/speechmodule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSpeech, "kindrel.listening")

namespace speechmodule {
namespace {

QString& explicitPath()
{
    static QString path;
    return path;
}

QLibrary*& loaded()
{
    static QLibrary* library = nullptr;
    return library;
}

QStringList candidates()
{
    QStringList paths;
    if (!explicitPath().isEmpty())
        paths << explicitPath();
    const QDir bin(QCoreApplication::applicationDirPath());
    // A build tree keeps it beside the binary; an installed tree in the library folder.
    paths << bin.filePath(QStringLiteral("kindrelspeech.so"))
          << bin.filePath(QStringLiteral(KINDREL_MODULE_DIR_FROM_BIN "/kindrelspeech.so"));
    return paths;
}

} // namespace

void setPath(const QString& path)
{
    // Has no effect once the library is loaded, because load() then returns before looking at the
    // paths.
    explicitPath() = path;
}

bool isLoaded()
{
    return loaded() != nullptr;
}

bool load(QString* error)
{
    if (loaded())
        return true;
    QString reasons;
    for (const QString& path : candidates()) {
        // Skipping absent files keeps "not found" apart from a file that exists but fails to load.
        if (!QFileInfo::exists(path))
            continue;
        auto* library = new QLibrary(path);
        if (library->load()) {
            loaded() = library;
            return true;
        }
        reasons = library->errorString();
        delete library;
    }
    // The log gets the last loading error, the caller a general sentence. The failure is not
    // remembered, so a later call searches again.
    qCWarning(lcSpeech) << "no speech module:" << (reasons.isEmpty() ? QStringLiteral("not found") : reasons);
    if (error)
        *error = QCoreApplication::translate("Listening", "Speech is not installed.");
    return false;
}

template <typename Entry>
Entry resolve(const char* name, QString* error)
{
    if (!load(error))
        return nullptr;
    auto entry = reinterpret_cast<Entry>(loaded()->resolve(name));
    if (!entry && error)
        *error = QCoreApplication::translate("Listening", "Speech is not installed.");
    return entry;
}

std::unique_ptr<SpeechEngine> create(const QString& engine, QString* error)
{
    auto entry = resolve<KindrelCreateSpeechEngine>("kindrelCreateSpeechEngine", error);
    // The UTF-8 bytes live only until the entry returns.
    return entry ? std::unique_ptr<SpeechEngine>(entry(engine.toUtf8().constData())) : nullptr;
}

std::unique_ptr<RecordingPlayer> createPlayer(QString* error)
{
    auto entry = resolve<KindrelCreateRecordingPlayer>("kindrelCreateRecordingPlayer", error);
    return entry ? std::unique_ptr<RecordingPlayer>(entry()) : nullptr;
}

} // namespace speechmodule
