// Checked handles to objects that may be destroyed or rebuilt while somebody still refers to them.
#pragma once

#include <memory>
#include <stdexcept>

namespace vintaro {

/// Base (or member) of whatever weak handles point to or event subscriptions belong to. A copy is a new identity.
class Trackable {
public:
    Trackable() = default;
    Trackable(const Trackable&) {}
    Trackable& operator=(const Trackable&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
    ~Trackable() = default;

    /// Expires with this object.
    std::weak_ptr<const void> Lifetime() const { return alive_; }

protected:
    /// Makes all handles and subscriptions read as gone ahead of the destructor.
    void Expire() { alive_.reset(); }

private:
    std::shared_ptr<const void> alive_ = std::make_shared<char>();
};

/// Reads as null once its object, which derives from Trackable, is gone. Using a null handle throws.
template <typename T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T& object) : Weak(&object) {}
    Weak(T* object) : object_(object) {
        if (object != nullptr) lifetime_ = object->Lifetime();
    }

    T* Get() const { return lifetime_.expired() ? nullptr : object_; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (T* object = Get()) return *object;
        throw std::logic_error("Use of an object that no longer exists");
    }

    bool operator==(const Weak& other) const { return Get() == other.Get(); }

private:
    T* object_ = nullptr;
    std::weak_ptr<const void> lifetime_;
};

}  // namespace vintaro
