#include "platform/desktop/keyring_storage.h"

#include <cstdlib>

#include <libsecret/secret.h>
#include <unistd.h>

#include "base/files.h"
#include "base/log.h"

namespace vintaro {
namespace {

const SecretSchema kSchema{
    .name = "com.kelvora.vintaro",
    .flags = SECRET_SCHEMA_NONE,
    .attributes = {{"folder", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"key", SECRET_SCHEMA_ATTRIBUTE_STRING}},
};

/// Without a message bus the library would try to launch one.
bool HasMessageBus() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return true;
    const char* runtimeFolder = std::getenv("XDG_RUNTIME_DIR");
    return runtimeFolder != nullptr && access(JoinPath(runtimeFolder, "bus").c_str(), F_OK) == 0;
}

/// Logs and frees an error. After one, reads and writes leave the keyring alone for the rest of the run.
bool Succeeded(GError* error) {
    if (error == nullptr) return true;
    Log::Info("Keyring: not available ({}); using a private file.", error->message);
    g_error_free(error);
    return false;
}

}  // namespace

KeyringStorage::KeyringStorage(const std::string& dataFolder)
    : dataFolder_(dataFolder), file_(JoinPath(dataFolder, "secrets.json")), hasKeyring_(HasMessageBus()) {}

std::optional<std::string> KeyringStorage::Read(const std::string& key) {
    std::optional<std::string> secret = file_.Read(key);
    if (secret || !hasKeyring_) return secret;

    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(&kSchema, nullptr, &error, "folder", dataFolder_.c_str(), "key",
                                               key.c_str(), nullptr);
    hasKeyring_ = Succeeded(error);
    if (found != nullptr) secret = found;
    secret_password_free(found);
    return secret;
}

bool KeyringStorage::Write(const std::string& key, const std::string& secret) {
    if (hasKeyring_) {
        GError* error = nullptr;
        secret_password_store_sync(&kSchema, SECRET_COLLECTION_DEFAULT, "Vintaro login", secret.c_str(), nullptr,
                                   &error, "folder", dataFolder_.c_str(), "key", key.c_str(), nullptr);
        hasKeyring_ = Succeeded(error);
    }
    if (!hasKeyring_) return file_.Write(key, secret);
    file_.Erase(key);
    return true;
}

void KeyringStorage::Erase(const std::string& key) {
    file_.Erase(key);
    // Also tried after an error, so that a login never outlives its sign-out.
    if (!HasMessageBus()) return;
    GError* error = nullptr;
    secret_password_clear_sync(&kSchema, nullptr, &error, "folder", dataFolder_.c_str(), "key", key.c_str(), nullptr);
    g_clear_error(&error);
}

}  // namespace vintaro
