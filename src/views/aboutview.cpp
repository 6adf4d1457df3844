/*
 * Assembles the three texts of the About screen when initAboutLabels() is called. The title and
 * the project paragraphs come from translated strings, and the credits are read from the Markdown
 * files in the credits folder. All three are stored before the single change signal, so QML never
 * sees a half-updated set.
 */
#include "views/aboutview.h"

#include "app/kindrel.h"
#include "model/global.h"
#include "platform/files.h"

#include <QDir>

namespace {

// Bible texts first, then the rest by name.
QStringList creditFiles(const QDir& dir)
{
    // Sorted by name, so the order does not depend on the file system; without a texts.md the
    // sorted list stays as it is.
    QStringList names = dir.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
    const QString first = QStringLiteral("texts.md");
    if (names.removeOne(first))
        names.prepend(first);
    return names;
}

} // namespace

QString AboutView::supportEmail()
{
    return QStringLiteral(KINDREL_SUPPORT_EMAIL);
}

QString AboutView::textSource()
{
    return QStringLiteral(KINDREL_TEXT_SOURCE);
}

void AboutView::initAboutLabels()
{
    aboutTitleText_ = tr("Kindrel Bible Reader for Android Ver ") + Global::appVersion + QStringLiteral("\n\n") + supportEmail() + QStringLiteral("\n\n");
    // The arg() call belongs to the last tr() alone, so a %1 in an earlier paragraph would stay
    // unreplaced.
    aboutText_ = tr("Thank you for reading with Kindrel and for helping it along.") + u'\n'
        + tr("Donations pay for the further development of the application. Kindrel is not run by a "
             "registered non-profit body and cannot issue receipts for donations; if you need a receipt, "
             "please give to another charitable non-profit instead.")
        + QStringLiteral("\n\n")
        + tr("The artwork of the application, its pictures and backgrounds, is used under the GNU Free "
             "Documentation License. The button icons are the KDE community's Breeze icons, under the GNU "
             "Lesser General Public License, version 3 or later.")
        + QStringLiteral("\n\n")
        + tr("The Bible texts were obtained from %1, which publish Bible texts freely as open files, and were "
             "adapted for this application. This software grants no rights over the texts; each keeps the terms "
             "of its publisher, listed below.")
              .arg(textSource())
        + QStringLiteral("\n\n");

    // The loop below appends, so a second call would otherwise repeat every credit.
    creditsText_.clear();
    if (kindrel* app = kindrel::instance()) {
        const QDir dir(app->assetPath(QStringLiteral("assets/credits")));
        for (const QString& name : creditFiles(dir)) {
            // A file that yields no bytes is skipped and the others still show.
            if (const auto bytes = files::readAll(dir.filePath(name), 256 * 1024))
                creditsText_ += QString::fromUtf8(*bytes).trimmed() + QStringLiteral("\n\n");
        }
    }
    emit textsChanged();
}
