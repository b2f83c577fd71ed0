// The messages' byte form: a kind byte, then the fields little-endian, each read against the bytes left.
#include "net/message.h"

#include "simulation/computer_pilot.h"

#include <utility>

namespace net {

namespace {

// Appends to a buffer that never grows past MaxMessageBytes; a write beyond marks the buffer failed.
class Writer {
  public:
    // Works directly in the caller's buffer, which is emptied first and must outlive the writer.
    explicit Writer(std::vector<std::uint8_t>& bytes) : bytes_(bytes) { bytes_.clear(); }

    // Every other write ends up here, so the size limit is kept in this one place.
    void U8(std::uint8_t value) {
        if (bytes_.size() >= MaxMessageBytes) {
            failed_ = true;
            return;
        }
        bytes_.push_back(value);
    }
    void U16(std::uint16_t value) { Unsigned(value, 2); }
    void U32(std::uint32_t value) { Unsigned(value, 4); }
    // A negative number travels as its two's complement: -1 becomes four FF bytes, which the
    // Reader's I32 turns back into -1.
    void I32(std::int32_t value) { Unsigned(static_cast<std::uint32_t>(value), 4); }
    void U64(std::uint64_t value) { Unsigned(value, 8); }
    void Fail() { failed_ = true; }
    // Must be called last. Writes go on after a failure, so clearing here is what keeps a
    // half-written message from reaching the caller.
    bool Finish() {
        if (failed_) bytes_.clear();
        return !failed_;
    }

  private:
    // Lowest byte first: 0x1234 with a count of 2 gives 34, then 12.
    void Unsigned(std::uint64_t value, int count) {
        for (int i = 0; i < count; ++i) U8(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    std::vector<std::uint8_t>& bytes_;
    bool failed_ = false;
};

// Reads from a datagram; a read past its end gives 0 and marks the reader failed.
class Reader {
  public:
    // Only views the datagram, so its bytes must stay in place while the reader is used.
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // A read past the end does not throw or move on, so ReadFields can read all its fields without
    // testing each one; the failure stays set and shows in Done().
    std::uint8_t U8() {
        if (at_ >= bytes_.size()) {
            failed_ = true;
            return 0;
        }
        return bytes_[at_++];
    }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Unsigned(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Unsigned(4)); }
    std::int32_t I32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Unsigned(4))); }
    std::uint64_t U64() { return Unsigned(8); }
    void Fail() { failed_ = true; }
    bool Failed() const { return failed_; }
    // Every byte read, none left over.
    bool Done() const { return !failed_ && at_ == bytes_.size(); }

  private:
    // Each byte is widened to 64 bits before the shift, because shifting an int by up to 56 bits
    // would be undefined. The bytes 34, 12 give 0x34 | 0x1200 = 0x1234.
    std::uint64_t Unsigned(int count) {
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i) value |= static_cast<std::uint64_t>(U8()) << (8 * i);
        return value;
    }
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

