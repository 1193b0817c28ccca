// Names of shader properties ("_BaseColor", "_Tint") turned into small integer ids once, so that materials
// and property blocks look values up by id. Ids are process-wide and stable for the run.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class ShaderProperty {
public:
    // The id of a name, assigned on first use.
    static int Id(std::string_view name);
    // The name of an id; empty for an id never handed out.
    static const std::string& Name(int id);
};

}  // namespace platform
