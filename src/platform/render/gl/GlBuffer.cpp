#include "platform/render/gl/GlBuffer.h"

#include "platform/render/gl/GlApi.h"

namespace platform {

GlBuffer::GlBuffer(unsigned target) : target_(target) { glGenBuffers(1, &id_); }

GlBuffer::~GlBuffer() {
    if (id_) glDeleteBuffers(1, &id_);
}

void GlBuffer::Bind() const { glBindBuffer(target_, id_); }

void GlBuffer::Upload(const void* data, std::size_t bytes) {
    glBindBuffer(target_, id_);
    // Grow with headroom so a scene that gains a few objects does not reallocate every frame; the same-size
    // glBufferData orphans the storage draws may still read.
    if (bytes > capacity_) capacity_ = bytes + bytes / 2;
    glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(target_, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace platform
