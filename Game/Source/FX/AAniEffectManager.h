// The animated effects.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "FX/AAniEffect.h"
#include "Services/AEffectService.h"
#include "Vorlen/T2Vector.h"
#include "Vorlen/TSingleton.h"

class AUnit;

class AAniEffectManager : public Vorlen::TSingleton<AAniEffectManager>
{
public:
  // At most this many effects live at once.
  static constexpr Vorlen::TINT32 MAX_EFFECTS = 250;

  AAniEffectManager() = default;
  ~AAniEffectManager()
  {
    for (Vorlen::TINT32 i = 0; i < m_aEffects.Size(); i++) delete m_aEffects[i];
  }
  AAniEffectManager(const AAniEffectManager&) = delete;
  AAniEffectManager& operator=(const AAniEffectManager&) = delete;

  // Every frame while it exists.
  void Update(Vorlen::TFLOAT a_fDeltaTime) {}
  // Ends the live effects that act on the unit; there are none yet, the
  // requests are counted.
  void RemoveEffectsOfUnit(AUnit* a_pUnit)
  {
    m_pLastUnitCleared = a_pUnit;
    m_iNumUnitsCleared++;
  }
  // The chain that removes a dropped object: a wait of a_fWait seconds,
  // a fade of a_fFade seconds, then the unit dies. No effect runs yet: the
  // last chain asked for is kept.
  void ScheduleRemoval(AUnit* a_pUnit, Vorlen::TFLOAT a_fWait, Vorlen::TFLOAT a_fFade)
  {
    m_pLastRemoval = a_pUnit;
    m_fLastRemovalWait = a_fWait;
  }
  AUnit* GetLastRemoval() const { return m_pLastRemoval; }
  Vorlen::TFLOAT GetLastRemovalWait() const { return m_fLastRemovalWait; }
  AUnit* GetLastUnitCleared() const { return m_pLastUnitCleared; }

  // Room for that many more effects.
  Vorlen::TBOOL CanCreateEffects(Vorlen::TINT32 a_iCount) const { return m_aEffects.Size() + a_iCount <= MAX_EFFECTS; }
  // A new effect of the kind, owned by the manager; null when full. The
  // effects are only kept yet: none runs.
  template <class T>
  T* CreateEffect()
  {
    if (m_aEffects.IsFull()) return TNULL;
    T* pEffect = new T;
    m_aEffects.PushBack(pEffect);
    return pEffect;
  }
  Vorlen::TINT32 GetNumEffects() const { return m_aEffects.Size(); }
  AAniEffect* GetEffect(Vorlen::TINT32 a_iIndex) const { return m_aEffects[a_iIndex]; }
  Vorlen::TINT32 GetNumUnitsCleared() const { return m_iNumUnitsCleared; }

  // The flights of items: a picked-up unit waits, spins towards a point of
  // the screen and is carried to the receiver; an item taken out of the
  // inventory spins from a point of the screen, tracks the receiver's bone
  // and is carried by it. Room must have been checked.
  void FlyPickupToScreen(AUnit* a_pUnit, AUnit* a_pReceiver, const Vorlen::TVector2& a_rTarget);
  void FlyTakeOutToReceiver(AUnit* a_pUnit, AUnit* a_pReceiver, const AEffectService::TakeOutFlight& a_rFlight);
  // A unit of the world tracks the receiver's bone, then goes into the
  // receiver's inventory. Room must have been checked.
  void FlyItemToBone(AUnit* a_pUnit, AUnit* a_pReceiver, const Vorlen::TPString8& a_rBone, Vorlen::TFLOAT a_fSpeed, Vorlen::TFLOAT a_fValue);

private:
  AUnit* m_pLastUnitCleared = TNULL;
  Vorlen::TINT32 m_iNumUnitsCleared = 0;
  AUnit* m_pLastRemoval = TNULL;
  Vorlen::TFLOAT m_fLastRemovalWait = 0.0f;
  Vorlen::T2Vector<AAniEffect*, MAX_EFFECTS> m_aEffects;
};
