/*
 * Carries a unit from spawn to despawn and passes notifications and updates on to the parts it
 * owns. OnSpawn takes a steer from the pool, then lets the static data of the unit type create the
 * components; OnDespawn undoes this, and the destructor releases whatever is still held. Place and
 * facing live in the steer, so the perception and distance queries need one on both units.
 * InitialiseClass makes some of the methods callable from scripts by name.
 */
#include "Units/Core/AUnit.h"

#include <cmath>

#include "FSM/AMethodPointerNArgsRT.h"
#include "FSM/ATaggedObjectRef.h"
#include "Physics/ACollisionObject.h"
#include "Render/AShadowManager.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/AKinematicsObstructionManager.h"
#include "UnitMovement/Steering/AKinematicsObstructionUnit.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "UnitMovement/Steering/ASteerPool.h"
#include "UnitMovement/Steering/ASteerTraits.h"
#include "Units/Components/AUnitComponentManager.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitType.h"
#include "Units/Interaction/AInteraction.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionComponentData.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Interaction/AInteractionSequence.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable AUnit::ms_oFunctionTable(&TGetClass(AUnit), TNULL);

TDEFINE_CLASS_CREATE(AUnit)
TDEFINE_CLASS_RECORD(AUnit, TObject, 2, 0)

void AUnit::InitialiseClass()
{
  AFunctionTable& rTable = ms_oFunctionTable;
  rTable.Initialise(&AUnit::GetScriptInstance);
  rTable.AddFunction(AMakeMethodPointer("DoesHaveUnitCountIdentifier", &AUnit::DoesHaveUnitCountIdentifier));
  rTable.AddFunction(AMakeMethodPointer("GetUnitCountIdentifier", &AUnit::GetUnitCountIdentifier));
  rTable.AddFunction(AMakeMethodPointer("GetUnitCountMaximum", &AUnit::GetUnitCountMaximum));
  // The script name differs from the method's: HasInteraction reaches IsInteracting.
  rTable.AddFunction(AMakeMethodPointer("HasInteraction", &AUnit::IsInteracting));
  rTable.AddFunction(AMakeMethodPointer("CanPerceiveUnit", &AUnit::CanPerceiveUnit));
  rTable.AddFunction(AMakeMethodPointer("CanPerceiveUnitMe", &AUnit::CanPerceiveUnitMe));
  rTable.AddFunction(AMakeMethodPointer("GetDistanceSqToUnit", &AUnit::GetDistanceSqToUnit));
  rTable.AddFunction(AMakeMethodPointer("SetMovement", &AUnit::SetMovement));
}

void AUnit::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

void* AUnit::GetScriptInstance(AFunctionTable* a_pTable, void* a_pContext)
{
  const ATaggedObjectRef* pContext = static_cast<const ATaggedObjectRef*>(a_pContext);
  TObject* pObject = pContext ? pContext->GetObject() : TNULL;
  // A derived class's table shares this getter: its functions need a unit of its class.
  TClass* pClass = a_pTable ? a_pTable->GetTableClass() : TNULL;
  // A table without a class accepts any object; otherwise an object of another class gives null,
  // so a script function is never run on the wrong type.
  return pObject && (!pClass || pObject->IsA(pClass)) ? pObject : TNULL;
}

AUnit::AUnit()
    : m_pKinematicsObstruction(TNULL),
      m_uiStateFlags(STATE_HASHED),
      m_pSteer(TNULL),
      m_pCollisionObject(TNULL),
      m_iId(0),
      m_pUnitType(TNULL),
      m_iObstructionHolds(0),
      m_iHashable(1),
      m_iQueryMark(0),
      m_pHashEntries(TNULL)
{
}

