/*
 * Builds, grows and parses one byte buffer that serves as both the message's storage and its wire
 * form. The constructor or SetRaw puts the header and name in place and leaves the read cursor on
 * the first payload byte. Writes append at the write cursor, while reads advance their own cursor
 * independently. Nothing records an item's type, so reading in another order can yield wrong
 * values instead of a failure. Between calls size_ equals writeCursor_, and the read cursor never
 * passes it.
 */
#include "network/Message.h"

#include <algorithm>
#include <cstring>

#include "network/WireFormat.h"

namespace {
constexpr int32_t kKindOffset = 0;
constexpr int32_t kReservedOffset = 4;
constexpr int32_t kIdOffset = 8;
constexpr int32_t kSequenceOffset = 12;
}  // namespace

Message::Message(std::string_view name, int32_t id, bool reliable, int32_t extraInt,
                 float extraFloat)
    : extraInt_(extraInt), extraFloat_(extraFloat) {
    const auto nameLength = static_cast<int32_t>(name.size());
    // The minimum size already counts the name's zero byte. A 23-character name gives size 40 and
    // capacity 64; 24 characters give 41 and 65, so both leave room for the end mark.
    size_ = nameLength + kMinimumSize;
    capacity_ = size_ <= 40 ? 64 : nameLength + 41;
    // The zero fill also supplies the name's terminator, which the copy of the name does not
    // write.
    buffer_.assign(static_cast<size_t>(capacity_), 0);
    wire::PutInt32(&buffer_[kKindOffset], reliable ? 1 : 0);
    wire::PutInt32(&buffer_[kReservedOffset], 0);
    wire::PutInt32(&buffer_[kIdOffset], id);
    wire::PutInt32(&buffer_[kSequenceOffset], 0);
    std::copy(name.begin(), name.end(), buffer_.begin() + kHeaderSize);
    readCursor_ = writeCursor_ = payloadStart_ = size_;
    MarkEnd();
}

// A copy carries the message's bytes but not the end mark behind them.
Message::Message(const Message& other)
    : extraInt_(other.extraInt_),
      extraFloat_(other.extraFloat_),
      readCursor_(other.readCursor_),
      writeCursor_(other.writeCursor_),
      size_(other.size_),
      capacity_(other.capacity_),
      payloadStart_(other.payloadStart_),
      buffer_(static_cast<size_t>(other.capacity_), 0),
      sequenced_(other.sequenced_) {
    std::copy_n(other.buffer_.begin(), size_, buffer_.begin());
}

Message& Message::operator=(const Message& other) {
    // Without this test, self-assignment would zero the buffer before copying from it.
    if (this == &other) {
        return *this;
    }
    extraInt_ = other.extraInt_;
    extraFloat_ = other.extraFloat_;
    readCursor_ = other.readCursor_;
    writeCursor_ = other.writeCursor_;
    size_ = other.size_;
    capacity_ = other.capacity_;
    payloadStart_ = other.payloadStart_;
    buffer_.assign(static_cast<size_t>(capacity_), 0);
    std::copy_n(other.buffer_.begin(), size_, buffer_.begin());
    sequenced_ = other.sequenced_;
    return *this;
}

bool Message::SetRaw(int32_t length, const uint8_t* bytes) {
    if (length < kMinimumSize || bytes == nullptr) {
        return false;
    }
    // The search covers only the bytes between the header and the given length, so a zero in the
    // header does not pass for the name's end.
    const void* nameEnd =
        std::memchr(bytes + kHeaderSize, 0, static_cast<size_t>(length - kHeaderSize));
    if (!nameEnd) {
        return false;
    }
    // The buffer is now exactly full and has no end mark, so the first later write must grow it.
    buffer_.assign(bytes, bytes + length);
    capacity_ = size_ = length;
    // With an empty name in a 17-byte message the zero sits at offset 16, so the payload starts at
    // 17, the size itself, and every read fails.
    payloadStart_ = readCursor_ =
        static_cast<int32_t>(static_cast<const uint8_t*>(nameEnd) - bytes) + 1;
    writeCursor_ = length;
    return true;
}

