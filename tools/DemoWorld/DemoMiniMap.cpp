// The mini-map's picture of the farm: the two terrain sections as grass
// (the yard a little lighter), the pond, the barn and its hay loft, the
// paddock's fence, the chickens' run and the walk east from the start,
// painted at the mini-map's world-to-map constants.
#include <cmath>

#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoLayout.h"
#include "DemoWorld/DemoWorld.h"
#include "Fixtures/GUIDemoData.h"

namespace demoworld {

namespace {

bool MiniMapInside(float a_fX, float a_fZ, float a_fX0, float a_fZ0, float a_fX1, float a_fZ1)
{
  return a_fX >= a_fX0 && a_fX < a_fX1 && a_fZ >= a_fZ0 && a_fZ < a_fZ1;
}

uint32_t MiniMapColour(float a_fX, float a_fZ)
{
  using namespace layout;
  const float fFarmX1 = 2.0f * kSectionWidth;
  if (!MiniMapInside(a_fX, a_fZ, 0.0f, 0.0f, fFarmX1, kFarmDepth)) return 0xFF2E5A22u;
  const float fPondX = a_fX - kPondX, fPondZ = a_fZ - kPondZ;
  if (fPondX * fPondX + fPondZ * fPondZ <= kPondRadius * kPondRadius) return 0xFF3C78C8u;
  if (MiniMapInside(a_fX, a_fZ, kBarnX0, kBarnZ0, kBarnX1, kBarnZ1)) return 0xFF8C2A1Eu;
  if (MiniMapInside(a_fX, a_fZ, kLoftX0, kLoftZ0, kLoftX1, kLoftZ1)) return 0xFFA0643Cu;
  const bool bPaddock = MiniMapInside(a_fX, a_fZ, kPaddockX0 - 1.0f, kPaddockZ0 - 1.0f, kPaddockX1 + 1.0f, kPaddockZ1 + 1.0f) &&
                        !MiniMapInside(a_fX, a_fZ, kPaddockX0 + 1.0f, kPaddockZ0 + 1.0f, kPaddockX1 - 1.0f, kPaddockZ1 - 1.0f);
  if (bPaddock && !(a_fZ < kPaddockZ0 + 1.0f && a_fX >= kPaddockGateX0 && a_fX < kPaddockGateX1)) return 0xFF6E4A28u;
  if (MiniMapInside(a_fX, a_fZ, kCoopX - 2.0f, kCoopZ - 2.0f, kCoopX + 10.0f, kCoopZ + 10.0f)) return 0xFFC8B478u;
  if (std::fabs(a_fZ - kPlayerStartZ) < 2.0f && a_fX >= kPlayerStartX && a_fX < kPondX - kPondRadius) return 0xFFB49A6Eu;
  return a_fX < kSectionWidth ? 0xFF6CAA44u : 0xFF5C9C3Cu;
}

}  // namespace

std::vector<uint8_t> MiniMapPicture()
{
  return fixtures::DemoMapTexture(MiniMapColour);
}

}  // namespace demoworld
