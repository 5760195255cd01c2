#pragma once
// The variant a test plays: the classic game or extras mode, as the program chooses by --extras.

#include <memory>

#include "extras/extras_variant.h"
#include "game/variant.h"

namespace quadrake::testing {

inline std::unique_ptr<Variant> VariantOf(bool extras) {
    if (extras) return std::make_unique<ExtrasVariant>();
    return std::make_unique<Variant>();
}

}  // namespace quadrake::testing
