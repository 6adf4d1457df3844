/*
 * Writes the notes out as one text for people to read. build() sorts a list of indices, so
 * Global::notes keeps its own order, and then adds each note's lines, with dateOf() and
 * titleLine() shaping two of them.
 */
#include "model/notestext.h"

#include "library/bibletext.h"
#include "model/canon.h"
#include "model/global.h"
#include "model/notesarrival.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <algorithm>
#include <numeric>

namespace notestext {

namespace {

QString dateOf(const NoteDataObject& n)
{
    // Months are stored from 0 and QDate counts from 1, so a stored 0 is January.
    const QDate date(n.year, n.month + 1, n.day);
    // An impossible date, such as day 31 of stored month 1, is written as plain numbers with month
    // 2.
    if (!date.isValid())
        return u"%1-%2-%3"_qs.arg(n.year).arg(n.month + 1).arg(n.day);
    return QLocale(QLocale::English).toString(date, u"d MMMM yyyy"_qs);
}

// The title on a line of its own, marked, so a reader tells it from the body below it.
QString titleLine(QString title)
{
    for (QChar& ch : title) {
        if (ch == u'\n' || ch == u'\r' || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator)
            ch = u' ';
    }
    return QCoreApplication::translate("notestext", "Title: %1").arg(title);
}

} // namespace

QByteArray build()
{
    notesarrival::await();
    const QList<NoteDataObject>& notes = Global::notes;
    std::vector<int> order(size_t(notes.size()));
    std::iota(order.begin(), order.end(), 0);
    // Notes on the same verse keep the order they were written in.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const NoteDataObject& x = notes.at(a);
        const NoteDataObject& y = notes.at(b);
        return std::tie(x.book, x.chapter, x.verse) < std::tie(y.book, y.chapter, y.verse);
    });
    QString out;
    for (size_t i = 0; i < order.size(); ++i) {
        const NoteDataObject& n = notes.at(order[i]);
        if (i > 0)
            out += u'\n';
        // Prefers the loaded names, then the English ones. An index outside both is written as a
        // number, counted from 1.
        const QString book = n.book >= 0 && n.book < Global::bookNames.size() ? Global::bookNames.at(n.book)
            : n.book >= 0 && n.book < canon::kBookCount                       ? canon::englishBookNames().at(n.book)
                                                                              : QString::number(n.book + 1);
        out += u"%1 %2:%3\n"_qs.arg(book).arg(n.chapter + 1).arg(n.verse + 1);
        // With no primary translation loaded, the verse line is left out.
        const QString verse = Global::bible1 ? Global::bible1->verse(n.book, n.chapter, n.verse) : QString();
        if (!verse.isEmpty())
            out += verse + u'\n';
        out += dateOf(n) + u'\n';
        if (!n.title.isEmpty())
            out += titleLine(n.title) + u'\n';
        out += n.note + u'\n';
    }
    return out.toUtf8();
}

} // namespace notestext
