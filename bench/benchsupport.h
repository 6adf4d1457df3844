#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

// The shipped documents from the build tree, or nothing when they have not been built.
inline QString shippedAsset(const char* name)
{
    const QString path = QStringLiteral(KINDREL_ASSETS) + QStringLiteral("/") + QLatin1StringView(name);
    return QFileInfo::exists(path) ? path : QString();
}

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
