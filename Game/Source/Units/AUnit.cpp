/*
 * Ties a unit to its steer, its components and its proxy. OnSpawn takes a steer from the pool and
 * then lets the unit type's static data create the components; OnDespawn takes both down again,
 * and the destructor repeats the cleanup for a unit that was not despawned. Position and direction
 * are passed on to the steer, so they can be set only while the unit has one. Events such as
 * interaction and visibility changes are handed to the components in list order.
 */
#include "Units/AUnit.h"

#include "UnitMovement/Steering/AKinematicsObstruction.h"
#include "UnitMovement/Steering/ASteer.h"
#include "UnitMovement/Steering/ASteerPool.h"
#include "UnitMovement/Steering/ASteerTraits.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "Units/AUnitComponentManager.h"
#include "Units/AUnitManager.h"
#include "Units/AUnitType.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnit, TObject, 2, 0)

AUnit::AUnit() : m_pKinematicsObstruction(TNULL), m_uiStateFlags(STATE_HASHED), m_pSteer(TNULL), m_iId(0), m_pUnitType(TNULL) {}

// Each step does nothing when its part is already gone, so this may follow OnDespawn.
AUnit::~AUnit()
{
  // Whatever a despawn left behind.
  RemoveAllComponents();
  ReleaseSteer();
  DeleteKinematicsObstruction();
  // The proxy's pointer is cleared only if it still names this unit; a proxy since given to
  // another unit keeps that one.
  if (m_oProxy.Get() && m_oProxy->GetUnit() == this) m_oProxy->SetUnit(TNULL);
  m_oProxy = TNULL;
}

void AUnit::SetStateFlag(TUINT32 a_uiFlag, TBOOL a_bOn)
{
  if (a_bOn)
    m_uiStateFlags |= a_uiFlag;
  else
    m_uiStateFlags &= ~a_uiFlag;
}

// Returns the former setting, so a caller can restore it later.
TBOOL AUnit::SetMovement(TBOOL a_bOn)
{
  const TBOOL bWas = (m_uiStateFlags & STATE_MOVEMENT) != 0;
  SetStateFlag(STATE_MOVEMENT, a_bOn);
  return bWas;
}

// A unit without a type, or whose type has no steer traits, gets the shared default.
ASteerTraits* AUnit::GetSteerTraits()
{
  if (m_pUnitType)
    if (AUnitStaticData* pData = m_pUnitType->GetStaticData(&TGetClass(ASteerTraits))) return static_cast<ASteerTraits*>(pData);
  return ASteerTraits::GetDefault();
}

// The stationary steer serves when there is no type, the type names no steer class, or the name
// matches no class derived from ASteer.
TClass* AUnit::GetSteerClass()
{
  if (m_pUnitType && !m_pUnitType->GetSteerClassName().IsEmpty())
    if (TClass* pClass = TClass::Find(m_pUnitType->GetSteerClassName().GetString(), &TGetClass(ASteer))) return pClass;
  return &TGetClass(AStationarySteer);
}

TBOOL AUnit::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  OnPreSpawn();

  ASteerPool* pPool = ASteerPool::GetSingleton();
  if (!TVERIFY(pPool != TNULL)) return TFALSE;
  // Gives back a steer left from an earlier spawn before the pointer is overwritten.
  ReleaseSteer();
  m_pSteer = pPool->New(GetSteerClass());
  if (!m_pSteer) return TFALSE;
  // A steer that fails to initialise goes back to the pool, so a false return leaves the unit with
  // no steer and no components created.
  if (!m_pSteer->Initialise(this, a_rParams.m_vPosition, a_rParams.m_vDirection, GetLevel()))
  {
    ReleaseSteer();
    return TFALSE;
  }

  if (m_pUnitType)
  {
    // Runs after the steer is in place, so CreateComponent can already use the unit's position and
    // direction.
    TDList<AUnitStaticData>& rList = m_pUnitType->GetStaticDataList();
    for (AUnitStaticData* pData = rList.Begin(); pData != rList.End(); pData = TDList<AUnitStaticData>::Next(pData))
      pData->CreateComponent(this);
  }
  return TTRUE;
}

// The static data hears of the despawn first, while components and steer still exist. The deletion
// mark is set before the components go, so their removal callbacks can see it.
void AUnit::OnDespawn()
{
  if (m_pUnitType)
  {
    TDList<AUnitStaticData>& rList = m_pUnitType->GetStaticDataList();
    for (AUnitStaticData* pData = rList.Begin(); pData != rList.End(); pData = TDList<AUnitStaticData>::Next(pData))
      pData->OnUnitDespawn(this);
  }
  SetStateFlag(STATE_MARKED_FOR_DELETION, TTRUE);
  RemoveAllComponents();
  SetStateFlag(STATE_UPDATE_COMPONENTS, TFALSE);
  SetMovement(TFALSE);
  SetStateFlag(STATE_LATE_UPDATE, TFALSE);
  ReleaseSteer();
  DeleteKinematicsObstruction();
}

void AUnit::DeleteKinematicsObstruction()
{
  delete m_pKinematicsObstruction;
  m_pKinematicsObstruction = TNULL;
}

void AUnit::ReleaseSteer()
{
  if (!m_pSteer) return;
  ASteer* pSteer = m_pSteer;
  // Cleared before the deletion, so the unit does not point to a steer that is being destroyed.
  m_pSteer = TNULL;
  if (ASteerPool* pPool = ASteerPool::GetSingleton()) pPool->Delete(pSteer);
}

