// The codes that the server mails, read from its outbox as each mail is written, the way a player reads their mail.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

namespace vintaro::test {

class OutboxCodes {
public:
    /// The folder must exist.
    explicit OutboxCodes(std::string folder);
    OutboxCodes(const OutboxCodes&) = delete;
    OutboxCodes& operator=(const OutboxCodes&) = delete;
    ~OutboxCodes();

    /// Reads the mail that has arrived since the last call, without waiting.
    void Collect();
    /// The last code mailed to the address.
    std::optional<std::string> CodeFor(const std::string& address) const;

private:
    void ReadAll();
    void Read(const std::string& name);

    std::string folder_;
    int notifications_ = -1;
    std::unordered_map<std::string, std::string> codes_;
};

}  // namespace vintaro::test
