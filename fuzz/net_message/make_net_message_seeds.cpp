// Writes one seed file of every message kind into the folder named on the command line.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "net/message.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_net_message_seeds FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // This overload throws when the folder cannot be made, which ends the program before anything
    // is written.
    std::filesystem::create_directories(folder);
    // The position here sets the file name: Hello goes to kind-1 and Pong to kind-14, so an
    // insertion renames the files after it. Inputs carries ten values starting at frame 90, thus
    // frames 90 to 99.
    const std::vector<net::Message> messages = {
        net::Hello{net::ProtocolVersion, "1.1.0.0", 0x0123456789abcdefull},
        net::Welcome{2026, 3, 1},
        net::Refusal{net::RefusalReason::GameVersion, "1.1.0.0"},
        net::Inputs{1, 100, 90, {0, 1, 2, 4, 8, 16, 32, 63, 5, 9}, 95, 100, 1},
        net::StateChecksum{1, 30, 0x1122334455667788ull},
        net::Setup{9, 4},
        net::Pilot{7, 2},
        net::Ready{2},
        net::Rematch{},
        net::Pause{},
        net::Resume{},
        net::Quit{},
        net::Ping{1, 5000},
        net::Pong{1, 5000},
    };
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (!net::EncodeMessage(messages[i], bytes)) return 1;
        std::ofstream file(folder / ("kind-" + std::to_string(i + 1)), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) return 1;
    }
    // For the session's target: a peer's datagrams frame by frame (a count, then each with its length),
    // its inputs of 300 frames with the last ten again in each and a checksum every 30 frames.
    std::vector<std::uint8_t> stream;
    for (std::int32_t frame = 0; frame < 300; ++frame) {
        std::vector<std::vector<std::uint8_t>> datagrams;
        // Frame 0 carries one input, frame 100 the ten of frames 91 to 100. The value that trails
        // by three frames is held at -1 for frames 0 to 2.
        net::Inputs inputs{1,  static_cast<std::uint32_t>(frame), std::max(frame - 9, 0),
                           {}, std::max(frame - 3, -1),           frame,
                           0};
        // Switches in stretches of seven frames: 5 for frames 0 to 6, 2 for 7 to 20, then 5 again
        // from 21.
        for (std::int32_t f = inputs.firstFrame; f <= frame; ++f)
            inputs.inputs.push_back(static_cast<net::PackedInput>((f / 7) % 3 == 0 ? 5 : 2));
        if (!net::EncodeMessage(inputs, bytes)) return 1;
        datagrams.push_back(bytes);
        if (frame % 30 == 0 && net::EncodeMessage(net::StateChecksum{1, frame, 0x1234}, bytes))
            datagrams.push_back(bytes);
        // One or two, so the count fits the two low bits that fuzz_net_session reads.
        stream.push_back(static_cast<std::uint8_t>(datagrams.size()));
        for (const std::vector<std::uint8_t>& datagram : datagrams) {
            // The length must fit one byte, and fuzz_net_session also takes its top bit as the
            // channel: below 128 the datagram arrives as unreliable, from 128 up as reliable.
            stream.push_back(static_cast<std::uint8_t>(datagram.size()));
            stream.insert(stream.end(), datagram.begin(), datagram.end());
        }
    }
    std::ofstream file(folder / "session-inputs", std::ios::binary);
    file.write(reinterpret_cast<const char*>(stream.data()), static_cast<std::streamsize>(stream.size()));
    return file ? 0 : 1;
}
