/*
 * Judges the artwork by measurement: pictures, icons and text are decoded or rendered, then their
 * sizes, colours, contrast and glyphs are checked against limits instead of reference images. Most
 * slots take their rows from the matching _data function, and the helpers at the top reduce a
 * picture to a mean colour and two colours to a contrast ratio. Qt Test runs initTestCase() before
 * the other slots, and the font tests depend on the fonts it registers for the process.
 */
#include "platform/embeddedfonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRawFont>
#include <QSvgRenderer>
#include <QTextLayout>
#include <QtTest>
#include <cmath>

namespace {

const QString assets = QStringLiteral(KINDREL_ASSETS);

// Undoes the sRGB curve for one channel in the range 0 to 255 and returns 0 to 1. Very dark values
// use the straight segment: 10 becomes 0.039, below the threshold, and so 0.003; from 11 upwards
// the power branch applies.
double linear(double channel)
{
    channel /= 255.0;
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so white gives 1 and black gives 0. Alpha plays no part.
double luminance(QColor c)
{
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

// The WCAG contrast ratio, the same whichever colour comes first. It runs from 1 for equal
// luminance to 21 for black and white (1.05 / 0.05); the 0.05 also keeps black from causing a
// division by zero.
double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Mean colour of the pixels at least `minAlpha` opaque; `count` gets how many there were.
QColor meanColour(const QImage& image, int minAlpha, int* count)
{
    double r = 0, g = 0, b = 0;
    int n = 0;
    // This format is not premultiplied, so half-transparent pixels keep their true colour, and its
    // 32-bit pixels are what makes the cast to QRgb below valid.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) < minAlpha)
                continue;
            r += qRed(line[x]);
            g += qGreen(line[x]);
            b += qBlue(line[x]);
            ++n;
        }
    }
    if (count)
        *count = n;
    // With no pixel opaque enough the colour is invalid, which also avoids dividing by zero.
    // Otherwise fractions are cut off: a red sum of 500 over 3 pixels gives 166.
    return n == 0 ? QColor() : QColor(int(r / n), int(g / n), int(b / n));
}

// A file that cannot be loaded gives a null image with no rows, hence an invalid colour, so
// callers must test isValid() before using the result.
QColor backgroundColour(const QString& name)
{
    const QImage image(assets + QStringLiteral("/images/") + name);
    return meanColour(image, 255, nullptr);
}

// The font that actually draws each glyph of `text` when asked for `family`.
QList<QGlyphRun> shape(const QString& text, const QString& family)
{
    QFont font(family);
    font.setPixelSize(32);
    QTextLayout layout(text, font);
    layout.beginLayout();
    // No width is set, so this single line takes the whole text. It must be created between
    // beginLayout() and endLayout(), and glyphRuns() has nothing to return without it.
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
}

} // namespace

class ArtworkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void imageSizes_data();
    void imageSizes();
    void woodIsGrainedAndKeepsItsTextReadable_data();
    void woodIsGrainedAndKeepsItsTextReadable();
    void splashKeepsItsContentInTheMiddle();
    void iconsRenderForTheirThemes_data();
    void iconsRenderForTheirThemes();
    void fontFamiliesMapToEmbeddedFonts_data();
    void fontFamiliesMapToEmbeddedFonts();
    void embeddedFontsCoverTheirScripts_data();
    void embeddedFontsCoverTheirScripts();
};

void ArtworkTest::initTestCase()
{
    QVERIFY2(embeddedfonts::registerAll(), "an embedded font failed to register");
    // A second call must neither fail nor register the files again.
    const int families = QFontDatabase::families().size();
    QVERIFY(embeddedfonts::registerAll());
    QCOMPARE(QFontDatabase::families().size(), families);
}

