// A libFuzzer program for the entry the build names with KINDREL_FUZZ_ENTRY.
#include "entries.h"

#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The readers log every mended input; at thousands of inputs a second that is only noise.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
            std::abort();
        }
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const fuzzentries::Entry* entry = [] {
        const fuzzentries::Entry* e = fuzzentries::find(KINDREL_FUZZ_ENTRY);
        if (!e) {
            std::fprintf(stderr, "no fuzz entry named %s\n", KINDREL_FUZZ_ENTRY);
            std::abort();
        }
        return e;
    }();
    entry->run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
