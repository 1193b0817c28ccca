// The game's shipped data, loaded once per test process, for tests that build the real scene or read the
// authored records.
#pragma once

#include "content/ContentLoader.h"

#include <stdexcept>

namespace Agrimo::test {

inline const GameContent& ShippedContent() {
    static const GameContent content = [] {
        auto r = ContentLoader::Load(AGRIMO_DATA_DIR_DEFAULT);
        if (!r) throw std::runtime_error(r.error);
        return *r.content;
    }();
    return content;
}

}  // namespace Agrimo::test
