#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class BibleDownload;
class kindrel;

// The Manage Bibles screen: every translation of the catalog by name; downloads one that
// is absent, deletes a downloaded one after a confirmation, and makes a present one the
// primary or secondary translation. The library's commentaries follow the translations in the
// list and are downloaded and deleted the same way; Settings chooses among those present.
class ManageBiblesView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList bibleNames READ bibleNames NOTIFY listChanged)
    // The rows: the translations by name, then the commentaries in catalog order.
    Q_PROPERTY(QStringList rowNames READ rowNames NOTIFY listChanged)
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY stateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY stateChanged)
    Q_PROPERTY(QString fileStatusText READ fileStatusText NOTIFY stateChanged)
    Q_PROPERTY(bool primaryEnabled READ primaryEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool secondaryEnabled READ secondaryEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool downloadEnabled READ downloadEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool delEnabled READ delEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool downloadInProgress READ downloadInProgress NOTIFY stateChanged)
    // The share received, 0 to 1, while a download runs whose length the server announced; -1 otherwise.
    Q_PROPERTY(double progressFraction READ progressFraction NOTIFY stateChanged)

public:
    using QObject::QObject;

    // "Downloading... " takes the kilobytes received: bytes / 1000 with no trailing zeros.
    static QString kilobytes(qint64 bytes);

    Q_INVOKABLE void initBiblesList();
    Q_INVOKABLE void bibleSelected(int row);
    Q_INVOKABLE void setBible1();
    Q_INVOKABLE void setBible2();
    Q_INVOKABLE void startDownload();
    // After the user confirmed the deletion of the selected translation.
    Q_INVOKABLE void delBible();

    QStringList bibleNames() const { return bibleNames_; }
    QStringList rowNames() const;
    // The commentary of the selected row (its index among the catalog's), or -1 on a translation.
    int commentaryIndex() const { return commentaryIndex_; }
    int selectedRow() const { return selectedRow_; }
    QString statusText() const { return statusText_; }
    QString fileStatusText() const { return fileStatusText_; }
    bool primaryEnabled() const { return primaryEnabled_; }
    bool secondaryEnabled() const { return secondaryEnabled_; }
    bool downloadEnabled() const { return downloadEnabled_; }
    bool delEnabled() const { return delEnabled_; }
    bool downloadInProgress() const { return downloadInProgress_; }
    double progressFraction() const { return progressFraction_; }
    int bibleIndex() const { return bibleIndex_; }
    int indexDownloading() const { return indexDownloading_; }
    bool firstError() const { return firstError_; }

signals:
    void listChanged();
    void stateChanged();

private:
    void setButtonsState();
    void setCommentaryButtonsState();
    bool commentaryPresent(int index) const;
    void delCommentary();
    void catalogChanged();
    // Makes the selected translation the primary or secondary one.
    void choose(int& selected, void (kindrel::*load)());
    void setStatusText();
    void setFileStatus(const QString& text);
    void downloadBible();
    // Shows the download's progress and outcome here, from where it stands now.
    void follow(BibleDownload* download);
    void downloadFinished(int result);

    QStringList bibleNames_;
    int selectedRow_ = -1;
    int bibleIndex_ = -1;
    int commentaryIndex_ = -1;
    // What the followed download fetches: a translation or a commentary.
    bool downloadingCommentary_ = false;
    int indexDownloading_ = -1;
    bool downloadInProgress_ = false;
    bool firstError_ = true;
    QString statusText_;
    QString fileStatusText_;
    bool primaryEnabled_ = false;
    bool secondaryEnabled_ = false;
    bool downloadEnabled_ = false;
    bool delEnabled_ = false;
    double progressFraction_ = -1;
    bool followingCatalog_ = false;
    QPointer<BibleDownload> followed_;
};
