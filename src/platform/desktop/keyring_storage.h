// Secrets in the desktop's keyring, or where none runs in a file that only the owner can read.
#pragma once

#include "platform/secure_storage.h"

namespace vintaro {

class KeyringStorage final : public SecureStorage {
public:
    /// Each data folder has its own entries.
    explicit KeyringStorage(const std::string& dataFolder);

    std::optional<std::string> Read(const std::string& key) override;
    bool Write(const std::string& key, const std::string& secret) override;
    void Erase(const std::string& key) override;

private:
    std::string dataFolder_;
    /// Holds an entry only when its latest write did not reach the keyring.
    FileSecureStorage file_;
    bool hasKeyring_;
};

}  // namespace vintaro
