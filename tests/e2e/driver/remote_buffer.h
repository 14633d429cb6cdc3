// Memory inside another process, for messages whose parameters point at a buffer (list view
// texts and rectangles): the receiving control writes there, the driver reads it back. Freed
// where it goes out of scope, so a failing assertion leaves nothing behind in the other process.
#pragma once

#include <windows.h>

#include "shared/handles.h"

namespace e2e {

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
