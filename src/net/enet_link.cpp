// The ENet link: one host, its one peer, and the datagrams between them.
#include "net/enet_link.h"

#include <enet/enet.h>

#include <algorithm>
#include <charconv>
#include <chrono>

namespace net {

namespace {

// Carries datagrams between this machine and one peer over an ENet host, either listening for the
// peer or connecting to it. Both ways end with peer_ set: Pump does it for a listening link,
// ContinueConnect for a connecting one. From then on Pump turns ENet's events into queued
// datagrams, which Receive hands out, while Send queues packets that leave at the next service
// call or Flush. peer_ stays set after the peer has left and gone_ marks that, so a link serves
// one peer in its life. Channel 0 is unreliable and channel 1 reliable, on both sides.
constexpr std::size_t Channels = 2;
constexpr std::size_t HostPeers = 4;  // the peer, and room to answer a few others "busy"
constexpr std::size_t MaximumWaitingData = 64 * 1024;

// A steady clock, so changing the system time neither shortens nor stretches a deadline.
std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Each success needs one enet_deinitialize: the factories call it when they fail before a link
// exists, and afterwards the link's destructor does.
bool InitialiseEnet(std::string& error) {
    if (enet_initialize() != 0) {
        error = "the network could not be started";
        return false;
    }
    return true;
}

// ENet drops unreliable datagrams on its own when the round trip varies (its packet throttle); the inputs
// carry their own redundancy and the loss figure is ours, so the throttle is kept fully open. ENet would
// also give a silent peer up after 5 s; the match gives it 10 s and says so, so ENet waits longer.
void ConfigurePeer(ENetPeer* peer) {
    // The last argument is the deceleration; at 0 the throttle is never lowered.
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                 ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
    // The 0 selects ENet's default retry limit; the other two are the earliest and latest time, in
    // ms, for giving up an unanswering peer.
    enet_peer_timeout(peer, 0, 15000, 20000);
}

// Bounds what one peer may make the host hold.
void BoundHost(ENetHost* host) {
    host->maximumPacketSize = MaxMessageBytes;
    host->maximumWaitingData = MaximumWaitingData;
}

}  // namespace

// Tells a peer that is still there without waiting for its reply; Disconnect is the way to leave
// with queued messages delivered. The host has to go before ENet is shut down.
EnetLink::~EnetLink() {
    if (peer_ != nullptr && !gone_) {
        enet_peer_disconnect_now(peer_, 0);
        enet_host_flush(host_);
    }
    enet_host_destroy(host_);
    enet_deinitialize();
}

std::unique_ptr<EnetLink> EnetLink::Listen(std::uint16_t port, std::string& error) {
    if (!InitialiseEnet(error)) return nullptr;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    // The two zeros leave the bandwidth unlimited in both directions.
    ENetHost* host = enet_host_create(&address, HostPeers, Channels, 0, 0);
    if (host == nullptr) {
        enet_deinitialize();
        error = "cannot listen on UDP port " + std::to_string(port);
        return nullptr;
    }
    BoundHost(host);
    std::unique_ptr<EnetLink> link(new EnetLink(host));
    link->hosting_ = true;
    return link;
}

// Expects ENet to be initialised by the caller and undoes that if no host can be made. It only
// starts the handshake, which ContinueConnect must carry on.
std::unique_ptr<EnetLink> EnetLink::StartConnecting(std::uint32_t address, std::uint16_t port, int timeoutMs,
                                                    std::string& error) {
    ENetAddress remote{};
    remote.host = address;
    remote.port = port;
    ENetHost* host = enet_host_create(nullptr, 1, Channels, 0, 0);
    if (host == nullptr) {
        enet_deinitialize();
        error = "the network could not be started";
        return nullptr;
    }
    BoundHost(host);
    // The link now owns the host, so the failure return below needs no clean-up of its own.
    std::unique_ptr<EnetLink> link(new EnetLink(host));
    link->connecting_ = enet_host_connect(host, &remote, Channels, 0);
    if (link->connecting_ == nullptr) {
        error = "the network could not be started";
        return nullptr;
    }
    link->connectDeadlineMs_ = SteadyMs() + timeoutMs;
    return link;
}

std::unique_ptr<EnetLink> EnetLink::Connect(const std::string& address, std::uint16_t port, int timeoutMs,
                                            std::string& error) {
    if (!InitialiseEnet(error)) return nullptr;
    ENetAddress remote{};
    // Accepts host names too, so this may block on a name lookup before the connection's timeout
    // starts.
    if (enet_address_set_host(&remote, address.c_str()) != 0) {
        enet_deinitialize();
        error = "unknown address " + address;
        return nullptr;
    }
    std::unique_ptr<EnetLink> link = StartConnecting(remote.host, port, timeoutMs, error);
    if (!link) return nullptr;
    int state = 0;
    // Ends by the deadline at the latest, because ContinueConnect then returns -1.
    while ((state = link->ContinueConnect(50)) == 0) {
    }
    if (state < 0) {
        error = "no answer from " + address + ":" + std::to_string(port);
        return nullptr;
    }
    return link;
}

std::unique_ptr<EnetLink> EnetLink::BeginConnect(const std::string& address, std::uint16_t port,
                                                 std::string& error) {
    if (!InitialiseEnet(error)) return nullptr;
    ENetAddress remote{};
    // Takes numeric addresses only, so no name lookup holds up a caller that goes on to poll
    // ContinueConnect.
    if (enet_address_set_host_ip(&remote, address.c_str()) != 0) {
        enet_deinitialize();
        error = "not an IPv4 address: " + address;
        return nullptr;
    }
    return StartConnecting(remote.host, port, ConnectTimeoutMs, error);
}

// Returns 1 when connected, 0 while still trying and -1 on failure; later calls repeat a final
// result.
int EnetLink::ContinueConnect(int waitMs) {
    if (peer_ != nullptr) return 1;
    if (connecting_ == nullptr) return -1;
    // Held at 0 or more, since a negative wait would become a huge unsigned one. With 30 ms left,
    // a waitMs of 50 waits 30.
    const std::int64_t left = std::max<std::int64_t>(connectDeadlineMs_ - SteadyMs(), 0);
    ENetEvent event;
    int serviced =
        enet_host_service(host_, &event, static_cast<enet_uint32>(std::min<std::int64_t>(waitMs, left)));
    while (serviced > 0) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            ConfigurePeer(connecting_);
            // Sends what is queued for the peer now, not at the next service call.
            enet_host_flush(host_);
            peer_ = connecting_;
            connecting_ = nullptr;
            return 1;
        }
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        // Leaves the loop with serviced still above 0, by which the test below recognises the
        // refusal.
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) break;
        serviced = enet_host_check_events(host_, &event);
    }
    if (serviced < 0 || (serviced > 0 && event.type == ENET_EVENT_TYPE_DISCONNECT) ||
        SteadyMs() >= connectDeadlineMs_) {
        enet_peer_reset(connecting_);
        connecting_ = nullptr;
        return -1;
    }
    return 0;
}

