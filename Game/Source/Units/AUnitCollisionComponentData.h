// A unit type's collision shape: the radius, height and raise of the
// capsule its units collide with, whether they are inert as movers, and the
// collision flags that replace those of the unit's collision object.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AUnitStaticData.h"

class AUnitCollisionComponentData : public AUnitStaticData
{
  TDECLARE_CLASS(AUnitCollisionComponentData, AUnitStaticData)

public:
  AUnitCollisionComponentData() = default;
  ~AUnitCollisionComponentData() override = default;

  Vorlen::TFLOAT m_fCollisionRadius = 0.0f;
  // The sphere queries are centred this far above the unit's position.
  Vorlen::TFLOAT m_fSphereRaise = 0.0f;
  Vorlen::TFLOAT m_fHeight = 0.0f;
  Vorlen::TBOOL m_bIgnoreObjectCollision = TFALSE;
  // -1 keeps the collision object's own flags; 8 asks for a mesh object.
  Vorlen::TINT32 m_iCollideFlags = -1;
};