void AUnit::UpdateComponents(TFLOAT a_fElapsed)
{
  for (ComponentList::Iterator it = m_oComponents.Begin(); it != m_oComponents.End(); ++it)
    if (it->IsEnabled()) it->Update(a_fElapsed);
}

void AUnit::AddComponent(AUnitComponent* a_pComponent)
{
  if (!TVERIFY(a_pComponent != TNULL)) return;
  // The unit is set before the component joins the list, so OnComponentAdded sees it fully
  // attached.
  a_pComponent->SetUnit(this);
  m_oComponents.PushBack(a_pComponent);
  OnComponentAdded(a_pComponent);
}

// Accepts derived classes too and returns the first match in the order of adding;
// GetComponentExact takes only the class itself.
AUnitComponent* AUnit::GetComponent(const TClass* a_pClass) const
{
  for (ComponentList::Iterator it = m_oComponents.Begin(); it != m_oComponents.End(); ++it)
    if (it->GetClass()->IsA(a_pClass)) return it.Get();
  return TNULL;
}

AUnitComponent* AUnit::GetComponentExact(const TClass* a_pClass) const
{
  for (ComponentList::Iterator it = m_oComponents.Begin(); it != m_oComponents.End(); ++it)
    if (it->GetClass() == a_pClass) return it.Get();
  return TNULL;
}

// Works in two passes: OnComponentRemoved runs for each component while the whole list is intact,
// and only then are they destroyed. Each is taken off the list before it dies, and goes back to
// its manager if it has one.
void AUnit::RemoveAllComponents()
{
  for (ComponentList::Iterator it = m_oComponents.Begin(); it != m_oComponents.End(); ++it) OnComponentRemoved(it.Get());
  while (!m_oComponents.IsEmpty())
  {
    AUnitComponent* pComponent = m_oComponents.PopFront().Get();
    if (AUnitComponentManager* pManager = pComponent->GetManager())
      pManager->DestroyComponent(pComponent);
    else
      pComponent->Delete();
  }
}

void AUnit::NotifyComponents(TINT32 a_iValue)
{
  for (ComponentList::Iterator it = m_oComponents.Begin(); it != m_oComponents.End(); ++it) it->OnUnitNotify(a_iValue);
}

void AUnit::NotifyModelInstanceEvent(TINT32 a_iEvent)
{
  for (ComponentList::Iterator it = m_oComponents.Begin(); it != m_oComponents.End(); ++it)
  {
    switch (a_iEvent)
    {
      case 0: it->OnModelFlagChanged(TTRUE); break;
      case 1: it->OnModelFlagChanged(TFALSE); break;
      case 2: it->OnVisibilityChanged(TTRUE); break;
      case 3: it->OnVisibilityChanged(TFALSE); break;
      // An unknown event leaves the whole method, not just the switch, as it would mean nothing to
      // the other components either.
      default: return;
    }
  }
}

void AUnit::SetInteraction(AInteractionSequence* a_pSequence)
{
  const TBOOL bInteracting = a_pSequence != TNULL;
  // Only a change between interacting and not interacting is passed on; a repeated call with the
  // same outcome tells nobody. The steer hears of it before the components.
  if (bInteracting == IsInteracting()) return;
  SetStateFlag(STATE_INTERACTING, bInteracting);
  if (m_pSteer) m_pSteer->OnInteractionChanged(bInteracting);
  for (ComponentList::Iterator it = m_oComponents.Begin(); it != m_oComponents.End(); ++it) it->OnInteractionChanged(a_pSequence);
}

TBOOL AUnit::SetSteerType(const TClass* a_pSteerClass)
{
  ASteerPool* pPool = ASteerPool::GetSingleton();
  if (!TVERIFY(pPool != TNULL) || !m_pSteer) return TFALSE;
  ASteer* pNew = pPool->New(const_cast<TClass*>(a_pSteerClass));
  if (!pNew) return TFALSE;
  // The new steer takes its state from the old one, so both must exist here. The old one is
  // deleted only after success; on failure the unit keeps it unchanged.
  if (!pNew->TakeOver(m_pSteer, GetLevel()))
  {
    pPool->Delete(pNew);
    return TFALSE;
  }
  ASteer* pOld = m_pSteer;
  m_pSteer = pNew;
  pPool->Delete(pOld);
  return TTRUE;
}

void AUnit::SetPosition(const TVector4& a_rPosition)
{
  // Needs a steer, so it works between a successful OnSpawn and OnDespawn; otherwise the position
  // is not stored.
  if (TVERIFY(m_pSteer != TNULL)) m_pSteer->SetPosition(a_rPosition);
}

void AUnit::SetDirection(const TVector4& a_rDirection)
{
  if (TVERIFY(m_pSteer != TNULL)) m_pSteer->SetDirection(a_rDirection);
}

TRef<AUnitProxy>& AUnit::GetProxyRef(TRef<AUnitProxy>& a_rOut) const
{
  a_rOut = m_oProxy;
  return a_rOut;
}

// Links both ways: the unit holds the proxy and the proxy points back to the unit. The destructor
// undoes the back pointer.
void AUnit::SetProxy(AUnitProxy* a_pProxy)
{
  m_oProxy = a_pProxy;
  if (a_pProxy) a_pProxy->SetUnit(this);
}
