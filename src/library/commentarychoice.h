#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

class CatalogDocument;

// The commentaries the notes panel can show: the shipped one, and each of the catalog's whose
// file a download put on the device. The state keeps the choice by file name (empty for the
// shipped one), so a catalog that lists them in another order changes nothing.
namespace commentarychoice {

struct Offered {
    QString name;
    QString fileName; // empty: the shipped commentary
};

// The shipped one first, then the catalog's present in dataDir, in catalog order.
QList<Offered> onDevice(const CatalogDocument* catalog, const QString& dataDir);

// Where the chosen commentary lies: its file in dataDir while the catalog lists it and the file
// is there; otherwise (nothing chosen, deleted, no longer listed) the shipped one.
QString pathOf(const QString& chosenFile, const CatalogDocument* catalog, const QString& dataDir,
               const QString& shippedPath);

// Whether downloaded bytes are a checked library document that reads as a commentary with
// at least one entry, so a stored download can always be shown.
bool isUsableLibraryCommentary(const QByteArray& bytes);

} // namespace commentarychoice
