/*
 * Owns the animated effects and drives them through their life. Creation puts an effect on one
 * fixed-capacity list, Update runs the active ones and follows their chains, and release only
 * marks an effect, which is deleted later. That delay keeps pointers valid while effects run,
 * though creating one at the limit may free a released one sooner. Two listeners release effects
 * when their units go away, one for single units and one for the removal of all units.
 */
#include "FX/AAniEffectManager.h"

#include "FX/ADieAniEffect.h"
#include "FX/AFadeAniEffect.h"
#include "FX/ATrackBoneAniEffect.h"
#include "FX/AWaitAniEffect.h"
#include "Units/Core/AUnitManager.h"

using namespace Vorlen;

AAniEffectManager::AAniEffectManager()
{
  m_oUnitListener.Connect(this, &AAniEffectManager::OnUnitDestroyed);
  // The bulk-removal listener is connected only here, so the unit manager must exist before this
  // object is made.
  if (AUnitManager* pUnits = AUnitManager::GetSingleton())
    m_oUnitsRemovedListener.Connect(pUnits->GetUnitsRemovedEmitter(), this, &AAniEffectManager::OnUnitsRemoved, 0);
}

AAniEffectManager::~AAniEffectManager()
{
  // Disconnecting first means that no unit event can reach the manager while its effects are being
  // deleted.
  m_oUnitListener.Disconnect();
  m_oUnitsRemovedListener.Disconnect();
  while (!m_aEffects.IsEmpty()) FreeEffectAt(m_aEffects.Size() - 1);
}

// Compares addresses without reading the effect, and gives -1 for null, which lets callers use it
// as a guard.
TINT32 AAniEffectManager::IndexOf(const AAniEffect* a_pEffect) const
{
  for (TINT32 i = 0; a_pEffect && i < m_aEffects.Size(); i++)
    if (m_aEffects[i] == a_pEffect) return i;
  return -1;
}

TUINT32 AAniEffectManager::NextHandle()
{
  static TUINT32 s_uiLastHandle = 0;
  // Zero is reserved for no effect, so when the counter wraps from its maximum to 0 it moves on to
  // 1.
  if (++s_uiLastHandle == 0) ++s_uiLastHandle;
  return s_uiLastHandle;
}

AAniEffect* AAniEffectManager::FindEffect(TUINT32 a_uiHandle) const
{
  for (TINT32 i = 0; a_uiHandle && i < m_aEffects.Size(); i++)
    if (m_aEffects[i]->GetHandle() == a_uiHandle) return m_aEffects[i];
  return TNULL;
}

void AAniEffectManager::Update(TFLOAT a_fDeltaTime)
{
  // Counting up before the loop makes the number differ from the 0 that new effects carry, so they
  // can run in the first frame.
  m_uiFrame++;
  // Effects made by a running one join the list behind it and start next
  // frame; the count is taken first.
  const TINT32 iCount = m_aEffects.Size();
  for (TINT32 i = 0; i < iCount && i < m_aEffects.Size(); i++) Run(m_aEffects[i], a_fDeltaTime);
  FreeEffects();
}

void AAniEffectManager::Run(AAniEffect* a_pEffect, TFLOAT a_fDeltaTime)
{
  // A finished effect's next starts in the same frame, wherever it lies in
  // the list; each effect runs once a frame.
  for (AAniEffect* pEffect = a_pEffect; pEffect && pEffect->m_uiFrame != m_uiFrame;)
  {
    const TUINT8 uiFlags = pEffect->GetFlags();
    const TUINT8 uiRunning = AAniEffect::FLAG_ACTIVE | AAniEffect::FLAG_RUNNING;
    // An effect must be both active and running and not released; a waiting, finished or removed
    // one stops the chain here.
    if ((uiFlags & uiRunning) != uiRunning || (uiFlags & AAniEffect::FLAG_RELEASED)) return;
    // Marked before the update so that the list loop cannot run it twice. If the effect at index 0
    // finishes and starts its next at index 5, that one runs now and is skipped when the loop
    // reaches 5.
    pEffect->m_uiFrame = m_uiFrame;
    if (!pEffect->Update(a_fDeltaTime)) return;
    pEffect = Finish(pEffect);
  }
}

AAniEffect* AAniEffectManager::Finish(AAniEffect* a_pEffect)
{
  // Released during its own update (its unit died with it): no next.
  if (a_pEffect->IsReleased()) return TNULL;
  AAniEffect* pNext = a_pEffect->GetNext();
  if (pNext && !pNext->IsReleased()) pNext->SetActive(TTRUE);
  // A held effect is only switched off, so its holder can still read it and must release it.
  if (a_pEffect->GetFlags() & AAniEffect::FLAG_HELD)
    a_pEffect->SetActive(TFALSE);
  else
    ReleaseEffect(a_pEffect);
  return pNext;
}

