/*
 * Creates a unit's accessory models up front and moves them on and off its bones by name.
 * Initialise fills m_aModels through CreateModels, and the script functions AttachModel and
 * DetachModel look a model up there with FindModel. An attached model is visible with its
 * controllers disabled; a detached one is hidden with them enabled. CreateModels and DestroyModels
 * are static and work on the caller's array, so other components can share them.
 */
#include "Units/Components/AModelAttachComponent.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAnimatableObjectType.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "Units/Components/AGeneralUnitComponentManager.h"
#include "Units/Components/AModelAttachComponentData.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable AModelAttachComponent::ms_oFunctionTable(&TGetClass(AModelAttachComponent), &AUnitComponent::ms_oFunctionTable);

TDEFINE_CLASS_CREATE(AModelAttachComponent)
TDEFINE_CLASS_RECORD(AModelAttachComponent, AUnitComponent, 1, 0)

void AModelAttachComponent::InitialiseClass()
{
  // The table has to be initialised before functions are added; the strings below are the names
  // they are registered under.
  ms_oFunctionTable.Initialise(TNULL);
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("AttachModel", &AModelAttachComponent::AttachModel));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("DetachModel", &AModelAttachComponent::DetachModel));
}

void AModelAttachComponent::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

AModelAttachComponent::~AModelAttachComponent()
{
  DestroyModels(m_aModels);
}

AUnitComponentManager* AModelAttachComponent::GetManager()
{
  return AGeneralUnitComponentManager::GetSingleton();
}

void AModelAttachComponent::CreateModels(AUnit* a_pUnit, const AUnitModelStaticData::ModelNameArray& a_rNames, TArray<AAnimatableObject*>& a_rModels)
{
  const TINT32 iCount = a_rNames.GetCount();
  if (iCount <= 0) return;
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  for (TINT32 i = 0; i < iCount; i++)
  {
    AAnimatableObjectType* pType = pObjects && !a_rNames[i].IsEmpty() ? pObjects->FindAnimatableObjectType(a_rNames[i]) : TNULL;
    AAnimatableObject* pModel = pType ? pObjects->CreateAnimatableObject(pType, a_pUnit, 0) : TNULL;
    if (pModel) pModel->SetAnimControllersDisabled(TFALSE);
    // Pushed even when null, so that a model's index equals its name's index: with an unknown
    // second name out of three, the third model is still at index 2.
    a_rModels.Push(pModel);
  }
}

// Null entries are skipped. The array is emptied afterwards so that no pointer to a destroyed
// object remains in it.
void AModelAttachComponent::DestroyModels(TArray<AAnimatableObject*>& a_rModels)
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  for (TINT32 i = 0; i < a_rModels.Size(); i++)
    if (a_rModels[i] && pObjects) pObjects->DestroyAnimatableObject(a_rModels[i]);
  a_rModels.Clear();
  a_rModels.Resize(0);
}

TBOOL AModelAttachComponent::Initialise(AUnit* a_pUnit, AModelAttachComponentData* a_pData)
{
  if (a_pData) CreateModels(a_pUnit, a_pData->GetModelNames(), m_aModels);
  return TTRUE;
}

// Compares the name of the model's type, not of the single object. If a type is listed twice, only
// the first of its models can be reached by name.
TINT32 AModelAttachComponent::FindModel(const TPString8& a_rName) const
{
  for (TINT32 i = 0; i < m_aModels.Size(); i++)
  {
    const AAnimatableObject* pModel = m_aModels[i];
    if (pModel && pModel->GetType() && pModel->GetType()->GetName() == a_rName) return i;
  }
  return -1;
}

void AModelAttachComponent::AttachModel(TPString8 a_strModel, TPString8 a_strUnitBone, TPString8 a_strModelBone)
{
  const TINT32 iModel = FindModel(a_strModel);
  if (iModel == -1)
  {
    TUtil::Log(TUtil::LogType_Warning, "AModelAttachComponent::AttachModel: the unit has no model '%s'\n",
               a_strModel.IsEmpty() ? "" : a_strModel.GetString());
    return;
  }
  // Not null, since FindModel passes over null entries.
  AAnimatableObject* pModel = m_aModels[iModel];
  // Has to run before the calls below: DetachModel hides the model and enables its controllers,
  // which would undo them.
  if (pModel->GetAttachedParent()) DetachModel(a_strModel);
  pModel->SetAnimControllersDisabled(TTRUE);
  if (pModel->GetModelInstance().Get()) pModel->SetVisible(TTRUE, TTRUE);

  AUnit* pUnit = GetUnit();
  AAnimatableObject* pBody = pUnit && pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(pUnit)->GetAnimatableObject() : TNULL;
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  if (pBody && pObjects)
    pObjects->AttachObjectToBone(pModel, pBody, a_strModelBone, a_strUnitBone, TVector4(0.0f, 0.0f, 0.0f, 0.0f), TQuaternion::IDENTITY, 1.0f);
}

void AModelAttachComponent::DetachModel(TPString8 a_strModel)
{
  const TINT32 iModel = FindModel(a_strModel);
  AAnimatableObject* pModel = iModel >= 0 ? m_aModels[iModel] : TNULL;
  // The parent is asked from the model itself, so the detach names the object it really hangs on.
  // An unknown name or an unattached model ends here with nothing changed.
  AAnimatableObject* pParent = pModel ? pModel->GetAttachedParent() : TNULL;
  if (!pParent) return;
  if (AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton()) pObjects->DetachObject(pModel, pParent);
  pModel->SetAnimControllersDisabled(TFALSE);
  if (pModel->GetModelInstance().Get()) pModel->SetVisible(TFALSE, TTRUE);
}
