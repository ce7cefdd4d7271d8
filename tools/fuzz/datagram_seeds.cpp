// Writes the datagram fuzz target's seeds with the game's own message and
// packet writers: one datagram of every message kind the peers send, and a
// few that sit on the reader's edges.
//
//   cmake --build build --target datagram_seeds
//   build/tools/fuzz/datagram_seeds tests/network/seeds/datagram
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "network/Message.h"
#include "network/Packet.h"

namespace {

Message Data(const char* name, bool reliable, int32_t sequence) {
    Message m(name, 0, reliable, 5, 0.0f);
    m.SetSeq(sequence);
    return m;
}

Message Control(MessageKind kind, int32_t sequence) {
    Message m("", 0, false, 5, 0.0f);
    m.SetKind(kind);
    m.SetSeq(sequence);
    return m;
}

std::vector<uint8_t> Bytes(const Packet& p) {
    return std::vector<uint8_t>(p.Data(), p.Data() + p.WireSize());
}

std::vector<uint8_t> Datagram(std::initializer_list<Message> messages) {
    Packet p;
    for (const Message& m : messages) {
        p.Append(m);
    }
    return Bytes(p);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
        std::ofstream f(out / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    };

    Message health = Data("HP", true, 7);
    health.WriteFloat(12.5f);
    Message score = Data("Score", true, 8);
    score.WriteInt(1200);
    Message status = Data("Status", true, 9);
    status.WriteInt(1);
    Message unreliable = Data("HP", false, 0);
    unreliable.WriteFloat(-3.0f);
    Message request = Control(MessageKind::Connect, 1);
    request.WriteInt(8002);
    request.WriteString("127.0.0.1");
    Message reply = Control(MessageKind::Connect, 2);
    reply.WriteInt(8001);
    reply.WriteString("127.0.0.1");
    reply.WriteInt(1);
    Message announce = Control(MessageKind::Announce, 0);
    announce.WriteString("127.0.0.1");

    write("health", Datagram({health}));
    write("score", Datagram({score}));
    write("status", Datagram({status}));
    write("data", Datagram({unreliable}));
    write("connect_request", Datagram({request}));
    write("connect_reply", Datagram({reply}));
    write("ack", Datagram({Control(MessageKind::Ack, 7)}));
    write("reliable", Datagram({Control(MessageKind::Reliable, 3)}));
    write("announce", Datagram({announce}));
    write("close", Datagram({Control(MessageKind::Close, 0)}));
    write("empty", Datagram({}));
    write("several", Datagram({health, score, Control(MessageKind::Ack, 4), status}));

    // A name past 23 bytes sizes the buffer by the name.
    Message longName = Data("AnUnusuallyLongMessageName", true, 5);
    longName.WriteInt(-1);
    longName.WriteString("");
    write("long_name", Datagram({longName}));

    // 81 bytes: the length's low byte is the end byte, so it goes out padded.
    Message padded = Data("Status", true, 6);
    padded.WriteString(std::string(81 - 23 - 4 - 1, 'x'));
    padded.WriteInt(2);
    if (padded.GetSize() != 81) {
        std::fprintf(stderr, "padded message is %d bytes, not 81\n", padded.GetSize());
        return 1;
    }
    write("padded_81", Datagram({padded, score}));

    // Full buffers grow: items past the first 64 bytes.
    Message grown = Data("Score", true, 10);
    for (int i = 0; i < 12; ++i) {
        grown.WriteInt(i);
        grown.WriteFloat(0.5f * static_cast<float>(i));
    }
    grown.WriteString("after the ints and floats");
    write("grown", Datagram({grown}));

    // More messages than the reader takes from one datagram.
    Packet many;
    for (int i = 0; i < Packet::kMaxMessagesPerDatagram + 1; ++i) {
        many.Append(Control(MessageKind::Ack, i));
    }
    write("too_many", Bytes(many));

    // Damaged on the way: cut inside a message, and a name without its end.
    std::vector<uint8_t> cut = Datagram({reply});
    cut.resize(cut.size() - 6);
    write("cut_short", cut);
    std::vector<uint8_t> unterminated = Datagram({Data("HP", true, 1)});
    unterminated[6 + 4 + 18] = 'X';  // the name's zero byte
    write("name_unterminated", unterminated);
    return 0;
}