// The first call waits up to timeoutMs and does the network work; enet_host_check_events then
// drains the events already queued without waiting.
void EnetLink::Pump(int timeoutMs) {
    ENetEvent event;
    int serviced = enet_host_service(host_, &event, static_cast<enet_uint32>(timeoutMs));
    while (serviced > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                if (hosting_ && peer_ == nullptr && !gone_) {
                    peer_ = event.peer;
                    ConfigurePeer(peer_);
                } else {
                    // Busy: told so on the reliable channel, then let go once that is delivered.
                    std::vector<std::uint8_t> bytes;
                    if (EncodeMessage(Refusal{RefusalReason::Busy, ""}, bytes)) {
                        ENetPacket* packet =
                            enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
                        // ENet takes over a packet only when the send succeeds; otherwise it must
                        // be destroyed here.
                        if (enet_peer_send(event.peer, 1, packet) != 0) enet_packet_destroy(packet);
                    }
                    enet_peer_disconnect_later(event.peer, 0);
                }
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                // Newcomers being turned away are still connected for a while, so their datagrams
                // are sorted out here and counted.
                if (event.peer != peer_ || event.packet->dataLength > MaxMessageBytes ||
                    event.channelID >= Channels) {
                    ++dropped_;
                } else {
                    Datagram datagram;
                    datagram.channel = event.channelID == 1 ? Channel::Reliable : Channel::Unreliable;
                    // Copied, because the packet is destroyed below.
                    datagram.bytes.assign(event.packet->data, event.packet->data + event.packet->dataLength);
                    arrived_.push_back(std::move(datagram));
                }
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                // Turned-away newcomers also end in this event and must not end the match's link.
                if (event.peer == peer_) gone_ = true;
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
        serviced = enet_host_check_events(host_, &event);
    }
}

