// Any bytes as a received datagram: the parser and every payload read must
// stay inside them, whatever they claim.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "network/Message.h"
#include "network/Packet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
        copy = copy;
        reader = copy;
        if (reader.GetBuffer()[reader.GetSize()] != Message::kEndMark) {
            std::abort();
        }
    }
    return 0;
}
