/*
 * Applies each setting to Global, saves it and emits changed, so the screen reads the new values
 * back. The plain getters hold no copy of their own; only the slider maxima and the label texts
 * belong to the object. init derives those from Global when the screen opens, and updateSuperSize
 * derives them again because switching the mode can alter both font sizes.
 */
#include "views/settingsview.h"

#include "app/kindrel.h"
#include "model/global.h"
#include "skins/theme.h"

#include <cmath>

namespace {

QString wholeNumber(double value)
{
    // Rounds for display only, halves away from zero: 14.5 shows as 15 while the stored size stays
    // 14.5.
    return QString::number(std::lround(value));
}

} // namespace

bool SettingsView::superSized() const { return Global::superSized; }
bool SettingsView::parallelMode() const { return Global::parallelMode; }
bool SettingsView::sidebysideMode() const { return Global::sidebysideMode; }
bool SettingsView::notesToggle() const { return Global::notesToggle; }
int SettingsView::theme() const { return Global::theme; }
double SettingsView::fontSize() const { return Global::fontSize; }
double SettingsView::noteFontSize() const { return Global::noteFontSize; }
double SettingsView::noteBoxSize() const { return Global::noteBoxSize; }

void SettingsView::init()
{
    const double max = Global::superSized ? kLargeMax : kSmallMax;
    fontSizeMax_ = noteFontSizeMax_ = max;
    setLabels();
    emit changed();
}

// Emits nothing itself; callers follow it with changed, directly or through save.
void SettingsView::setLabels()
{
    fontSizeLabel_ = tr("Font Size = ") + wholeNumber(Global::fontSize);
    noteFontSizeLabel_ = tr("Commentary Font Size = ") + wholeNumber(Global::noteFontSize);
    noteBoxSizeLabel_ = tr("Commentary Box Size = ") + wholeNumber(Global::noteBoxSize) + u'%';
}

void SettingsView::save()
{
    // Without an application object the save is skipped, but the screen is still refreshed.
    if (kindrel* app = kindrel::instance())
        app->saveSharedObjectData();
    emit changed();
}

void SettingsView::manageBiblesButton_click()
{
    if (kindrel* app = kindrel::instance())
        app->pushScreen(QStringLiteral("ManageBiblesView"));
}

void SettingsView::updateTheme(int position)
{
    // An invalid position is dropped before it can reach Global or the saved data.
    if (!Theme::isValid(position))
        return;
    Global::theme = position;
    save();
    if (kindrel* app = kindrel::instance())
        app->setCustomSkin();
}

void SettingsView::updateParallel(bool on)
{
    Global::parallelMode = on;
    save();
}

void SettingsView::updateSidebyside(bool on)
{
    Global::sidebysideMode = on;
    save();
}

void SettingsView::updateNotes(bool on)
{
    Global::notesToggle = on;
    save();
}

SettingsView::Maxima SettingsView::applySuperSize(bool on)
{
    Global::superSized = on;
    if (on) {
        Global::setButtonSize(81 * Global::superSizeMult, 65 * Global::superSizeMult);
        return {kLargeMax, kLargeNoteMaxAfterSwitch};
    }
    // Leaving large mode pulls the sizes under the smaller limit: 100 becomes 48, while 20 stays.
    // Entering it leaves them alone.
    Global::fontSize = std::min(Global::fontSize, kSmallMax);
    Global::noteFontSize = std::min(Global::noteFontSize, kSmallMax);
    Global::setButtonSize(81, 65);
    return {kSmallMax, kSmallMax};
}

void SettingsView::updateSuperSize(bool on)
{
    const Maxima maxima = applySuperSize(on);
    fontSizeMax_ = maxima.fontSize;
    noteFontSizeMax_ = maxima.noteFontSize;
    // Needed after the switch, since the sizes named in the labels may just have been cut.
    setLabels();
    save();
}

void SettingsView::changeFontSize(double value)
{
    Global::fontSize = value;
    fontSizeLabel_ = tr("Font Size = ") + wholeNumber(value);
    save();
}

void SettingsView::changeNoteFontSize(double value)
{
    Global::noteFontSize = value;
    noteFontSizeLabel_ = tr("Commentary Font Size = ") + wholeNumber(value);
    save();
}

void SettingsView::changeNoteBoxSize(double value)
{
    Global::noteBoxSize = value;
    // The label rounds and the setting does not: 33.6 is stored as such and shown as "34%".
    noteBoxSizeLabel_ = tr("Commentary Box Size = ") + wholeNumber(value) + u'%';
    save();
}
