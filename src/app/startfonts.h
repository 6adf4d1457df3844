#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QQuickItem;

// The fonts the first screens lay their texts out in, remembered from the start before.
// A thread's first use of a font costs a fontconfig match and a font engine, a few million
// instructions each; start-up pays for them while the window's types load on the loader
// thread, instead of while it builds the home screen and the reader.
namespace startfonts {

inline constexpr int kMaxFonts = 24;
inline constexpr auto kFileName = "startfonts.txt";

// The descriptions kept in `path`, one per line, at most kMaxFonts; none for a missing,
// oversized or unreadable file.
QStringList read(const QString& path);

// Brings a described font's engine, with the advances of the common Latin characters, into
// this thread's cache; a description that is not one does nothing.
void warm(const QString& description);

// The distinct fonts of the items under `root` that show text, as descriptions.
QStringList inUse(QQuickItem* root);

// Keeps `descriptions` in `path` (at most kMaxFonts of them), whole or not at all.
bool write(const QString& path, const QStringList& descriptions, QString* error = nullptr);

// One run's start fonts, kept in `path`.
class ThisRun {
public:
    explicit ThisRun(QString path) : path_(std::move(path)) {}

    // Readies the fonts the last start kept, `between` after each, then the application's.
    void ready(const std::function<void()>& between);
    // Once a run: keeps the fonts of the items under `root` for the next start when they are
    // not those this one readied.
    void remember(QQuickItem* root);

private:
    QString path_;
    QStringList readied_;
    bool remembered_ = false;
};

} // namespace startfonts
