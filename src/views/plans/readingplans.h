#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The reading plans screen: all plans or the user's own list, the chosen plan's name and
// description, adding it to or taking it off the list, resetting it, opening its days.
class ReadingPlans : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList sortItems READ sortItems CONSTANT)
    Q_PROPERTY(int sortType READ sortType NOTIFY listChanged)
    Q_PROPERTY(QStringList rpList READ rpList NOTIFY listChanged)
    Q_PROPERTY(int selectedLine READ selectedLine NOTIFY selectionChanged)
    Q_PROPERTY(QString rpText READ rpText NOTIFY selectionChanged)
    Q_PROPERTY(QString addButtonText READ addButtonText NOTIFY selectionChanged)
    Q_PROPERTY(bool planSelected READ planSelected NOTIFY selectionChanged)
public:
    using QObject::QObject;

    QStringList sortItems() const;
    int sortType() const;
    QStringList rpList() const { return rpList_; }
    int selectedLine() const { return selectedLine_; }
    QString rpText() const { return rpText_; }
    QString addButtonText() const { return addButtonText_; }
    // The add and open buttons and the reset item act only while a plan is selected.
    bool planSelected() const { return selectedLine_ >= 0; }
    int currentRP() const { return currentRP_; }
    QList<int> RPIndex() const { return RPIndex_; }

    Q_INVOKABLE void initNotesList();
    Q_INVOKABLE void updateSort(int sortType);
    Q_INVOKABLE void rpSelected(int line);
    Q_INVOKABLE void toggleMyRP();
    Q_INVOKABLE void resetRP();
    Q_INVOKABLE void openSelectedPlan();
    Q_INVOKABLE void openImport();

signals:
    void listChanged();
    void selectionChanged();
    void scrollToTopRequested();

private:
    void updateRPList();
    // Said above the description while the shipped plans cannot be read.
    QString unreadableNotice() const;

    QStringList rpList_;
    QList<int> RPIndex_;
    int selectedLine_ = -1;
    int currentRP_ = -1;
    QString rpText_;
    QString addButtonText_ = QStringLiteral("Add To My Reading List");
    bool builtInUnreadable_ = false;
};
