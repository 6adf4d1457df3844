/*
 * Resolves paths relative to the assets folder into file paths, file URLs or image-provider URLs,
 * and remembers the latest Assets built for the whole process.
 */
#include "platform/assets.h"

#include <QDir>
#include <QPointer>

namespace {
// Let go when it is destroyed.
QPointer<Assets> theCurrent;
}

Assets::Assets(QString assetsDir, QString homeDir, QObject* parent)
    : QObject(parent), assetsDir_(std::move(assetsDir)), homeDir_(std::move(homeDir))
{
    theCurrent = this;
}

Assets* Assets::current()
{
    // Null once the latest is destroyed, even if an earlier one still lives.
    return theCurrent;
}

QString Assets::path(const QString& relative) const
{
    return QDir(assetsDir_).filePath(relative);
}

QUrl Assets::url(const QString& relative) const
{
    return QUrl::fromLocalFile(path(relative));
}

QUrl Assets::pictureUrl(const QString& relative) const
{
    if (picturesServed())
        return QUrl(u"image://"_qs + pictureScheme_ + u'/' + relative);
    return url(relative);
}
