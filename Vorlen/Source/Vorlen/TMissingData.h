// What the data lacks: a lookup that the game asks for by name and that finds
// nothing logs one warning "missing <kind> '<name>'" the first time for each
// kind and name (compared exactly; a null name counts as an empty one). Probes
// that test a name and fall back as designed do not report. Any thread.
#pragma once

#include "Core/Types.h"

namespace Vorlen {

class TMissingData
{
public:
  // The kinds the engine and the game report.
  static constexpr const char* TEXTURE_SECTION = "texture section";
  static constexpr const char* TEXTURE = "texture";
  static constexpr const char* MODEL = "model";
  static constexpr const char* OBJECT_TYPE = "object type";
  static constexpr const char* UNIT_TYPE = "unit type";
  static constexpr const char* EFFECT_TYPE = "effect type";
  static constexpr const char* ANIMATION = "animation";
  static constexpr const char* ANIMATION_SET = "animation set";
  static constexpr const char* NETWORK_GOAL = "network goal";

  // True when this call logged (the first report of the pair).
  static TBOOL Report(const char* a_szKind, const char* a_szName);
  // Forgets the pairs reported: each is logged again the next time (a new
  // log that should hold them, a test's).
  static void Forget();
};

}  // namespace Vorlen
