// The animated effects: at most 250 alive, made by kind, run every frame
// while active, chained (a finished effect starts its next and is released)
// and freed by the manager at its next update. An effect released but not
// yet freed is releasable: a new effect at the limit frees one. The game
// loader makes the manager around levels; GetSingleton is null without it.
// A unit that the unit manager destroys takes every effect acting on it
// along.
#pragma once

#include "Core/Types.h"
#include "FX/AAniEffect.h"
#include "Services/AEffectService.h"
#include "Units/Core/AUnitDestroyedEvent.h"
#include "Vorlen/T2Vector.h"
#include "Vorlen/TGenericListener.h"
#include "Vorlen/TSingleton.h"

class AUnit;
class ATrackBoneAniEffect;

class AAniEffectManager : public Vorlen::TSingleton<AAniEffectManager>
{
public:
  // At most this many effects live at once.
  static constexpr Vorlen::TINT32 MAX_EFFECTS = 250;

  AAniEffectManager();
  // Frees every effect.
  ~AAniEffectManager();
  AAniEffectManager(const AAniEffectManager&) = delete;
  AAniEffectManager& operator=(const AAniEffectManager&) = delete;

  // Runs every active effect on the running list once (a finished effect
  // starts its next, which runs in the same frame, and is released), then
  // frees the released ones.
  void Update(Vorlen::TFLOAT a_fDeltaTime);

  // Room for that many more effects, freeing releasable ones when needed.
  Vorlen::TBOOL CanCreateEffects(Vorlen::TINT32 a_iCount);
  // A new effect of the kind, active and running; at the limit a releasable
  // effect is freed first; null when none is.
  template <class T>
  T* CreateEffect()
  {
    if (!MakeRoom()) return TNULL;
    T* pEffect = new T;
    pEffect->m_uiHandle = NextHandle();
    m_aEffects.PushBack(pEffect);
    return pEffect;
  }
  // A bone-tracking effect held by the caller: finishing deactivates it and
  // the caller releases it (RemoveEffect, ReleaseEffect).
  ATrackBoneAniEffect* CreateTrackBoneEffect();
  // Takes the effect off the running list: it no longer runs.
  void RemoveEffect(AAniEffect* a_pEffect);
  // Deactivates the effect and queues it to be freed; a second release, or
  // an effect the manager does not hold, is ignored.
  void ReleaseEffect(AAniEffect* a_pEffect);
  // Frees every released effect now.
  void FreeEffects();
  // Releases every effect (the collect and inventory effects included).
  void ReleaseAllEffects();

  // Ends the live effects that act on the unit.
  void RemoveEffectsOfUnit(AUnit* a_pUnit);
  // The chain that removes a dropped object: a wait of a_fWait seconds, a
  // fade of a_fFade seconds, then the unit dies. False (nothing made) when
  // three effects do not fit.
  Vorlen::TBOOL ScheduleRemoval(AUnit* a_pUnit, Vorlen::TFLOAT a_fWait, Vorlen::TFLOAT a_fFade);

  // Effects alive, released ones included, in the order they were made.
  Vorlen::TINT32 GetNumEffects() const { return m_aEffects.Size(); }
  AAniEffect* GetEffect(Vorlen::TINT32 a_iIndex) const { return m_aEffects[a_iIndex]; }
  Vorlen::TBOOL HoldsEffect(const AAniEffect* a_pEffect) const { return IndexOf(a_pEffect) >= 0; }
  // The effect of that number while the manager has it, released ones
  // included; null once it is freed (and for 0).
  AAniEffect* FindEffect(Vorlen::TUINT32 a_uiHandle) const;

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
  Vorlen::TINT32 IndexOf(const AAniEffect* a_pEffect) const;
  // A number no effect of any manager had before.
  static Vorlen::TUINT32 NextHandle();
  // Below the limit, or a releasable effect freed.
  Vorlen::TBOOL MakeRoom();
  Vorlen::TBOOL FreeOneReleasable();
  void Run(AAniEffect* a_pEffect, Vorlen::TFLOAT a_fDeltaTime);
  // Its next, started; null when there is none.
  AAniEffect* Finish(AAniEffect* a_pEffect);
  void FreeEffectAt(Vorlen::TINT32 a_iIndex);
  static Vorlen::TBOOL OnUnitDestroyed(void* a_pManager, AUnitDestroyedEvent* a_pEvent);
  static Vorlen::TBOOL OnUnitsRemoved(void* a_pManager, void* a_pOwner, void* a_pData);

  Vorlen::T2Vector<AAniEffect*, MAX_EFFECTS> m_aEffects;
  Vorlen::TGlobalListener<AUnitDestroyedEvent> m_oUnitListener;
  Vorlen::TGenericListener m_oUnitsRemovedListener;
  Vorlen::TUINT32 m_uiFrame = 0;
};
