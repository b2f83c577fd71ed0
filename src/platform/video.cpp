// Platform video: display, sprites, fonts and draw list on SDL2 (implementation in progress).
#include "platform/video.h"

namespace platform {

struct VideoState {};

Video::Video() = default;
Video::~Video() = default;
Video::Video(Video&&) noexcept = default;
Video& Video::operator=(Video&&) noexcept = default;

}  // namespace platform
