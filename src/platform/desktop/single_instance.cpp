#include "platform/desktop/single_instance.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "base/files.h"
#include "base/log.h"
#include "base/scope_guard.h"

namespace vintaro {
namespace {

constexpr const char* kSocketName = "links.socket";
/// Goes before the link, so that an empty link is a message too.
constexpr char kLinkTag = 'L';
/// The first game's answer to a link that it has taken.
constexpr char kTaken = 'T';
/// A game that is ending stores its state and stops its server before it lets go of the folder.
constexpr int kPatienceMs = 20'000;
constexpr int kPauseMs = 50;
/// The first takes links once a frame, and a frame can be long.
constexpr int kAnswerPatienceMs = 10'000;
/// More second starts than that at once wait their turn.
constexpr int kBacklog = 16;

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
    socket_ = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    isFirst_ = TryToBeFirst();
}

bool SingleInstance::TryToBeFirst() {
    if (flock(folder_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return false;
    unlinkat(folder_, kSocketName, 0);
    fchmod(socket_, S_IRUSR | S_IWUSR);
    const sockaddr_un address = AddressIn(folder_);
    if (bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(socket_, kBacklog) != 0) {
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
    // Second starts still queued, and those whose link is unread, find their connection closed: not taken.
    close(socket_);
    socket_ = -1;
    for (const int sender : std::exchange(senders_, {})) close(sender);
}

bool SingleInstance::HandOver(const std::string& link) {
    // The first game may hold the lock and not be listening yet, or be ending.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    bool waitLogged = false;
    while (std::chrono::steady_clock::now() < deadline) {
        if (OfferLink(link) == Offer::Taken) return true;
        if (TryToBeFirst()) {
            isFirst_ = true;
            return false;
        }
        if (!std::exchange(waitLogged, true)) Log::Info("Launch links: waiting for the running game to take the link.");
        poll(nullptr, 0, kPauseMs);
    }
    return false;
}

SingleInstance::Offer SingleInstance::OfferLink(const std::string& link) const {
    // Without blocking, so that a first game whose queue is full turns the link away at once.
    const int connection = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (connection < 0) return Offer::NotTaken;
    const ScopeExit release([connection] { close(connection); });
    const sockaddr_un address = AddressIn(folder_);
    if (connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return Offer::NotTaken;
    const std::string message = kLinkTag + link;
    if (send(connection, message.data(), message.size(), MSG_NOSIGNAL) < 0) return Offer::NotTaken;
    Log::Info("Launch links: the link is offered to the running game.");

    pollfd answer{.fd = connection, .events = POLLIN};
    char word = 0;
    if (poll(&answer, 1, kAnswerPatienceMs) <= 0 || recv(connection, &word, 1, 0) != 1) return Offer::NotTaken;
    return word == kTaken ? Offer::Taken : Offer::NotTaken;
}

std::optional<std::string> SingleInstance::TakeLink(const std::function<bool()>& mayTake) {
    if (socket_ < 0) return std::nullopt;
    for (int sender = 0; (sender = accept4(socket_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;) {
        senders_.push_back(sender);
    }
    for (auto sender = senders_.begin(); sender != senders_.end();) {
        const ssize_t size = recv(*sender, nullptr, 0, MSG_PEEK | MSG_TRUNC);
        if (size < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            ++sender;
            continue;
        }
        std::string message(std::max<ssize_t>(size, 0), '\0');
        const bool read = size > 0 && recv(*sender, message.data(), message.size(), 0) == size;
        const bool isLink = read && message.front() == kLinkTag;
        // Asked only now, so that whatever came before the link has been seen.
        const bool taking = isLink && mayTake();
        // The link is this game's only once its sender knows, or else the sender would open it too.
        const bool told = taking && send(*sender, &kTaken, 1, MSG_NOSIGNAL) == 1;
        close(*sender);
        sender = senders_.erase(sender);
        if (told) return message.substr(1);
        if (isLink && !taking) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace vintaro
