/*
 * Frames messages into one datagram and reads them back: the magic bytes, a four-byte length
 * before each message, and a closing end byte. Append keeps that end byte last. FromBuffer checks
 * the magic and rewinds, after which repeated ReadNext calls return the messages in order until
 * one fails.
 */
#include "network/Packet.h"

#include <algorithm>
#include <cstring>

#include "network/Message.h"
#include "network/WireFormat.h"

Packet::Packet() : bytes_(std::begin(kMagic), std::end(kMagic)) {
    bytes_.push_back(kEndByte);
}

void Packet::Append(const uint8_t* bytes, int32_t n) {
    // ReadNext takes a length field starting with the end byte for the end of the packet, so a
    // length with that low byte is sent one larger, with a zero byte added behind the message.
    const bool padded = (n & 0xFF) == kEndByte;
    const int32_t sent = padded ? n + 1 : n;
    if (!bytes_.empty()) {
        bytes_.pop_back();  // the end byte goes behind the new message
    }
    uint8_t field[4];
    wire::PutInt32(field, sent);
    bytes_.insert(bytes_.end(), field, field + 4);
    bytes_.insert(bytes_.end(), bytes, bytes + n);
    if (padded) {
        bytes_.push_back(0);
    }
    bytes_.push_back(kEndByte);
    length_ += 4 + sent;
}

void Packet::Append(const Message& message) {
    Append(message.GetBuffer(), message.GetSize());
}

bool Packet::FromBuffer(const uint8_t* bytes, size_t n) {
    if (bytes == nullptr || n < static_cast<size_t>(kMagicSize) + 1 ||
        std::memcmp(bytes, kMagic, kMagicSize) != 0) {
        return false;
    }
    bytes_.assign(bytes, bytes + n);
    // While reading, length_ is the position of the next length field.
    length_ = kMagicSize;
    messagesRead_ = 0;
    return true;
}

bool Packet::ReadNext(Message& message) {
    const size_t pos = static_cast<size_t>(length_);
    if (pos >= bytes_.size() || bytes_[pos] == kEndByte ||
        messagesRead_ >= kMaxMessagesPerDatagram) {
        return false;
    }
    const size_t left = bytes_.size() - pos;
    if (left < 4) {
        return false;
    }
    const int32_t n = wire::GetInt32(&bytes_[pos]);
    // The sign test first, so the comparison with the bytes left is exact.
    if (n < Message::kMinimumSize || static_cast<size_t>(n) > left - 4) {
        return false;
    }
    // A failure leaves the position unchanged, so messages behind a malformed one are not reached.
    if (!message.SetRaw(n, &bytes_[pos + 4])) {
        return false;  // its name has no zero byte inside it
    }
    length_ += 4 + n;
    ++messagesRead_;
    return true;
}
