#pragma once

#include <QString>
#include <QStringView>

// StyledText of plain text: its markup characters escaped, line feeds as breaks.
QString escapedForStyledText(QStringView text);
// The same, added to the end of `out`.
void appendEscapedForStyledText(QString& out, QStringView text);
