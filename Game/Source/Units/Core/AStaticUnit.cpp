/*
 * Gives a unit a single model instance taken from the model repository and keeps it placed at the
 * unit's steer. Spawning picks and creates the model, each late update copies the steer's position
 * and facing to it, and despawning or destruction hands it back. The instance may be missing at
 * any time, so the methods that use it test for null first.
 */
#include "Units/Core/AStaticUnit.h"

#include "ARandom.h"
#include "Assets/AModelRepos.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "Render/TModel.h"
#include "Render/TSceneObject.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitModelStaticData.h"
#include "Units/Core/AUnitType.h"
#include "Vorlen/TString8.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable AStaticUnit::ms_oFunctionTable(&TGetClass(AStaticUnit), &AVisibleUnit::ms_oFunctionTable);

TDEFINE_CLASS_CREATE(AStaticUnit)
TDEFINE_CLASS_RECORD(AStaticUnit, AVisibleUnit, 1, 1)

void AStaticUnit::InitialiseClass()
{
  // The table must be initialised before a function is added to it.
  ms_oFunctionTable.Initialise(TNULL);
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("SetVisible", &AStaticUnit::SetVisible));
}

void AStaticUnit::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

AStaticUnit::AStaticUnit() : m_iModelIndex(0), m_fHeightOffset(0.0f) {}

AStaticUnit::~AStaticUnit()
{
  // Covers a unit destroyed without a despawn; after OnDespawn the model is already null and this
  // does nothing.
  ReleaseModel();
}

void AStaticUnit::ReleaseModel()
{
  AModelInstance* pInstance = m_pModelInstance.Get();
  if (!pInstance) return;
  // The listener never outlives the emitter it listens to.
  m_oModelEventListener.Disconnect();
  // Kept alive until the repository has let it go.
  TObjectRef<AModelInstance> oKeep(pInstance);
  m_pModelInstance = TNULL;
  if (AModelRepos* pRepos = AModelRepos::GetSingleton()) pRepos->DestroyModelInstance(pInstance);
}

void AStaticUnit::CreateModel(TINT32 a_iIndex)
{
  AUnitType* pType = GetUnitType();
  const AUnitModelStaticData* pData =
      pType ? static_cast<const AUnitModelStaticData*>(pType->GetStaticData(&TGetClass(AUnitModelStaticData))) : TNULL;
  // A type without model data counts as zero names, and the return below comes before
  // ReleaseModel, so the current model stays.
  const TINT32 iCount = pData ? pData->GetNumModelNames() : 0;
  if (iCount <= 0) return;
  TINT32 iIndex;
  if (a_iIndex < 0)
  {
    ARandom* pRandom = ARandom::GetSingleton();
    iIndex = pRandom ? pRandom->m_oRandom.GetInt(TUINT32(iCount)) : 0;
  }
  else
  {
    // With 3 names, index 5 gives 5 % 3 = 2. Negative indices never get here, so the remainder is
    // a valid index.
    iIndex = a_iIndex % iCount;
  }

  ReleaseModel();
  TString8 oPath;
  oPath.Format("%s%s", MODEL_FOLDER, pData->GetModelName(iIndex).GetString());
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  m_pModelInstance = pRepos ? pRepos->InstantiateNewModel(TPString8(oPath.GetString()), TNULL) : TNULL;
  // Holds the resolved index, not the requested one, and is set even if no instance could be made.
  m_iModelIndex = iIndex;
  AModelInstance* pInstance = m_pModelInstance.Get();
  if (!pInstance) return;
  if (TSceneObject* pSceneObject = pInstance->GetSceneObject())
  {
    pSceneObject->EnableOpacity();
    pSceneObject->GetFadeParams().y = 1.0f;
  }
  ConnectModelEvents(pInstance);
}

void AStaticUnit::SetScale(TFLOAT a_fScale)
{
  // The scale is not remembered, so a model created later does not receive it.
  if (AModelInstance* pInstance = m_pModelInstance.Get()) pInstance->SetScale(TVector4(a_fScale, a_fScale, a_fScale, 1.0f));
}

TBOOL AStaticUnit::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  // The model exists before the base spawn runs, so GetModelInstance can already return it there.
  CreateModel(a_rParams.m_iModelIndex);
  SetStateFlag(STATE_LATE_UPDATE, TTRUE);
  SetStateFlag(STATE_MOVEMENT, TTRUE);
  const TBOOL bSpawned = AVisibleUnit::OnSpawn(a_rParams);
  SetVisible(TTRUE);
  return bSpawned;
}

void AStaticUnit::OnDespawn()
{
  ReleaseModel();
  AVisibleUnit::OnDespawn();
}

TBOOL AStaticUnit::UpdateMovement(TFLOAT a_fElapsed)
{
  // The full elapsed time goes straight to the steer, so no time is left to accumulate.
  m_fMovementAccumulator = 0.0f;
  ASteer* pSteer = GetSteer();
  return pSteer ? pSteer->OnUpdate(a_fElapsed) : TFALSE;
}

void AStaticUnit::LateUpdateComponents(TFLOAT a_fDeltaTime)
{
  ASteer* pSteer = GetSteer();
  AModelInstance* pInstance = m_pModelInstance.Get();
  if (pSteer && pInstance)
  {
    // A copy, so the offset never feeds back into the steer: at height 2.0 with offset 0.5 the
    // model sits at 2.5 every frame.
    TVector4 vPosition = pSteer->GetPositionRef();
    vPosition.y += m_fHeightOffset;
    pInstance->SetPositionAndDirection(vPosition, pSteer->GetFacingRef());
  }
  // Calls the AUnit version directly, past any AVisibleUnit override.
  AUnit::LateUpdateComponents(a_fDeltaTime);
}

void AStaticUnit::SetVisible(TBOOL a_bVisible)
{
  if (AModelInstance* pInstance = m_pModelInstance.Get()) pInstance->SetVisible(a_bVisible);
}

TBOOL AStaticUnit::IsVisible()
{
  AModelInstance* pInstance = m_pModelInstance.Get();
  return pInstance && pInstance->IsVisible();
}

void AStaticUnit::UpdateBounds()
{
  ASteer* pSteer = GetSteer();
  AModelInstance* pInstance = m_pModelInstance.Get();
  TVector4 vCentre = pSteer ? pSteer->GetPositionRef() : TVector4::VEC_ZERO;
  vCentre.y += m_fHeightOffset;
  TModel* pModel = pInstance ? pInstance->GetLoadedModel() : TNULL;
  // Until a model is loaded the fourth value is 0. Without a steer the centre is the origin raised
  // by the height offset.
  m_oBounds.Set(vCentre.x, vCentre.y, vCentre.z, pModel ? pModel->GetRenderDistance() : 0.0f);
}
