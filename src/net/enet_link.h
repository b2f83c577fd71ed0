// The link over ENet and UDP/IPv4: channel 0 carries unsequenced, unreliable datagrams, channel 1 reliable
// ones in order. A host listens on one port and takes one peer; anyone else who connects is answered
// "busy" and let go. Datagrams from anyone but the peer, or longer than a message can be, are dropped and
// counted.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "net/link.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace net {

inline constexpr std::uint16_t DefaultPort = 7777;
// ENet resends a lost connect after 500 ms, so a connection can take about 1.6 s on a lossy network.
inline constexpr int ConnectTimeoutMs = 3000;

class EnetLink final : public Link {
  public:
    ~EnetLink() override;
    EnetLink(const EnetLink&) = delete;
    EnetLink& operator=(const EnetLink&) = delete;

    // Listens on `port` of every IPv4 address. Null, with the reason in `error`, when it cannot.
    static std::unique_ptr<EnetLink> Listen(std::uint16_t port, std::string& error);
    // Connects to `address` (an IPv4 address or a host name) at `port`, waiting up to `timeoutMs`. Null,
    // with the reason in `error`, when no connection came about.
    static std::unique_ptr<EnetLink> Connect(const std::string& address, std::uint16_t port, int timeoutMs,
                                             std::string& error);

    // Starts connecting to the IPv4 address `address` (dotted numbers: no name is looked up, so nothing
    // waits) at `port` without waiting for the answer; ContinueConnect then takes it on frame by frame.
    // Null, with the reason in `error`, when the address is not one or the network cannot start.
    static std::unique_ptr<EnetLink> BeginConnect(const std::string& address, std::uint16_t port,
                                                  std::string& error);
    // For a link from BeginConnect: looks for the answer, waiting at most `waitMs` for it. 1 once
    // connected, 0 while trying, -1 when the host let go or gave no answer within ConnectTimeoutMs.
    int ContinueConnect(int waitMs = 0);

    void Send(Channel channel, std::span<const std::uint8_t> bytes) override;
    bool Receive(Datagram& datagram) override;
    bool Connected() const override;
    const LinkCounters& Counters() const override { return counters_; }
    void Flush() override;

    // For a host: waits up to `timeoutMs` for a peer to connect (0: only looks); true once one has.
    bool WaitForPeer(int timeoutMs);
    bool HasPeer() const { return peer_ != nullptr; }
    // The UDP port listened on (the one the system chose when asked for port 0).
    std::uint16_t LocalPort() const;
    // The peer's address as "a.b.c.d:port"; empty without a peer.
    std::string PeerAddress() const;
    // Datagrams dropped: from others than the peer, or too long.
    std::uint64_t Dropped() const { return dropped_; }
    // Lets the peer go, sending what is queued first (waits up to `timeoutMs` for it to acknowledge).
    void Disconnect(int timeoutMs);

  private:
    explicit EnetLink(ENetHost* host) : host_(host) {}
    // A host of one peer with the connect to `address` (network order) sent, answered until `timeoutMs`
    // from now; null, with the reason in `error`, when the network cannot start.
    static std::unique_ptr<EnetLink> StartConnecting(std::uint32_t address, std::uint16_t port, int timeoutMs,
                                                     std::string& error);
    void Pump(int timeoutMs);

    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    ENetPeer* connecting_ = nullptr;  // BeginConnect's peer until it answers
    std::int64_t connectDeadlineMs_ = 0;
    bool hosting_ = false;
    bool gone_ = false;
    std::deque<Datagram> arrived_;
    LinkCounters counters_;
    std::uint64_t dropped_ = 0;
};

// Splits "ADDRESS[:PORT]" into its address and port (`port` keeps its value when none is given). False
// when the port is not a number from 1 to 65535 or the address is empty.
bool SplitAddress(const std::string& text, std::string& address, std::uint16_t& port);

}  // namespace net
