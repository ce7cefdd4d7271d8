// Any bytes as a received datagram: the parser and every payload read must
// stay inside them, whatever they claim. An input starting with an odd byte
// is the rest after the magic, so random inputs reach the messages too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "network/Message.h"
#include "network/Packet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t inputSize) {
    std::vector<uint8_t> bytes(input, input + inputSize);
    if (inputSize > 0 && (input[0] & 1)) {
        bytes.assign(std::begin(Packet::kMagic), std::end(Packet::kMagic));
        bytes.insert(bytes.end(), input + 1, input + inputSize);
    }
    const uint8_t* data = bytes.data();
    const size_t size = bytes.size();
    Packet packet;
    if (!packet.FromBuffer(data, size)) {
        return 0;
    }
    Message message;
    int count = 0;
    while (packet.ReadNext(message)) {
        if (++count > Packet::kMaxMessagesPerDatagram ||
            message.GetSize() > static_cast<int32_t>(size)) {
            std::abort();
        }
        (void)message.GetName();
        (void)message.GetKind();
        (void)message.GetSeq();
        // Read items in an order the input chooses until one fails; a failed
        // read must leave the cursor for the next kind of item.
        Message reader(message);
        for (size_t i = 0, failures = 0; failures < 3 && i < 4096; ++i) {
            bool ok = false;
            switch (data[(i + static_cast<size_t>(count)) % size] % 3) {
                case 0:
                    ok = reader.ReadInt().has_value();
                    break;
                case 1:
                    ok = reader.ReadFloat().has_value();
                    break;
                default:
                    ok = reader.ReadString().has_value();
                    break;
            }
            failures = ok ? 0 : failures + 1;
        }
        // Writing after reading, copying and assigning a received message.
        Message copy(reader);
        copy.WriteString("tail");
        copy.WriteInt(count);
        Message& alias = copy;
        copy = alias;
        if (copy.GetBuffer()[copy.GetSize()] != Message::kEndMark) {
            std::abort();
        }
        reader = copy;
        if (reader.GetSize() != copy.GetSize() ||
            std::memcmp(reader.GetBuffer(), copy.GetBuffer(),
                        static_cast<size_t>(copy.GetSize())) != 0) {
            std::abort();
        }
    }
    return 0;
}
