/*
 * Logs and keeps each notice before telling listeners of it.
 */
#include "app/notices.h"

#include "app/applog.h"

void Notices::add(const QString& text)
{
    qCWarning(lcApp) << text;
    all_ << text;
    emit added();
}
