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
    explicitPath() = path;
}

bool isLoaded()
{
    return loaded() != nullptr;
}

std::unique_ptr<SpeechEngine> create(const QString& engine, QString* error)
{
    if (!loaded()) {
        QString reasons;
        for (const QString& path : candidates()) {
            if (!QFileInfo::exists(path))
                continue;
            auto* library = new QLibrary(path);
            if (library->load()) {
                loaded() = library;
                break;
            }
            reasons = library->errorString();
            delete library;
        }
        if (!loaded()) {
            qCWarning(lcSpeech) << "no speech module:" << (reasons.isEmpty() ? QStringLiteral("not found") : reasons);
            if (error)
                *error = QCoreApplication::translate("Listening", "Speech is not installed.");
            return nullptr;
        }
    }
    auto entry = reinterpret_cast<KindrelCreateSpeechEngine>(loaded()->resolve("kindrelCreateSpeechEngine"));
    if (!entry) {
        if (error)
            *error = QCoreApplication::translate("Listening", "Speech is not installed.");
        return nullptr;
    }
    return std::unique_ptr<SpeechEngine>(entry(engine.toUtf8().constData()));
}

} // namespace speechmodule
