// The ENet link on loopback: a host and its one peer exchange datagrams on both channels; a second
// machine is answered "busy" and let go; a peer that leaves is seen to go; nobody listening is an error
// within the time allowed; addresses with and without a port.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <variant>

#include "net/enet_link.h"
#include "net/message.h"

namespace {

using namespace std::chrono_literals;

// The next datagram on `link`, waiting up to a second for it.
bool ReceiveWithin(net::EnetLink& link, net::Datagram& datagram) {
    for (int i = 0; i < 200; ++i) {
        if (link.Receive(datagram)) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

// Connects to `port` while another thread keeps `host` serviced, as its own frame loop would.
std::unique_ptr<net::EnetLink> ConnectWhileServiced(net::EnetLink& host, std::uint16_t port,
                                                    std::string& error) {
    std::atomic<bool> done = false;
    std::thread service([&] {
        while (!done) host.WaitForPeer(10);
    });
    std::unique_ptr<net::EnetLink> client =
        net::EnetLink::Connect("127.0.0.1", port, net::ConnectTimeoutMs, error);
    // A moment more, so the host sees what the connection brought.
    std::this_thread::sleep_for(100ms);
    done = true;
    service.join();
    return client;
}

TEST(EnetLink, AHostTakesOnePeerAndTellsTheNextItIsBusy) {
    std::string error;
    std::unique_ptr<net::EnetLink> host = net::EnetLink::Listen(0, error);
    ASSERT_NE(host, nullptr) << error;
    const std::uint16_t port = host->LocalPort();
    ASSERT_NE(port, 0);
    EXPECT_FALSE(host->Connected());

    std::unique_ptr<net::EnetLink> client = ConnectWhileServiced(*host, port, error);
    ASSERT_NE(client, nullptr) << error;
    ASSERT_TRUE(host->HasPeer());
    EXPECT_TRUE(host->Connected());
    EXPECT_TRUE(client->Connected());
    EXPECT_EQ(host->PeerAddress().rfind("127.0.0.1:", 0), 0u) << host->PeerAddress();

    // Both channels, both ways.
    const std::vector<std::uint8_t> reliable = {1, 2, 3};
    const std::vector<std::uint8_t> unreliable = {4, 5};
    client->Send(net::Channel::Reliable, reliable);
    client->Flush();
    host->Send(net::Channel::Unreliable, unreliable);
    host->Flush();
    net::Datagram datagram;
    ASSERT_TRUE(ReceiveWithin(*host, datagram));
    EXPECT_EQ(datagram.channel, net::Channel::Reliable);
    EXPECT_EQ(datagram.bytes, reliable);
    ASSERT_TRUE(ReceiveWithin(*client, datagram));
    EXPECT_EQ(datagram.channel, net::Channel::Unreliable);
    EXPECT_EQ(datagram.bytes, unreliable);
    EXPECT_EQ(client->Counters().bytesSent, 3u);
    EXPECT_EQ(host->Counters().bytesReceived, 3u);
    // Longer than any message: not sent.
    client->Send(net::Channel::Reliable, std::vector<std::uint8_t>(net::MaxMessageBytes + 1, 0));
    EXPECT_EQ(client->Counters().datagramsSent, 1u);

    // A second machine connects and is told "busy" on the reliable channel, then let go.
    std::unique_ptr<net::EnetLink> other = ConnectWhileServiced(*host, port, error);
    ASSERT_NE(other, nullptr) << error;
    ASSERT_TRUE(ReceiveWithin(*other, datagram));
    net::Message message;
    ASSERT_TRUE(net::DecodeMessage(datagram.bytes, message));
    ASSERT_TRUE(std::holds_alternative<net::Refusal>(message));
    EXPECT_EQ(std::get<net::Refusal>(message).reason, net::RefusalReason::Busy);
    for (int i = 0; i < 200 && other->Connected(); ++i) {
        host->Receive(datagram);
        other->Receive(datagram);
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_FALSE(other->Connected());
    EXPECT_TRUE(host->Connected());

    // The peer leaves: the host sees it go.
    std::thread leave([&] { client->Disconnect(1000); });
    for (int i = 0; i < 200 && host->Connected(); ++i) {
        host->Receive(datagram);
        std::this_thread::sleep_for(5ms);
    }
    leave.join();
    EXPECT_FALSE(host->Connected());
    EXPECT_FALSE(client->Connected());
}

TEST(EnetLink, NobodyListeningIsAnErrorWithinTheTimeAllowed) {
    // A port just listened on and let go again has nobody behind it.
    std::string error;
    std::uint16_t port = 0;
    {
        std::unique_ptr<net::EnetLink> host = net::EnetLink::Listen(0, error);
        ASSERT_NE(host, nullptr) << error;
        port = host->LocalPort();
    }
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(net::EnetLink::Connect("127.0.0.1", port, 600, error), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - began, 2s);
    EXPECT_EQ(error, "no answer from 127.0.0.1:" + std::to_string(port));
    EXPECT_EQ(net::EnetLink::Connect("", port, 100, error), nullptr);
}

TEST(EnetLink, AddressesWithAndWithoutAPort) {
    struct Case {
        const char* text;
        bool valid;
        const char* address;
        std::uint16_t port;
    };
    const Case cases[] = {
        {"192.168.1.20", true, "192.168.1.20", 7777},
        {"192.168.1.20:9000", true, "192.168.1.20", 9000},
        {"host.example:1", true, "host.example", 1},
        {"host.example:65535", true, "host.example", 65535},
        {":7777", false, "", 0},
        {"a:0", false, "", 0},
        {"a:65536", false, "", 0},
        {"a:77x", false, "", 0},
        {"a:", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string address;
        std::uint16_t port = net::DefaultPort;
        ASSERT_EQ(net::SplitAddress(c.text, address, port), c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(address, c.address);
        EXPECT_EQ(port, c.port);
    }
}

}  // namespace