void EnetLink::Send(Channel channel, std::span<const std::uint8_t> bytes) {
    if (peer_ == nullptr || gone_ || bytes.size() > MaxMessageBytes) return;
    const bool reliable = channel == Channel::Reliable;
    // ENet copies the bytes, so the caller may reuse its buffer at once. Unsequenced packets are
    // delivered even when a newer one came first, which lets CountSequence fill its gaps.
    ENetPacket* packet = enet_packet_create(
        bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    if (packet == nullptr) return;
    if (enet_peer_send(peer_, reliable ? 1 : 0, packet) != 0) {
        enet_packet_destroy(packet);
        return;
    }
    ++counters_.datagramsSent;
    counters_.bytesSent += bytes.size();
}

bool EnetLink::Receive(Datagram& datagram) {
    // The network is serviced only when the queue is empty, so callers should repeat until false.
    // Datagrams queued before the peer left are still handed out.
    if (arrived_.empty()) Pump(0);
    if (arrived_.empty()) return false;
    datagram = std::move(arrived_.front());
    arrived_.pop_front();
    // Counted on hand-over, not on arrival, so the receive rate follows what has been read.
    ++counters_.datagramsReceived;
    counters_.bytesReceived += datagram.bytes.size();
    return true;
}

bool EnetLink::Connected() const {
    return peer_ != nullptr && !gone_;
}

void EnetLink::Flush() {
    enet_host_flush(host_);
}

bool EnetLink::WaitForPeer(int timeoutMs) {
    const std::int64_t deadline = SteadyMs() + timeoutMs;
    // Runs even with a timeout of 0, so a peer already knocking is let in.
    Pump(0);
    while (peer_ == nullptr) {
        const std::int64_t now = SteadyMs();
        if (now >= deadline) break;
        // Waits in slices of at most 50 ms: a timeout of 120 takes about 50, 50 and 20.
        Pump(static_cast<int>(std::min<std::int64_t>(deadline - now, 50)));
    }
    return peer_ != nullptr;
}

std::uint16_t EnetLink::LocalPort() const {
    // ENet fills this in from the bound socket when listening, so after Listen with port 0 it
    // holds the port the system chose.
    return host_->address.port;
}

std::string EnetLink::PeerAddress() const {
    if (peer_ == nullptr) return "";
    char ip[64] = {};
    if (enet_address_get_host_ip(&peer_->address, ip, sizeof ip) != 0) return "";
    return std::string(ip) + ":" + std::to_string(peer_->address.port);
}

void EnetLink::Disconnect(int timeoutMs) {
    if (peer_ == nullptr || gone_) return;
    // Lets queued packets reach the peer before the connection closes, which takes the servicing
    // below.
    enet_peer_disconnect_later(peer_, 0);
    const std::int64_t deadline = SteadyMs() + timeoutMs;
    ENetEvent event;
    for (std::int64_t now = SteadyMs(); now < deadline && !gone_; now = SteadyMs()) {
        const int serviced = enet_host_service(
            host_, &event, static_cast<enet_uint32>(std::min<std::int64_t>(deadline - now, 50)));
        if (serviced < 0) break;
        // What still arrives is discarded unread, as the packet has to be freed.
        if (serviced > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        if (serviced > 0 && event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == peer_) gone_ = true;
    }
    // Time ran out or servicing failed: the peer is dropped without notice. Setting gone_ keeps
    // the destructor from disconnecting it again.
    if (!gone_) enet_peer_reset(peer_);
    gone_ = true;
}

bool SplitAddress(const std::string& text, std::string& address, std::uint16_t& port) {
    const std::size_t colon = text.rfind(':');
    address = text.substr(0, colon);
    if (address.empty()) return false;
    // Without a colon the whole text is the address, and port keeps the caller's value.
    if (colon == std::string::npos) return true;
    const std::string digits = text.substr(colon + 1);
    unsigned value = 0;
    const auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end test rejects trailing characters, as in "70x"; an empty or overflowing number sets
    // problem. 0 and 65536 fail the range, and address has been written even then.
    if (problem != std::errc{} || end != digits.data() + digits.size() || value < 1 || value > 65535)
        return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

}  // namespace net
