// Writing and checked reading of the relay's messages: big-endian fields, one fixed size per type.
#include "net/relay_protocol.h"

#include <algorithm>
#include <charconv>

namespace net {

namespace {

// A request is as large as the largest answer to it, so a forged sender address gains an attacker no
// more bytes at its victim than it spends; the padding is zeros.
constexpr std::size_t kRequestSize = 28;

// The size of each type's message, header included; 0 for a type that does not exist.
struct TypeSize {
    // The value found in byte 5 of a message, compared as a raw number so that an unknown type is
    // never cast first.
    RelayMessageType type;
    // Has to equal the header plus the fields written for the type, plus any zero padding:
    // CodeGranted is 6 + 4 + 6 + 2 = 18 bytes, Paired 27.
    std::size_t size;
};
constexpr std::array<TypeSize, 8> kTypeSizes = {{
    {RelayMessageType::HostRequest, kRequestSize},
    {RelayMessageType::JoinRequest, kRequestSize},
    {RelayMessageType::RelayRequest, kRelayHeaderSize + 4},
    {RelayMessageType::Leave, kRelayHeaderSize + 4},
    {RelayMessageType::CodeGranted, kRelayHeaderSize + 4 + kMatchCodeLength + 2},
    {RelayMessageType::Paired, kRelayHeaderSize + 4 + 4 + 1 + 6 + 6},
    {RelayMessageType::RelayReady, kRelayHeaderSize + 4 + 1},
    {RelayMessageType::Refused, kRelayHeaderSize + 4 + 1},
}};

std::size_t SizeOf(std::uint8_t type) {
    for (const TypeSize& entry : kTypeSizes) {
        if (static_cast<std::uint8_t>(entry.type) == type) return entry.size;
    }
    // ReadRelayMessage refuses a type of size 0; in WriteRelayMessage a size of 0 adds no padding.
    return 0;
}

bool InAlphabet(char c) {
    return kMatchCodeAlphabet.find(c) != std::string_view::npos && c != '\0';
}

// A default MatchCode holds six zero characters and so fails this test.
bool CodeIsValid(const MatchCode& code) {
    return std::all_of(code.letters.begin(), code.letters.end(), InAlphabet);
}

// Appends big-endian fields to a fixed buffer.
struct Writer {
    // Byte doesn't check for room: the fixed extent of 32 bytes is enough because the largest
    // entry in kTypeSizes is 28.
    std::span<std::uint8_t, kRelayMaxMessageSize> out;
    std::size_t size = 0;
    void Byte(std::uint8_t value) { out[size++] = value; }
    // The high byte goes first whatever the machine's own order: 7778 (0x1E62) is written as 0x1E,
    // 0x62.
    void U16(std::uint16_t value) {
        Byte(static_cast<std::uint8_t>(value >> 8));
        Byte(static_cast<std::uint8_t>(value));
    }
    void U32(std::uint32_t value) {
        U16(static_cast<std::uint16_t>(value >> 16));
        U16(static_cast<std::uint16_t>(value));
    }
    void Code(const MatchCode& code) {
        for (char c : code.letters) Byte(static_cast<std::uint8_t>(c));
    }
    void Address(const RelayAddress& address) {
        U32(address.ip);
        U16(address.port);
    }
};

// Reads big-endian fields from a datagram whose size has been checked against its type.
struct Reader {
    std::span<const std::uint8_t> in;
    std::size_t at = 0;
    // Unchecked, so the caller must have matched the datagram's size to its type before the first
    // read.
    std::uint8_t Byte() { return in[at++]; }
    std::uint16_t U16() {
        // Read in a statement of its own because C++ leaves the order of the operands of | open;
        // two calls in one expression could swap the bytes.
        const std::uint16_t high = Byte();
        return static_cast<std::uint16_t>((high << 8) | Byte());
    }
    std::uint32_t U32() {
        // Held in 32 unsigned bits, since a 16-bit value would be promoted to int and the shift by
        // 16 could reach its sign bit.
        const std::uint32_t high = U16();
        return (high << 16) | U16();
    }
    MatchCode Code() {
        MatchCode code;
        for (char& c : code.letters) c = static_cast<char>(Byte());
        return code;
    }
    RelayAddress Address() {
        RelayAddress address;
        address.ip = U32();
        address.port = U16();
        return address;
    }
};

}  // namespace

// Writes the header, then the fields of the message's type, then zeros up to its fixed size. The
// values are not checked here, so a zero nonce or token is written as it is and refused by
// ReadRelayMessage.
std::size_t WriteRelayMessage(const RelayMessage& message,
                              std::span<std::uint8_t, kRelayMaxMessageSize> out) {
    Writer w{out};
    for (std::uint8_t b : kRelayMagic) w.Byte(b);
    w.Byte(kRelayProtocolVersion);
    w.Byte(static_cast<std::uint8_t>(message.type));
    // Fields carry no tags, so the order in each case must be the order ReadRelayMessage reads
    // them in; a change to one needs the same change to the other and to kTypeSizes.
    switch (message.type) {
        case RelayMessageType::HostRequest:
            w.U32(message.nonce);
            break;
        case RelayMessageType::JoinRequest:
            w.U32(message.nonce);
            w.Code(message.code);
            break;
        case RelayMessageType::RelayRequest:
        case RelayMessageType::Leave:
            w.U32(message.token);
            break;
        case RelayMessageType::RelayReady:
            w.U32(message.token);
            w.Byte(message.forwardingToYou ? 1 : 0);
            break;
        case RelayMessageType::CodeGranted:
            w.U32(message.nonce);
            w.Code(message.code);
            w.U16(message.lifetimeSeconds);
            break;
        case RelayMessageType::Paired:
            w.U32(message.nonce);
            w.U32(message.token);
            w.Byte(static_cast<std::uint8_t>(message.role));
            w.Address(message.peer);
            w.Address(message.self);
            break;
        case RelayMessageType::Refused:
            w.U32(message.nonce);
            w.Byte(static_cast<std::uint8_t>(message.refusal));
            break;
    }
    // Only the two padded requests fall short here: HostRequest has 10 bytes written and gets 18
    // zeros, JoinRequest has 16 and gets 12.
    const std::size_t size = SizeOf(static_cast<std::uint8_t>(message.type));
    while (w.size < size) w.Byte(0);
    return w.size;
}

bool LooksLikeRelayMessage(std::span<const std::uint8_t> datagram) {
    // The size test comes first, since the comparison and the index 4 below rely on at least six
    // bytes.
    return datagram.size() >= kRelayHeaderSize &&
           std::equal(kRelayMagic.begin(), kRelayMagic.end(), datagram.begin()) &&
           datagram[4] == kRelayProtocolVersion;
}

std::optional<RelayMessage> ReadRelayMessage(std::span<const std::uint8_t> datagram) {
    if (!LooksLikeRelayMessage(datagram)) return std::nullopt;
    const std::size_t size = SizeOf(datagram[5]);
    // An exact match is what keeps every later read of the Reader inside the datagram; both
    // shorter and longer ones are refused.
    if (size == 0 || datagram.size() != size) return std::nullopt;
    // Starts at offset 6, just past the magic, version and type.
    Reader r{datagram, kRelayHeaderSize};
    RelayMessage m;
    m.type = static_cast<RelayMessageType>(datagram[5]);
    switch (m.type) {
        case RelayMessageType::HostRequest:
            m.nonce = r.U32();
            break;
        case RelayMessageType::JoinRequest:
            m.nonce = r.U32();
            m.code = r.Code();
            if (!CodeIsValid(m.code)) return std::nullopt;
            break;
        case RelayMessageType::RelayRequest:
        case RelayMessageType::Leave:
            m.token = r.U32();
            // Zero is the token's default in RelayMessage, so it can't stand for a real pair.
            if (m.token == 0) return std::nullopt;
            break;
        case RelayMessageType::RelayReady: {
            m.token = r.U32();
            const std::uint8_t forwarding = r.Byte();
            if (m.token == 0 || forwarding > 1) return std::nullopt;
            m.forwardingToYou = forwarding == 1;
            break;
        }
        case RelayMessageType::CodeGranted:
            m.nonce = r.U32();
            m.code = r.Code();
            m.lifetimeSeconds = r.U16();
            if (!CodeIsValid(m.code)) return std::nullopt;
            break;
        case RelayMessageType::Paired: {
            m.nonce = r.U32();
            m.token = r.U32();
            const std::uint8_t role = r.Byte();
            // Tested as a raw byte before the cast, so that m.role only ever holds a named role.
            if (role != static_cast<std::uint8_t>(RelayRole::Host) &&
                role != static_cast<std::uint8_t>(RelayRole::Joiner))
                return std::nullopt;
            m.role = static_cast<RelayRole>(role);
            m.peer = r.Address();
            m.self = r.Address();
            if (m.token == 0 || m.peer.port == 0 || m.self.port == 0) return std::nullopt;
            break;
        }
        case RelayMessageType::Refused: {
            m.nonce = r.U32();
            const std::uint8_t refusal = r.Byte();
            // A range test, which works because the refusals are numbered 1 to 4 without gaps; a
            // new one after TooMany has to move the upper bound.
            if (refusal < static_cast<std::uint8_t>(RelayRefusal::Full) ||
                refusal > static_cast<std::uint8_t>(RelayRefusal::TooMany))
                return std::nullopt;
            m.refusal = static_cast<RelayRefusal>(refusal);
            break;
        }
    }
    // A request's nonce is what its answer is matched by: zero would match a client that never asked.
    const bool hasNonce = m.type == RelayMessageType::HostRequest ||
                          m.type == RelayMessageType::JoinRequest ||
                          m.type == RelayMessageType::CodeGranted || m.type == RelayMessageType::Paired ||
                          m.type == RelayMessageType::Refused;
    if (hasNonce && m.nonce == 0) return std::nullopt;
    // Whatever the fields left over must be zero: bytes 10 to 27 of a HostRequest, 16 to 27 of a
    // JoinRequest. For the other types the reader already stands at the end and the loop does
    // nothing.
    for (std::size_t i = r.at; i < datagram.size(); ++i) {
        if (datagram[i] != 0) return std::nullopt;
    }
    return m;
}

// Normalises while it copies: "ab-cd 23" gives ABCD23.
std::optional<MatchCode> ParseMatchCode(std::string_view text) {
    MatchCode code;
    std::size_t count = 0;
    for (char c : text) {
        if (c == ' ' || c == '-' || c == '\t') continue;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // The count is tested before the store below, so a seventh letter is refused instead of
        // being written past the array.
        if (!InAlphabet(c) || count == kMatchCodeLength) return std::nullopt;
        code.letters[count++] = c;
    }
    // Too few letters, which includes an empty text.
    if (count != kMatchCodeLength) return std::nullopt;
    return code;
}

std::string MatchCodeText(const MatchCode& code) {
    return std::string(code.letters.begin(), code.letters.end());
}

std::optional<RelayAddress> ParseRelayAddress(std::string_view text, std::uint16_t defaultPort) {
    RelayAddress address;
    // Without a colon this is npos, and substr then takes the whole text as the host.
    const std::size_t colon = text.find(':');
    const std::string_view host = text.substr(0, colon);
    std::size_t at = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (at >= host.size() || host[at] != '.') return std::nullopt;
            ++at;
        }
        // Digits only, one to three of them, at most 255 (no sign, no blank, no leading zeros beyond "0").
        std::size_t end = at;
        while (end < host.size() && end - at < 4 && host[end] >= '0' && host[end] <= '9') ++end;
        // The scan above accepts up to four digits so that a fourth is noticed and refused here;
        // "0" passes, "01" does not.
        if (end == at || end - at > 3 || (end - at > 1 && host[at] == '0')) return std::nullopt;
        unsigned value = 0;
        // The result needs no check, as the range is known to hold one to three digits.
        std::from_chars(host.data() + at, host.data() + end, value);
        if (value > 255) return std::nullopt;
        address.ip = (address.ip << 8) | value;
        at = end;
    }
    // Refuses anything after the fourth part, such as "1.2.3.4.5" or a trailing blank.
    if (at != host.size()) return std::nullopt;
    address.port = defaultPort;
    if (colon != std::string_view::npos) {
        const std::string_view port = text.substr(colon + 1);
        unsigned value = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        // from_chars stops at the first non-digit without an error, so the end is compared to
        // refuse "80x". The value is parsed wider than 16 bits, so 65536 is seen as too large and
        // doesn't wrap to 0.
        if (port.empty() || error != std::errc() || end != port.data() + port.size() || value == 0 ||
            value > 65535 || port[0] == '+')
            return std::nullopt;
        address.port = static_cast<std::uint16_t>(value);
    }
    // A port in the text is already non-zero, so this catches a defaultPort of 0.
    if (address.port == 0) return std::nullopt;
    return address;
}

std::string RelayAddressText(const RelayAddress& address) {
    return std::to_string(address.ip >> 24) + "." + std::to_string((address.ip >> 16) & 255) + "." +
           std::to_string((address.ip >> 8) & 255) + "." + std::to_string(address.ip & 255) + ":" +
           std::to_string(address.port);
}

}  // namespace net
