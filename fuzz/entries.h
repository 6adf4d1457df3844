#pragma once

#include <span>
#include <string_view>

// One entry per reader of outside input. The fuzzers call them, and so does the test that
// replays the inputs they once failed on; a broken promise aborts with the reason.
namespace fuzzentries {

struct Entry {
    const char* name;
    void (*run)(std::string_view bytes);
};

std::span<const Entry> all();
const Entry* find(std::string_view name);

} // namespace fuzzentries
