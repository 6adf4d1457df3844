#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The About screen: the version line with the support contact, a few paragraphs about the
// project, and the credits of everything the application ships that others made.
class AboutView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString aboutTitleText READ aboutTitleText NOTIFY textsChanged)
    Q_PROPERTY(QString aboutText READ aboutText NOTIFY textsChanged)
    Q_PROPERTY(QString creditsText READ creditsText NOTIFY textsChanged)

public:
    using QObject::QObject;

    static QString supportEmail();
    static QString textSource();

    Q_INVOKABLE void initAboutLabels();

    QString aboutTitleText() const { return aboutTitleText_; }
    QString aboutText() const { return aboutText_; }
    // The credit files beside the application, as one Markdown text.
    QString creditsText() const { return creditsText_; }

signals:
    void textsChanged();

private:
    QString aboutTitleText_;
    QString aboutText_;
    QString creditsText_;
};
