// The handshake's rules: what the host answers a joining machine's Hello, and what the joining machine
// makes of the answer.
#pragma once

#include <string>

#include "net/message.h"

namespace net {

// The host's answer to `peer`'s Hello: a Refusal when it is `busy` with another player or when the
// protocol, the game version or the data pack differ from `local` (checked in that order), else the
// Welcome of `settings`.
Message AnswerHello(const Hello& local, const Hello& peer, bool busy, const Welcome& settings);

// What the joining machine learnt from the host's answer.
struct JoinAnswer {
    bool welcomed = false;
    Welcome welcome;
    std::string refusal;  // why not, naming both sides of what differs; empty when welcomed
};

// The answer `message` means for a machine that said `local`. False when it is no answer at all.
bool ReadAnswer(const Message& message, const Hello& local, JoinAnswer& answer);

}  // namespace net
