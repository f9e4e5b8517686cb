#include "Physics/ACollisionManager.h"

#include "Physics/AHitResult.h"
#include "Terrain/ATerrainInterface.h"

using namespace Vorlen;

TDEFINE_CLASS(ACollisionManager, TTask, 0, 1)

TBOOL ACollisionManager::CollideRay(AUnit* a_pIgnore, const APhysics::ARay& a_rRay, TFLOAT& a_rfDistance, TUINT32 a_uiTerrainMask, TUINT32 a_uiObjectMask)
{
  TFLOAT fLength = a_rRay.m_fLength;
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  TBOOL bHit = pTerrain && pTerrain->CollideRay(a_rRay.m_vOrigin, a_rRay.m_vDirection, fLength, a_uiTerrainMask, TFALSE);
  if (fLength > 0.0f)
  {
    const APhysics::ARay oProbe(a_rRay.m_vOrigin, a_rRay.m_vDirection, fLength);
    for (T2DList<ACollisionObject>::Iterator it = m_oObjects.Begin(); it != m_oObjects.End(); ++it)
    {
      ACollisionObject* pObject = &*it;
      if (pObject->GetFlags() & a_uiObjectMask) continue;
      AHitResult oResult;
      oResult.m_fDistance = oProbe.m_fLength;
      if (!pObject->CollideRay(oProbe, oResult)) continue;
      if (a_pIgnore && oResult.m_pObject && oResult.m_pObject->GetUnit() == a_pIgnore) continue;
      if (oResult.m_fDistance < fLength)
      {
        fLength = oResult.m_fDistance;
        bHit = TTRUE;
      }
    }
  }
  a_rfDistance = fLength;
  return bHit;
}

TBOOL ACollisionManager::CollideRayWithTerrain(const APhysics::ARay& a_rRay, TFLOAT& a_rfDistance, TUINT32 a_uiTerrainMask)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  TFLOAT fDistance = a_rRay.m_fLength;
  if (!pTerrain || !pTerrain->CollideRay(a_rRay.m_vOrigin, a_rRay.m_vDirection, fDistance, a_uiTerrainMask, TFALSE)) return TFALSE;
  a_rfDistance = fDistance;
  return TTRUE;
}
