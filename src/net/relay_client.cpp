// The game's relay state machine: requests sent again until answered, answers checked against the nonce and
// token.
#include "net/relay_client.h"

namespace net {

namespace {

// Makes the request due at once, so the next poll sends it. The deadline is set only here: sending
// again does not extend it.
void Begin(RelayClient& client, RelayClientState state, std::int64_t nowMs) {
    client.state = state;
    client.nextSendMs = nowMs;
    client.giveUpMs = nowMs + kRelayAnswerTimeoutMs;
}

}  // namespace

void StartRelayHosting(RelayClient& client, RelayAddress relay, std::uint32_t nonce, std::int64_t nowMs) {
    // Resetting the whole client drops the token, peer and code of an earlier match, which would
    // otherwise still count in WriteRelayLeave and the address choice.
    client = RelayClient{};
    client.relay = relay;
    client.role = RelayRole::Host;
    client.nonce = nonce;
    Begin(client, RelayClientState::AskingForCode, nowMs);
}

void StartRelayJoining(RelayClient& client, RelayAddress relay, const MatchCode& code, std::uint32_t nonce,
                       std::int64_t nowMs) {
    client = RelayClient{};
    client.relay = relay;
    client.role = RelayRole::Joiner;
    client.nonce = nonce;
    client.code = code;
    Begin(client, RelayClientState::Joining, nowMs);
}

// The test for Paired also makes repeated calls harmless: once the client is asking, another call
// or another invitation from the relay does not push the deadline back.
void AskRelayToForward(RelayClient& client, std::int64_t nowMs) {
    if (client.state == RelayClientState::Paired) Begin(client, RelayClientState::AskingForRelay, nowMs);
}

std::size_t PollRelayClient(RelayClient& client, std::int64_t nowMs,
                            std::span<std::uint8_t, kRelayMaxMessageSize> out) {
    RelayMessage m;
    std::int64_t retry = kRelayRetryMs;
    switch (client.state) {
        case RelayClientState::AskingForCode:
            m.type = RelayMessageType::HostRequest;
            m.nonce = client.nonce;
            break;
        case RelayClientState::WaitingForJoiner:
            if (nowMs >= client.codeExpiresMs) {
                // The code's end is tested before anything is sent, so an expired code is not
                // asked for again.
                client.state = RelayClientState::CodeExpired;
                return 0;
            }
            // Repeats the first request with the same nonce, only at the slower pace.
            m.type = RelayMessageType::HostRequest;
            m.nonce = client.nonce;
            retry = kRelayWaitingRetryMs;
            break;
        case RelayClientState::Joining:
            m.type = RelayMessageType::JoinRequest;
            m.nonce = client.nonce;
            m.code = client.code;
            break;
        case RelayClientState::AskingForRelay:
            m.type = RelayMessageType::RelayRequest;
            m.token = client.token;
            break;
        // Idle, Paired, Relaying and the states that end the attempt have no request of their own.
        default:
            return 0;
    }
    // Waiting for a joiner has its own end (the code's lifetime); the other requests end unanswered.
    if (client.state != RelayClientState::WaitingForJoiner && nowMs >= client.giveUpMs) {
        // Comes before the send test, so the deadline wins. Polled exactly every 500 ms, a request
        // goes out at 0, 500 and so on to 9500, 20 times, and ends at 10000.
        client.state = RelayClientState::NoAnswer;
        return 0;
    }
    if (nowMs < client.nextSendMs) return 0;
    // Counted from now rather than from the time it was due, so a long gap between polls leads to
    // one datagram and not a burst.
    client.nextSendMs = nowMs + retry;
    return WriteRelayMessage(m, out);
}

bool ReceiveAtRelayClient(RelayClient& client, RelayAddress from, std::span<const std::uint8_t> datagram,
                          std::int64_t nowMs) {
    // The sender is compared before the bytes are read, so a datagram from the peer goes to the
    // game even if it looks like a relay message.
    if (client.state == RelayClientState::Idle || !(from == client.relay)) return false;
    const std::optional<RelayMessage> read = ReadRelayMessage(datagram);
    if (!read) {
        // While relaying, whatever else the relay sends is the other side's datagram; before, it is noise.
        return client.state != RelayClientState::Relaying;
    }
    const RelayMessage& m = *read;
    // The states in which Paired and Refused still count. AskingForCode is among them, so a host
    // can be paired even if the CodeGranted was lost or arrives late.
    const bool waiting = client.state == RelayClientState::AskingForCode ||
                         client.state == RelayClientState::WaitingForJoiner ||
                         client.state == RelayClientState::Joining;
    switch (m.type) {
        case RelayMessageType::CodeGranted:
            // Only the first grant is taken. The waiting host keeps sending requests, and a
            // further grant in reply must not move the code's expiry.
            if (m.nonce == client.nonce && client.state == RelayClientState::AskingForCode) {
                client.code = m.code;
                // Widened before multiplying so that the milliseconds cannot overflow: 600 seconds
                // become 600000.
                client.codeExpiresMs = nowMs + std::int64_t{m.lifetimeSeconds} * 1000;
                client.state = RelayClientState::WaitingForJoiner;
                client.nextSendMs = nowMs + kRelayWaitingRetryMs;
            }
            break;
        case RelayMessageType::Paired:
            // A Paired that arrives again is ignored, because its state is no longer a waiting
            // one; it cannot pull a client that is already relaying back to Paired.
            if (m.nonce == client.nonce && waiting && m.role == client.role) {
                client.token = m.token;
                client.peer = m.peer;
                client.self = m.self;
                client.state = RelayClientState::Paired;
            }
            break;
        case RelayMessageType::RelayReady:
            if (m.token != client.token) break;
            if (m.forwardingToYou) {
                // Counts only after this side has asked; a repeat while Relaying changes nothing.
                if (client.state == RelayClientState::AskingForRelay)
                    client.state = RelayClientState::Relaying;
            } else {
                // The other side asked first: this side asks too, which proves its address to the relay.
                AskRelayToForward(client, nowMs);
            }
            break;
        case RelayMessageType::Refused:
            // Refusals are matched by nonce and only while waiting. One that arrives in
            // AskingForRelay is ignored, and that request ends in NoAnswer if no RelayReady comes.
            if (m.nonce == client.nonce && waiting) {
                client.refusal = m.refusal;
                client.state = RelayClientState::Refused;
            }
            break;
        default:
            break;  // requests are the relay's to read
    }
    // True also for messages that were ignored above: they are still the relay's, and the game
    // must not take them for match data.
    return true;
}

std::size_t WriteRelayLeave(const RelayClient& client, std::span<std::uint8_t, kRelayMaxMessageSize> out) {
    // A token of 0 stands for no pair. The client is left as it was, so each call with a token
    // writes the message again.
    if (client.token == 0) return 0;
    RelayMessage m;
    m.type = RelayMessageType::Leave;
    m.token = client.token;
    return WriteRelayMessage(m, out);
}

// The answer changes when the state becomes Relaying, so ask for each send instead of keeping the
// address.
RelayAddress RelayClientSendAddress(const RelayClient& client) {
    return client.state == RelayClientState::Relaying ? client.relay : client.peer;
}

}  // namespace net
