// Any bytes as a received datagram: the reader and every payload read must
// stay inside them, whatever they claim. What it reads must also be what
// the writer sends: each message read is built again with the writer's
// calls (name, id, kind, sequence, then the items read, in order), packed
// beside the message as received, and the packet read back must give both
// messages byte for byte.
// An input that does not start with the magic but starts with an odd byte
// is taken as the rest after the magic, so random bytes reach messages too.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "network/Message.h"
#include "network/Packet.h"
#include "network/WireFormat.h"
#include "tests/support/FuzzRequire.h"
#include "tests/support/FuzzTally.h"

namespace {

using Item = std::variant<int32_t, uint32_t, std::string>;  // int, float bits, string

bool SameBytes(const Message& a, const uint8_t* bytes, int32_t size) {
    return a.GetSize() == size && std::memcmp(a.GetBuffer(), bytes, static_cast<size_t>(size)) == 0;
}

// Reads items in an order the input chooses until three in a row fail; a
// failed read must leave the cursor for the next kind of item.
std::vector<Item> ReadItems(Message& reader, const uint8_t* choice, size_t choices, int salt) {
    std::vector<Item> items;
    for (size_t i = 0, failures = 0; failures < 3 && i < 4096; ++i) {
        bool ok = false;
        switch (choice[(i + static_cast<size_t>(salt)) % choices] % 3) {
            case 0:
                if (auto v = reader.ReadInt()) {
                    items.emplace_back(*v);
                    ok = true;
                }
                break;
            case 1:
                if (auto v = reader.ReadFloat()) {
                    items.emplace_back(std::bit_cast<uint32_t>(*v));
                    ok = true;
                }
                break;
            default:
                if (auto v = reader.ReadString()) {
                    items.emplace_back(std::move(*v));
                    ok = true;
                }
                break;
        }
        failures = ok ? 0 : failures + 1;
    }
    return items;
}

// The message as its sender would build it from what was read.
Message Rebuild(const Message& received, const std::vector<Item>& items) {
    const uint8_t* header = received.GetBuffer();
    Message built(received.GetName(), wire::GetInt32(header + 8),
                  received.GetKind() == MessageKind::ReliableData);
    built.SetKind(received.GetKind());
    built.SetSeq(received.GetSeq());
    for (const Item& item : items) {
        if (const auto* i = std::get_if<int32_t>(&item)) {
            built.WriteInt(*i);
        } else if (const auto* f = std::get_if<uint32_t>(&item)) {
            built.WriteFloat(std::bit_cast<float>(*f));
        } else {
            built.WriteString(std::get<std::string>(item));
        }
        // The capacity always leaves room for the end mark behind the items.
        FUZZ_REQUIRE(built.GetSize() < built.GetCapacity() &&
                     built.GetBuffer()[built.GetSize()] == Message::kEndMark);
    }
    return built;
}

// The packet reader gives back what Append packed; a length ending in the
// end byte was sent one zero byte longer.
void RequireReadBack(Packet& packet, const Message& sent) {
    Message got;
    FUZZ_REQUIRE(packet.ReadNext(got));
    const int32_t size = sent.GetSize();
    const bool padded = (size & 0xFF) == Packet::kEndByte;
    FUZZ_REQUIRE(got.GetSize() == (padded ? size + 1 : size));
    FUZZ_REQUIRE(std::memcmp(got.GetBuffer(), sent.GetBuffer(), static_cast<size_t>(size)) == 0);
    FUZZ_REQUIRE(!padded || got.GetBuffer()[size] == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t inputSize) {
    fuzz::Declare({"datagram accepted", "message read", "payload item read"});
    fuzz::Input();
    std::vector<uint8_t> bytes(input, input + inputSize);
    const bool hasMagic = inputSize >= static_cast<size_t>(Packet::kMagicSize) &&
                          std::memcmp(input, Packet::kMagic, Packet::kMagicSize) == 0;
    if (!hasMagic && inputSize > 0 && (input[0] & 1)) {
        bytes.assign(std::begin(Packet::kMagic), std::end(Packet::kMagic));
        bytes.insert(bytes.end(), input + 1, input + inputSize);
    }
    const uint8_t* data = bytes.data();
    const size_t size = bytes.size();
    Packet packet;
    if (!packet.FromBuffer(data, size)) {
        return 0;
    }
    fuzz::Reached("datagram accepted");
    Message message;
    int count = 0;
    while (packet.ReadNext(message)) {
        fuzz::Reached("message read");
        FUZZ_REQUIRE(++count <= Packet::kMaxMessagesPerDatagram);
        FUZZ_REQUIRE(message.GetSize() <= static_cast<int32_t>(size));
        const std::string name = message.GetName();
        FUZZ_REQUIRE(name.size() + Message::kMinimumSize <= static_cast<size_t>(message.GetSize()));

        Message reader(message);
        const std::vector<Item> items = ReadItems(reader, data, size, count);
        if (!items.empty()) {
            fuzz::Reached("payload item read");
        }
        // The rebuilt message is the received one up to the last item read,
        // but for the reserved word, which every writer sends as 0.
        const Message built = Rebuild(message, items);
        FUZZ_REQUIRE(built.GetSize() <= message.GetSize());
        FUZZ_REQUIRE(std::memcmp(built.GetBuffer(), message.GetBuffer(), 4) == 0);
        FUZZ_REQUIRE(wire::GetInt32(built.GetBuffer() + 4) == 0);
        const size_t rest = static_cast<size_t>(built.GetSize()) - 8;
        FUZZ_REQUIRE(std::memcmp(built.GetBuffer() + 8, message.GetBuffer() + 8, rest) == 0);

        Packet out;
        out.Append(built);
        out.Append(message);
        Packet back;
        FUZZ_REQUIRE(back.FromBuffer(out.Data(), out.WireSize()));
        RequireReadBack(back, built);
        RequireReadBack(back, message);
        Message none;
        FUZZ_REQUIRE(!back.ReadNext(none));

        // Writing after reading, copying and assigning a received message,
        // whose buffer is exactly full: each write must make room for the
        // end mark too.
        Message copy(reader);
        copy.WriteString("tail");
        FUZZ_REQUIRE(copy.GetSize() < copy.GetCapacity());
        copy.WriteInt(count);
        FUZZ_REQUIRE(copy.GetSize() < copy.GetCapacity());
        Message& alias = copy;
        copy = alias;
        FUZZ_REQUIRE(copy.GetBuffer()[copy.GetSize()] == Message::kEndMark);
        reader = copy;
        FUZZ_REQUIRE(SameBytes(reader, copy.GetBuffer(), copy.GetSize()));
    }
    return 0;
}
