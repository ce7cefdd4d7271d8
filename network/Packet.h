#pragma once
// One datagram: the magic "morvu\0", then each message as its 32-bit length
// and its bytes, then the end byte 'Q'. Built by the sender, read by the
// receiver; a received datagram is untrusted and read only as far as it is
// well formed.
#include <cstddef>
#include <cstdint>
#include <vector>

class Message;

class Packet {
public:
    static constexpr uint8_t kMagic[6] = {'m', 'o', 'r', 'v', 'u', 0};
    static constexpr int32_t kMagicSize = 6;
    static constexpr uint8_t kEndByte = 'Q';
    // A sender packs at most about 1.5 kB; a datagram holding many more
    // messages than that is not from the game and is read only this far.
    static constexpr int kMaxMessagesPerDatagram = 128;

    Packet();

    // Appends one message's bytes. A length whose lowest byte is 'Q' would
    // read as the end of the datagram, so such a message is sent with one
    // zero byte more (readers take items by position and never see it).
    void Append(const uint8_t* bytes, int32_t n);
    void Append(const Message& message);
    bool IsEmpty() const { return length_ == kMagicSize; }
    // Bytes in use without the end byte; the datagram is one byte longer.
    int32_t Length() const { return length_; }
    const uint8_t* Data() const { return bytes_.data(); }
    size_t WireSize() const { return static_cast<size_t>(length_) + 1; }

    // False, and the packet unchanged, unless the bytes start with the magic
    // and are long enough to hold the end byte.
    bool FromBuffer(const uint8_t* bytes, size_t n);
    // The next message, or false at the end byte, at the end of the bytes,
    // at the first malformed message, or after kMaxMessagesPerDatagram.
    bool ReadNext(Message& message);

    bool full = false;  // set by the transport when a message did not fit

private:
    std::vector<uint8_t> bytes_;
    int32_t length_ = kMagicSize;  // building: bytes in use; reading: next length field
    int messagesRead_ = 0;
};
