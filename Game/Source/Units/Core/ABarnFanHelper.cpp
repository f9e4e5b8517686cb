/*
 * Sorts the barn's fans into two fixed sets by height and each frame turns only the set that
 * g_iBarnExploreArea selects. UpdateFan first decides whether a fan is shown, then builds its
 * transform from the stored placement and the running angle. A fan that is hidden, or in the set
 * not selected, keeps its angle and resumes from there.
 */
#include "Units/Core/ABarnFanHelper.h"

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Helpers/ABarnExploreArea.h"
#include "Services/ACameraService.h"
#include "Services/AReplayService.h"

#include <math.h>

using namespace Vorlen;

void ABarnFanHelper::AddFan(AAnimatableObject* a_pObject, const TMatrix44& a_rPlacement)
{
  Fan* pFan = TNULL;
  if (a_rPlacement.GetTranslation().y <= 0.0f)
  {
    if (!TVERIFY_TEXT(m_iNumLowerFans < MAX_NUM_FANS, "m_iNumLowerFans < MAX_NUM_FANS", "TASSERT")) return;
    pFan = &m_aLowerFans[m_iNumLowerFans++];
  }
  else
  {
    if (!TVERIFY_TEXT(m_iNumUpperFans < MAX_NUM_FANS, "m_iNumUpperFans < MAX_NUM_FANS", "TASSERT")) return;
    pFan = &m_aUpperFans[m_iNumUpperFans++];
  }
  // Radians per second: 45, 90 and 180 degrees. Without the random source the fan gets the
  // slowest.
  static const TFLOAT s_afFanSpeeds[3] = {0.7853982f, 1.5707964f, 3.1415927f};
  pFan->m_pObject = a_pObject;
  pFan->m_oMatrix = a_rPlacement;
  if (AModelInstance* pInstance = a_pObject ? a_pObject->GetModelInstance().Get() : TNULL) pInstance->SetTransform(a_rPlacement);
  if (a_pObject) a_pObject->SetVisible(TTRUE, TTRUE);
  ARandom* pRandom = ARandom::GetSingleton();
  pFan->m_fSpeed = s_afFanSpeeds[pRandom ? pRandom->m_oRandom.GetInt(3) : 0];
}

TBOOL ABarnFanHelper::OnUpdate(TFLOAT a_fDeltaTime)
{
  AReplayService::Get().SpinReplayMarkers(a_fDeltaTime);
  if (g_iBarnExploreArea != 0)
    for (TINT32 i = m_iNumLowerFans - 1; i >= 0; i--) UpdateFan(m_aLowerFans[i], a_fDeltaTime);
  else
    for (TINT32 i = m_iNumUpperFans - 1; i >= 0; i--) UpdateFan(m_aUpperFans[i], a_fDeltaTime);
  return TTRUE;
}

void ABarnFanHelper::UpdateFan(Fan& a_rFan, TFLOAT a_fDeltaTime)
{
  AAnimatableObject* pObject = a_rFan.m_pObject;
  AModelInstance* pInstance = pObject ? pObject->GetModelInstance().Get() : TNULL;
  if (!pInstance) return;
  if (!pInstance->GetFlagBit1())
  {
    pObject->SetVisible(TFALSE, TFALSE);
    return;
  }
  const TMatrix44* pCamera = ACameraService::Get().GetCameraMatrix();
  if (m_bCheckCameraSide && pCamera)
  {
    TVector4 vFan;
    pInstance->GetPosition(vFan);
    const TFLOAT fCamera = pCamera->GetTranslation().y;
    // Hides a fan on the other side of height 0 from the camera: camera at 2 and fan at -3 hides
    // it, while a height of exactly 0 on either side never does.
    if ((fCamera > 0.0f && vFan.y < 0.0f) || (fCamera < 0.0f && vFan.y > 0.0f))
    {
      pObject->SetVisible(TFALSE, TFALSE);
      return;
    }
  }
  pObject->SetVisible(TTRUE, TFALSE);
  // Starting from the placement each frame keeps rotation errors from adding up.
  TMatrix44 oMatrix = a_rFan.m_oMatrix;
  // The factor is one degree in radians, so the fan sways by at most one degree either way per
  // turn.
  oMatrix.RotateY(sinf(a_rFan.m_fAngle) * 0.0174533f);
  oMatrix.RotateZ(a_rFan.m_fAngle);
  pInstance->SetTransform(oMatrix);
  a_rFan.m_fAngle = fmodf(a_fDeltaTime * a_rFan.m_fSpeed + a_rFan.m_fAngle, 6.2831855f);
}
