#pragma once

#include "model/records.h"

#include <QList>
#include <cstdint>
#include <initializer_list>
#include <optional>

// The notes as Global holds them: read and changed as a list, and keeping what was changed
// since a mark, so a save of 50,000 notes writes the pages of the notes changed without
// looking at the others. What it cannot follow one note at a time (the list set whole, a
// long run of changes) makes the changes since any earlier
// mark unknown; a save then compares every note.
class NoteList {
public:
    using List = QList<NoteDataObject>;
    struct Change {
        enum Kind : std::uint8_t { Edited, Appended, Removed };
        Kind kind;
        qsizetype index;
    };

    NoteList() = default;
    NoteList(const List& notes)
        : notes_(notes)
    {
    }
    NoteList(std::initializer_list<NoteDataObject> notes)
        : notes_(notes)
    {
    }
    NoteList& operator=(const List& notes)
    {
        notes_ = notes;
        forget();
        return *this;
    }
    NoteList& operator=(List&& notes)
    {
        notes_ = std::move(notes);
        forget();
        return *this;
    }
    NoteList& operator=(std::initializer_list<NoteDataObject> notes)
    {
        notes_ = notes;
        forget();
        return *this;
    }

    const List& list() const { return notes_; }
    operator const List&() const { return notes_; }
    bool operator==(const List& other) const { return notes_ == other; }

    qsizetype size() const { return notes_.size(); }
    qsizetype count() const { return notes_.size(); }
    bool isEmpty() const { return notes_.isEmpty(); }
    const NoteDataObject& at(qsizetype i) const { return notes_.at(i); }
    const NoteDataObject& operator[](qsizetype i) const { return notes_.at(i); }
    const NoteDataObject& first() const { return notes_.first(); }
    const NoteDataObject& last() const { return notes_.last(); }
    const NoteDataObject& constFirst() const { return notes_.constFirst(); }
    const NoteDataObject& constLast() const { return notes_.constLast(); }
    List mid(qsizetype from, qsizetype length = -1) const { return notes_.mid(from, length); }
    List::const_iterator begin() const { return notes_.cbegin(); }
    List::const_iterator end() const { return notes_.cend(); }
    List::const_iterator cbegin() const { return notes_.cbegin(); }
    List::const_iterator cend() const { return notes_.cend(); }
    bool isSharedWith(const List& other) const { return notes_.isSharedWith(other); }

    NoteDataObject& operator[](qsizetype i)
    {
        log(Change::Edited, i);
        return notes_[i];
    }
    void reserve(qsizetype size) { notes_.reserve(size); }
    void append(const NoteDataObject& note)
    {
        log(Change::Appended, notes_.size());
        notes_.append(note);
    }
    void append(NoteDataObject&& note)
    {
        log(Change::Appended, notes_.size());
        notes_.append(std::move(note));
    }
    void append(const List& notes)
    {
        for (const NoteDataObject& n : notes)
            append(n);
    }
    NoteList& operator<<(const NoteDataObject& note)
    {
        append(note);
        return *this;
    }
    NoteList& operator<<(NoteDataObject&& note)
    {
        append(std::move(note));
        return *this;
    }
    void removeAt(qsizetype i)
    {
        log(Change::Removed, i);
        notes_.removeAt(i);
    }
    void remove(qsizetype i, qsizetype n = 1)
    {
        for (qsizetype k = 0; k < n; ++k)
            log(Change::Removed, i);
        notes_.remove(i, n);
    }
    void removeFirst() { removeAt(0); }
    void removeLast() { removeAt(notes_.size() - 1); }
    template <class Predicate> qsizetype removeIf(Predicate p)
    {
        forget();
        return notes_.removeIf(p);
    }
    void clear()
    {
        notes_.clear();
        forget();
    }
    void resize(qsizetype size)
    {
        while (notes_.size() > size)
            removeLast();
        while (notes_.size() < size)
            append(NoteDataObject {});
    }

    // Where the changes stand now.
    qint64 mark() const { return logStart_ + log_.size(); }
    // The changes since `mark`, oldest first; nothing when they are not known.
    std::optional<QList<Change>> changesSince(qint64 mark) const
    {
        if (mark < logStart_ || mark > this->mark())
            return std::nullopt;
        return log_.mid(mark - logStart_);
    }

private:
    // Longer runs are not worth following: a save compares the notes then.
    static constexpr qsizetype kLogLimit = 4096;
    void log(Change::Kind kind, qsizetype index)
    {
        if (log_.size() == kLogLimit)
            forget();
        log_.append({ kind, index });
    }
    void forget()
    {
        // One past every mark given so far: none of them is followed any longer.
        logStart_ = mark() + 1;
        log_.clear();
    }

    List notes_;
    QList<Change> log_;
    qint64 logStart_ = 0;
};
