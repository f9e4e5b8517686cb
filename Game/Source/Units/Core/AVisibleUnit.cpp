/*
 * Ties a unit's lifetime to its model, collision object, sound cues and steering. OnSpawn sets
 * these up around the base spawn, and OnDespawn takes them down in reverse spirit, before the base
 * despawn. In between, model events arrive through the static callback and fan out to the
 * components, while UpdateMovement forwards time to the steer. The model instance and the steer
 * are fetched anew on each use and may be null, so the methods test them first.
 */
#include "Units/Core/AVisibleUnit.h"

#include "Assets/AModelInstance.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "Physics/ACollisionObjectMesh.h"
#include "Physics/ACollisionObjectUnit.h"
#include "Render/TSceneObject.h"
#include "Render/TTransformObject.h"
#include "Services/ACameraService.h"
#include "Services/ASoundService.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/AKinematicsObstructionUnit.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Components/AUnitCollisionComponentData.h"
#include "Units/Core/AObjectTraits.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitType.h"

using namespace Vorlen;

namespace {

// Mesh collision is asked for by the collide flags 8.
constexpr TINT32 kMeshCollisionFlags = 8;

// The current camera's position; false without a camera.
TBOOL VisibleUnitGetCameraPosition(TVector4& a_rOut)
{
  // Row 3 of the camera matrix is its translation; w is forced to 1 so that it is a proper point.
  const TMatrix44* pCamera = ACameraService::Get().GetCameraMatrix();
  if (!pCamera) return TFALSE;
  a_rOut = pCamera->AsBasisVector4(3);
  a_rOut.w = 1.0f;
  return TTRUE;
}

}  // namespace

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable AVisibleUnit::ms_oFunctionTable(&TGetClass(AVisibleUnit), &AUnit::ms_oFunctionTable);

TDEFINE_CLASS_NOCREATE(AVisibleUnit)
TDEFINE_CLASS_RECORD(AVisibleUnit, AUnit, 1, 1)

void AVisibleUnit::InitialiseClass()
{
  AFunctionTable& rTable = ms_oFunctionTable;
  // The table is initialised before the four methods are added to it by name.
  rTable.Initialise(TNULL);
  rTable.AddFunction(AMakeMethodPointer("IsInCameraFrustum", &AVisibleUnit::IsInCameraFrustum));
  rTable.AddFunction(AMakeMethodPointer("IsInCameraFrustumDistance", &AVisibleUnit::IsInCameraFrustumDistance));
  rTable.AddFunction(AMakeMethodPointer("SetVisible", &AVisibleUnit::SetVisible));
  rTable.AddFunction(AMakeMethodPointer("IsVisible", &AVisibleUnit::IsVisible));
}

void AVisibleUnit::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

AVisibleUnit::AVisibleUnit()
    : m_fMovementAccumulator(0.0f), m_fGoalHeightOffset(0.0f), m_iLevel(0)
{
  m_oBounds.Set(0.0f, 0.0f, 0.0f, 0.0f);
  SetStateFlag(STATE_MINIGAME_MARK, TFALSE);
}

AVisibleUnit::~AVisibleUnit()
{
  // The listener holds this unit as its caller, so it is cut first; a model event must not reach a
  // unit that is being taken apart.
  m_oModelEventListener.Disconnect();
  while (!m_oSoundCues.IsEmpty())
  {
    SoundCueNode* pNode = m_oSoundCues.Head();
    m_oSoundCues.Remove(pNode);
    delete pNode;
  }
  // A unit freed without a despawn still owns its collision object: it
  // goes while the unit is still whole.
  SetCollisionObject(TNULL);
}

void AVisibleUnit::SetLevel(TINT32 a_iLevel)
{
  if (a_iLevel == m_iLevel) return;
  const TINT32 iOld = m_iLevel;
  // The new level is stored before anyone is told, so GetLevel already returns it inside the
  // steer's SetLevel and OnLevelChanged.
  m_iLevel = a_iLevel;
  if (ASteer* pSteer = GetSteer()) pSteer->SetLevel(iOld, a_iLevel);
  OnLevelChanged();
}

