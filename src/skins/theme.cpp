/*
 * Holds the table of themes and tells QML which row is in use. refresh() copies the row number
 * from Global::theme and signals only a real change; the property getters then look their values
 * up in that row. The static functions answer for any row without touching the current one.
 */
#include "skins/theme.h"

#include "model/global.h"
#include "platform/assets.h"

namespace {
// The row order is the meaning of the theme number, so moving a row changes what an existing
// number selects. A missing row would still compile and leave null names.
constexpr ThemeEntry kThemes[Theme::kCount] = {
    { "White", "ApplicationSkin1", "assets/images/White.png", 0x000000, 0xF7F7F5, false, 0x0B4A94, 0x0B4A94, 0xFFFFFF, 0xB00000 },
    { "Black", "ApplicationSkin2", "assets/images/Black.png", 0xFFFFFF, 0x101010, true, 0x8CC4FF, 0x8CC4FF, 0x000000, 0xFF7A7A },
    { "Light Wood", "ApplicationSkin3", "assets/images/LightWood.png", 0x000000, 0xD9BC8C, false, 0x083A78, 0x0B4A94, 0xFFFFFF, 0x800000 },
    { "Dark Wood", "ApplicationSkin4", "assets/images/DarkWood.png", 0xFFFFFF, 0x3E2718, true, 0x9CCCFF, 0x9CCCFF, 0x000000, 0xFF9A90 },
};
} // namespace

const ThemeEntry& Theme::entry(int theme)
{
    return kThemes[isValid(theme) ? theme : 0];
}

unsigned Theme::fontColorFor(int theme)
{
    // An invalid theme gets black by itself here, not through the first row's colour.
    return isValid(theme) ? kThemes[theme].textColor : 0x000000;
}

unsigned Theme::wordsOfChristColorFor(int theme)
{
    return entry(theme).wordsOfChristColor;
}

QUrl Theme::pictureUrl(int theme)
{
    const QString relative = QLatin1StringView(entry(theme).picture);
    if (const Assets* assets = Assets::current())
        return assets->pictureUrl(relative);
    return QUrl(relative);
}

Theme::Theme(QObject* parent) : QObject(parent)
{
    refresh();
    // Skin changes are followed only if the Assets object already exists at this point.
    if (Assets* assets = Assets::current())
        connect(assets, &Assets::skinApplied, this, &Theme::refresh);
    connect(&Global::notifier(), &GlobalNotifier::buttonSizeChanged, this, &Theme::buttonSizeChanged);
}

void Theme::refresh()
{
    if (!isValid(Global::theme) || Global::theme == index_)
        return;
    index_ = Global::theme;
    emit changed();
}

QString Theme::name() const
{
    return QLatin1StringView(entry(index_).name);
}

QString Theme::skinName() const
{
    return QLatin1StringView(entry(index_).skin);
}

// In table order, so a position in the list is also a theme number.
QStringList Theme::names() const
{
    QStringList list;
    for (const ThemeEntry& t : kThemes)
        list << QLatin1StringView(t.name);
    return list;
}

double Theme::buttonWidth() const
{
    return Global::buttonWidth();
}

double Theme::buttonHeight() const
{
    return Global::buttonHeight();
}
