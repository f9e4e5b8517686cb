// What the player's aimed milk squirt can aim at, marked on screen: up to 25
// targets around an owner unit, each with a target arrow over it. While the
// player aims the arrows light up one after another, and the group picks
// the launcher's target from those in view, ranked by how straight ahead
// and how near they are.
#pragma once

#include "GUI/AGUI2TargetArrow.h"
#include "Math/TVector4.h"
#include "Units/Core/AUnitProxy.h"

class AAimedSquirtProjectileLauncher;
class AUnit;

class AGUI2TargetArrowGroup
{
public:
  static constexpr Vorlen::TINT32 MAX_SLOTS = 25;
  static constexpr Vorlen::TUINT32 ELIGIBLE_FLAG = 0x200;
  static constexpr Vorlen::TINT32 LOCK_ON_CUE = 193;

  enum SlotState : Vorlen::TINT32
  {
    SLOT_WAITING = 0,
    SLOT_TAKING_LEAD = 1,
    SLOT_LIT = 2,
    SLOT_GOING_OUT = 3,
    SLOT_HIDDEN = 4,
  };

  struct Slot
  {
    Vorlen::TRef<AUnitProxy> m_oUnit;
    AGUI2TargetArrow m_oArrow;
    Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
    Vorlen::TBOOL m_bOffScreen = TFALSE;
    Vorlen::TBOOL m_bSeen = TFALSE;
    Vorlen::TINT32 m_eState = SLOT_HIDDEN;
    Vorlen::TINT32 m_iBone = -1;

    AUnit* GetUnit() const { return m_oUnit.Get() ? m_oUnit->GetUnit() : TNULL; }
  };

  struct Candidate
  {
    Vorlen::TFLOAT fFacing;
    Vorlen::TFLOAT fDistance;
    Vorlen::TFLOAT fScore;
    Vorlen::TINT32 iSlot;
  };

  AGUI2TargetArrowGroup();
  // Releases the targets; the arrows leave their parent.
  ~AGUI2TargetArrowGroup();
  AGUI2TargetArrowGroup(const AGUI2TargetArrowGroup&) = delete;
  AGUI2TargetArrowGroup& operator=(const AGUI2TargetArrowGroup&) = delete;

  // The scan follows the owner (none: it stays where it was); the 25
  // arrows under the parent, hidden.
  void Create(AUnit* a_pOwner, Vorlen::TFLOAT a_fRadius, Vorlen::T2GUIElement* a_pParent);
  // Off: every used slot hidden.
  void SetEnabled(Vorlen::TBOOL a_bEnabled);
  // The re-targeting update of the free-roam state and some mini-games.
  void UpdateRetarget(Vorlen::TFLOAT a_fDeltaTime);
  // The lock-on update: a target is held until the launcher loses it.
  void UpdateLockOn(Vorlen::TFLOAT a_fDeltaTime);
  // Scans, lights and moves the arrows.
  void UpdateArrows(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TBOOL a_bAiming);

  // The units within the radius that are eligible join the tracked ones.
  void Rescan();
  // A tracked unit is seen again; a new one takes a slot.
  void AddTarget(AUnit* a_pUnit);
  // The next target from the candidates in view; targets out of reach
  // count at the weight (below 2: skipped).
  AUnit* PickTarget(AAimedSquirtProjectileLauncher* a_pLauncher, Vorlen::TFLOAT a_fOutOfReachWeight);
  // Sorted in by score, after the equal ones.
  void AddCandidate(Vorlen::TINT32 a_iSlot, Vorlen::TFLOAT a_fFacing, Vorlen::TFLOAT a_fDistance, Vorlen::TFLOAT a_fWeight);
  // A new target plays the lock-on sound at its place.
  void SetCurrentTarget(AUnit* a_pUnit);

  // A visible unit, shown, with flag 0x200.
  static Vorlen::TBOOL IsEligible(AUnit* a_pUnit);

