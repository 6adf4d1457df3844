#pragma once

#include "bookorder.h"
#include "companion.h"
#include "placement.h"
#include "publish.h"
#include "schemes.h"
#include "source.h"

#include <QString>

#include <optional>
#include <string>

// One import: read a source, place its verses, and publish it unless it is defective.
namespace libraryimport {

struct ImportOptions {
    QString file;
    QString libraryDir;
    std::string shortName;
    std::string name;
    bool rtl = false;
    std::optional<Scheme> scheme;
    bool force = false;
};

struct ImportResult {
    bool published = false;
    QString error; // why nothing was read or written
    Format format = Format::Zefania;
    qint64 bytes = 0;
    BookOrder order;
    Placement placement;
    std::vector<std::string> bookTitles, shortBookTitles;
    std::string namesNote;
    int headingsLeftOut = 0;
    Companion study;
    std::vector<std::string> marksLeftOut; // the source's marks that could not be read
    std::vector<std::vector<int>> shape; // [canon book] -> the highest verse number of each source chapter
    std::optional<Published> where;
};

ImportResult runImport(const ImportOptions& options, const Schemes& schemes);
std::string formatReport(const ImportResult& result, const ImportOptions& options);

} // namespace libraryimport
