#include "views/reader/chaptercontent.h"

#include "library/bibletext.h"
#include "model/canon.h"
#include "model/global.h"

namespace {

const QString kArial = QStringLiteral("ArialEmbedded");
const QString kTamil = QStringLiteral("Tamil");
const QString kNotAvailable = QStringLiteral("N/A");

QString familyFor(int bibleIndex)
{
    return bibleIndex == kTamilBibleIndex ? kTamil : kArial;
}

bool flag(const QList<bool>& list, int index)
{
    return index >= 0 && index < list.size() && list.at(index);
}

QString verseText(const std::shared_ptr<const BibleText>& doc, int book, int chapter, int verse)
{
    return doc ? doc->verse(book, chapter, verse) : QString();
}

} // namespace

QString ChapterContent::fontFamily(int bibleIndex)
{
    return familyFor(bibleIndex);
}

bool ChapterContent::hasTestament(int bibleIndex, int book)
{
    // A flag that is missing (an index beyond the catalog) counts as present, as any text but "false" does.
    const QList<bool>& flags = canon::isOldTestament(book) ? Global::bibleHasOT : Global::bibleHasNT;
    return bibleIndex < 0 || bibleIndex >= flags.size() || flags.at(bibleIndex);
}

ChapterLayoutKind ChapterContent::layoutFromSettings()
{
    if (!Global::parallelMode)
        return ChapterLayoutKind::Single;
    return Global::sidebysideMode ? ChapterLayoutKind::SideBySide : ChapterLayoutKind::Stacked;
}

ChapterContent ChapterContent::build(ChapterLayoutKind layout)
{
    ChapterContent content;
    content.layout = layout;
    const int book = Global::currentBook;
    const int chapter = Global::currentCh;
    const int first = Global::bible1selected;
    const int second = Global::bible2selected;
    const bool has1 = hasTestament(first, book) && Global::bible1;
    const bool has2 = hasTestament(second, book) && Global::bible2;
    const bool rtl1 = flag(Global::bibleIsRTL, first);
    const bool rtl2 = flag(Global::bibleIsRTL, second);
    const double size = Global::fontSize;
    const bool sideBySide = layout == ChapterLayoutKind::SideBySide;
    const QString short1 = Global::bibleShortNames.value(first);
    const QString short2 = Global::bibleShortNames.value(second);

    auto label = [&](QString text, QString family, bool rtl, double x, double maxWidth) {
        ChapterLabel l;
        l.text = std::move(text);
        l.family = std::move(family);
        l.rtl = rtl;
        l.fontSize = size;
        l.x = x;
        l.maxWidth = maxWidth;
        return l;
    };
    const double x1 = 0.1, w1 = sideBySide ? 0.425 : 0.875, x2 = 0.55, w2 = 0.425;

    ChapterRow header;
    header.idnum = 0;
    header.text1 = label(Global::bookNames.value(book) + u' ' + QString::number(chapter + 1) + u'\n', familyFor(first),
                         sideBySide && rtl1, x1, w1);
    if (sideBySide)
        header.text2 = label(Global::bookNames2.value(book) + u' ' + QString::number(chapter + 1) + u'\n',
                             familyFor(second), rtl2, x2, w2);
    content.rows.append(header);

    const int n = canon::verseCount(book, chapter);
    content.rows.reserve(n + 1);
    for (int v = 0; v < n; ++v) {
        ChapterRow row;
        row.idnum = v + 1;
        row.number = label(QString::number(v + 1), QString(), false, 0.025, 0.075);
        row.number.bold = true;
        row.number.fontSize = size - 2;
        switch (layout) {
        case ChapterLayoutKind::Single:
            row.text1 = label(has1 ? verseText(Global::bible1, book, chapter, v) + u'\n' : kNotAvailable,
                              familyFor(first), rtl1, x1, w1);
            break;
        case ChapterLayoutKind::Stacked: {
            QString both = short1 + (has1 ? u" - "_qs + verseText(Global::bible1, book, chapter, v) : u" - N/A"_qs) + u'\n';
            both += short2 + (has2 ? u" - "_qs + verseText(Global::bible2, book, chapter, v) + u'\n' : u" - N/A"_qs);
            const bool tamil = first == kTamilBibleIndex || second == kTamilBibleIndex;
            row.text1 = label(std::move(both), tamil ? kTamil : kArial, false, x1, w1);
            break;
        }
        case ChapterLayoutKind::SideBySide:
            row.text1 = label(has1 ? verseText(Global::bible1, book, chapter, v) + u'\n' : kNotAvailable,
                              familyFor(first), rtl1, x1, w1);
            row.text2 = label(has2 ? verseText(Global::bible2, book, chapter, v) + u'\n' : kNotAvailable,
                              familyFor(second), rtl2, x2, w2);
            break;
        }
        content.rows.append(row);
    }

    // Room below the last verse, so it can be read above the bars.
    ChapterRow& last = content.rows.last();
    last.text1.text += u"\n\n\n\n\n"_qs;
    if (sideBySide)
        last.text2.text += u"\n\n\n\n\n"_qs;
    return content;
}
