// The handshake's checks, in order: busy, protocol, game version, data pack.
#include "net/handshake.h"

#include <variant>

namespace net {

// Both sides of one exchange: the host turns a Hello into a Welcome or a Refusal, and the joining
// machine turns that message into a JoinAnswer. The first mismatch decides, so a wrong protocol
// hides a wrong data pack.
Message AnswerHello(const Hello& local, const Hello& peer, bool busy, const Welcome& settings) {
    if (busy) return Refusal{RefusalReason::Busy, ""};
    if (peer.protocol != local.protocol)
        return Refusal{RefusalReason::Protocol, std::to_string(local.protocol)};
    if (peer.gameVersion != local.gameVersion) return Refusal{RefusalReason::GameVersion, local.gameVersion};
    if (peer.packChecksum != local.packChecksum)
        return Refusal{RefusalReason::DataPack, ChecksumText(local.packChecksum)};
    return settings;
}

bool ReadAnswer(const Message& message, const Hello& local, JoinAnswer& answer) {
    // Cleared before anything is read, so a reused answer keeps nothing from an earlier message,
    // even when false comes back.
    answer = JoinAnswer{};
    if (const Welcome* welcome = std::get_if<Welcome>(&message)) {
        answer.welcomed = true;
        answer.welcome = *welcome;
        return true;
    }
    if (const Refusal* refusal = std::get_if<Refusal>(&message)) {
        answer.refusal = DescribeRefusal(*refusal, local);
        return true;
    }
    return false;
}

}  // namespace net
