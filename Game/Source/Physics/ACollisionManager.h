// The collision objects: a game-system task, with the list of the enabled
// collision objects.
// Least version: only what its callers need so far.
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
