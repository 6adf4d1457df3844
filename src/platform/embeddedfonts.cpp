#include "platform/embeddedfonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QResource>
#include <QLoggingCategory>
#include <QStringList>
#include <future>
#ifdef KINDREL_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

Q_LOGGING_CATEGORY(lcFonts, "kindrel.fonts")

#ifdef KINDREL_HAVE_EMBEDDED_FONTS
// A resource compiled into a static library is only registered when its initialiser runs; the
// macro declares that initialiser, so it must stand outside any namespace.
static void initFontResources()
{
    Q_INIT_RESOURCE(kindrelfonts);
}
#endif

namespace embeddedfonts {
namespace {

struct EmbeddedFamily {
    const char* name;
    QStringList files;
};

const QList<EmbeddedFamily>& table()
{
    static const QList<EmbeddedFamily> families {
        // Liberation Sans has Arial's metrics, so layouts measured for Arial hold.
        { "ArialEmbedded",
            { QStringLiteral(":/kindrel/fonts/LiberationSans-Regular.ttf"),
                QStringLiteral(":/kindrel/fonts/LiberationSans-Bold.ttf") } },
        { "Tamil", { QStringLiteral(":/kindrel/fonts/Lohit-Tamil.ttf") } },
    };
    return families;
}

std::shared_future<void>& systemConfiguration()
{
    static std::shared_future<void> reading;
    return reading;
}

// Our name -> registered family; filled once by registerAll().
QHash<QString, QString>& registeredFamilies()
{
    static QHash<QString, QString> families;
    return families;
}

// A font stored as it is in the binary is handed over in place: read through a file, each
// would be copied onto the heap and held there for the life of the process.
int addFont(const QString& file)
{
    const QResource resource(file);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression && resource.data())
        return QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size())));
    return QFontDatabase::addApplicationFont(file);
}

} // namespace

void readSystemConfigurationAhead()
{
#ifdef KINDREL_HAVE_FONTCONFIG
    if (!systemConfiguration().valid())
        systemConfiguration() = std::async(std::launch::async, [] { FcInit(); }).share();
#endif
}

bool registerAll()
{
    static const bool outcome = [] {
        // Two first readings at once would each do the whole work.
        if (systemConfiguration().valid())
            systemConfiguration().wait();
#ifdef KINDREL_HAVE_EMBEDDED_FONTS
        initFontResources();
#endif
        bool ok = true;
        for (const EmbeddedFamily& entry : table()) {
            const QString name = QString::fromLatin1(entry.name);
            QString realFamily;
            for (const QString& file : entry.files) {
                const int id = addFont(file);
                const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
                if (families.isEmpty()) {
                    qCWarning(lcFonts) << "cannot register" << file << "for" << name;
                    ok = false;
                    continue;
                }
                if (realFamily.isEmpty())
                    realFamily = families.first();
            }
            if (realFamily.isEmpty())
                continue;
            registeredFamilies().insert(name, realFamily);
            // Lets QML and QFont ask for "ArialEmbedded" or "Tamil" directly.
            QFont::insertSubstitution(name, realFamily);
        }
        // Adding fonts leaves the system's fonts unlisted until the first text asks; listing
        // them here, on the caller's thread, spares the user-interface thread that work.
        QFontDatabase::families();
        return ok;
    }();
    return outcome;
}

QString family(const QString& embeddedName)
{
    return registeredFamilies().value(embeddedName, embeddedName);
}

QString installedFamilyFor(const QString& name)
{
    QString found;
#ifdef KINDREL_HAVE_FONTCONFIG
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return found;
    const QByteArray utf8 = name.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family)
            found = QString::fromUtf8(reinterpret_cast<const char*>(family));
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    if (!found.isEmpty() && !QFontDatabase::families().contains(found))
        found.clear();
#else
    Q_UNUSED(name);
#endif
    return found;
}

} // namespace embeddedfonts