void ArtworkTest::imageSizes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    // Portrait splash images, larger side as named.
    QTest::newRow("splash 800") << "SplashImage800.png" << QSize(450, 800);
    QTest::newRow("splash 1280") << "SplashImage1280.png" << QSize(720, 1280);
    QTest::newRow("splash 1920") << "SplashImage1920.png" << QSize(1080, 1920);
    QTest::newRow("splash 2560") << "SplashImage2560.png" << QSize(1440, 2560);
    for (const char* theme : { "White", "Black" })
        QTest::newRow(theme) << QStringLiteral("%1.png").arg(QLatin1String(theme)) << QSize(256, 256);
    for (const char* theme : { "LightWood", "DarkWood" })
        QTest::newRow(theme) << QStringLiteral("%1.png").arg(QLatin1String(theme)) << QSize(1024, 1024);
    QTest::newRow("icon") << "kindrel.png" << QSize(512, 512);
    // The number is both the file suffix and the expected edge, so 64 stands for kindrel-64.png at
    // 64 by 64.
    for (int s : { 256, 128, 64, 48 })
        QTest::newRow(qPrintable(QStringLiteral("icon %1").arg(s)))
            << QStringLiteral("kindrel-%1.png").arg(s) << QSize(s, s);
}

void ArtworkTest::imageSizes()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);
    const QImage image(assets + QStringLiteral("/images/") + file);
    // Tested before the size so that a missing or undecodable file is reported by name and not as
    // a size mismatch.
    QVERIFY2(!image.isNull(), qPrintable(file));
    QCOMPARE(image.size(), size);
}

void ArtworkTest::woodIsGrainedAndKeepsItsTextReadable_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light wood, black text") << "LightWood.png" << QColor(Qt::black);
    QTest::newRow("dark wood, white text") << "DarkWood.png" << QColor(Qt::white);
}

void ArtworkTest::woodIsGrainedAndKeepsItsTextReadable()
{
    QFETCH(QString, file);
    QFETCH(QColor, text);
    const QImage image = QImage(assets + QStringLiteral("/images/") + file).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!image.isNull());

    // Grain runs top to bottom: brightness changes much more across a row than down a column.
    double across = 0, down = 0;
    // Both loops stop one short of the edge because each sample also reads its right and lower
    // neighbour. A 1024 by 1024 picture gives 10 rows of 132 samples. A flat picture sums to 0
    // both ways and fails the strict comparison below.
    for (int y = 100; y < image.height() - 1; y += 97)
        for (int x = 100; x < image.width() - 1; x += 7) {
            const int here = qGray(image.pixel(x, y));
            across += std::abs(here - qGray(image.pixel(x + 1, y)));
            down += std::abs(here - qGray(image.pixel(x, y + 1)));
        }
    QVERIFY2(across > 2.5 * down, qPrintable(QStringLiteral("across %1, down %2").arg(across).arg(down)));

    // The theme's text colour stays readable on the wood's darkest and lightest parts alike.
    int darkest = 255, lightest = 0;
    QColor darkestColour, lightestColour;
    // Columns are sampled more densely than rows because the grain varies mainly across the
    // picture.
    for (int y = 0; y < image.height(); y += 16)
        for (int x = 0; x < image.width(); x += 3) {
            const QColor c = image.pixelColor(x, y);
            const int g = qGray(c.rgb());
            if (g < darkest) {
                darkest = g;
                darkestColour = c;
            }
            if (g > lightest) {
                lightest = g;
                lightestColour = c;
            }
        }
    // A difference above 20 also proves that both colours were set, since the starting values 255
    // and 0 would give a negative one.
    QVERIFY(lightest - darkest > 20); // there is a pattern at all
    // 4.5 is the WCAG AA minimum for normal text. The darkest part is the hard case for black text
    // and the lightest for white text, so testing both ends serves either row.
    QVERIFY2(contrast(text, darkestColour) >= 4.5, qPrintable(darkestColour.name()));
    QVERIFY2(contrast(text, lightestColour) >= 4.5, qPrintable(lightestColour.name()));
}

