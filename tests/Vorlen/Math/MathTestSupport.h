// Helpers shared by the math tests.
#pragma once

#include "Math/TVector4.h"

namespace mathtest {

// A point: (x, y, z, 1).
inline Vorlen::TVector4 P(float x, float y, float z)
{
  return Vorlen::TVector4(x, y, z, 1.0f);
}

}  // namespace mathtest