// Bytes from 0x80 up are refused whether char is signed (they are below 0x20) or unsigned (they
// are above 0x7E). An empty text passes.
bool PrintableText(const std::string& text, std::size_t limit) {
    if (text.size() > limit) return false;
    for (char c : text) {
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

// The length goes in a single byte ahead of the characters, so `limit` must not exceed 255.
void WriteText(Writer& out, const std::string& text, std::size_t limit) {
    if (!PrintableText(text, limit)) {
        out.Fail();
        return;
    }
    out.U8(static_cast<std::uint8_t>(text.size()));
    for (char c : text) out.U8(static_cast<std::uint8_t>(c));
}

// The length byte is not trusted: the loop ends at the datagram's end, and a text over `limit`
// fails afterwards. The text is returned even then, so only the reader's failed mark tells whether
// it counts.
std::string ReadText(Reader& in, std::size_t limit) {
    const std::size_t size = in.U8();
    std::string text;
    for (std::size_t i = 0; i < size && !in.Failed(); ++i) text.push_back(static_cast<char>(in.U8()));
    if (!PrintableText(text, limit)) in.Fail();
    return text;
}

// Tested both before writing and after reading, so the two directions accept the same messages.
// Only ackFrame may be -1, for nothing received yet; an input with bit 6 or 7 set is refused.
bool ValidInputs(const Inputs& inputs) {
    if (inputs.inputs.empty() || inputs.inputs.size() > MaxInputsPerMessage) return false;
    if (inputs.firstFrame < 0 || inputs.frame < 0 || inputs.ackFrame < -1) return false;
    for (PackedInput input : inputs.inputs) {
        if ((input & ~PackedInputMask) != 0) return false;
    }
    return true;
}

// Relies on the reasons being numbered without gaps from Busy to DataPack. A reason added after
// DataPack must become the new upper bound here, or it can be neither sent nor read.
bool ValidReason(std::uint8_t reason) {
    return reason >= static_cast<std::uint8_t>(RefusalReason::Busy) &&
           reason <= static_cast<std::uint8_t>(RefusalReason::DataPack);
}

// The fields of each message, one overload per kind, written and read in the same order.
void WriteFields(Writer& out, const Hello& m) {
    out.U16(m.protocol);
    WriteText(out, m.gameVersion, MaxVersionText);
    out.U64(m.packChecksum);
}
void ReadFields(Reader& in, Hello& m) {
    // Any protocol number is accepted at this level; comparing it with the local one is left to
    // whoever receives the Hello.
    m.protocol = in.U16();
    m.gameVersion = ReadText(in, MaxVersionText);
    m.packChecksum = in.U64();
}
void WriteFields(Writer& out, const Welcome& m) {
    // Failing does not stop the writing. The fields still go into the buffer, and Finish throws
    // them away.
    if (!ValidRounds(m.rounds) || !ValidMinutes(m.minutes)) out.Fail();
    out.U64(m.seed);
    out.U8(m.rounds);
    out.U8(m.minutes);
}
void ReadFields(Reader& in, Welcome& m) {
    m.seed = in.U64();
    m.rounds = in.U8();
    m.minutes = in.U8();
    if (!ValidRounds(m.rounds) || !ValidMinutes(m.minutes)) in.Fail();
}
void WriteFields(Writer& out, const Refusal& m) {
    if (!ValidReason(static_cast<std::uint8_t>(m.reason))) out.Fail();
    out.U8(static_cast<std::uint8_t>(m.reason));
    WriteText(out, m.hostValue, MaxVersionText);
}
void ReadFields(Reader& in, Refusal& m) {
    const std::uint8_t reason = in.U8();
    if (!ValidReason(reason)) in.Fail();
    // The value is stored even when it is not a known reason. That does no harm, since the failed
    // reader makes DecodeMessage drop the whole message.
    m.reason = static_cast<RefusalReason>(reason);
    m.hostValue = ReadText(in, MaxVersionText);
}
void WriteFields(Writer& out, const Inputs& m) {
    // Returns before the count is narrowed to one byte, so a list of 256 inputs cannot go out as a
    // count of 0.
    if (!ValidInputs(m)) {
        out.Fail();
        return;
    }
    out.U8(m.round);
    out.U32(m.sequence);
    out.I32(m.firstFrame);
    out.U8(static_cast<std::uint8_t>(m.inputs.size()));
    // At the full 64 inputs the message has 11 bytes before them, kind byte included, and 9 after:
    // 84 in all, well below MaxMessageBytes.
    for (PackedInput input : m.inputs) out.U8(input);
    out.I32(m.ackFrame);
    out.I32(m.frame);
    // The signed advantage goes out as a raw byte: -3 is sent as 253, and the reader's cast to
    // int8_t makes it -3 again.
    out.U8(static_cast<std::uint8_t>(m.advantage));
}
void ReadFields(Reader& in, Inputs& m) {
    m.round = in.U8();
    m.sequence = in.U32();
    m.firstFrame = in.I32();
    const std::size_t count = in.U8();
    m.inputs.clear();
    // The count byte may claim up to 255. The loop stops once the datagram runs out, and
    // ValidInputs then refuses 0 or more than MaxInputsPerMessage.
    for (std::size_t i = 0; i < count && !in.Failed(); ++i) m.inputs.push_back(in.U8());
    m.ackFrame = in.I32();
    m.frame = in.I32();
    m.advantage = static_cast<std::int8_t>(in.U8());
    if (!ValidInputs(m)) in.Fail();
}
void WriteFields(Writer& out, const StateChecksum& m) {
    if (m.frame < 0) out.Fail();
    out.U8(m.round);
    out.I32(m.frame);
    out.U64(m.checksum);
}
void ReadFields(Reader& in, StateChecksum& m) {
    m.round = in.U8();
    m.frame = in.I32();
    m.checksum = in.U64();
    if (m.frame < 0) in.Fail();
}
void WriteFields(Writer& out, const Setup& m) {
    if (!ValidRounds(m.rounds) || !ValidMinutes(m.minutes)) out.Fail();
    out.U8(m.rounds);
    out.U8(m.minutes);
}
void ReadFields(Reader& in, Setup& m) {
    m.rounds = in.U8();
    m.minutes = in.U8();
    if (!ValidRounds(m.rounds) || !ValidMinutes(m.minutes)) in.Fail();
}
void WriteFields(Writer& out, const Pilot& m) {
    // Pilots count from 1 and kinds from 0, hence the lower bound on the pilot alone.
    if (m.pilot < 1 || m.pilot > 10 || m.kind >= simulation::PilotKindCount) out.Fail();
    out.U8(m.pilot);
    out.U8(m.kind);
}
void ReadFields(Reader& in, Pilot& m) {
    m.pilot = in.U8();
    m.kind = in.U8();
    if (m.pilot < 1 || m.pilot > 10 || m.kind >= simulation::PilotKindCount) in.Fail();
}
void WriteFields(Writer& out, const Ready& m) {
    out.U8(m.round);
}
void ReadFields(Reader& in, Ready& m) {
    m.round = in.U8();
}
// A message without fields is just its kind byte; Done() refuses any byte after it.
void WriteFields(Writer&, const Rematch&) {}
void ReadFields(Reader&, Rematch&) {}
void WriteFields(Writer& out, const Pause& m) {
    // An odd serial is never 0, so one test is enough here, while Resume must also refuse 0, which
    // is even.
    if (m.serial % 2 != 1) out.Fail();
    out.U32(m.serial);
}
void ReadFields(Reader& in, Pause& m) {
    m.serial = in.U32();
    if (m.serial % 2 != 1) in.Fail();
}
void WriteFields(Writer& out, const Resume& m) {
    if (m.serial == 0 || m.serial % 2 != 0) out.Fail();
    out.U32(m.serial);
}
void ReadFields(Reader& in, Resume& m) {
    m.serial = in.U32();
    if (m.serial == 0 || m.serial % 2 != 0) in.Fail();
}
void WriteFields(Writer&, const Quit&) {}
void ReadFields(Reader&, Quit&) {}
void WriteFields(Writer& out, const Ping& m) {
    out.U32(m.id);
    out.U32(m.sentMs);
}
void ReadFields(Reader& in, Ping& m) {
    m.id = in.U32();
    m.sentMs = in.U32();
}
void WriteFields(Writer& out, const Pong& m) {
    out.U32(m.id);
    out.U32(m.sentMs);
}
void ReadFields(Reader& in, Pong& m) {
    m.id = in.U32();
    m.sentMs = in.U32();
}

// Reads the message of variant index `index` into `message`; an index beyond the kinds fails.
template <std::size_t Index = 0>
void ReadKind(Reader& in, std::size_t index, Message& message) {
    if constexpr (Index < std::variant_size_v<Message>) {
        // The variant's type must be known when compiling but the kind arrives at run time, so
        // Index climbs until it meets `index`. Kind byte 3 gives index 2: Hello and Welcome are
        // passed over and a Refusal is read.
        if (index == Index) {
            std::variant_alternative_t<Index, Message> fields{};
            ReadFields(in, fields);
            message = std::move(fields);
            return;
        }
        ReadKind<Index + 1>(in, index, message);
    } else {
        // Ends the recursion. With 14 kinds, a kind byte of 15 gives index 14 and lands here.
        in.Fail();
    }
}

}  // namespace

std::string ChecksumText(std::uint64_t checksum) {
    constexpr char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    // Fills from the right, four bits at a time, and leaves the leading zeros: 0x2B becomes
    // fourteen zeros and "2b".
    for (int i = 15; i >= 0; --i, checksum >>= 4) text[static_cast<std::size_t>(i)] = digits[checksum & 15];
    return text;
}

bool ValidRounds(int rounds) {
    return rounds == 3 || rounds == 5 || rounds == 7 || rounds == 9;
}

// MaxRecordFramesPerRound is sized for four minutes, so a higher limit here needs a higher one
// there, or ReadMatchRecord may refuse the longer rounds.
bool ValidMinutes(int minutes) {
    return minutes >= 1 && minutes <= 4;
}

bool EncodeMessage(const Message& message, std::vector<std::uint8_t>& bytes) {
    Writer out(bytes);
    // The kind byte is the type's place in Message plus one. Reordering the variant, or inserting
    // a type before others, changes the bytes on the wire and so calls for a new ProtocolVersion.
    out.U8(static_cast<std::uint8_t>(message.index() + 1));
    std::visit([&out](const auto& fields) { WriteFields(out, fields); }, message);
    return out.Finish();
}

bool DecodeMessage(std::span<const std::uint8_t> bytes, Message& message) {
    if (bytes.empty() || bytes.size() > MaxMessageBytes) return false;
    Reader in(bytes);
    const std::uint8_t kind = in.U8();
    // Kind 0 is never written, and subtracting 1 from it would wrap to a huge index.
    if (kind == 0) return false;
    Message read;
    ReadKind(in, static_cast<std::size_t>(kind - 1), read);
    // This one test covers a short datagram, a field out of range, an unknown kind and bytes left
    // over. Until it passes, the caller's `message` is untouched.
    if (!in.Done()) return false;
    message = std::move(read);
    return true;
}

std::string DescribeRefusal(const Refusal& refusal, const Hello& local) {
    switch (refusal.reason) {
        case RefusalReason::Busy:
            return "the host is already playing with someone else";
        case RefusalReason::Protocol:
            return "network protocol differs: host " + refusal.hostValue + ", here " +
                   std::to_string(local.protocol);
        case RefusalReason::GameVersion:
            return "game version differs: host " + refusal.hostValue + ", here " + local.gameVersion;
        case RefusalReason::DataPack:
            return "data pack differs: host " + refusal.hostValue + ", here " +
                   ChecksumText(local.packChecksum);
    }
    // Reached only by a reason outside the four; DecodeMessage lets none through, but a Refusal
    // built by hand could hold one.
    return "refused";
}

}  // namespace net