AUnit::~AUnit()
{
  // A unit freed without a despawn (never spawned, or made outside the
  // manager) gives back what it still holds.
  RemoveAllComponents();
  ReleaseSteer();
  SetCollisionObject(TNULL);
  if (m_pKinematicsObstruction)
  {
    // The obstruction leaves the manager's set before it is deleted, so the set holds no dangling
    // pointer.
    if (AKinematicsObstructionManager* pObstructions = AKinematicsObstructionManager::GetSingleton())
      pObstructions->RemoveObstruction(m_pKinematicsObstruction);
    m_pKinematicsObstruction->Delete();
    m_pKinematicsObstruction = TNULL;
  }
  m_iObstructionHolds = 0;
  // AUIDMap can bind an existing proxy to another unit of the same id. Only a proxy that still
  // names this unit is cleared, so a successor keeps its link.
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

// The old state is read before the flag changes, so a caller can switch movement off for a while
// and then restore what it found.
TBOOL AUnit::SetMovement(TBOOL a_bOn)
{
  const TBOOL bWas = (m_uiStateFlags & STATE_MOVEMENT) != 0;
  SetStateFlag(STATE_MOVEMENT, a_bOn);
  return bWas;
}

ASteerTraits* AUnit::GetSteerTraits()
{
  if (m_pUnitType)
    if (AUnitStaticData* pData = m_pUnitType->GetStaticData(&TGetClass(ASteerTraits))) return static_cast<ASteerTraits*>(pData);
  return ASteerTraits::GetDefault();
}

void AUnit::ResetInteriorSteer()
{
  if (m_pSteer && m_pSteer->IsA(&TGetClass(AInteriorSteer))) static_cast<AInteriorSteer*>(m_pSteer)->ResetPath();
}

TINT32 AUnit::SetHashable(TINT32 a_iHashable)
{
  const TINT32 iPrevious = m_iHashable;
  m_iHashable = a_iHashable;
  return iPrevious;
}

TUINT32 AUnit::GetUnitCountMaximum()
{
  return m_pUnitType ? TUINT32(m_pUnitType->GetUnitCount()) : 0;
}

const TWCHAR* AUnit::GetDisplayName()
{
  return m_pUnitType ? m_pUnitType->GetDisplayName() : u"";
}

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
  // Spawning again first hands back the steer of the earlier spawn, which would be lost once the
  // pointer is overwritten.
  ReleaseSteer();
  m_pSteer = pPool->New(GetSteerClass());
  if (!m_pSteer) return TFALSE;
  if (!m_pSteer->Initialise(this, a_rParams.m_vPosition, a_rParams.m_vDirection, GetLevel()))
  {
    // The refused steer goes back to the pool and the pointer becomes null, so a failed spawn
    // leaves neither steer nor new components.
    ReleaseSteer();
    return TFALSE;
  }

  if (m_pUnitType)
  {
    // Components are created only once the steer is initialised, so they can already ask the unit
    // where it is.
    TDList<AUnitStaticData>& rList = m_pUnitType->GetStaticDataList();
    for (AUnitStaticData* pData = rList.Begin(); pData != rList.End(); pData = TDList<AUnitStaticData>::Next(pData))
      pData->CreateComponent(this);
  }
  return TTRUE;
}

void AUnit::OnDespawn()
{
  if (m_pUnitType)
  {
    // The static data hears of the despawn first, while the components and the steer still exist.
    TDList<AUnitStaticData>& rList = m_pUnitType->GetStaticDataList();
    for (AUnitStaticData* pData = rList.Begin(); pData != rList.End(); pData = TDList<AUnitStaticData>::Next(pData))
      pData->OnUnitDespawn(this);
  }
  // Set before the components go, so OnComponentRemoved already sees a unit marked for deletion.
  SetStateFlag(STATE_MARKED_FOR_DELETION, TTRUE);
  RemoveAllComponents();
  SetStateFlag(STATE_UPDATE_COMPONENTS, TFALSE);
  SetMovement(TFALSE);
  SetStateFlag(STATE_LATE_UPDATE, TFALSE);
  // The steer goes before the obstruction is deleted: a steer that lets go of its hold on the way
  // out still finds the obstruction in place.
  ReleaseSteer();
  if (m_pKinematicsObstruction)
  {
    // The set never keeps a deleted obstruction.
    if (AKinematicsObstructionManager* pObstructions = AKinematicsObstructionManager::GetSingleton())
      pObstructions->RemoveObstruction(m_pKinematicsObstruction);
    m_pKinematicsObstruction->Delete();
    m_pKinematicsObstruction = TNULL;
  }
  // With the count at zero, a late ReleaseKinematicsObstruction returns at once.
  m_iObstructionHolds = 0;
  RemoveShadow();
}

void AUnit::ReleaseSteer()
{
  if (!m_pSteer) return;
  ASteer* pSteer = m_pSteer;
  // Cleared before the pool gets the steer, so nothing called during the return can reach it
  // through the unit or return it a second time.
  m_pSteer = TNULL;
  if (ASteerPool* pPool = ASteerPool::GetSingleton()) pPool->Delete(pSteer);
}

void AUnit::UpdateComponents(TFLOAT a_fElapsed)
{
  for (ComponentList::Iterator it = m_oComponents.Begin(); it != m_oComponents.End(); ++it)
    if (it->IsEnabled()) it->Update(a_fElapsed);
}

void AUnit::LateUpdateComponents(TFLOAT a_fDeltaTime)
{
  // IsEnabled is not asked here: disabled components get the late update too, unlike in
  // UpdateComponents.
  for (ComponentList::Iterator it = m_oComponents.Begin(); it != m_oComponents.End(); ++it) it->LateUpdate(a_fDeltaTime);
}

