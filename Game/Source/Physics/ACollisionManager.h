// The collision objects: a game-system task. Only what start-up, the frame
// loop, shutdown and the collision objects need of it exists so far.
#pragma once

#include "Physics/ACollisionObject.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class ACollisionManager : public Vorlen::TTask, public Vorlen::TSingleton<ACollisionManager>
{
  TDECLARE_CLASS(ACollisionManager, Vorlen::TTask)

public:
  ACollisionManager() = default;
  // Every collision object must have been disabled.
  ~ACollisionManager() override = default;

  // The enabled collision objects, linked by ACollisionObject::Enable.
  Vorlen::T2DList<ACollisionObject>& GetObjectList() { return m_oObjects; }

private:
  Vorlen::T2DList<ACollisionObject> m_oObjects;
};
