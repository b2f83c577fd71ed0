// The messages between the game and the rendezvous relay: match codes, addresses, writing and checked
// reading.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace net {

// The relay's port when none is given.
inline constexpr std::uint16_t kRelayDefaultPort = 7778;
// The version of this message set: a relay answers only its own.
inline constexpr std::uint8_t kRelayProtocolVersion = 1;
// Every relay message opens with these four bytes, then the version and the type. Forwarded game datagrams
// carry no such header, so a datagram counts as a relay message only when it parses whole.
inline constexpr std::array<std::uint8_t, 4> kRelayMagic = {'S', 'K', 'R', 'L'};
inline constexpr std::size_t kRelayHeaderSize = 6;
// The largest relay message, and the largest game datagram the relay forwards (ENet's default MTU fits).
inline constexpr std::size_t kRelayMaxMessageSize = 32;
inline constexpr std::size_t kRelayMaxForwardedSize = 1400;

// A match code: six characters of an alphabet without look-alikes (no 0, O, 1, I, L): 31^6, about 30 bits.
inline constexpr std::size_t kMatchCodeLength = 6;
inline constexpr std::string_view kMatchCodeAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
struct MatchCode {
    std::array<char, kMatchCodeLength> letters{};
    bool operator==(const MatchCode&) const = default;
};

// An IPv4 address and UDP port, both in host byte order.
struct RelayAddress {
    std::uint32_t ip = 0;
    std::uint16_t port = 0;
    bool operator==(const RelayAddress&) const = default;
};

enum class RelayMessageType : std::uint8_t {
    HostRequest = 1,   // game → relay: give me a code (repeated until answered; the same code again)
    JoinRequest = 2,   // game → relay: pair me with the host of this code
    RelayRequest = 3,  // game → relay: forward our datagrams (the direct path failed)
    Leave = 4,         // game → relay: forget our match
    CodeGranted = 10,  // relay → host: your code, and how long it waits for a joiner
    Paired = 11,       // relay → both: the other side's public address, your role and the pair's token
    RelayReady =
        12,  // relay → one side: it forwards to you now (you asked), or: the other side asks you to ask
    Refused = 13,  // relay → one side: why not
};

enum class RelayRole : std::uint8_t { Host = 1, Joiner = 2 };

enum class RelayRefusal : std::uint8_t {
    Full = 1,         // the relay holds as many matches as it may
    UnknownCode = 2,  // no such code, or it has expired
    CodeTaken = 3,    // the code already has its pair
    TooMany = 4,      // this address waits with as many codes as it may
};

// One message, whichever its type; only the fields of its type mean anything.
struct RelayMessage {
    RelayMessageType type = RelayMessageType::HostRequest;
    std::uint32_t nonce = 0;  // HostRequest, JoinRequest, CodeGranted, Paired, Refused: the request's
    std::uint32_t token = 0;  // RelayRequest, Leave, Paired, RelayReady: the pair's secret
    MatchCode code;           // JoinRequest, CodeGranted
    std::uint16_t lifetimeSeconds = 0;          // CodeGranted
    RelayRole role = RelayRole::Host;           // Paired
    RelayAddress peer;                          // Paired: the other side as the relay sees it
    RelayAddress self;                          // Paired: this side as the relay sees it
    RelayRefusal refusal = RelayRefusal::Full;  // Refused
    // RelayReady: true when the relay forwards to this side now; false when it invites this side to ask.
    // It forwards only between two sides that have both asked, each with the token it could only have
    // received at its own address: a forged sender address cannot make it send a stream elsewhere.
    bool forwardingToYou = false;
};

// Writes `message` into `out` (at least kRelayMaxMessageSize bytes); returns its size.
std::size_t WriteRelayMessage(const RelayMessage& message, std::span<std::uint8_t, kRelayMaxMessageSize> out);

// Reads a whole message: the magic, this version, a known type, exactly that type's size, a well-formed code,
// known enumerations, a non-zero nonce or token where one belongs. Anything else gives nothing.
std::optional<RelayMessage> ReadRelayMessage(std::span<const std::uint8_t> datagram);

// True when `datagram` begins like a relay message (magic and version), whether or not it parses.
bool LooksLikeRelayMessage(std::span<const std::uint8_t> datagram);

// A code as a player types it: letters of either case, with blanks and dashes ignored; nothing when it is not
// six characters of the alphabet after that.
std::optional<MatchCode> ParseMatchCode(std::string_view text);
std::string MatchCodeText(const MatchCode& code);

// "a.b.c.d:port" and back; the port is optional in the text and then `defaultPort`.
std::optional<RelayAddress> ParseRelayAddress(std::string_view text, std::uint16_t defaultPort);
std::string RelayAddressText(const RelayAddress& address);

}  // namespace net
