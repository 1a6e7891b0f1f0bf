// What the fuzz targets share.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "base/files.h"
#include "base/log.h"
#include "support/test_platform.h"

namespace vintaro::test {

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Ends the run with a finding unless the promise holds.
inline void Require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "Broken promise: %s\n", promise);
    std::abort();
}

/// Has the temporary folders made from now on lie in memory where the system keeps a folder there, so that the flush
/// of each file written, which the product needs on a disk, costs an input nothing.
inline void WriteInMemory() {
    constexpr const char* kMemoryFolder = "/dev/shm";
    std::error_code noSuchFolder;
    if (std::filesystem::is_directory(kMemoryFolder, noSuchFolder)) setenv("TMPDIR", kMemoryFolder, 1);
}

/// A silent device with an empty data folder. All inputs share it, since making one takes longer than most runs.
inline TestPlatform& FreshPlatform() {
    [[maybe_unused]] static const bool inMemory = (WriteInMemory(), true);
    static TestPlatform platform;
    Log::Redirect([](Log::Level, std::string_view) {});
    RemovePath(platform.DataFolder());
    return platform;
}

}  // namespace vintaro::test
