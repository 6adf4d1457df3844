// Draws every picture the application ships into one folder:
//   kindrel_artwork <output folder> <serif font file>
#include "painting.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

namespace {

bool save(const QImage& image, const QDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    if (image.isNull() || !image.save(path, "PNG")) {
        std::fprintf(stderr, "kindrel_artwork: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: kindrel_artwork <output folder> <serif font file>\n");
        return 2;
    }
    const QDir out(args.at(1));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "kindrel_artwork: cannot create %s\n", qPrintable(out.path()));
        return 1;
    }
    const int fontId = QFontDatabase::addApplicationFont(args.at(2));
    const QStringList families = QFontDatabase::applicationFontFamilies(fontId);
    if (families.isEmpty()) {
        std::fprintf(stderr, "kindrel_artwork: cannot load font %s\n", qPrintable(args.at(2)));
        return 1;
    }
    const QString family = families.first();

    bool ok = true;
    // Portrait, 9 : 16, the larger side as the name says.
    for (int larger : { 800, 1280, 1920, 2560 })
        ok &= save(artwork::splash(QSize(larger * 9 / 16, larger), family), out,
            QStringLiteral("SplashImage%1.png").arg(larger));

    // A plain gradient loses nothing when stretched, so it is drawn small: decoding a
    // 1024-pixel square took a worker 30 ms and held 4 MiB for a picture of two colours.
    const QSize plain(256, 256);
    const QSize background(1024, 1024);
    ok &= save(artwork::plainBackground(plain, QColor(0xfd, 0xfd, 0xfb), QColor(0xf2, 0xf1, 0xed), 11), out,
        QStringLiteral("White.png"));
    ok &= save(artwork::plainBackground(plain, QColor(0x1c, 0x1c, 0x1e), QColor(0x04, 0x04, 0x05), 12), out,
        QStringLiteral("Black.png"));
    ok &= save(artwork::wood(background, { QColor(0xe6, 0xca, 0x9c), QColor(0xb5, 0x86, 0x50), 0.85 }, 21), out,
        QStringLiteral("LightWood.png"));
    ok &= save(artwork::wood(background, { QColor(0x5c, 0x38, 0x22), QColor(0x26, 0x14, 0x0a), 0.9 }, 22), out,
        QStringLiteral("DarkWood.png"));

    ok &= save(artwork::appIcon(512), out, QStringLiteral("kindrel.png"));
    for (int size : { 256, 128, 64, 48 })
        ok &= save(artwork::appIcon(size), out, QStringLiteral("kindrel-%1.png").arg(size));
    return ok ? 0 : 1;
}