void AUnit::AddComponent(AUnitComponent* a_pComponent)
{
  if (!TVERIFY(a_pComponent != TNULL)) return;
  // The component learns its unit and joins the list before the hook runs, so OnComponentAdded can
  // use both.
  a_pComponent->SetUnit(this);
  m_oComponents.PushBack(a_pComponent);
  OnComponentAdded(a_pComponent);
}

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

void AUnit::RemoveAllComponents()
{
  // Two passes: each removal is announced while the list is still complete, and only then are
  // components destroyed. When the destructor calls this, the hook is AUnit's own empty one, since
  // the derived parts are already gone; a derived class hears of removals only through a despawn
  // or another earlier call.
  for (ComponentList::Iterator it = m_oComponents.Begin(); it != m_oComponents.End(); ++it) OnComponentRemoved(it.Get());
  while (!m_oComponents.IsEmpty())
  {
    // Taken off the list before it is destroyed, so the list never holds a dead component, even if
    // the destruction looks at the unit again.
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
      // An event outside 0 to 3 ends the loop at the first component, so no component is told.
      default: return;
    }
  }
}

void AUnit::SetInteraction(AInteractionSequence* a_pSequence)
{
  const TBOOL bInteracting = a_pSequence != TNULL;
  // Only the change between free and interacting counts. Passing a second sequence while the unit
  // is in one does nothing and tells nobody; a caller who wants the components to hear of the new
  // sequence passes null first.
  if (bInteracting == IsInteracting()) return;
  // The flag changes before the steer and the components are told, so IsInteracting gives them the
  // new state.
  SetStateFlag(STATE_INTERACTING, bInteracting);
  if (m_pSteer) m_pSteer->OnInteractionChanged(bInteracting);
  for (ComponentList::Iterator it = m_oComponents.Begin(); it != m_oComponents.End(); ++it) it->OnInteractionChanged(a_pSequence);
}

TBOOL AUnit::CanInteract()
{
  if (!m_pUnitType || !m_pUnitType->GetStaticData(&TGetClass(AInteractionComponentData))) return TFALSE;
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  if (!pManager || !pManager->CanAssignInteraction()) return TFALSE;
  AInteractionComponent* pComponent = GetComponent<AInteractionComponent>();
  if (pComponent && pComponent->IsInteractionDisabled()) return TFALSE;
  // A free unit needs no interaction component at this point; the data of its type is enough.
  if (!IsInteracting()) return TTRUE;
  AInteractionSequence* pSequence = pComponent ? pComponent->GetCurrentInteraction() : TNULL;
  AInteraction* pInteraction = pSequence ? pSequence->GetInteraction() : TNULL;
  // An interacting unit can be taken only out of an interaction that allows it. With no component,
  // sequence or interaction to ask, the answer is false.
  return pInteraction && pInteraction->IsInterruptible();
}

TBOOL AUnit::IsPlayer() const
{
  return m_pUnitType && m_pUnitType->GetName() == TPString8("player");
}

TBOOL AUnit::HoldKinematicsObstruction()
{
  AKinematicsObstructionManager* pObstructions = AKinematicsObstructionManager::GetSingleton();
  // The set is asked on each hold, and the count rises only when it accepts, so a caller releases
  // only after a hold that returned true.
  if (!m_pKinematicsObstruction || !pObstructions || !pObstructions->AddObstruction(m_pKinematicsObstruction)) return TFALSE;
  m_iObstructionHolds++;
  return TTRUE;
}

void AUnit::ReleaseKinematicsObstruction()
{
  // Only the release that brings the count to zero goes on. With two holds, the first release
  // leaves 1 and returns, and the second reaches 0 and takes the obstruction out of the set. A
  // release without a hold changes nothing.
  if (m_iObstructionHolds <= 0 || --m_iObstructionHolds > 0) return;
  if (AKinematicsObstructionManager* pObstructions = AKinematicsObstructionManager::GetSingleton())
    if (m_pKinematicsObstruction) pObstructions->RemoveObstruction(m_pKinematicsObstruction);
}

