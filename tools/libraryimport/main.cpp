// Publishes a Bible text that circulates as Zefania XML or USFX into a download library: every
// verse at its King James position, the text document beside the others, and the next catalog
// version with its entry appended.
//
//   libraryimport --library DIR --mapping FILE SOURCE --short NAME --name "FULL NAME"
//                 [--rtl] [--versification SCHEME] [--force]
//
// FILE is the Hebrew-English verse correspondence (bibledit-data's mapping/English.txt). The
// report goes to standard output; exit status 0 when published, 1 when refused, 2 for bad usage.

#include "importer.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

using namespace libraryimport;

namespace {

int usage()
{
    std::fprintf(stderr,
        "usage: libraryimport --library DIR --mapping FILE SOURCE --short NAME --name \"FULL NAME\"\n"
        "                     [--rtl] [--versification KJV|Hebrew|NRSV|Synodal|Vulgate] [--force]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ImportOptions options;
    QString mappingPath;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == u"--library"_qs && hasValue)
            options.libraryDir = args[++i];
        else if (a == u"--mapping"_qs && hasValue)
            mappingPath = args[++i];
        else if (a == u"--short"_qs && hasValue)
            options.shortName = args[++i].toStdString();
        else if (a == u"--name"_qs && hasValue)
            options.name = args[++i].toStdString();
        else if (a == u"--versification"_qs && hasValue) {
            options.scheme = schemeFromName(args[++i].toStdString());
            if (!options.scheme) {
                std::fprintf(stderr, "libraryimport: unknown versification %s\n", qPrintable(args[i]));
                return usage();
            }
        } else if (a == u"--rtl"_qs)
            options.rtl = true;
        else if (a == u"--force"_qs)
            options.force = true;
        else if (!a.startsWith(u"--"_qs) && options.file.isEmpty())
            options.file = a;
        else
            return usage();
    }
    if (options.file.isEmpty() || options.libraryDir.isEmpty() || mappingPath.isEmpty() || options.shortName.empty())
        return usage();

    QFile mapping(mappingPath);
    if (!mapping.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "libraryimport: cannot read %s (install the Debian package bibledit-data)\n",
            qPrintable(mappingPath));
        return 1;
    }
    QString error;
    const std::optional<Schemes> schemes = Schemes::load(mapping.readAll(), &error);
    if (!schemes) {
        std::fprintf(stderr, "libraryimport: %s: %s\n", qPrintable(mappingPath), qPrintable(error));
        return 1;
    }
    const ImportResult result = runImport(options, *schemes);
    const std::string report = formatReport(result, options);
    std::fputs(report.c_str(), stdout);
    return result.published ? 0 : 1;
}
