/*
 * Turns typed text into suggestions and opens the reader at the place chosen. Typing rebuilds the
 * rows and clears the choice. Enter then goes through the chosen row if there is one, and
 * otherwise through the parser, whose reason is kept when it refuses. A book row feeds its name
 * back as new text, while a place goes to the reader.
 */
#include "study/gotoreference.h"

#include "app/kindrel.h"
#include "model/global.h"

GoToReference::GoToReference(QObject* parent)
    : QObject(parent)
    , parser_(Global::bookNames, Global::shortBookNames, Global::bookNames2)
{
}

void GoToReference::setText(const QString& text)
{
    if (text == text_)
        return;
    // The fields change before the first signal, so a slot that reads them back finds the new rows
    // with none chosen.
    text_ = text;
    rows_ = suggestReferences(parser_, text_);
    current_ = -1;
    setReason({});
    emit textChanged();
    emit suggestionsChanged();
    emit currentChanged();
}

QStringList GoToReference::suggestions() const
{
    QStringList labels;
    for (const auto& row : rows_)
        labels << row.label;
    return labels;
}

void GoToReference::setCurrent(int row)
{
    // -1 stands for the field itself. With three rows the range is -1 to 2; with none, only -1 is
    // left.
    row = std::clamp(row, -1, int(rows_.size()) - 1);
    if (row == current_)
        return;
    current_ = row;
    emit currentChanged();
}

void GoToReference::move(int step)
{
    setCurrent(current_ + step);
}

QString GoToReference::accept()
{
    if (current_ >= 0)
        return choose(current_);
    const auto result = parser_.parse(text_);
    if (!result.ok()) {
        setReason(result.reason);
        return {};
    }
    open(result.reference);
    return {};
}

QString GoToReference::choose(int row)
{
    if (row < 0 || row >= rows_.size())
        return {};
    // A copy, because setText() below replaces rows_ and a reference into it would dangle.
    const ReferenceSuggestion chosen = rows_.at(row);
    if (chosen.isBook()) {
        const QString completed = chosen.label + u' ';
        setText(completed);
        return completed;
    }
    open(chosen.reference);
    return {};
}

void GoToReference::open(const BibleReference& place)
{
    setReason({});
    if (kindrel* app = kindrel::instance())
        app->jumpInReader(place.book, place.chapter, place.verse >= 0 ? std::optional<int>(place.verse) : std::nullopt);
    emit opened();
}

void GoToReference::setReason(const QString& reason)
{
    if (reason == reason_)
        return;
    reason_ = reason;
    emit reasonChanged();
}
