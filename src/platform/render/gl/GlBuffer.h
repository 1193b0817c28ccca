// A GL buffer object refilled every frame: uploads orphan the old storage so the driver never waits for
// draws still reading it. Must be destroyed while its context is current.
#pragma once

#include <cstddef>

namespace platform {

class GlBuffer {
public:
    explicit GlBuffer(unsigned target);
    ~GlBuffer();
    GlBuffer(const GlBuffer&) = delete;
    GlBuffer& operator=(const GlBuffer&) = delete;

    // Binds the buffer and replaces its contents.
    void Upload(const void* data, std::size_t bytes);
    void Bind() const;
    unsigned Id() const { return id_; }

private:
    unsigned target_;
    unsigned id_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace platform
