/*
 * Reads the two Bible texts and the commentary, either at once on the calling thread or, at
 * start-up, on std::async workers. The start functions may run again as more of the state becomes
 * known: a load already running for the same path goes on, while one for another path is set aside
 * and a new one begun. finish() collects the results and passes them through the accept functions,
 * which report failures. Workers only return values; Global and the notices are touched on the
 * calling thread.
 */
#include "app/documents.h"

#include "app/applog.h"
#include "app/notices.h"
#include "library/bibletext.h"
#include "library/catalog.h"
#include "library/commentarychoice.h"
#include "library/commentary.h"
#include "model/global.h"
#include "model/staterecord.h"
#include "platform/assets.h"

#include <QDir>
#include <future>
#include <vector>

struct Documents::TextLoad {
    std::unique_ptr<BibleText> text;
    QString error;
};

// Lives from the first start until finish() takes it. The futures come from std::async, so
// destroying one whose worker still runs blocks; loads no longer wanted are parked here instead.
struct Documents::Loads {
    std::future<std::pair<std::unique_ptr<Commentary>, QString>> commentary;
    QString commentaryPath;
    // A shipped one begun before the state chose another; kept, as dropping it waits for it.
    std::future<std::pair<std::unique_ptr<Commentary>, QString>> unwantedCommentary;
    std::future<TextLoad> first;
    std::future<TextLoad> second; // not valid when the same translation is on both sides
    QString firstPath, secondPath; // what the two loads read
    std::vector<std::future<TextLoad>> unwanted; // started on a guess the record did not confirm
};

Documents::Documents(const AppOptions& options, const Assets& assets, Notices& notices)
    : options_(options), assets_(assets), notices_(notices)
{
}

Documents::~Documents() = default;

QString Documents::translationPath(int index) const
{
    if (index == 0 || index == 1)
        return assets_.path(QLatin1StringView(kShippedTexts[index]));
    // From the catalog itself, as the file-name list is built from it: the hunch at start-up
    // asks before that list exists.
    const int usable = Global::bibleList ? std::min(Global::numBibles, int(Global::bibleList->usableCount())) : 0;
    // Both counts must cover the index: with numBibles at 12 and usableCount() at 9, index 9 gives
    // an empty path. Without a catalog usable is 0, so only the shipped texts have a path.
    if (index > 1 && index < usable && isPlainFileName(Global::bibleList->entries.at(index).fileName))
        return QDir(options_.dataDir).filePath(Global::bibleList->entries.at(index).fileName);
    return {};
}

Documents::TextLoad Documents::readTranslation(const QString& path)
{
    TextLoad load;
    load.error = QStringLiteral("no file for this translation");
    if (!path.isEmpty())
        load.text = BibleText::load(path, &load.error);
    return load;
}

QString Documents::commentaryPath() const
{
    return commentarychoice::pathOf(Global::commentaryFile, Global::bibleList.get(), options_.dataDir,
                                    assets_.path(QLatin1StringView(kCommentary)));
}

void Documents::loadCommentary()
{
    QString error;
    const QString path = commentaryPath();
    std::unique_ptr<Commentary> cmty = Commentary::load(path, &error);
    acceptCommentary(std::move(cmty), error, path);
}

// When a chosen file fails, the shipped one is read here on the calling thread, even during
// finish(). If the path was the shipped one already, there is no second try and Global::cmty ends
// up null.
void Documents::acceptCommentary(std::unique_ptr<Commentary> cmty, const QString& error, const QString& path)
{
    const QString shipped = assets_.path(QLatin1StringView(kCommentary));
    if (!cmty && path != shipped) {
        // A downloaded one that no longer reads: the shipped one stands in, and the choice stays
        // for a download that replaces the file.
        qCWarning(lcApp) << "chosen commentary unreadable:" << error;
        notices_.add(tr("The chosen commentary could not be read; the built-in one is shown."));
        QString shippedError;
        cmty = Commentary::load(shipped, &shippedError);
        if (!cmty) {
            qCWarning(lcApp) << "commentary unreadable:" << shippedError;
            notices_.add(tr("The commentary could not be read; the notes panel shows your own notes only."));
        }
        Global::cmty = std::move(cmty);
        return;
    }
    if (!cmty) {
        qCWarning(lcApp) << "commentary unreadable:" << error;
        notices_.add(tr("The commentary could not be read; the notes panel shows your own notes only."));
    }
    Global::cmty = std::move(cmty);
}