void Message::GrowTo(int32_t capacity) {
    capacity_ = capacity;
    buffer_.resize(static_cast<size_t>(capacity_), 0);
}

void Message::WriteInt(int32_t value) {
    // The extra byte is for the end mark. Adding an int to a full 17-byte message needs 22 bytes,
    // and doubling gives 34.
    if (size_ + 4 + 1 > capacity_) {
        GrowTo(std::max(capacity_ * 2, size_ + 4 + 1));
    }
    // Overwrites the old end mark; MarkEnd sets a new one behind the item.
    wire::PutInt32(&buffer_[static_cast<size_t>(writeCursor_)], value);
    size_ += 4;
    writeCursor_ += 4;
    MarkEnd();
}

void Message::WriteFloat(float value) {
    if (size_ + 4 + 1 > capacity_) {
        GrowTo(std::max(capacity_ * 2, size_ + 4 + 1));
    }
    wire::PutFloat(&buffer_[static_cast<size_t>(writeCursor_)], value);
    size_ += 4;
    writeCursor_ += 4;
    MarkEnd();
}

void Message::WriteString(std::string_view text) {
    const auto length = static_cast<int32_t>(text.size());
    if (size_ + length + 2 > capacity_) {
        // Growing by the text and its zero byte alone leaves no room for the
        // end mark when the buffer was exactly full (a received message).
        GrowTo(std::max(capacity_ + length + 1, size_ + length + 2));
    }
    std::copy(text.begin(), text.end(), buffer_.begin() + writeCursor_);
    buffer_[static_cast<size_t>(writeCursor_ + length)] = 0;
    size_ += length + 1;
    writeCursor_ += length + 1;
    MarkEnd();
}

std::optional<int32_t> Message::ReadInt() {
    if (size_ - readCursor_ < 4) {
        return std::nullopt;
    }
    int32_t value = wire::GetInt32(&buffer_[static_cast<size_t>(readCursor_)]);
    readCursor_ += 4;
    return value;
}

std::optional<float> Message::ReadFloat() {
    if (size_ - readCursor_ < 4) {
        return std::nullopt;
    }
    float value = wire::GetFloat(&buffer_[static_cast<size_t>(readCursor_)]);
    readCursor_ += 4;
    return value;
}

std::optional<std::string> Message::ReadString() {
    // Also keeps the index below inside the buffer once the payload is used up.
    if (readCursor_ >= size_) {
        return std::nullopt;
    }
    const uint8_t* begin = &buffer_[static_cast<size_t>(readCursor_)];
    const void* end = std::memchr(begin, 0, static_cast<size_t>(size_ - readCursor_));
    if (!end) {
        return std::nullopt;
    }
    std::string text(reinterpret_cast<const char*>(begin),
                     static_cast<const uint8_t*>(end) - begin);
    // Steps over the zero byte too, so an empty string still takes up one byte.
    readCursor_ += static_cast<int32_t>(text.size()) + 1;
    return text;
}

std::string Message::GetName() const {
    const char* name = reinterpret_cast<const char*>(&buffer_[kHeaderSize]);
    return std::string(name, strnlen(name, static_cast<size_t>(size_ - kHeaderSize)));
}

MessageKind Message::GetKind() const {
    // The cast checks nothing: a received number outside the enumerators comes through unchanged,
    // so callers must allow for unknown kinds.
    return static_cast<MessageKind>(wire::GetInt32(&buffer_[kKindOffset]));
}

void Message::SetKind(MessageKind kind) {
    wire::PutInt32(&buffer_[kKindOffset], static_cast<int32_t>(kind));
}

int32_t Message::GetSeq() const {
    return wire::GetInt32(&buffer_[kSequenceOffset]);
}

void Message::SetSeq(int32_t sequence) {
    wire::PutInt32(&buffer_[kSequenceOffset], sequence);
}
