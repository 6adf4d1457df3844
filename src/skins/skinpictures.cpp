/*
 * Decodes theme pictures ahead of time and hands them to QML, matching a background decode to the
 * later request through one mutex-guarded table keyed by the asset path.
 */
#include "skins/skinpictures.h"

#include <QDir>
#include <QHash>
#include <future>
#include <mutex>

namespace {

std::mutex& lock()
{
    static std::mutex m;
    return m;
}

QHash<QString, std::shared_future<QImage>>& pending()
{
    static QHash<QString, std::shared_future<QImage>> decodes;
    return decodes;
}

} // namespace

SkinPictures::SkinPictures(QString assetsDir) : QQuickImageProvider(QQuickImageProvider::Image), assetsDir_(std::move(assetsDir)) {}

void SkinPictures::preload(const QString& assetsDir, const QString& relative)
{
    const QString path = QDir(assetsDir).filePath(relative);
    std::lock_guard guard(lock());
    // A path still waiting in the table starts no second decode.
    if (!pending().contains(relative))
        pending().insert(relative, std::async(std::launch::async, [path] { return QImage(path); }).share());
}

QImage SkinPictures::requestImage(const QString& id, QSize* size, const QSize&)
{
    std::shared_future<QImage> decode;
    {
        std::lock_guard guard(lock());
        // Taken once: the scene graph keeps its own copy, so ours would only hold memory.
        decode = pending().take(id);
    }
    // Waiting here, outside the lock, keeps a slow decode from holding up other callers; an id
    // without an entry takes an invalid future and is read on this thread.
    const QImage image = decode.valid() ? decode.get() : QImage(QDir(assetsDir_).filePath(id));
    if (size)
        *size = image.size();
    return image;
}