std::shared_ptr<const BibleText> Documents::loadTranslation(int index)
{
    return acceptTranslation(index, readTranslation(translationPath(index)));
}

// A failed load returns null. Without a short name the notice counts from one, so index 4 is told
// as 5. Only indexes from 2 up enter bibleUnreadable, and a later successful read takes the index
// out again.
std::shared_ptr<const BibleText> Documents::acceptTranslation(int index, TextLoad load)
{
    if (!load.text) {
        const QString name = Global::bibleShortNames.value(index, QString::number(index + 1));
        qCWarning(lcApp) << "translation" << index << "unreadable:" << load.error;
        notices_.add(tr("The text of %1 could not be read.").arg(name));
        if (index >= 2)
            Global::bibleUnreadable.insert(index);
    } else {
        Global::bibleUnreadable.remove(index);
    }
    return std::shared_ptr<const BibleText>(std::move(load.text));
}

void Documents::startCommentary()
{
    startCommentaryAt(commentaryPath());
}

void Documents::startCommentaryAt(const QString& commentaryPath)
{
    if (!loads_)
        loads_ = std::make_unique<Loads>();
    if (loads_->commentary.valid()) {
        if (loads_->commentaryPath == commentaryPath)
            return;
        loads_->unwantedCommentary = std::move(loads_->commentary);
    }
    loads_->commentaryPath = commentaryPath;
    // The path is captured by value, as the caller's string may be gone while the worker still
    // runs.
    loads_->commentary = std::async(std::launch::async, [commentaryPath] {
        std::pair<std::unique_ptr<Commentary>, QString> result;
        result.first = Commentary::load(commentaryPath, &result.second);
        return result;
    });
}

void Documents::startTexts(const QString& firstPath, const QString& secondPath)
{
    // Also makes sure loads_ exists, which the reference below relies on.
    startCommentary();
    Loads& d = *loads_;
    // Each side is compared only with its own slot. With A and B loading, a wish for A and C lets
    // A go on, parks B and reads C; a wish for B and A parks both and reads both anew.
    auto restart = [&d](std::future<TextLoad>& load, QString& loading, const QString& wanted) {
        if (load.valid() && loading == wanted)
            return;
        // Kept, not dropped: dropping a load waits for it to end.
        if (load.valid())
            d.unwanted.push_back(std::move(load));
        loading = wanted;
        load = std::async(std::launch::async, &Documents::readTranslation, wanted);
    };
    restart(d.first, d.firstPath, firstPath);
    // The same translation on both sides is read once and shown twice.
    if (secondPath == firstPath) {
        if (d.second.valid())
            d.unwanted.push_back(std::move(d.second));
        d.secondPath.clear();
    } else {
        restart(d.second, d.secondPath, secondPath);
    }
}

void Documents::startChosenTexts()
{
    startCommentaryAt(commentaryPath());
    startTexts(translationPath(Global::bible1selected), translationPath(Global::bible2selected));
}

void Documents::startTextsOnAHunch(const QByteArray& storedRecord)
{
    // The record's first keys name the two translations.
    const std::optional<std::pair<int, int>> choices = staterecord::peekTranslationChoices(storedRecord);
    if (!choices)
        return;
    const QString first = translationPath(choices->first), second = translationPath(choices->second);
    // One empty path drops the hunch for both sides. For an index above 1 to give a path, the
    // catalog must have been read before.
    if (!first.isEmpty() && !second.isEmpty())
        startTexts(first, second);
}

void Documents::finish()
{
    if (!loads_)
        return;
    // Taken out of the member, so a second finish() does nothing and a later start begins afresh.
    // Leaving the function destroys the parked loads, so it waits for those too.
    const std::unique_ptr<Loads> loads = std::move(loads_);
    auto [cmty, error] = loads->commentary.get();
    acceptCommentary(std::move(cmty), error, loads->commentaryPath);
    // Calling get() on a future that holds no load is undefined, so startTexts() must have run
    // before. The selected indexes must still be the ones the loads were started for, as failures
    // are booked under them.
    Global::bible1 = acceptTranslation(Global::bible1selected, loads->first.get());
    Global::bible2 = loads->second.valid() ? acceptTranslation(Global::bible2selected, loads->second.get()) : Global::bible1;
}
