// Terrain questions several steers ask: the surface type of the face a ray
// met, and the nearest hit of a terrain ray.
#pragma once

#include "Math/TVector4.h"
#include "Physics/ACollisionModelRayHitList.h"

namespace ASteerTerrain {

// The type of the collision group of the face a query met; -1 when the
// face cannot be found.
Vorlen::TINT32 GetHitSurfaceType(const ACollisionModelRayHit& a_rHit);

// A terrain ray over the length; false without a terrain or a hit. On a hit
// the distance of the nearest and its surface type.
Vorlen::TBOOL CastRay(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fLength, Vorlen::TUINT32 a_uiMask,
                      Vorlen::TFLOAT& a_rfDistance, Vorlen::TINT32& a_riSurfaceType);
// The same, taking only hits on faces of that surface type.
Vorlen::TBOOL CastRayForType(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fLength, Vorlen::TUINT32 a_uiMask,
                             Vorlen::TINT32 a_iSurfaceType, Vorlen::TFLOAT& a_rfDistance);

}  // namespace ASteerTerrain
