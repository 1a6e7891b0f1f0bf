// Where account tokens are kept between runs.
#pragma once

#include <optional>
#include <string>

namespace vintaro {

/// Changes are stored at once. Failures are logged and never thrown.
class SecureStorage {
public:
    virtual ~SecureStorage() = default;

    virtual std::optional<std::string> Read(const std::string& key) = 0;
    /// False when the secret could not be stored.
    virtual bool Write(const std::string& key, const std::string& secret) = 0;
    virtual void Erase(const std::string& key) = 0;
};

/// Keeps the secrets in a file that only its owner can read.
class FileSecureStorage final : public SecureStorage {
public:
    explicit FileSecureStorage(std::string path);

    std::optional<std::string> Read(const std::string& key) override;
    bool Write(const std::string& key, const std::string& secret) override;
    /// Where the other secrets cannot be written without it, they go with it.
    void Erase(const std::string& key) override;

private:
    std::string path_;
};

}  // namespace vintaro
