// Splits a byte stream into fixed-size messages across partial and coalesced reads, in a fixed buffer:
// the match protocol's 64-byte messages and the LAN protocol's 128-byte ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

template <size_t kMessage, size_t kBufferBytes> class FixedFramer {
public:
    static constexpr size_t kCapacity = kBufferBytes;
    // Space left for the next read, and where it goes.
    size_t Free() const { return kCapacity - used_; }
    uint8_t *WritePos() { return buf_ + used_; }
    // Bytes appended at WritePos.
    void Added(size_t n) { used_ += n < Free() ? n : Free(); }
    // Copies in up to Free() bytes; returns how many were taken.
    size_t Append(const void *data, size_t n) {
        const size_t take = n < Free() ? n : Free();
        std::memcpy(buf_ + used_, data, take);
        used_ += take;
        return take;
    }
    // Whole messages buffered.
    size_t Whole() const { return used_ / kMessage; }
    size_t Buffered() const { return used_; }
    // The first whole message (Whole() > 0).
    const uint8_t *Front() const { return buf_; }
    // Drops the first message and moves the rest down (with no whole message, drops what is there).
    void Pop() {
        if (used_ < kMessage) {
            used_ = 0;
            return;
        }
        used_ -= kMessage;
        std::memmove(buf_, buf_ + kMessage, used_);
    }
    void Clear() { used_ = 0; }

private:
    uint8_t buf_[kCapacity];
    size_t used_ = 0;
};
