#pragma once

#include <QImage>
#include <QQuickImageProvider>
#include <QString>

// The theme pictures for QML ("image://skin/<asset path>"). Start-up decodes the current
// theme's picture on a worker thread while the documents load, so the first screen does not
// wait for it; any other picture is decoded when asked for.
class SkinPictures : public QQuickImageProvider {
public:
    static constexpr auto kScheme = "skin";

    explicit SkinPictures(QString assetsDir);

    // Begins decoding `relative` (an asset path) in the background.
    static void preload(const QString& assetsDir, const QString& relative);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    QString assetsDir_;
};
