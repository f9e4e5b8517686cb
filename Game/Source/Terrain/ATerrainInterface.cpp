#include "Terrain/ATerrainInterface.h"

#include "Math/TMath.h"

using namespace Vorlen;

void ATerrainInterface::ScaleSpeedBySlopeSoft(TFLOAT& a_rfSpeed, const TVector4& a_rNormal, TFLOAT a_fSlopeStart, TFLOAT a_fSlopeEnd)
{
  if (a_rNormal.y <= a_fSlopeStart) return;
  if (a_rNormal.y <= a_fSlopeEnd)
  {
    a_rfSpeed = 0.0f;
    return;
  }
  a_rfSpeed *= TMath::Min(1.0f, TMath::Pow(a_rNormal.y - a_fSlopeEnd, 0.25f) / (1.0f - a_fSlopeEnd));
}