// Frees released effects one by one until the count fits. With 249 alive and 3 wanted, two must
// go; if only one can, the result is false, but that one has been freed all the same.
TBOOL AAniEffectManager::CanCreateEffects(TINT32 a_iCount)
{
  while (m_aEffects.Size() + a_iCount > MAX_EFFECTS)
    if (!FreeOneReleasable()) return TFALSE;
  return TTRUE;
}

TBOOL AAniEffectManager::MakeRoom()
{
  return !m_aEffects.IsFull() || FreeOneReleasable();
}

TBOOL AAniEffectManager::FreeOneReleasable()
{
  for (TINT32 i = 0; i < m_aEffects.Size(); i++)
  {
    if (!m_aEffects[i]->IsReleased()) continue;
    FreeEffectAt(i);
    return TTRUE;
  }
  return TFALSE;
}

ATrackBoneAniEffect* AAniEffectManager::CreateTrackBoneEffect()
{
  ATrackBoneAniEffect* pEffect = CreateEffect<ATrackBoneAniEffect>();
  if (pEffect) pEffect->SetFlag(AAniEffect::FLAG_HELD, TTRUE);
  return pEffect;
}

void AAniEffectManager::RemoveEffect(AAniEffect* a_pEffect)
{
  // The effect stays on the list and keeps its slot until it is also released.
  if (IndexOf(a_pEffect) >= 0) a_pEffect->SetFlag(AAniEffect::FLAG_RUNNING, TFALSE);
}

void AAniEffectManager::ReleaseEffect(AAniEffect* a_pEffect)
{
  if (IndexOf(a_pEffect) < 0 || a_pEffect->IsReleased()) return;
  a_pEffect->SetActive(TFALSE);
  a_pEffect->SetFlag(AAniEffect::FLAG_RELEASED, TTRUE);
}

void AAniEffectManager::FreeEffects()
{
  // Goes backwards because erasing moves later entries down, which would make a forward loop skip
  // one.
  for (TINT32 i = m_aEffects.Size() - 1; i >= 0; i--)
    if (m_aEffects[i]->IsReleased()) FreeEffectAt(i);
}

void AAniEffectManager::FreeEffectAt(TINT32 a_iIndex)
{
  AAniEffect* pEffect = m_aEffects[a_iIndex];
  // Taken off the list first, so the loop below visits only the survivors and clears their links
  // before the memory goes.
  m_aEffects.Erase(m_aEffects.Begin() + a_iIndex);
  // No chain keeps a link to it.
  for (TINT32 i = 0; i < m_aEffects.Size(); i++)
    if (m_aEffects[i]->m_pNext == pEffect) m_aEffects[i]->m_pNext = TNULL;
  delete pEffect;
}

void AAniEffectManager::ReleaseAllEffects()
{
  for (TINT32 i = 0; i < m_aEffects.Size(); i++) ReleaseEffect(m_aEffects[i]);
}

void AAniEffectManager::RemoveEffectsOfUnit(AUnit* a_pUnit)
{
  if (!a_pUnit) return;
  // ActsOn is virtual, so effects that merely take the unit as their target are released too.
  for (TINT32 i = 0; i < m_aEffects.Size(); i++)
    if (m_aEffects[i]->ActsOn(a_pUnit)) ReleaseEffect(m_aEffects[i]);
}

TBOOL AAniEffectManager::ScheduleRemoval(AUnit* a_pUnit, TFLOAT a_fWait, TFLOAT a_fFade)
{
  // Securing three places up front is what allows the pointers below to be used without null
  // checks.
  if (!a_pUnit || !CanCreateEffects(3)) return TFALSE;
  AWaitAniEffect* pWait = CreateEffect<AWaitAniEffect>();
  AFadeAniEffect* pFade = CreateEffect<AFadeAniEffect>();
  ADieAniEffect* pDie = CreateEffect<ADieAniEffect>();
  pWait->SetUnit(a_pUnit);
  pWait->SetDuration(a_fWait);
  pFade->SetUnit(a_pUnit);
  pFade->SetDuration(a_fFade);
  pDie->SetUnit(a_pUnit);
  pWait->SetNext(pFade);
  pFade->SetNext(pDie);
  return TTRUE;
}

TBOOL AAniEffectManager::OnUnitDestroyed(void* a_pManager, AUnitDestroyedEvent* a_pEvent)
{
  static_cast<AAniEffectManager*>(a_pManager)->RemoveEffectsOfUnit(a_pEvent->GetUnit());
  return TTRUE;
}

TBOOL AAniEffectManager::OnUnitsRemoved(void* a_pManager, void*, void*)
{
  // Every unit went at once: no effect acts on one any more.
  AAniEffectManager* pManager = static_cast<AAniEffectManager*>(a_pManager);
  // Effects without a unit, such as those acting on an animatable object, keep running.
  for (TINT32 i = 0; i < pManager->m_aEffects.Size(); i++)
    if (pManager->m_aEffects[i]->GetUnit()) pManager->ReleaseEffect(pManager->m_aEffects[i]);
  return TTRUE;
}
