// RAII owners for the kernel handles the driver takes. Each closes its handle where it goes out
// of scope, so a failing assertion in a test never leaks a process, job or snapshot handle.
#pragma once

#include <windows.h>

#include <utility>

namespace e2e {

class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE h) : handle_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    ~UniqueHandle() { Reset(); }

    HANDLE Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void Reset() {
        if (handle_) CloseHandle(std::exchange(handle_, nullptr));
    }

private:
    HANDLE handle_ = nullptr;
};

// Memory inside another process, for messages whose parameters point at a buffer (list view
// texts and rectangles): the receiving control writes there, the driver reads it back.
class RemoteBuffer {
public:
    RemoteBuffer(DWORD pid, size_t size);
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    ~RemoteBuffer();

    explicit operator bool() const { return address_ != nullptr; }
    void* Address() const { return address_; }
    // Address of the byte at offset within the buffer, as the other process sees it.
    void* At(size_t offset) const { return static_cast<char*>(address_) + offset; }
    bool Write(size_t offset, const void* data, size_t size);
    bool Read(size_t offset, void* data, size_t size) const;

private:
    UniqueHandle process_;
    void* address_ = nullptr;
    size_t size_ = 0;
};

}  // namespace e2e
