#pragma once

#include <QByteArray>
#include <QCborValue>

// JSON for a person to read: keys in the record's own order, lists of plain values on one line.
QByteArray stateAsJson(const QCborValue& value);
