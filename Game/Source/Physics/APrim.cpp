/*
 * Registers the shape classes and holds the box's bounding sphere, the only one not inline.
 */
#include "Physics/APrim.h"

#include "Math/TMath.h"

using namespace Vorlen;

// Abstract, so no plain object of it can exist.
TDEFINE_CLASS_NORUNTIME(APrim, TObject, 1, 0)
TDEFINE_CLASS(APrimSphere, APrim, 1, 0)
TDEFINE_CLASS(APrimBox, APrim, 1, 0)
TDEFINE_CLASS(APrimCapsule, APrim, 1, 0)
TDEFINE_CLASS(APrimComposite, APrim, 1, 0)

void APrimBox::GetBoundingSphere(TVector4& a_rOut)
{
  const TFLOAT fLargest =
      TMath::Max(TMath::Abs(m_vHalfExtents.x), TMath::Max(TMath::Abs(m_vHalfExtents.y), TMath::Abs(m_vHalfExtents.z)));
  a_rOut.Set(0.0f, 0.0f, 0.0f, fLargest);
}
