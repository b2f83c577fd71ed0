// Fuzzes the reader of the online messages: any datagram either is refused or reads as a message whose
// fields are in range and whose bytes, written again, are exactly the datagram.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "net/message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    net::Message message;
    if (!net::DecodeMessage(bytes, message)) return 0;
    std::vector<std::uint8_t> again;
    if (!net::EncodeMessage(message, again)) std::abort();
    if (again.size() != size || !std::equal(again.begin(), again.end(), bytes.begin())) std::abort();
    return 0;
}
