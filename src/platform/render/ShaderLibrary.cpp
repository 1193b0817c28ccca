/*
 * Checks mesh shader programs and keeps them in one list, where a program's position is its index.
 * The constructor registers the two built-in programs through the same Register that later callers
 * use, so the lit one is there before a lookup can fall back to it. Register validates the
 * parameter packing, resolves the property names to ids, then replaces or appends an entry.
 */
#include "platform/render/ShaderLibrary.h"

#include "platform/log/Log.h"
#include "platform/render/ShaderProperty.h"

#include <array>

namespace platform {

namespace {

// Why a program's parameters cannot be packed; empty when they can.
std::string PackingFault(const ShaderProgram& program) {
    std::array<std::array<bool, 4>, ShaderProgram::kParameterVectors> taken{};
    for (const ShaderProgram::Parameter& p : program.parameters) {
        // For a Vector the count is 4 - component, so component 4 gives 0 and is caught by count <
        // 1; a WorldSpanZ at component 3 would need 3 + 2 = 5 and is refused as well.
        const int count = p.Components();
        if (p.vector < 0 || p.vector >= ShaderProgram::kParameterVectors || p.component < 0 || count < 1 ||
            p.component + count > 4) {
            return "parameter '" + p.property + "' lies outside the instance's parameter vectors";
        }
        for (int c = p.component; c < p.component + count; ++c) {
            bool& used = taken[static_cast<std::size_t>(p.vector)][static_cast<std::size_t>(c)];
            if (used) return "parameter '" + p.property + "' overlaps another";
            used = true;
        }
    }
    return {};
}

ShaderProgram Plain(const char* name, bool lit, int queue) {
    ShaderProgram p;
    p.name = name;
    p.lit = lit;
    p.queue = queue;
    return p;
}

}  // namespace

ShaderLibrary::ShaderLibrary(Engine& /*engine*/) {
    lit_ = Register(Plain(Lit, true, 0));
    // Flat markers lie on lit surfaces at their depth: drawn after them, they show.
    Register(Plain(Unlit, false, 1));
}

int ShaderLibrary::Register(ShaderProgram program) {
    if (program.name.empty()) {
        Log::Error("ShaderLibrary: a program needs a name");
        return -1;
    }
    if (const std::string fault = PackingFault(program); !fault.empty()) {
        Log::Error("ShaderLibrary: program '{}' refused: {}", program.name, fault);
        return -1;
    }
    Entry entry;
    // The ids are gathered while program is still whole, since the next line moves it away.
    for (const ShaderProgram::Parameter& p : program.parameters) entry.propertyIds.push_back(ShaderProperty::Id(p.property));
    entry.program = std::move(program);
    const int index = Find(entry.program.name);
    // Replacing in place keeps the index that callers hold; the revision goes from 0 to 1 on the
    // first replacement, so a change under the same index can be noticed.
    if (index >= 0) {
        Entry& old = entries_[static_cast<std::size_t>(index)];
        entry.revision = old.revision + 1;
        old = std::move(entry);
        return index;
    }
    entries_.push_back(std::move(entry));
    return static_cast<int>(entries_.size()) - 1;
}

int ShaderLibrary::Find(std::string_view name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].program.name == name) return static_cast<int>(i);
    }
    return -1;
}

int ShaderLibrary::IndexOf(std::string_view name) const {
    const int index = Find(name);
    return index >= 0 ? index : lit_;
}

}  // namespace platform
