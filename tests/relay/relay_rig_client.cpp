// A small game stand-in for the rig test: pairs through skirmora-relay by code, tries the direct path (both
// sides sending at once), falls back to the relay, and exchanges numbered datagrams on the path it got.
// Usage: relay_rig_client host|join RELAY_ADDRESS CODE_FILE direct|relayed
// The host writes its code to CODE_FILE; the joiner waits for that file. Exit status 0 when the path the last
// word names carried the other side's datagrams.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "net/relay_client.h"

namespace {

// Steady time can't jump when the wall clock is set, so differences between two readings hold. A
// single reading has no meaning outside this process.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Owns one non-blocking UDP descriptor and closes it on destruction. It is never bound explicitly,
// so the system picks the local port at the first send.
struct Socket {
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    ~Socket() { ::close(fd); }
    // The address holds ip and port in host byte order, hence the conversions here and their
    // reverse in Receive. The result of sendto is ignored, so a failed send counts as a lost
    // datagram.
    void Send(const net::RelayAddress& to, const void* bytes, std::size_t size) const {
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_addr.s_addr = htonl(to.ip);
        target.sin_port = htons(to.port);
        ::sendto(fd, bytes, size, 0, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    }
    // One datagram within `waitMs`, or -1.
    int Receive(std::uint8_t* buffer, std::size_t size, net::RelayAddress& from, int waitMs) const {
        pollfd wait{fd, POLLIN, 0};
        // Zero means the wait ran out and a negative value an error; both become -1. An empty
        // datagram returns 0 further down, so callers must test for >= 0.
        if (::poll(&wait, 1, waitMs) <= 0) return -1;
        sockaddr_in source{};
        socklen_t length = sizeof source;
        const ssize_t got = ::recvfrom(fd, buffer, size, 0, reinterpret_cast<sockaddr*>(&source), &length);
        if (got < 0) return -1;
        from = net::RelayAddress{ntohl(source.sin_addr.s_addr), ntohs(source.sin_port)};
        return static_cast<int>(got);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: relay_rig_client host|join RELAY_ADDRESS CODE_FILE direct|relayed\n");
        return 2;
    }
    // Any word other than "host" joins, and below any word other than "direct" means relayed.
    const bool host = std::strcmp(argv[1], "host") == 0;
    const auto relayAddress = net::ParseRelayAddress(argv[2], net::kRelayDefaultPort);
    const std::string codeFile = argv[3];
    const bool wantDirect = std::strcmp(argv[4], "direct") == 0;
    if (!relayAddress) return 2;
    const char* side = host ? "host" : "joiner";

    // The relay and the peer are both reached through this one socket, so the address the relay
    // sees and passes on is the one the peer's datagrams must arrive at.
    Socket socket;
    std::random_device random;
    net::RelayClient client;
    const std::int64_t start = NowMs();
    if (host) {
        // Setting the lowest bit keeps the nonce from being zero (6 becomes 7), since a request
        // with a zero nonce does not read as a relay message.
        net::StartRelayHosting(client, *relayAddress, random() | 1, start);
    } else {
        std::string text;
        while (NowMs() - start < 20000) {
            // Opened afresh each round because the host may not have created the file yet. After
            // 20 s the parse below fails on an empty text and ends the run.
            std::ifstream file(codeFile);
            if (std::getline(file, text) && text.size() == net::kMatchCodeLength) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const auto code = net::ParseMatchCode(text);
        if (!code) {
            std::fprintf(stderr, "%s: no code in %s\n", side, codeFile.c_str());
            return 1;
        }
        // Takes a fresh time instead of `start`: the wait for the file may have used many seconds
        // of the client's answer timeout.
        net::StartRelayJoining(client, *relayAddress, *code, random() | 1, NowMs());
    }

    std::array<std::uint8_t, 1500> buffer{};
    std::array<std::uint8_t, net::kRelayMaxMessageSize> out{};
    bool codeWritten = false;
    int directReceived = 0;
    int relayedReceived = 0;
    int sent = 0;
    std::int64_t pairedAt = 0;
    std::int64_t relayingAt = 0;
    std::int64_t nextGame = 0;
    // Counted from `start`, so a joiner that waited 15 s for the code has 15 s left for everything
    // else.
    const std::int64_t deadline = start + 30000;
    while (NowMs() < deadline) {
        const std::int64_t now = NowMs();
        // Polled every round, as repeated requests and timeouts depend on it; size 0 means nothing
        // is due.
        if (const std::size_t size = net::PollRelayClient(client, now, out))
            socket.Send(client.relay, out.data(), size);
        if (client.state == net::RelayClientState::WaitingForJoiner && !codeWritten) {
            const std::string temporary = codeFile + ".new";
            // The unnamed stream is closed at the end of this statement, so the text is complete
            // before the rename makes it visible to the joiner.
            std::ofstream(temporary) << net::MatchCodeText(client.code) << "\n";
            std::rename(temporary.c_str(), codeFile.c_str());
            codeWritten = true;
            std::printf("%s: code %s\n", side, net::MatchCodeText(client.code).c_str());
        }
        if (client.state == net::RelayClientState::Refused ||
            client.state == net::RelayClientState::NoAnswer ||
            client.state == net::RelayClientState::CodeExpired) {
            std::fprintf(stderr, "%s: the relay pairing failed (state %d)\n", side,
                         static_cast<int>(client.state));
            return 1;
        }
        if (client.state == net::RelayClientState::Paired && pairedAt == 0) {
            pairedAt = now;
            std::printf("%s: paired with %s, seen as %s\n", side, net::RelayAddressText(client.peer).c_str(),
                        net::RelayAddressText(client.self).c_str());
        }
        // Both sides send to each other's public address at once; after 3 s without a reply, the relay.
        if (client.state == net::RelayClientState::Paired && directReceived == 0 && now - pairedAt > 3000)
            net::AskRelayToForward(client, now);
        if (client.state == net::RelayClientState::Relaying && relayingAt == 0) {
            relayingAt = now;
            // Restarts the numbering, so datagrams spent on the direct path don't use up the 60
            // allowed through the relay.
            sent = 0;
            std::printf("%s: relaying\n", side);
        }
        const bool sending =
            (client.state == net::RelayClientState::Paired && now - pairedAt <= 3000 + 500) ||
            (client.state == net::RelayClientState::Relaying && sent < 60);
        if (sending && now >= nextGame) {
            const std::string text = std::string("game ") + side + " " + std::to_string(sent++);
            socket.Send(net::RelayClientSendAddress(client), text.data(), text.size());
            // Counted from now and not from the last due time, so a late round causes no burst. 60
            // datagrams take about 2 s.
            nextGame = now + 33;
        }
        net::RelayAddress from;
        // The wait of up to 5 ms also paces the loop, which would otherwise spin.
        const int got = socket.Receive(buffer.data(), buffer.size(), from, 5);
        // True means the client used the datagram up as relay traffic; only the rest is examined
        // as game data. Testing `got` first keeps -1 from becoming a huge span size.
        if (got >= 0 && !net::ReceiveAtRelayClient(client, from,
                                                   std::span<const std::uint8_t>(buffer.data(), got), now)) {
            const std::string text(reinterpret_cast<const char*>(buffer.data()),
                                   static_cast<std::size_t>(got));
            const std::string expected = std::string("game ") + (host ? "joiner" : "host") + " ";
            if (text.rfind(expected, 0) != 0) {
                std::fprintf(stderr, "%s: a stray datagram from %s\n", side,
                             net::RelayAddressText(from).c_str());
            } else if (from == client.peer && !(from == client.relay)) {
                ++directReceived;
            } else if (from == client.relay && client.state == net::RelayClientState::Relaying) {
                ++relayedReceived;
            }
        }
        // Twenty datagrams take about 0.7 s, but the side stays until 1.5 s after pairing so that
        // the other side can collect its own twenty.
        const bool directDone = wantDirect && directReceived >= 20 && now - pairedAt > 1500;
        const bool relayedDone = !wantDirect && relayedReceived >= 30 && now - relayingAt > 2500;
        if (directDone || relayedDone) break;
    }
    std::printf("%s: %d datagrams direct, %d relayed\n", side, directReceived, relayedReceived);
    // Leaving frees the match at the relay at once, instead of when it expires as idle.
    if (const std::size_t size = net::WriteRelayLeave(client, out))
        socket.Send(client.relay, out.data(), size);
    // Judged again because the loop may have ended at the deadline. In relayed mode a single
    // direct datagram fails the run.
    const bool good = wantDirect ? directReceived >= 20 : (directReceived == 0 && relayedReceived >= 30);
    return good ? 0 : 1;
}
