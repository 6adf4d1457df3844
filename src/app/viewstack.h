#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>

// The main window's stack of screens: every screen it can show, by the name screens use to
// open it, and the three moves the window's stack offers.
class ViewStack {
public:
    static QUrl screenUrl(const QString& name); // empty for a name no screen has

    void setWindow(QObject* window) { window_ = window; }
    QObject* window() const { return window_; }

    void push(const QString& name, const QVariant& data = {});
    void pop();
    void popToFirst();
    // Sets a property of the screen named `name` nearest the top, when there is one.
    void setOnNearest(const QString& name, const QString& property, const QVariant& value);
    // Another start on the same data asks for the window that already shows it.
    void bringToFront();

private:
    QPointer<QObject> window_;
};
