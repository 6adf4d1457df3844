/*
 * Passes two reader options through to Global, which holds the values, and saves each change
 * before announcing it.
 */
#include "study/studysettings.h"

#include "app/kindrel.h"
#include "model/global.h"

bool StudySettings::sectionHeadings() const { return Global::sectionHeadings; }
bool StudySettings::redLetters() const { return Global::redLetters; }

void StudySettings::setSectionHeadings(bool on)
{
    Global::sectionHeadings = on;
    save();
}

void StudySettings::setRedLetters(bool on)
{
    Global::redLetters = on;
    save();
}

void StudySettings::save()
{
    // Without an application object nothing is stored, but changed() is still emitted.
    if (kindrel* app = kindrel::instance())
        app->saveSharedObjectData();
    emit changed();
}