  Vorlen::TINT32 GetNumSlots() const { return m_iNumSlots; }
  Slot& GetSlot(Vorlen::TINT32 a_iIndex) { return m_aSlots[a_iIndex]; }
  Vorlen::TINT32 GetNumCandidates() const { return m_iNumCandidates; }
  const Candidate& GetCandidate(Vorlen::TINT32 a_iIndex) const { return m_aCandidates[a_iIndex]; }
  AUnit* GetTarget() const { return m_pTarget; }
  AUnit* GetPreviousTarget() const { return m_pPreviousTarget; }
  Vorlen::TINT32 GetLeadSlot() const { return m_iLeadSlot; }
  Vorlen::TINT32 GetPick() const { return m_iPick; }
  Vorlen::TBOOL IsActive() const { return m_bActive; }
  Vorlen::TBOOL IsLocked() const { return m_bLocked; }
  const Vorlen::TVector4& GetScanOrigin() const { return m_vScanOrigin; }
  void SetScanOrigin(const Vorlen::TVector4& a_rOrigin) { m_vScanOrigin = a_rOrigin; }

  // Seconds left before the arrows go out after aiming stops; shared by
  // every group (tests reset it).
  static Vorlen::TFLOAT GetActiveTimer() { return ms_fActiveTimer; }
  static void ResetActiveTimer() { ms_fActiveTimer = 0.0f; }
  // The unit player 0's active aimed squirt is locked on, or null.
  static AUnit* GetPlayerLockOn();

private:
  void SetSlotTarget(AUnit* a_pUnit, Vorlen::TINT32 a_iSlot);
  void UpdateSlotState(Vorlen::TINT32 a_iSlot);
  void UpdateSlotArrow(Vorlen::TINT32 a_iSlot, Vorlen::TFLOAT a_fDeltaTime);
  // The lead passes to the next waiting slot after the given one.
  void PassLead(Vorlen::TINT32 a_iSlot);
  // The arrow to the mode, resized when it changes.
  static void SetArrowMode(AGUI2TargetArrow& a_rArrow, Vorlen::TINT32 a_iMode);
  // The point the arrow marks: the unit's bone, else its middle.
  static void GetTargetPosition(AUnit* a_pUnit, Vorlen::TINT32 a_iBone, Vorlen::TVector4& a_rOut);
  // The player's aimed launcher, or null; the player's unit.
  static AAimedSquirtProjectileLauncher* GetPlayerLauncher(AUnit*& a_rpPlayer, Vorlen::TBOOL& a_rbActiveLauncher);
  // The player's steering takes the aim point and keeps its aim help while
  // the flag is set.
  static void SetPlayerAimHelp(AUnit* a_pPlayer, Vorlen::TBOOL a_bOn, const Vorlen::TVector4* a_pPoint);

  Slot m_aSlots[MAX_SLOTS];
  Vorlen::TINT32 m_iNumCandidates;
  Candidate m_aCandidates[MAX_SLOTS];
  Vorlen::TVector4 m_vScanOrigin;
  AUnit* m_pOwner;
  AUnit* m_pTarget;
  AUnit* m_pPreviousTarget;
  Vorlen::TFLOAT m_fRadius;
  Vorlen::TFLOAT m_fRescanInterval;
  Vorlen::TINT32 m_iNumSlots;
  Vorlen::TINT32 m_iLeadSlot;
  Vorlen::TINT32 m_iPick;
  Vorlen::TBOOL m_bActive;
  Vorlen::TBOOL m_bWasAiming;
  Vorlen::TINT32 m_iLockCue;
  Vorlen::TFLOAT m_fRetargetTimer;
  Vorlen::TFLOAT m_fRescanTimer;
  Vorlen::TFLOAT m_fHoldTimer;
  Vorlen::TBOOL m_bLocked;

  static Vorlen::TFLOAT ms_fActiveTimer;
};
