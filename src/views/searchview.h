#pragma once

#include <QAbstractListModel>
#include <QFutureWatcher>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>

class BibleText;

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

// What the search screen keeps for the rest of the run, so that coming back from a verse it
// opened, or opening it again, finds the query, the choices and the verses found as they were.
struct SearchSession {
    QString query; // as typed
    int bible = -1; // catalog index of the translation to search
    int scope = 0;
    int book = 0; // the book the last scope names
    QList<SearchResultsModel::Row> rows;
    QString summary;
    bool pending = false; // a search was started whose verses never arrived
    int openedRow = -1; // the verse last opened, and how far below the list's top it stood
    double openedRowOffset = 0;
    // The last text searched, which keeps its word index; another translation than the two
    // loaded ones is read for searching and held only here.
    int textBible = -1;
    std::shared_ptr<const BibleText> text;
};

// The search screen: a query, the translation to search (any on the device), a scope, and
// the verses found; a tap on one opens the reader there. A translation's word index is built
// on a worker the first time it is searched; the verses come back to this screen, and to
// nothing if it is gone by then.
class SearchView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QStringList translations READ translations NOTIFY choicesChanged)
    Q_PROPERTY(QStringList scopes READ scopes NOTIFY choicesChanged)
    Q_PROPERTY(int translation READ translation WRITE setTranslation NOTIFY choicesChanged)
    Q_PROPERTY(int scope READ scope WRITE setScope NOTIFY choicesChanged)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY choicesChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY choicesChanged)
    Q_PROPERTY(SearchResultsModel* results READ results CONSTANT)
    Q_PROPERTY(QString summary READ summary NOTIFY summaryChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY summaryChanged)
    Q_PROPERTY(int openedRow READ openedRow CONSTANT)
    Q_PROPERTY(double openedRowOffset READ openedRowOffset CONSTANT)
public:
    explicit SearchView(QObject* parent = nullptr);

    QString query() const;
    void setQuery(const QString& query);
    QStringList translations() const { return translations_; }
    QStringList scopes() const { return scopes_; }
    int translation() const;
    // Another translation or scope: the verses found no longer answer them, so the query is
    // searched again.
    void setTranslation(int index);
    int scope() const;
    void setScope(int index);
    bool rightToLeft() const;
    QString fontFamily() const;
    SearchResultsModel* results() { return &results_; }
    QString summary() const;
    // From the start of a search until its verses, or what stopped it, are shown.
    bool busy() const { return busy_; }
    int openedRow() const;
    double openedRowOffset() const;
    // Catalog indexes of the translations offered, in the order shown.
    const QList<int>& translationIndexes() const { return bibles_; }

    Q_INVOKABLE void initSearch();
    // An empty query does nothing; one that finds nothing says so.
    Q_INVOKABLE void search(const QString& query);
    // `offset`: how far below the top of the list the row stood, to show it there again.
    Q_INVOKABLE void openResult(int row, double offset = 0);

    struct Outcome;

signals:
    void queryChanged();
    void choicesChanged();
    void summaryChanged();

private:
    SearchSession& session() const;
    void searchAgainIfSearched();
    void showOutcome();
    void setSummary(const QString& summary, bool busy = false);
    QString lastScopeName() const;

    QStringList translations_;
    QList<int> bibles_;
    QStringList scopes_;
    SearchResultsModel results_;
    QString summary_;
    // Counts the searches started; what a worker brings back for an earlier one is dropped.
    int generation_ = 0;
    bool busy_ = false;
    QFutureWatcher<std::shared_ptr<Outcome>> watcher_;
};
