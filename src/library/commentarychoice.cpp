/*
 * Decides which commentaries can be shown and where the chosen one lies. The file system is asked
 * at each call, so a deleted file drops out of the list and its choice falls back to the shipped
 * path without any state to update.
 */
#include "library/commentarychoice.h"

#include "library/catalog.h"
#include "library/commentary.h"
#include "library/downloadcheck.h"

#include <QDir>
#include <QFileInfo>

namespace commentarychoice {

namespace {

class Names {
    // Gives tr() to code outside a QObject, under the translation context CommentaryChoice.
    Q_DECLARE_TR_FUNCTIONS(CommentaryChoice)
public:
    static QString shipped() { return tr("Concise Commentary (built in)"); }
};

} // namespace

QList<Offered> onDevice(const CatalogDocument* catalog, const QString& dataDir)
{
    QList<Offered> offered { { Names::shipped(), QString() } };
    if (!catalog)
        return offered;
    for (const CommentaryEntry& c : catalog->commentaries)
        if (QFileInfo(QDir(dataDir).filePath(c.fileName)).isFile())
            offered << Offered { c.name, c.fileName };
    return offered;
}

QString pathOf(const QString& chosenFile, const CatalogDocument* catalog, const QString& dataDir,
               const QString& shippedPath)
{
    if (chosenFile.isEmpty() || !catalog)
        return shippedPath;
    for (const CommentaryEntry& c : catalog->commentaries) {
        if (c.fileName != chosenFile)
            continue;
        const QString path = QDir(dataDir).filePath(c.fileName);
        // The first match decides: parsing keeps file names unique, so no later entry could offer
        // another file.
        return QFileInfo(path).isFile() ? path : shippedPath;
    }
    return shippedPath;
}

bool isUsableLibraryCommentary(const QByteArray& bytes)
{
    if (!isCheckedLibraryDocument(bytes))
        return false;
    // A checked document may still hold no commentary, so it is parsed in full and must yield an
    // entry.
    const std::unique_ptr<Commentary> cmty
        = Commentary::parse(DocumentSource::fromBytes(std::string_view(bytes.constData(), size_t(bytes.size()))));
    return cmty && cmty->totalEntries() > 0;
}

} // namespace commentarychoice
