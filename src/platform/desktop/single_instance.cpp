#include "platform/desktop/single_instance.h"

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "base/files.h"
#include "base/log.h"

namespace vintaro {
namespace {

constexpr const char* kSocketName = "links.socket";

/// Goes through the open folder, because a socket's address has room for only about a hundred bytes.
sockaddr_un AddressIn(int folder) {
    sockaddr_un address{.sun_family = AF_UNIX};
    fmt::format("/proc/self/fd/{}/{}", folder, kSocketName).copy(address.sun_path, sizeof address.sun_path - 1);
    return address;
}

}  // namespace

SingleInstance::SingleInstance(const std::string& dataFolder) {
    try {
        CreateFolder(dataFolder);
    } catch (const FileError& error) {
        Log::Error("Files: {}", error.what());
    }
    folder_ = open(dataFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    socket_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    isFirst_ = TryToBeFirst();
}

bool SingleInstance::TryToBeFirst() {
    if (flock(folder_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return false;
    unlinkat(folder_, kSocketName, 0);
    fchmod(socket_, S_IRUSR | S_IWUSR);
    const sockaddr_un address = AddressIn(folder_);
    if (bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        Log::Warning("Launch links: a second start cannot reach this game.");
    }
    return true;
}

SingleInstance::~SingleInstance() {
    StopTakingLinks();
    close(folder_);
}

void SingleInstance::StopTakingLinks() {
    if (socket_ < 0) return;
    if (isFirst_) unlinkat(folder_, kSocketName, 0);
    close(socket_);
    socket_ = -1;
}

bool SingleInstance::HandOver(const std::string& link) {
    // The first game may hold the lock and not be listening yet, or be ending.
    constexpr int kAttempts = 100;
    constexpr int kPauseMs = 50;
    const sockaddr_un address = AddressIn(folder_);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const auto* to = reinterpret_cast<const sockaddr*>(&address);
        if (sendto(socket_, link.data(), link.size(), 0, to, sizeof address) >= 0) return true;
        if (TryToBeFirst()) {
            isFirst_ = true;
            return false;
        }
        poll(nullptr, 0, kPauseMs);
    }
    return false;
}

std::optional<std::string> SingleInstance::TakeLink() const {
    const ssize_t size = recv(socket_, nullptr, 0, MSG_PEEK | MSG_TRUNC);
    if (size < 0) return std::nullopt;
    std::string link(size, '\0');
    recv(socket_, link.data(), link.size(), 0);
    return link;
}

}  // namespace vintaro
