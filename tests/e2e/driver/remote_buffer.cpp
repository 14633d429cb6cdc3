/*
 * Allocates a read-write block inside another process and copies bytes in and out of it. The
 * process handle, opened with only the VM rights these calls need, lives as long as the block, and
 * the destructor body releases the block before that member handle closes.
 */
#include "driver/remote_buffer.h"

namespace e2e {

RemoteBuffer::RemoteBuffer(DWORD pid, size_t size)
    : process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid)), size_(size) {
    if (process_) address_ = VirtualAllocEx(process_.Get(), nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

RemoteBuffer::~RemoteBuffer() {
    if (address_) VirtualFreeEx(process_.Get(), address_, 0, MEM_RELEASE);
}

bool RemoteBuffer::Write(size_t offset, const void* data, size_t size) {
    // Rejects any range that reaches past the allocated size; a buffer whose open or allocation
    // failed refuses every call.
    if (!address_ || offset + size > size_) return false;
    SIZE_T written = 0;
    return WriteProcessMemory(process_.Get(), At(offset), data, size, &written) && written == size;
}

bool RemoteBuffer::Read(size_t offset, void* data, size_t size) const {
    if (!address_ || offset + size > size_) return false;
    SIZE_T read = 0;
    return ReadProcessMemory(process_.Get(), At(offset), data, size, &read) && read == size;
}

}  // namespace e2e
