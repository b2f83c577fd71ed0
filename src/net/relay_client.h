// The game's side of the rendezvous relay: a small state machine that says what to send to the relay and
// reads what comes back. It owns no socket, so the game sends its datagrams from the socket it also uses for
// the match (for ENet, enet_socket_send on the host's socket) and hands it what arrives from the relay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "net/relay_protocol.h"

namespace net {

enum class RelayClientState {
    Idle,
    AskingForCode,     // host: waiting for the relay's code
    WaitingForJoiner,  // host: has a code to tell the friend; waits for the relay's Paired
    Joining,           // joiner: waiting for the relay's Paired
    Paired,            // both know the other's public address: the game tries the direct path now
    AskingForRelay,    // the direct path failed: waiting for the relay's RelayReady
    Relaying,          // send the match's datagrams to the relay's address; they arrive from it
    Refused,           // the relay said no (`refusal`)
    CodeExpired,       // host: nobody joined before the code ran out
    NoAnswer,          // the relay did not answer in kRelayAnswerTimeoutMs
};

// A request is sent again every kRelayRetryMs until its answer comes, for at most kRelayAnswerTimeoutMs; a
// waiting host repeats its request every kRelayWaitingRetryMs, so a lost Paired is sent again.
inline constexpr std::int64_t kRelayRetryMs = 500;
inline constexpr std::int64_t kRelayWaitingRetryMs = 1000;
inline constexpr std::int64_t kRelayAnswerTimeoutMs = 10000;

struct RelayClient {
    RelayClientState state = RelayClientState::Idle;
    RelayAddress relay;
    RelayRole role = RelayRole::Host;
    std::uint32_t nonce = 0;  // this client's requests; answers carrying another are not for it
    MatchCode code;           // the host's granted code, or the code the joiner gave
    std::int64_t codeExpiresMs = 0;
    std::uint32_t token = 0;  // the pair's secret, from Paired
    RelayAddress peer;        // the other side's public address, from Paired
    RelayAddress self;        // this side's public address as the relay sees it
    RelayRefusal refusal = RelayRefusal::Full;
    std::int64_t nextSendMs = 0;  // when the current request goes out again
    std::int64_t giveUpMs = 0;    // when an unanswered request ends in NoAnswer
};

// Starts as the host: ask `relay` for a code. `nonce` must be non-zero and should be random (it tells this
// client's answers from those meant for an earlier one on the same port).
void StartRelayHosting(RelayClient& client, RelayAddress relay, std::uint32_t nonce, std::int64_t nowMs);
// Starts as the joiner with the code the host's player read out.
void StartRelayJoining(RelayClient& client, RelayAddress relay, const MatchCode& code, std::uint32_t nonce,
                       std::int64_t nowMs);
// From Paired: the direct path failed, ask the relay to forward. Ignored in any other state. When the other
// side asks first, the relay invites this one, and the client asks by itself.
void AskRelayToForward(RelayClient& client, std::int64_t nowMs);

// The datagram to send to `client.relay` now, written into `out`; 0 when there is nothing to send. Call it
// every frame: it also moves an unanswered request on to NoAnswer and a waiting code on to CodeExpired.
std::size_t PollRelayClient(RelayClient& client, std::int64_t nowMs,
                            std::span<std::uint8_t, kRelayMaxMessageSize> out);

// Reads a datagram that arrived from `from`. True when it was the relay's message and is used up here;
// false when the game should treat it as its own (from the peer, or forwarded by the relay while Relaying).
// A relay message from any other address than the relay's is not believed.
bool ReceiveAtRelayClient(RelayClient& client, RelayAddress from, std::span<const std::uint8_t> datagram,
                          std::int64_t nowMs);

// The Leave message that frees the match at the relay once the direct path works or the match ends (send it
// once; the relay also forgets idle matches). 0 when the client holds no pair.
std::size_t WriteRelayLeave(const RelayClient& client, std::span<std::uint8_t, kRelayMaxMessageSize> out);

// Where the game's datagrams for the other side go: the relay while Relaying, the peer's public address
// otherwise (meaningful from Paired on).
RelayAddress RelayClientSendAddress(const RelayClient& client);

}  // namespace net