// Fails only when the base spawn fails, and then neither the listener nor a collision object is
// set up here. A type without collision data still spawns successfully, just without a collision
// object.
TBOOL AVisibleUnit::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  AUnitType* pType = GetUnitType();
  if (a_rParams.m_bCreateObstruction)
  {
    const AObjectTraits* pTraits = pType ? static_cast<const AObjectTraits*>(pType->GetStaticData(&TGetClass(AObjectTraits))) : TNULL;
    // A type without traits counts as an obstruction; only traits that say otherwise prevent one.
    if (!pTraits || pTraits->IsObstruction())
    {
      TRef<AUnitProxy> oProxy;
      GetProxyRef(oProxy);
      // An obstruction that is already set is deleted before its pointer is overwritten.
      if (AKinematicsObstructionUnit* pOld = GetKinematicsObstruction()) pOld->Delete();
      SetKinematicsObstruction(new AKinematicsObstructionUnit(oProxy));
    }
  }

  if (!AUnit::OnSpawn(a_rParams)) return TFALSE;

  AModelInstance* pInstance = GetModelInstance();
  ConnectModelEvents(pInstance);

  const AUnitCollisionComponentData* pCollision =
      pType ? static_cast<const AUnitCollisionComponentData*>(pType->GetStaticData(&TGetClass(AUnitCollisionComponentData))) : TNULL;
  if (!pCollision) return TTRUE;
  // The flags are compared whole, not masked: 8 gives a mesh, while 9 (8 with another bit) takes
  // the unit object branch.
  if (pCollision->GetCollideFlags() == kMeshCollisionFlags)
  {
    ACollisionObjectMesh* pMesh = new ACollisionObjectMesh;
    SetCollisionObject(pMesh);
    TSceneObject* pSceneObject = pInstance ? pInstance->GetSceneObject() : TNULL;
    if (pSceneObject)
    {
      // The transform is set to identity before the mesh is built, so the mesh is not created
      // under whatever transform the scene object held.
      TTransformObject& rTransform = pSceneObject->GetTransform();
      rTransform.SetMode(TTransformObject::Mode::Matrix);
      rTransform.SetMatrix(TMatrix44::IDENTITY);
      pMesh->CreateFromSceneObject(pSceneObject);
    }
  }
  else
  {
    ACollisionObjectUnit* pUnitObject = new ACollisionObjectUnit;
    SetCollisionObject(pUnitObject);
    pUnitObject->Create(this, pInstance, pCollision->IsIgnoringObjectCollision());
  }
  return TTRUE;
}

// Unlike the destructor, this also stops each cue, which needs the handle and so must happen
// before its node is deleted.
void AVisibleUnit::OnDespawn()
{
  m_oModelEventListener.Disconnect();
  ASoundService& rSound = ASoundService::Get();
  while (!m_oSoundCues.IsEmpty())
  {
    SoundCueNode* pNode = m_oSoundCues.Head();
    rSound.StopCue(pNode->m_iHandle);
    m_oSoundCues.Remove(pNode);
    delete pNode;
  }
  SetCollisionObject(TNULL);
  AUnit::OnDespawn();
}

// Returns the steer's result, or false without a steer or while time is still being gathered.
// Without a camera nothing is thinned.
TBOOL AVisibleUnit::UpdateMovement(TFLOAT a_fElapsed)
{
  ASteer* pSteer = GetSteer();
  if (!pSteer) return TFALSE;
  TVector4 vCamera;
  if (VisibleUnitGetCameraPosition(vCamera) && pSteer->IsA(&TGetClass(AInteriorSteer)) &&
      TVector4::DistanceSq(vCamera, pSteer->GetPositionRef()) >= THINNING_DISTANCE_SQ)
  {
    // With steps of 0.5 s the sum goes 0.5, 1.0, 1.5 (not yet more than the interval), 2.0; the
    // fourth call updates the steer with the full 2.0 s, so no gathered time is lost.
    m_fMovementAccumulator += a_fElapsed;
    if (!(m_fMovementAccumulator > THINNING_INTERVAL)) return TFALSE;
    const TFLOAT fGathered = m_fMovementAccumulator;
    m_fMovementAccumulator = 0.0f;
    return pSteer->OnUpdate(fGathered);
  }
  return pSteer->OnUpdate(a_fElapsed);
}

