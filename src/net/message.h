// The messages two machines exchange in an online match, and their bounded, checked byte form: every field
// is read against the bytes left and its range, so a datagram that does not parse is refused whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace net {

// Raised whenever a message's form changes: two machines speak only the same protocol.
inline constexpr std::uint16_t ProtocolVersion = 2;

inline constexpr std::size_t MaxMessageBytes = 256;  // no message is longer; longer datagrams are dropped
inline constexpr std::size_t MaxVersionText = 32;    // the game version's text, printable ASCII
inline constexpr std::size_t MaxInputsPerMessage = 64;

// The first message of a joining machine: what must match for the two to play alike.
struct Hello {
    std::uint16_t protocol = ProtocolVersion;
    std::string gameVersion;
    std::uint64_t packChecksum = 0;  // of the data pack, whose shapes the rules test hits with
};

// The host's answer to a Hello it accepts: the match's random seed and settings.
struct Welcome {
    std::uint64_t seed = 0;
    std::uint8_t rounds = 3;   // 3, 5, 7 or 9
    std::uint8_t minutes = 1;  // 1 to 4
};

enum class RefusalReason : std::uint8_t { Busy = 1, Protocol = 2, GameVersion = 3, DataPack = 4 };

// The host's answer to a Hello it refuses; `hostValue` names the host's side of what differs (its
// protocol, game version or data-pack checksum as text), empty for Busy.
struct Refusal {
    RefusalReason reason = RefusalReason::Busy;
    std::string hostValue;
};

// One side's controls in one frame as one byte: bit 0 up, 1 down, 2 fire, 3 pad up, 4 pad down, 5 pad fire.
using PackedInput = std::uint8_t;
inline constexpr PackedInput PackedInputMask = 0x3F;

// A side's inputs of frames firstFrame .. firstFrame + count - 1 of round `round`, sent unreliably every
// frame with all the other side has not acknowledged. It also acknowledges: `ackFrame` is the newest frame
// up to which every input of the other side has arrived (-1 none), and tells the sender's frame and its
// frames of advantage, so the two can keep in step. `sequence` counts the sender's datagrams, for loss.
struct Inputs {
    std::uint8_t round = 0;
    std::uint32_t sequence = 0;
    std::int32_t firstFrame = 0;
    std::vector<PackedInput> inputs;  // 1 to MaxInputsPerMessage
    std::int32_t ackFrame = -1;
    std::int32_t frame = 0;
    std::int8_t advantage = 0;
};

// The checksum of a side's state before frame `frame` of round `round` (every 30 confirmed frames, and at
// the round's end).
struct StateChecksum {
    std::uint8_t round = 0;
    std::int32_t frame = 0;
    std::uint64_t checksum = 0;
};

// The host's match settings as it changes them on its setup screens.
struct Setup {
    std::uint8_t rounds = 3;
    std::uint8_t minutes = 1;
};

// A side's choice on its pilot screen: the pilot (plane) and who flies it.
struct Pilot {
    std::uint8_t pilot = 1;  // 1 to 10
    std::uint8_t kind = 0;   // a simulation::PilotKind, below PilotKindCount
};

// A side is ready for the next step of the match: the match's start (round 1), the next round, or the
// result screen's end (`round` names which).
struct Ready {
    std::uint8_t round = 0;
};

struct Rematch {};
// The match stops or goes on again. `serial` counts the pause's changes in the match, odd for a pause and
// even for going on: when both players press at once, both machines keep the higher count, so they end
// alike.
struct Pause {
    std::uint32_t serial = 1;
};
struct Resume {
    std::uint32_t serial = 2;
};
struct Quit {};

// A round-trip probe, answered by a Pong with the same fields.
struct Ping {
    std::uint32_t id = 0;
    std::uint32_t sentMs = 0;
};
struct Pong {
    std::uint32_t id = 0;
    std::uint32_t sentMs = 0;
};

using Message = std::variant<Hello, Welcome, Refusal, Inputs, StateChecksum, Setup, Pilot, Ready, Rematch,
                             Pause, Resume, Quit, Ping, Pong>;

// The bytes of `message`, replacing what `bytes` held. False (and no bytes) for a message out of range: a
// version text too long or not printable, no inputs or too many, settings out of their ranges.
bool EncodeMessage(const Message& message, std::vector<std::uint8_t>& bytes);

// The message of a datagram. False when the bytes are not exactly one valid message.
bool DecodeMessage(std::span<const std::uint8_t> bytes, Message& message);

// Whether a match setting is one the setup screens offer.
bool ValidRounds(int rounds);
bool ValidMinutes(int minutes);

// What a refusal tells the joining player, naming both sides of what differs (`local` is the Hello it
// answered).
std::string DescribeRefusal(const Refusal& refusal, const Hello& local);

// A checksum as 16 hexadecimal digits, as refusals and the run log show it.
std::string ChecksumText(std::uint64_t checksum);

}  // namespace net
