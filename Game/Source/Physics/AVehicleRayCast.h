// The hit record of a vehicle's ground probe and of every sweep of a body's
// shape against the world.
//
// Surface kinds: a terrain face takes the surface code of its collision
// group mapped 3->0, 4->5, 5->2, 6->4, 7->1, 8->3, 9->6, 10->7, 11->8 (any
// other -1); a collision object takes its flag word: exactly 16 or 32 -> 2,
// exactly 256 -> 0, anything else -1.
#pragma once

#include "Math/TVector4.h"

class ACollisionObject;

struct AVehicleRayCast
{
  // The world contact point (a probe's hit point).
  Vorlen::TVector4 m_vPoint = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  // Out of the obstacle.
  Vorlen::TVector4 m_vNormal = Vorlen::TVector4::VEC_NEGY;
  // The swept primitive's displacement over the step.
  Vorlen::TVector4 m_vMotion = Vorlen::TVector4::VEC_NEGY;
  Vorlen::TINT32 m_iSurfaceKind = -1;
  // The penetration to remove (a probe: its length less the hit distance).
  Vorlen::TFLOAT m_fDepth = 0.0f;
  // 0 to 1 along the motion.
  Vorlen::TFLOAT m_fTimeOfImpact = 0.0f;
  // The normal impulse, written by the response.
  Vorlen::TFLOAT m_fImpulse = 0.0f;
  // Null for the terrain.
  ACollisionObject* m_pObject = TNULL;

  // A terrain face's surface code as a surface kind.
  static Vorlen::TINT32 SurfaceKindOfCode(Vorlen::TINT32 a_iCode);
  // A collision object's flag word as a surface kind.
  static Vorlen::TINT32 SurfaceKindOfFlags(Vorlen::TUINT32 a_uiFlags);
};