TBOOL AVisibleUnit::IsInCameraFrustum()
{
  AModelInstance* pInstance = GetModelInstance();
  return pInstance && pInstance->GetFlagBit1();
}

TBOOL AVisibleUnit::IsInCameraFrustumDistance(TFLOAT a_fDistance)
{
  ASteer* pSteer = GetSteer();
  TVector4 vCamera;
  if (!pSteer || !VisibleUnitGetCameraPosition(vCamera)) return TFALSE;
  // Both sides are squared, which avoids a root. With a distance of 10 and a camera 6 and 8 away
  // on the two horizontal axes, 100 > 100 fails, so the unit is out of range.
  if (!(a_fDistance * a_fDistance > TVector4::DistanceSqXZ(vCamera, pSteer->GetPositionRef()))) return TFALSE;
  return IsInCameraFrustum();
}

void AVisibleUnit::SetOpacity(TFLOAT a_fAlpha)
{
  AModelInstance* pInstance = GetModelInstance();
  TSceneObject* pSceneObject = pInstance ? pInstance->GetSceneObject() : TNULL;
  if (!pSceneObject) return;
  pSceneObject->EnableOpacity();
  // Only y carries the opacity; x of the same vector holds the fade range factor that
  // AWindmillHelper::SetFadeDistances writes.
  pSceneObject->GetFadeParams().y = a_fAlpha;
}

void AVisibleUnit::ConnectModelEvents(AModelInstance* a_pModel)
{
  // Dropping the old connection first keeps the unit on one emitter at most when its model is
  // swapped.
  m_oModelEventListener.Disconnect();
  if (a_pModel) m_oModelEventListener.Connect(a_pModel->GetEmitter(), this, &AVisibleUnit::ModelEventCallback, 0);
}

TBOOL AVisibleUnit::ModelEventCallback(void* a_pCaller, void* a_pOwner, void* a_pData)
{
  // The caller is the unit that ConnectModelEvents passed as this, which makes the cast back
  // valid.
  return static_cast<AVisibleUnit*>(a_pCaller)->OnModelEvent(a_pOwner, static_cast<const TUINT32*>(a_pData));
}

TBOOL AVisibleUnit::OnModelEvent(void*, const TUINT32* a_pEvent)
{
  if (!a_pEvent) return TTRUE;
  // Events 0 and 1: the instance entered or left the camera frustum; 2 and
  // 3: it was shown or hidden.
  const TUINT32 uiEvent = *a_pEvent;
  if (uiEvent > 3) return TTRUE;
  // Event 0 gives frustum true, 1 frustum false, 2 visibility true, 3 visibility false: the upper
  // bit picks the callback and the lower bit, inverted, the value.
  const TBOOL bFrustum = uiEvent < 2;
  const TBOOL bValue = (uiEvent & 1) == 0;
  const ComponentList& rComponents = GetComponents();
  for (ComponentList::Iterator it = rComponents.Begin(); it != rComponents.End(); ++it)
  {
    if (bFrustum)
      it->OnModelFlagChanged(bValue);
    else
      it->OnVisibilityChanged(bValue);
  }
  return TTRUE;
}

void AVisibleUnit::OnGoalCollisionUpdate(AGoalCollisionUpdateInterface* a_pSource)
{
  // The base runs first because it may fill in the goal's height, without which GetPosition fails
  // and the unit is left where it is.
  AGoalCollisionUpdateGoalInterface::OnGoalCollisionUpdate(a_pSource);
  AInteriorGoal* pGoal = GetGoal();
  TVector4 vPosition;
  if (!pGoal || !pGoal->GetPosition(vPosition)) return;
  vPosition.y += m_fGoalHeightOffset;
  if (ASteer* pSteer = GetSteer()) pSteer->SetPosition(vPosition);
}

void AVisibleUnit::AddSoundCue(TINT32 a_iHandle)
{
  // The list owns the node until OnDespawn or the destructor deletes it.
  m_oSoundCues.InsertTail(new SoundCueNode(a_iHandle));
}
