// A file that cannot be written for as long as this lives, as on a full disk, while the rest of its folder can.
#pragma once

#include <string>

#include "base/files.h"

namespace vintaro::test {

class BlockedWrites {
public:
    explicit BlockedWrites(std::string path) : path_(std::move(path)) { BlockWrites(path_, true); }
    BlockedWrites(const BlockedWrites&) = delete;
    BlockedWrites& operator=(const BlockedWrites&) = delete;
    ~BlockedWrites() { Lift(); }

    void Lift() const { BlockWrites(path_, false); }

private:
    std::string path_;
};

}  // namespace vintaro::test
