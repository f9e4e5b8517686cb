// The collision objects: a game-system task, with the list of the enabled
// collision objects.
// Least version: only what its callers need so far.
#pragma once

#include "Physics/ACollisionObject.h"
#include "Physics/APhysics.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AUnit;

class ACollisionManager : public Vorlen::TTask, public Vorlen::TSingleton<ACollisionManager>
{
  TDECLARE_CLASS(ACollisionManager, Vorlen::TTask)

public:
  ACollisionManager() = default;
  // Every collision object must have been disabled.
  ~ACollisionManager() override = default;

  // The enabled collision objects, linked by ACollisionObject::Enable.
  Vorlen::T2DList<ACollisionObject>& GetObjectList() { return m_oObjects; }

  // The ray against the terrain, then against the enabled objects that share
  // no bit with the object mask (the unit's own object left out); the
  // distance becomes the nearest hit's, or the ray's length.
  Vorlen::TBOOL CollideRay(AUnit* a_pIgnore, const APhysics::ARay& a_rRay, Vorlen::TFLOAT& a_rfDistance, Vorlen::TUINT32 a_uiTerrainMask,
                           Vorlen::TUINT32 a_uiObjectMask);
  // The ray against the terrain only; the distance is written on a hit.
  Vorlen::TBOOL CollideRayWithTerrain(const APhysics::ARay& a_rRay, Vorlen::TFLOAT& a_rfDistance, Vorlen::TUINT32 a_uiTerrainMask);

private:
  Vorlen::T2DList<ACollisionObject> m_oObjects;
};
