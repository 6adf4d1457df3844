#pragma once

#include <QAbstractListModel>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The verses a search found, in canon order, each with its reference and its text with the
// matched words emphasised; `bookHeader` names the book and how many of its verses matched.
class SearchResultsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role { ReferenceRole = Qt::UserRole + 1, TextRole, BookHeaderRole };
    struct Row {
        int book, chapter, verse;
        QString reference;
        QString text; // rich text
        QString bookHeader;
    };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(QList<Row> rows);
    const QList<Row>& rows() const { return rows_; }

private:
    QList<Row> rows_;
};

// The search screen: a query, the translation to search (primary or secondary), a scope,
// and the verses found; a tap on one opens the reader there.
class SearchView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList translations READ translations NOTIFY choicesChanged)
    Q_PROPERTY(QStringList scopes READ scopes NOTIFY choicesChanged)
    Q_PROPERTY(int translation READ translation WRITE setTranslation NOTIFY choicesChanged)
    Q_PROPERTY(int scope READ scope WRITE setScope NOTIFY choicesChanged)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY choicesChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY choicesChanged)
    Q_PROPERTY(SearchResultsModel* results READ results CONSTANT)
    Q_PROPERTY(QString summary READ summary NOTIFY summaryChanged)
public:
    explicit SearchView(QObject* parent = nullptr);

    QStringList translations() const { return translations_; }
    QStringList scopes() const { return scopes_; }
    int translation() const { return translation_; }
    void setTranslation(int index);
    int scope() const { return scope_; }
    void setScope(int index);
    bool rightToLeft() const;
    QString fontFamily() const;
    SearchResultsModel* results() { return &results_; }
    QString summary() const { return summary_; }

    Q_INVOKABLE void initSearch();
    // An empty query does nothing; one that finds nothing says so.
    Q_INVOKABLE void search(const QString& query);
    Q_INVOKABLE void openResult(int row);

signals:
    void choicesChanged();
    void summaryChanged();

private:
    int bibleIndex() const;

    QStringList translations_;
    QStringList scopes_;
    int translation_ = 0;
    int scope_ = 0;
    SearchResultsModel results_;
    QString summary_;
};
