// Messages and datagrams in their wire form, and reading untrusted datagrams.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "network/Message.h"
#include "network/Packet.h"
#include "network/PeerAddress.h"
#include "network/WireFormat.h"

namespace {

using net_test::DatagramOf;
using net_test::MessagesOf;
using Bytes = std::vector<uint8_t>;

// Pins down the bytes of messages and datagrams and how a reader treats damaged ones. A message is
// a 16-byte header, a name with its zero byte and then the items; a datagram is six magic bytes,
// the messages, each behind a four-byte little-endian length, and a final 'Q'. The builders here
// put datagrams together by hand, which allows malformed ones, and CountMessages reads them with
// FromBuffer first and then ReadNext until it fails. The last test checks which addresses and
// ports are usable.
Bytes BytesOf(const Message& m) {
    return Bytes(m.GetBuffer(), m.GetBuffer() + m.GetSize());
}

void AppendInt(Bytes& b, int32_t v) {
    uint8_t field[4];
    wire::PutInt32(field, v);
    b.insert(b.end(), field, field + 4);
}

Bytes Magic() {
    return Bytes(std::begin(Packet::kMagic), std::end(Packet::kMagic));
}

// Magic, then each message with its length field, then whatever tail is given.
Bytes Datagram(const std::vector<Bytes>& messages, const Bytes& tail = {'Q'}) {
    // Adds no padding, unlike Packet, so a length whose first byte happens to be 'Q' goes out as
    // it is.
    Bytes b = Magic();
    for (const Bytes& m : messages) {
        AppendInt(b, static_cast<int32_t>(m.size()));
        b.insert(b.end(), m.begin(), m.end());
    }
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

// A well-formed message of exactly n bytes (n >= 19): name "P", padding string.
Bytes MessageOfSize(size_t n) {
    Message m("P", 0, false, 5, 0.0f);
    // The header's 16 bytes, two for the name and one for the text's zero byte make 19; the rest
    // is filling. A smaller n would wrap around in the unsigned subtraction.
    m.WriteString(std::string(n - 19, 'x'));
    Bytes b = BytesOf(m);
    EXPECT_EQ(b.size(), n);
    return b;
}

// Tells a refused datagram, -1, from an accepted one with nothing readable in it, 0. The cap ends
// the loop should ReadNext keep succeeding without end.
int CountMessages(const Bytes& datagram) {
    Packet p;
    if (!p.FromBuffer(datagram.data(), datagram.size())) {
        return -1;  // rejected outright
    }
    Message m;
    int n = 0;
    while (p.ReadNext(m) && n < 100000) {
        ++n;
    }
    return n;
}

TEST(MessageWireForm, HealthMessageAndItsDatagramAreTheGoldenBytes) {
    Message hp("HP", 0, true, 5, 0.0f);
    hp.WriteFloat(42.5f);  // 0x422A0000
    // The first byte is the kind, the name starts at offset 16, and the float's bytes 00 00 2A 42
    // follow the name's zero byte, lowest first: 16 + 3 + 4 = 23.
    const Bytes message = {1, 0, 0, 0, 0,   0,   0, 0, 0, 0,    0,   0,
                           0, 0, 0, 0, 'H', 'P', 0, 0, 0, 0x2A, 0x42};
    EXPECT_EQ(BytesOf(hp), message);

    Bytes packet = DatagramOf({hp});
    Bytes expected = Magic();
    expected.insert(expected.end(), {23, 0, 0, 0});
    expected.insert(expected.end(), message.begin(), message.end());
    expected.push_back('Q');
    EXPECT_EQ(packet.size(), 34u);
    EXPECT_EQ(packet, expected);

    Packet empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(Bytes(empty.Data(), empty.Data() + empty.WireSize()),
              (Bytes{'m', 'o', 'r', 'v', 'u', 0, 'Q'}));
}

TEST(MessageWireForm, HeaderFieldsAreLittleEndian) {
    Message m("", 0x01020304, false, 5, 0.0f);
    m.SetKind(MessageKind::Announce);
    m.SetSeq(-2);
    // The constructor's integer sits at offset 8 and the sequence number at 12, where -2 becomes
    // FE FF FF FF. The lone zero at the end is the empty name, so the smallest message has 17
    // bytes.
    const Bytes expected = {5, 0, 0, 0, 0, 0, 0, 0, 4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF, 0};
    EXPECT_EQ(BytesOf(m), expected);
    EXPECT_EQ(m.GetKind(), MessageKind::Announce);
    EXPECT_EQ(m.GetSeq(), -2);
    EXPECT_EQ(m.GetName(), "");
}

TEST(MessageWireForm, SizeAndCapacityFollowTheNameAndTheWrites) {
    struct Case {
        size_t nameLength;
        int ints;  // int items written after construction
        int32_t size;
        int32_t capacity;
    };
    // The end mark needs a byte beyond the size. A two-letter name with 11 ints has 19 + 44 = 63
    // bytes, and the mark still fits in 64. With 24 letters the buffer starts at 65, and six ints
    // give 41 + 24 = 65, which leaves no byte for the mark, so the buffer doubles to 130.
    const Case cases[] = {
        {2, 0, 19, 64},   {23, 0, 40, 64},
        {24, 0, 41, 65},  {2, 10, 59, 64},   // the next int lands its end mark in the last byte
        {2, 11, 63, 64},  {2, 12, 67, 128},  // ... and the one after doubles
        {24, 6, 65, 130},
    };
    for (const Case& c : cases) {
        Message m(std::string(c.nameLength, 'n'), 0, true, 5, 0.0f);
        for (int i = 0; i < c.ints; ++i) {
            m.WriteInt(i);
        }
        EXPECT_EQ(m.GetSize(), c.size) << "name " << c.nameLength << ", ints " << c.ints;
        EXPECT_EQ(m.GetCapacity(), c.capacity) << "name " << c.nameLength << ", ints " << c.ints;
    }
}

TEST(MessageWireForm, EveryWriteLeavesTheEndMarkBehindTheData) {
    Message m("HP", 0, true, 5, 0.0f);
    EXPECT_EQ(m.GetBuffer()[m.GetSize()], 'E');
    m.WriteFloat(1.0f);
    EXPECT_EQ(m.GetSize(), 23);
    EXPECT_EQ(m.GetBuffer()[m.GetSize()], 'E');
    m.WriteString(std::string(50, 's'));  // 23 + 50 + 2 > 64: grows by 51
    EXPECT_EQ(m.GetCapacity(), 115);
    EXPECT_EQ(m.GetSize(), 74);
    EXPECT_EQ(m.GetBuffer()[m.GetSize()], 'E');
    m.WriteString("");
    EXPECT_EQ(m.GetBuffer()[m.GetSize()], 'E');
    // The size goes from 75 to 155 here, past the capacity of 115, so the mark is also checked
    // across a growth.
    for (int i = 0; i < 20; ++i) {
        m.WriteInt(i);
        ASSERT_LT(m.GetSize(), m.GetCapacity());
        EXPECT_EQ(m.GetBuffer()[m.GetSize()], 'E');
    }
}

TEST(MessageWireForm, AStringWrittenIntoAFullReceivedMessageStillHasRoomForTheEndMark) {
    Message sent("HP", 0, true, 5, 0.0f);
    Message received;
    ASSERT_TRUE(received.SetRaw(sent.GetSize(), sent.GetBuffer()));
    ASSERT_EQ(received.GetCapacity(), received.GetSize());  // exactly full
    received.WriteString("abc");  // growing by the text alone would be one short
    EXPECT_EQ(received.GetSize(), 23);
    // SetRaw left a buffer of exactly 19 bytes. The text and its zero byte bring the size to 23,
    // and the mark at index 23 needs a 24th byte.
    EXPECT_GE(received.GetCapacity(), 24);
    EXPECT_EQ(received.GetBuffer()[received.GetSize()], 'E');
    EXPECT_EQ(received.ReadString(), "abc");
}

TEST(MessageWireForm, ItemsReadBackInWriteOrderAndAReadPastTheEndFailsInPlace) {
    Message m("Mix", 0, true, 5, 0.0f);
    m.WriteInt(-7);
    m.WriteFloat(2.5f);
    m.WriteString("abc");
    m.WriteString("x");
    EXPECT_EQ(m.ReadInt(), -7);
    EXPECT_EQ(m.ReadFloat(), 2.5f);
    EXPECT_EQ(m.ReadString(), "abc");
    // Two bytes left: the 4-byte reads fail and leave the string readable.
    EXPECT_EQ(m.ReadInt(), std::nullopt);
    EXPECT_EQ(m.ReadFloat(), std::nullopt);
    EXPECT_EQ(m.ReadString(), "x");
    EXPECT_EQ(m.ReadString(), std::nullopt);
    EXPECT_EQ(m.ReadInt(), std::nullopt);
}

TEST(MessageWireForm, AStringWithoutItsZeroByteIsNotRead) {
    Bytes raw = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'N', 0, 'a', 'b', 'c'};
    Message m;
    // Accepted because header and name are whole; whether the items are sound shows only when they
    // are read.
    ASSERT_TRUE(m.SetRaw(static_cast<int32_t>(raw.size()), raw.data()));
    EXPECT_EQ(m.GetName(), "N");
    EXPECT_EQ(m.ReadString(), std::nullopt);
    EXPECT_EQ(m.ReadInt(), std::nullopt);  // three bytes
    EXPECT_EQ(m.GetSize(), 21);
}

TEST(MessageWireForm, SetRawRefusesBytesWithoutAHeaderAndName) {
    Message m("Keep", 0, true, 5, 0.0f);
    m.WriteInt(9);
    const Bytes shortHeader(16, 0);
    Bytes noNul(24, 'a');
    EXPECT_FALSE(m.SetRaw(16, shortHeader.data()));
    EXPECT_FALSE(m.SetRaw(static_cast<int32_t>(noNul.size()), noNul.data()));
    EXPECT_FALSE(m.SetRaw(-1, noNul.data()));
    // A refused call leaves the old bytes and the read position alone.
    EXPECT_EQ(m.GetName(), "Keep");
    EXPECT_EQ(m.ReadInt(), 9);
}

TEST(MessageWireForm, CopiesOwnTheirBytesAndSelfAssignmentKeepsThem) {
    Message original("Score", 0, true, 5, 0.0f);
    original.WriteInt(1200);
    original.SetSeq(77);
    original.SetSequenced(true);

    Message copy(original);
    original.WriteInt(5);  // changes the original only
    EXPECT_EQ(copy.GetSize(), 26);
    EXPECT_EQ(copy.GetCapacity(), 64);
    EXPECT_TRUE(copy.IsSequenced());
    EXPECT_EQ(copy.GetSeq(), 77);
    EXPECT_NE(copy.GetBuffer()[copy.GetSize()], 'E');  // the end mark is not copied
    EXPECT_EQ(copy.ReadInt(), 1200);
    EXPECT_EQ(copy.ReadInt(), std::nullopt);

    Message assigned("Other", 0, false, 5, 0.0f);
    assigned = original;
    EXPECT_EQ(BytesOf(assigned), BytesOf(original));
    // This is the same object under another name, so an assignment that freed its buffer before
    // copying would lose the bytes.
    Message& alias = assigned;
    assigned = alias;
    EXPECT_EQ(BytesOf(assigned), BytesOf(original));
    EXPECT_EQ(assigned.GetName(), "Score");
    EXPECT_EQ(assigned.ReadInt(), 1200);
    EXPECT_EQ(assigned.ReadInt(), 5);
}

TEST(Datagram, BuildsAndReadsMessagesInOrder) {
    Message a = net_test::FloatMessage("HP", 10.0f);
    Message b = net_test::IntMessage("Score", 3);
    Message c = net_test::Control(MessageKind::Ack, 12);
    Packet p;
    p.Append(a);
    EXPECT_EQ(p.WireSize(), 34u);
    p.Append(b);
    p.Append(c);
    auto read = MessagesOf(Bytes(p.Data(), p.Data() + p.WireSize()));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(BytesOf(read[0]), BytesOf(a));
    EXPECT_EQ(BytesOf(read[1]), BytesOf(b));
    EXPECT_EQ(read[2].GetKind(), MessageKind::Ack);
    EXPECT_EQ(read[2].GetSeq(), 12);
    EXPECT_EQ(read[1].ReadInt(), 3);
}

TEST(Datagram, AMessageWhoseLengthEndsInTheEndByteIsPaddedSoItArrives) {
    // Each size has 'Q', which is 81, as the low byte of its length: 337 is 256 + 81 and 593 is
    // 512 + 81. A reader that meets 'Q' where a length begins takes it as the end, so without
    // padding neither this message nor the one after it would be read. The items still read back
    // unchanged.
    for (size_t size : {81u, 337u, 593u}) {
        Message big = net_test::FloatMessage("HP", 1.0f);
        big.WriteString(std::string(size - 24, 'y'));
        ASSERT_EQ(big.GetSize(), static_cast<int32_t>(size));
        Message after = net_test::IntMessage("Score", 4);
        auto read = MessagesOf(DatagramOf({big, after}));
        ASSERT_EQ(read.size(), 2u) << size;
        EXPECT_EQ(read[0].ReadFloat(), 1.0f);
        EXPECT_EQ(read[0].ReadString(), std::string(size - 24, 'y'));
        EXPECT_EQ(read[1].ReadInt(), 4);
    }
}

TEST(Datagram, MalformedDatagramsAreReadOnlyAsFarAsTheyAreSound) {
    const Bytes valid = BytesOf(net_test::FloatMessage("HP", 5.0f));
    Bytes noNameEnd(20, 'n');
    std::memset(noNameEnd.data(), 0, 16);
    Bytes flood = Magic();
    // Seventeen zero bytes are a whole message with an empty name, so each entry takes 21 bytes
    // and 3120 of them fit. Reading must stop at the packet's own limit.
    while (flood.size() + 21 <= 65535) {
        AppendInt(flood, 17);
        flood.insert(flood.end(), 17, 0);
    }
    flood.push_back('Q');

    struct Case {
        const char* name;
        Bytes datagram;
        int messages;  // -1: rejected
    };
    // The count is the number of messages before the first unsound spot; in this table only wrong
    // magic or fewer than 7 bytes rejects the whole datagram. A missing end byte loses nothing. In
    // the 81-byte row the length's first byte reads as the end after one message, and in the
    // 337-byte row, where the length is 51 01 00 00, before the first.
    std::vector<Case> cases = {
        {"morvu, zero, Q", Datagram({}), 0},
        {"bad magic", Bytes{'m', 'o', 'r', 'v', 'x', 0, 'Q'}, -1},
        {"magic without its zero byte", Bytes{'m', 'o', 'r', 'v', 'u', 'Q', 'Q'}, -1},
        {"no end byte", Datagram({valid}, {}), 1},
        {"truncated length field", Datagram({valid}, {23, 0}), 1},
        {"length -4",
         [] {
             Bytes b = Magic();
             AppendInt(b, -4);
             b.insert(b.end(), 30, 0);
             return b;
         }(),
         0},
        {"length 0x7FFFFFFF",
         [] {
             Bytes b = Magic();
             // Position plus length would overflow in 32 bits here, so the length has to be held
             // against the bytes that are left.
             AppendInt(b, 0x7FFFFFFF);
             b.insert(b.end(), 30, 0);
             return b;
         }(),
         0},
        {"length 16", Datagram({Bytes(16, 0)}), 0},
        {"length past the end",
         [&] {
             Bytes b = Datagram({valid}, {});
             AppendInt(b, 40);
             b.insert(b.end(), 20, 0);
             return b;
         }(),
         1},
        {"a name without its zero byte", Datagram({valid, noNameEnd, valid}), 1},
        {"an 81-byte message between two valid ones", Datagram({valid, MessageOfSize(81), valid}),
         1},
        {"a 337-byte message first", Datagram({MessageOfSize(337), valid}), 0},
        {"trailing bytes after the end byte", Datagram({valid}, {'Q', 1, 2, 3, 4, 5, 6, 7}), 1},
        {"64 KB of 17-byte messages", flood, Packet::kMaxMessagesPerDatagram},
    };
    // Cuts the empty datagram to 0 to 6 bytes. The longest still has the whole magic and is
    // refused all the same.
    for (size_t n = 0; n < 7; ++n) {
        Bytes prefix = Datagram({});
        prefix.resize(n);
        cases.push_back({"a datagram shorter than 7 bytes", prefix, -1});
    }
    for (const Case& c : cases) {
        EXPECT_EQ(CountMessages(c.datagram), c.messages)
            << c.name << " (" << c.datagram.size() << " bytes)";
    }
}

TEST(Datagram, ARejectedBufferLeavesThePacketAsItWas) {
    Packet p;
    Bytes good = DatagramOf({net_test::IntMessage("Score", 1)});
    ASSERT_TRUE(p.FromBuffer(good.data(), good.size()));
    // Seven bytes with a 'Q' at the end, so the magic is all that is wrong.
    const Bytes bad = {'x', 'x', 'x', 'x', 'x', 'x', 'Q'};
    EXPECT_FALSE(p.FromBuffer(bad.data(), bad.size()));
    Message m;
    ASSERT_TRUE(p.ReadNext(m));
    EXPECT_EQ(m.GetName(), "Score");
    EXPECT_FALSE(p.ReadNext(m));
    EXPECT_FALSE(p.ReadNext(m));  // stays at the end
}

TEST(PeerAddressCheck, OnlyStrictAddressesOfOneMachineAreUsable) {
    struct Case {
        const char* text;
        bool usable;
    };
    const Case cases[] = {
        {"127.0.0.1", true},        {"10.0.0.9", true},
        {"192.168.1.255", true},    {"1.2.3.4", true},
        {"223.255.255.255", true},  {"0.0.0.0", false},
        {"255.255.255.255", false}, {"224.0.0.1", false},
        {"239.255.255.250", false}, {"", false},
        {"1.2.3", false},           {"1.2.3.4.5", false},
        {"01.2.3.4", false},        {"1.2.3.256", false},
        {"1.2.3.1000", false},      {" 1.2.3.4", false},
        {"1.2.3.4 ", false},        {"1..3.4", false},
        {"0x7f.0.0.1", false},      {"+1.2.3.4", false},
        {"1.2.3.4\n", false},       {"localhost", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsUsablePeerAddress(c.text), c.usable) << '"' << c.text << '"';
    }
    // The check takes a wider number than a port can hold, so 65536 and -1 are refused instead of
    // being cut to 16 bits.
    EXPECT_FALSE(IsUsablePeerPort(0));
    EXPECT_TRUE(IsUsablePeerPort(1));
    EXPECT_TRUE(IsUsablePeerPort(65535));
    EXPECT_FALSE(IsUsablePeerPort(65536));
    EXPECT_FALSE(IsUsablePeerPort(-1));
}

}  // namespace
