// Chasing chicks' demo data (DemoChasingChicks.cpp): what tests read of it.
#pragma once

#include "Fixtures/PropertyTreeWriter.h"

namespace demoworld {

// The animatable-object type of one of the human's bodies ("cc_player_m",
// "cc_player_f"): its animations and its character controller.
fixtures::PropertyNode ChasingChicksPlayerBodyType(const char* a_szBody);

}  // namespace demoworld
