#include "platform/secure_storage.h"

#include "base/files.h"
#include "base/json.h"

namespace vintaro {
namespace {

Json ReadEntries(const std::string& path) {
    if (!FileExists(path)) return {};
    Json entries = Json::TryParse(TryReadFile(path).value_or("")).value_or(Json());
    if (!entries.IsObject()) SetFileAside(path);
    return entries;
}

}  // namespace

FileSecureStorage::FileSecureStorage(std::string path) : path_(std::move(path)) {}

std::optional<std::string> FileSecureStorage::Read(const std::string& key) {
    return ReadEntries(path_)[key].AsString();
}

bool FileSecureStorage::Write(const std::string& key, const std::string& secret) {
    return TryWriteFile(path_, ReadEntries(path_).Set(key, secret).Dump(), FileAccess::OwnerOnly);
}

void FileSecureStorage::Erase(const std::string& key) {
    Json entries = ReadEntries(path_);
    // A file that was set aside may still hold the secret.
    RemoveSetAsideCopies(path_);
    if (!entries.Has(key)) return;
    entries.Erase(key);
    // On a full disk the rest cannot be written without it, and a login must never outlive its sign-out.
    if (entries.Members().empty() || !TryWriteFile(path_, entries.Dump(), FileAccess::OwnerOnly)) RemovePath(path_);
}

}  // namespace vintaro
