// A fresh folder that is removed with all in it.
#pragma once

#include <string>
#include <string_view>

namespace vintaro::test {

class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::string& Path() const { return path_; }
    std::string PathOf(std::string_view name) const;

private:
    std::string path_;
};

}  // namespace vintaro::test
