#include "platform/render/gl/InstanceTexture.h"

#include "platform/render/gl/GlApi.h"

#include <algorithm>

namespace platform {

namespace {
constexpr int kWidth = InstanceTexture::kTexelsPerSlot * InstanceTexture::kSlotsPerRow;
constexpr std::size_t kFloatsPerSlot = static_cast<std::size_t>(InstanceTexture::kTexelsPerSlot) * 4;
}  // namespace

InstanceTexture::InstanceTexture() {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    // Float textures are read with texelFetch only; they must not ask for filtering to be complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

InstanceTexture::~InstanceTexture() {
    if (id_) glDeleteTextures(1, &id_);
}

void InstanceTexture::Upload(const float* data, std::size_t slots) {
    const auto perRow = static_cast<std::size_t>(kSlotsPerRow);
    const int rows = static_cast<int>(std::max<std::size_t>((slots + perRow - 1) / perRow, 1));
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (rows > rows_) {
        // Room for half as many again, so a scene that grows by a few pieces does not reallocate each frame.
        rows_ = rows + rows / 2;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kWidth, rows_, 0, GL_RGBA, GL_FLOAT, nullptr);
    }
    const std::size_t full = slots / perRow;
    if (full > 0) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, static_cast<int>(full), GL_RGBA, GL_FLOAT, data);
    }
    const std::size_t rest = slots % perRow;
    if (rest > 0) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<int>(full),
                        static_cast<int>(rest) * InstanceTexture::kTexelsPerSlot, 1, GL_RGBA, GL_FLOAT,
                        data + full * perRow * kFloatsPerSlot);
    }
}

}  // namespace platform
