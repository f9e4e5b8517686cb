// The screen pick ray: on request, the ray from the current camera through
// the GUI mouse cursor. A client raises m_bRayRequested; the next update
// stores the ray, sets m_iRayReady and lowers the request. A game-system
// task and a singleton; clients read and write its fields directly.
#pragma once

#include "Math/TVector4.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class ATarget : public Vorlen::TTask, public Vorlen::TSingleton<ATarget>
{
  TDECLARE_CLASS(ATarget, Vorlen::TTask)

public:
  ATarget();
  ~ATarget() override;

  Vorlen::TBOOL OnCreate() override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;

  Vorlen::TVector4 m_vRayOrigin;
  Vorlen::TVector4 m_vRayDirection;
  Vorlen::TBOOL m_bRayRequested;
  Vorlen::TINT32 m_iRayReady;
};
