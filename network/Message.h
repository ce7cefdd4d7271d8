#pragma once
// One typed record of the peer-to-peer protocol, held in its wire form:
// a 16-byte header (kind, reserved, id, sequence), a zero-terminated name,
// then untagged payload items read back in the order they were written.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class MessageKind : int32_t {
    Data = 0,
    ReliableData = 1,
    Connect = 2,
    Ack = 3,
    Reliable = 4,
    Announce = 5,
    Close = 6,
};

// The kinds the transport numbers, keeps until acknowledged and acknowledges.
inline bool IsReliableKind(MessageKind kind) {
    return kind == MessageKind::ReliableData || kind == MessageKind::Connect ||
           kind == MessageKind::Reliable;
}

class Message {
public:
    static constexpr int32_t kHeaderSize = 16;
    static constexpr int32_t kMinimumSize = kHeaderSize + 1;  // header and an empty name
    static constexpr uint8_t kEndMark = 'E';

    // extraInt and extraFloat travel with the message in memory only.
    explicit Message(std::string_view name = "", int32_t id = 0, bool reliable = false,
                     int32_t extraInt = 5, float extraFloat = 0.0f);
    Message(const Message& other);
    Message& operator=(const Message& other);
    ~Message() = default;

    // Takes a received message's bytes. False, and the message unchanged, when
    // they are shorter than a header and a name or the name has no zero byte.
    bool SetRaw(int32_t length, const uint8_t* bytes);

    void WriteInt(int32_t value);
    void WriteFloat(float value);
    void WriteString(std::string_view text);

    // Each reads the next payload item, or fails with the cursor left where it
    // was when the item would pass the end of the message.
    std::optional<int32_t> ReadInt();
    std::optional<float> ReadFloat();
    std::optional<std::string> ReadString();

    std::string GetName() const;
    MessageKind GetKind() const;
    void SetKind(MessageKind kind);
    int32_t GetSeq() const;
    void SetSeq(int32_t sequence);
    bool IsSequenced() const { return sequenced_; }
    void SetSequenced(bool sequenced) { sequenced_ = sequenced; }

    int32_t GetSize() const { return size_; }
    int32_t GetCapacity() const { return capacity_; }
    // The message's bytes; while it is being written the end mark follows them.
    const uint8_t* GetBuffer() const { return buffer_.data(); }

private:
    void GrowTo(int32_t capacity);
    void MarkEnd() { buffer_[static_cast<size_t>(writeCursor_)] = kEndMark; }

    int32_t extraInt_;
    float extraFloat_;
    int32_t readCursor_ = 0;
    int32_t writeCursor_ = 0;
    int32_t size_ = 0;
    int32_t capacity_ = 0;
    int32_t payloadStart_ = 0;
    std::vector<uint8_t> buffer_;  // capacity_ bytes
    bool sequenced_ = false;
};
