#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

// Where the application's own files and the user's home folder are, for the themes and the
// controls, which sit below the application object and must not reach up to it. The
// application sets one up at start; a test sets up its own as it needs. With none set up an
// asset address stays as it is written, relative.
class Assets : public QObject {
    Q_OBJECT

public:
    // The latest one set up becomes the current one, until it goes.
    Assets(QString assetsDir, QString homeDir, QObject* parent = nullptr);

    static Assets* current();

    QString path(const QString& relative) const;
    QUrl url(const QString& relative) const;
    // A theme picture: through the image provider of the window's engine once one serves
    // them under `scheme` (they are decoded ahead there), else its file.
    QUrl pictureUrl(const QString& relative) const;
    void servePicturesAs(const QString& scheme) { pictureScheme_ = scheme; }
    bool picturesServed() const { return !pictureScheme_.isEmpty(); }

    const QString& assetsDir() const { return assetsDir_; }
    const QString& homeDir() const { return homeDir_; }

signals:
    // The application put another skin on: what the theme draws may have changed.
    void skinApplied();

private:
    QString assetsDir_;
    QString homeDir_;
    QString pictureScheme_;
};
