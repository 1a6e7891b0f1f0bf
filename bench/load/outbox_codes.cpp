#include "load/outbox_codes.h"

#include <array>
#include <filesystem>
#include <stdexcept>

#include <sys/inotify.h>
#include <unistd.h>

#include "base/files.h"
#include "base/text.h"

namespace vintaro::test {
namespace {

std::string LineAfter(const std::string& text, std::string_view label) {
    for (const std::string& line : Split(text, "\n")) {
        if (line.starts_with(label)) return line.substr(label.size());
    }
    return {};
}

}  // namespace

OutboxCodes::OutboxCodes(std::string folder)
    : folder_(std::move(folder)), notifications_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // A mail is either renamed into place or written directly.
    if (notifications_ < 0 || inotify_add_watch(notifications_, folder_.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
        throw std::runtime_error("Cannot watch " + folder_);
    }
}

OutboxCodes::~OutboxCodes() {
    close(notifications_);
}

void OutboxCodes::Collect() {
    alignas(inotify_event) std::array<char, 64 * 1024> buffer{};
    ssize_t size = 0;
    while ((size = read(notifications_, buffer.data(), buffer.size())) > 0) {
        for (ssize_t at = 0; at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            if ((event->mask & IN_Q_OVERFLOW) != 0) {
                ReadAll();
            } else if (event->len > 0) {
                Read(event->name);
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

std::optional<std::string> OutboxCodes::CodeFor(const std::string& address) const {
    const auto code = codes_.find(address);
    if (code == codes_.end()) return std::nullopt;
    return code->second;
}

void OutboxCodes::ReadAll() {
    for (const auto& file : std::filesystem::directory_iterator(folder_)) Read(file.path().filename());
}

void OutboxCodes::Read(const std::string& name) {
    if (!name.ends_with(".txt")) return;
    const std::optional<std::string> text = TryReadFile(JoinPath(folder_, name));
    if (!text) return;
    const std::string code = LineAfter(*text, "Code: ");
    if (!code.empty()) codes_[LineAfter(*text, "To: ")] = code;
}

}  // namespace vintaro::test