void ArtworkTest::splashKeepsItsContentInTheMiddle()
{
    // Shown zoomed and cropped: a 16:9 landscape screen sees only the middle 31.6 % of the
    // height, so everything that differs from the plain paper must sit in that band.
    const QImage image
        = QImage(assets + QStringLiteral("/images/SplashImage1920.png")).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!image.isNull());
    const int h = image.height();
    // Scaled to the screen's width W, the picture is 16/9 W high while the screen shows 9/16 W, a
    // share of 81/256 or 0.316. For a height of 1920 the band runs from row 656 to row 1263.
    const double visible = 9.0 / 16.0 * 9.0 / 16.0; // portrait image on a landscape screen
    const int top = int(h * (1 - visible) / 2), bottom = int(h * (1 + visible) / 2);
    int first = -1, last = -1;
    for (int y = 0; y < h; ++y) {
        // Each row is compared with its own leftmost pixel, so paper that shades gently from top
        // to bottom does not count as content.
        const QRgb edge = image.pixel(0, y);
        for (int x = 0; x < image.width(); ++x)
            if (std::abs(qGray(image.pixel(x, y)) - qGray(edge)) > 40) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    }
    // Still -1 when no row differed, so a blank splash fails here and not with a misleading band
    // message.
    QVERIFY(first >= 0);
    QVERIFY2(first >= top && last <= bottom,
        qPrintable(QStringLiteral("content %1..%2, visible band %3..%4").arg(first).arg(last).arg(top).arg(bottom)));
}

void ArtworkTest::iconsRenderForTheirThemes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("backgrounds");
    const QStringList names { QStringLiteral("home"), QStringLiteral("back"), QStringLiteral("menu"),
        QStringLiteral("previous"), QStringLiteral("next"), QStringLiteral("book"), QStringLiteral("bookmark"),
        QStringLiteral("note"), QStringLiteral("copy"), QStringLiteral("delete"), QStringLiteral("edit"),
        QStringLiteral("check"), QStringLiteral("import"), QStringLiteral("export"), QStringLiteral("restore"),
        QStringLiteral("checkbox-checked"), QStringLiteral("checkbox-unchecked"), QStringLiteral("bible") };
    const QStringList light { QStringLiteral("White.png"), QStringLiteral("LightWood.png") };
    const QStringList dark { QStringLiteral("Black.png"), QStringLiteral("DarkWood.png") };
    // Every name yields two rows: "home" tests icons/home.svg on the light backgrounds and
    // "dark/home" tests icons/dark/home.svg on the dark ones.
    for (const QString& name : names) {
        QTest::newRow(qPrintable(name)) << QStringLiteral("icons/%1.svg").arg(name) << light;
        QTest::newRow(qPrintable(QStringLiteral("dark/") + name))
            << QStringLiteral("icons/dark/%1.svg").arg(name) << dark;
    }
}

