// The bikes: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Math/TVector4.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AUnit;

class ABikeManager : public Vorlen::TTask, public Vorlen::TSingleton<ABikeManager>
{
  TDECLARE_CLASS(ABikeManager, Vorlen::TTask)

public:
  ABikeManager() : m_pCurrentBikeUnit(TNULL) {}
  ~ABikeManager() override = default;

  // Releases the current bike costume's assets and the glow object.
  void ReleaseCurrentCostume() { m_iCostume = -1; }
  Vorlen::TINT32 GetCostume() const { return m_iCostume; }
  // The unit of the bike it tracks, or null.
  AUnit* GetCurrentBikeUnit() const { return m_pCurrentBikeUnit; }
  void SetCurrentBikeUnit(AUnit* a_pUnit) { m_pCurrentBikeUnit = a_pUnit; }
  // Steps the player's bike by the time given; with a_bPlace it is put back
  // beside the player. There is no bike to step yet: the calls are counted.
  void UpdatePlayerBike(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TBOOL a_bPlace) { m_iNumPlayerBikeUpdates++; }
  Vorlen::TINT32 GetNumPlayerBikeUpdates() const { return m_iNumPlayerBikeUpdates; }

  // The bike mask: type 0 is 2, 1 is 4, 2 is 8, 3 is 16, any other 32.
  static Vorlen::TUINT32 GetBikeTypeFlag(Vorlen::TINT32 a_iType)
  {
    return a_iType >= 0 && a_iType <= 3 ? 2u << a_iType : 32u;
  }
  void SetBikeFlags(Vorlen::TUINT32 a_uiBits, Vorlen::TBOOL a_bSet)
  {
    if (a_bSet)
      m_uiBikeFlags |= a_uiBits;
    else
      m_uiBikeFlags &= ~a_uiBits;
  }
  Vorlen::TUINT32 GetBikeFlags() const { return m_uiBikeFlags; }
  // The mask back to the type-0 bike; the glow object goes.
  void ResetBikeFlags() { m_uiBikeFlags = 2; }
  void LoadCurrentBikeLibrary() { m_bLibraryLoaded = TTRUE; }
  void UnloadCurrentBikeLibrary() { m_bLibraryLoaded = TFALSE; }
  Vorlen::TBOOL IsBikeLibraryLoaded() const { return m_bLibraryLoaded; }
  // The managed bike nearest to the position; there are no bikes yet.
  AUnit* FindNearestBike(const Vorlen::TVector4& a_rPosition) { return TNULL; }
  Vorlen::TBOOL GetBikeEntryFlag(AUnit* a_pBike) const { return TFALSE; }
  void SetBikeEntryFlag(AUnit* a_pBike, Vorlen::TBOOL a_bFlag) {}
  // The player uses a bike.
  Vorlen::TBOOL IsActive() const { return m_bActive; }
  void SetActive(Vorlen::TBOOL a_bActive) { m_bActive = a_bActive; }
  // The player asks to get off; kept only while a bike is ridden (its state
  // above 2), for the manager's update.
  void RequestLeaveBike(Vorlen::TBOOL a_bLeave)
  {
    if (m_pCurrentBikeUnit && m_iBikeState > 2) m_bLeaveRequested = a_bLeave;
  }
  Vorlen::TBOOL IsLeaveRequested() const { return m_bLeaveRequested; }
  void SetBikeState(Vorlen::TINT32 a_iState) { m_iBikeState = a_iState; }

private:
  Vorlen::TINT32 m_iCostume = -1;
  AUnit* m_pCurrentBikeUnit;
  Vorlen::TINT32 m_iNumPlayerBikeUpdates = 0;
  Vorlen::TUINT32 m_uiBikeFlags = 2;
  Vorlen::TBOOL m_bLibraryLoaded = TFALSE;
  Vorlen::TBOOL m_bActive = TFALSE;
  Vorlen::TBOOL m_bLeaveRequested = TFALSE;
  Vorlen::TINT32 m_iBikeState = 0;
};
