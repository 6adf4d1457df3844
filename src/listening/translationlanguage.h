#pragma once

#include <QLocale>
#include <QString>

// The language a translation is written in, told from its catalog name, which starts with
// the language in its own words ("Español - Reina-Valera 1909") or in English. The C locale
// when the name tells none.
QLocale translationLanguage(const QString& catalogName);