void ArtworkTest::iconsRenderForTheirThemes()
{
    QFETCH(QString, file);
    QFETCH(QStringList, backgrounds);
    const QString path = assets + QLatin1Char('/') + file;
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QSvgRenderer renderer(path);
    QVERIFY2(renderer.isValid(), qPrintable(path));

    QImage image(66, 66, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; clearing it makes the alpha channel show just what the
    // icon painted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();

    // QML's Image goes through the image-format plugin instead; it must be there too.
    QImageReader reader(path);
    // Has to be set before read(), which applies it while decoding.
    reader.setScaledSize(QSize(48, 48));
    QVERIFY2(!reader.read().isNull(), qPrintable(reader.errorString()));

    // Counts the pixels with alpha of 200 or more, which leaves out soft edges. Of 4356 pixels,
    // the integer limits below accept 88 to 3266.
    int inked = 0;
    const QColor ink = meanColour(image, 200, &inked);
    // A real glyph, not a dot or a filled square.
    QVERIFY2(inked > 66 * 66 / 50, qPrintable(QString::number(inked)));
    QVERIFY2(inked < 66 * 66 * 3 / 4, qPrintable(QString::number(inked)));
    // Light-theme icons must stand out on the light backgrounds, dark-theme ones on the dark.
    for (const QString& background : backgrounds) {
        const QColor behind = backgroundColour(background);
        // contrast() would treat an invalid colour as black, so an unreadable background could
        // otherwise pass with a light icon.
        QVERIFY(behind.isValid());
        QVERIFY2(contrast(ink, behind) >= 2.0,
            qPrintable(QStringLiteral("%1 on %2: %3").arg(ink.name(), background).arg(contrast(ink, behind))));
    }
}

void ArtworkTest::fontFamiliesMapToEmbeddedFonts_data()
{
    QTest::addColumn<QString>("embeddedName");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::newRow("ArialEmbedded") << "ArialEmbedded"
                                   << "Liberation Sans" << false;
    QTest::newRow("ArialEmbedded bold") << "ArialEmbedded"
                                        << "Liberation Sans" << true;
    QTest::newRow("Tamil") << "Tamil"
                           << "Lohit Tamil" << false;
    QTest::newRow("other names pass through") << "DejaVu Sans"
                                              << "DejaVu Sans" << false;
}

void ArtworkTest::fontFamiliesMapToEmbeddedFonts()
{
    QFETCH(QString, embeddedName);
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QCOMPARE(embeddedfonts::family(embeddedName), family);

    // Asking by our own name, as QML does, reaches the same face in the right weight.
    QFont font(embeddedName);
    font.setBold(bold);
    const QRawFont raw = QRawFont::fromFont(font);
    QVERIFY(raw.isValid());
    // The engine may report the family in lower case when reached through a substitution.
    QCOMPARE(raw.familyName().toLower(), family.toLower());
    // Compares two booleans, so the regular rows fail on a bold face just as the bold row fails on
    // a regular one.
    QCOMPARE(raw.weight() >= QFont::Bold, bold);
}

void ArtworkTest::embeddedFontsCoverTheirScripts_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("drawnBy"); // empty: any font, by fallback
    QTest::newRow("Latin") << "ArialEmbedded" << QStringLiteral("In the beginning God created") << "Liberation Sans";
    QTest::newRow("Latin accents") << "ArialEmbedded" << QStringLiteral("Reina-Valera: «Dios amó al mundo»")
                                   << "Liberation Sans";
    QTest::newRow("Tamil") << "Tamil" << QStringLiteral("ஆதியிலே தேவன் வானத்தையும் பூமியையும் சிருஷ்டித்தார்")
                           << "Lohit Tamil";
    // Chinese is not embedded; the platform's CJK font must take over.
    QTest::newRow("Chinese by fallback") << "ArialEmbedded" << QStringLiteral("起初神创造天地") << QString();
}

void ArtworkTest::embeddedFontsCoverTheirScripts()
{
    QFETCH(QString, family);
    QFETCH(QString, text);
    QFETCH(QString, drawnBy);

    const QList<QGlyphRun> runs = shape(text, family);
    QVERIFY(!runs.isEmpty());
    int glyphs = 0;
    for (const QGlyphRun& run : runs) {
        // Checked for each run because the layout starts a new run when it switches fonts, so one
        // character borrowed from another font is enough to fail.
        if (!drawnBy.isEmpty())
            QCOMPARE(run.rawFont().familyName().toLower(), drawnBy.toLower());
        for (quint32 index : run.glyphIndexes()) {
            // Index 0 is the font's missing-glyph entry. The fallback row therefore fails on a
            // machine without a font for Chinese.
            QVERIFY2(index != 0, qPrintable(QStringLiteral("missing glyph in %1").arg(run.rawFont().familyName())));
            ++glyphs;
        }
    }
    QVERIFY(glyphs > 0);

    // And it puts ink on the page.
    QImage image(900, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QFont font(family);
    font.setPixelSize(32);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The point is the start of the baseline, not the top corner: y = 44 leaves 16 of the 60 rows
    // for descenders and marks below the line.
    painter.drawText(QPointF(4, 44), text);
    painter.end();
    int inked = 0;
    meanColour(image, 128, &inked);
    QVERIFY(inked > 200);
}

// Fonts and painting need a GUI application object, which this macro creates before running the
// slots.
QTEST_MAIN(ArtworkTest)
#include "tst_artwork.moc"
