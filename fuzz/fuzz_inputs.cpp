// One fuzz entry per outside input; the build picks which with FUZZ_<name>.
#include "library/bibletext.h"
#include "library/catalog.h"
#include "library/commentary.h"
#include "model/canon.h"
#include "model/global.h"
#include "model/staterecord.h"

#include <QCborMap>
#include <QCborValue>
#include <cstdint>
#include <cstdlib>

namespace {

[[noreturn, maybe_unused]] void fail() { std::abort(); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
#if defined(FUZZ_record)
    // A record the parser accepts restores to a state inside the canon, and saves again.
    const std::optional<QCborMap> record = staterecord::decodeRecord(QByteArray(bytes.data(), qsizetype(size)));
    if (!record)
        return 0;
    staterecord::readGlobal(*record, 3);
    if (!canon::isValidChapter(Global::currentBook, Global::currentCh) || Global::tabVerse.size() != 5)
        fail();
    if (!staterecord::decodeRecord(staterecord::encodeRecord(staterecord::extraKeysOf(*record))))
        fail();
#elif defined(FUZZ_text)
    if (auto text = BibleText::parse(DocumentBuffer::fromBytes(bytes)))
        for (int v = 0; v < 31; ++v)
            text->verse(0, 0, v).size();
#elif defined(FUZZ_commentary)
    if (auto cmty = Commentary::parse(DocumentBuffer::fromBytes(bytes)))
        for (int i = 0; i < cmty->entryCount(0, 0); ++i)
            cmty->entry(0, 0, i).size();
#elif defined(FUZZ_catalog)
    if (auto catalog = CatalogDocument::parse(QByteArray(bytes.data(), qsizetype(size))))
        for (const CatalogEntry& e : catalog->entries)
            e.bookTitle(65).size();
#endif
    return 0;
}