TBOOL AUnit::SetSteerType(const TClass* a_pSteerClass)
{
  ASteerPool* pPool = ASteerPool::GetSingleton();
  if (!TVERIFY(pPool != TNULL) || !m_pSteer) return TFALSE;
  ASteer* pNew = pPool->New(const_cast<TClass*>(a_pSteerClass));
  if (!pNew) return TFALSE;
  // A refused steer may have touched the body on its way out.
  const TFLOAT fRadius = m_pCollisionObject ? m_pCollisionObject->GetRadius() : 0.0f;
  // The old steer stays in place while the new one takes over from it, so a refusal needs only the
  // new steer returned and the radius put back.
  if (!pNew->TakeOver(m_pSteer, GetLevel()))
  {
    pPool->Delete(pNew);
    if (m_pCollisionObject) m_pCollisionObject->SetRadius(fRadius);
    return TFALSE;
  }
  ASteer* pOld = m_pSteer;
  // The unit points to the new steer before the old one goes back to the pool, so it is never
  // without a steer during the switch.
  m_pSteer = pNew;
  pPool->Delete(pOld);
  return TTRUE;
}

void AUnit::SetPosition(const TVector4& a_rPosition)
{
  // The unit keeps no position of its own: without a steer there is nowhere to store it and the
  // call has no effect.
  if (TVERIFY(m_pSteer != TNULL)) m_pSteer->SetPosition(a_rPosition);
}

void AUnit::SetDirection(const TVector4& a_rDirection)
{
  if (TVERIFY(m_pSteer != TNULL)) m_pSteer->SetDirection(a_rDirection);
}

TBOOL AUnit::CanPerceiveUnit(AUnit* a_pOther, TFLOAT a_fRange, TFLOAT a_fThreshold)
{
  if (!a_pOther || !m_pSteer || !a_pOther->m_pSteer) return TFALSE;
  TVector4 vOwn, vOther;
  m_pSteer->GetPosition(vOwn);
  a_pOther->m_pSteer->GetPosition(vOther);
  const TFLOAT fX = vOther.x - vOwn.x, fY = vOther.y - vOwn.y, fZ = vOther.z - vOwn.z;
  const TFLOAT fDistanceSq = fX * fX + fY * fY + fZ * fZ;
  // Squares are compared, so the root is needed only for units in range. A distance equal to the
  // range is outside: an offset of (3, 0, 4) with range 5 gives 25 < 25, which is false. Written
  // as a negated less-than, the test also turns away a distance that is not a number.
  if (!(fDistanceSq < a_fRange * a_fRange)) return TFALSE;

  // A view cone: the facing against the direction to the other unit.
  const TVector4& rFacing = m_pSteer->GetFacingRef();
  const TFLOAT fLength = std::sqrt(fDistanceSq);
  // For a facing of length one this is the cosine of the angle to the other unit. Facing (0, 0, 1)
  // with the offset (3, 0, 4) gives 4 / 5 = 0.8, which passes a threshold of 0.7 but not 0.9.
  // Units at the same point have no direction between them; they get 0 instead of a division by
  // zero, and so pass only a negative threshold.
  const TFLOAT fDot = fLength > 0.0f ? (rFacing.x * fX + rFacing.y * fY + rFacing.z * fZ) / fLength : 0.0f;
  return fDot > a_fThreshold;
}

TBOOL AUnit::CanPerceiveUnitMe(AUnit* a_pOther, TFLOAT a_fRange, TFLOAT a_fThreshold)
{
  // The roles are swapped: the other unit's facing decides, not this one's.
  return a_pOther && a_pOther->CanPerceiveUnit(this, a_fRange, a_fThreshold);
}

TFLOAT AUnit::GetDistanceSqToUnit(AUnit* a_pOther)
{
  // Zero also stands for a missing unit or steer, so a caller who must tell this from two units at
  // one point has to check first.
  if (!a_pOther || !m_pSteer || !a_pOther->m_pSteer) return 0.0f;
  TVector4 vOwn, vOther;
  m_pSteer->GetPosition(vOwn);
  a_pOther->m_pSteer->GetPosition(vOther);
  return TVector4::DistanceSq(vOwn, vOther);
}

void AUnit::SetObstructionFlags(TUINT32 a_uiMask)
{
  // Only the low eight bits of the mask count: 0x101 sets the same bits as 0x01.
  if (TVERIFY(m_pKinematicsObstruction != TNULL)) m_pKinematicsObstruction->SetFlags(TUINT8(a_uiMask), TTRUE);
}

void AUnit::RemoveShadow()
{
  if (AShadowManager* pShadows = AShadowManager::GetSingleton()) pShadows->RemoveShadow(this);
}

TRef<AUnitProxy>& AUnit::GetProxyRef(TRef<AUnitProxy>& a_rOut) const
{
  a_rOut = m_oProxy;
  return a_rOut;
}

void AUnit::SetCollisionObject(ACollisionObject* a_pObject)
{
  // Setting the object already held must stop here, or the delete below would free the very object
  // being kept.
  if (m_pCollisionObject == a_pObject) return;
  delete m_pCollisionObject;
  m_pCollisionObject = a_pObject;
}
