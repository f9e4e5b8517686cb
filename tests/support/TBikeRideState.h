// A bike manager whose ride a test sets by hand: active or not, the on-foot
// player unit, the ride state, and the rack check's timer. Header only.
#pragma once

#include "Helpers/ABikeManager.h"
#include "Units/Core/AUnit.h"

namespace testsupport {

class TBikeRideState : public ABikeManager
{
public:
  void SetActive(Vorlen::TBOOL a_bActive) { m_bActive = a_bActive; }
  void SetPlayerUnit(AUnit* a_pUnit)
  {
    m_oPlayer = TNULL;
    if (a_pUnit) a_pUnit->GetProxyRef(m_oPlayer);
  }
  void SetState(Vorlen::TINT32 a_iState) { m_eState = a_iState; }
  void SetRiderUnit(AUnit* a_pUnit)
  {
    m_oRider = TNULL;
    if (a_pUnit) a_pUnit->GetProxyRef(m_oRider);
  }
  void SetDismountRequested(Vorlen::TBOOL a_bRequested) { m_bDismountRequested = a_bRequested; }
  Vorlen::TFLOAT GetDismountWait() const { return m_fDismountWait; }
  void StartWaterFade() { ABikeManager::StartWaterFade(); }
  AFade* GetFade() const { return m_pFade; }
  Vorlen::TBOOL IsMusicMuted() const { return m_bMusicMuted; }
  Vorlen::TBOOL IsMusicToBeRestored() const { return m_bRestoreMusic; }
  Vorlen::TBOOL IsDismountRequested() const { return m_bDismountRequested; }
  Vorlen::TFLOAT GetRackCheckTimer() const { return m_fRackCheckTimer; }
  void SetRackCheckTimer(Vorlen::TFLOAT a_fTime) { m_fRackCheckTimer = a_fTime; }
};

}  // namespace testsupport
