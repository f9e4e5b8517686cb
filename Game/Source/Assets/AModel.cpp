/*
 * Turns a model file into an engine model and keeps a counted reference to each instance made from
 * it. Update tests the instances against the view frustum and stores the answer and the clip flags
 * in them; Render reads both back, so it draws by the results of the last Update. The scene
 * objects of the instances use the engine model, which is why destruction clears the instances
 * first and deletes the model last.
 */
#include "Assets/AModel.h"

#include <cstring>

#include "Render/ASkinLightingManager.h"
#include "Render/TManagedModel.h"
#include "Render/TModel.h"
#include "Render/TModelInstance.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TSceneObject.h"
#include "Vorlen/TMissingData.h"
#include "Vorlen/TString8.h"

using namespace Vorlen;

namespace {

// The context the models are culled against.
TRenderContext* GetMainRenderContext()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  return pRenderer ? pRenderer->GetCurrentContext() : TNULL;
}

// The level-0 sphere's centre of an instance in the world, and its model;
// null when the model has no level.
TModel* GetWorldCentre(AModelInstance* a_pInstance, TVector3& a_rCentre)
{
  TModel* pModel = a_pInstance->GetLoadedModel();
  if (!pModel) return TNULL;
  TMatrix44 oLocal;
  a_pInstance->GetLocalMatrix(oLocal);
  TMatrix44::TransformVector(a_rCentre, oLocal, pModel->GetLOD(0).m_BoundingSphere.GetOrigin());
  return pModel;
}

}  // namespace

// The extension is looked for after lower-casing, anywhere in the name: "Hero" becomes "hero.kvz",
// while "Hero.KVC" becomes "hero.kvc". A failed load still returns the object, only without a
// usable model; null means that the allocation failed.
TManagedModel* AModel::CreateManagedModel(const TPString8& a_rName, TKVZ* a_pKVZ)
{
  TString8 oFileName(a_rName.GetString());
  oFileName.MakeLower();
  if (!strstr(oFileName.GetString(), ".kvz") && !strstr(oFileName.GetString(), ".kvc")) oFileName += ".kvz";
  TManagedModel* pManagedModel = new (std::nothrow) TManagedModel;
  if (!pManagedModel) return TNULL;
  // Without a renderer no model loads: nothing is missing then.
  if (!pManagedModel->Create(oFileName.GetString(), a_pKVZ) && TRenderInterface::GetSingleton()) TMissingData::Report(TMissingData::MODEL, a_rName.GetString());
  if (ASkinLightingManager* pLighting = ASkinLightingManager::GetSingleton()) pLighting->ApplyToModel(pManagedModel, TNULL, TNULL);
  return pManagedModel;
}

AModel::AModel(const TPString8& a_rName, TKVZ* a_pKVZ) : m_pManagedModel(TNULL), m_Name(a_rName)
{
  m_pManagedModel = CreateManagedModel(a_rName, a_pKVZ);
}

AModel::~AModel()
{
  // Instances held elsewhere outlive the model: their scene objects, which
  // use the model, go now.
  for (TINT32 i = 0; i < m_Instances.Size(); i++)
  {
    AModelInstance* pInstance = m_Instances[i];
    // The list holds one reference itself, so a count of 1 means nobody else has the instance:
    // Clear below then destroys it, and its destructor deletes the scene object.
    if (!pInstance || pInstance->GetRefCount() <= 1) continue;
    if (pInstance->m_pSceneObject) pInstance->m_pSceneObject->Delete();
    pInstance->m_pSceneObject = TNULL;
    // With both pointers null the survivor answers with its fallbacks, and its destructor does not
    // delete the scene object a second time.
    pInstance->m_pModel = TNULL;
  }
  m_Instances.Clear();
  delete m_pManagedModel;
  m_pManagedModel = TNULL;
}

TSkeleton* AModel::GetSkeleton() const
{
  TModel* pModel = m_pManagedModel ? m_pManagedModel->GetModel() : TNULL;
  return pModel ? pModel->GetSkeleton() : TNULL;
}

TModel* AModel::GetLoadedModel() const
{
  TModel* pModel = m_pManagedModel ? m_pManagedModel->GetModel() : TNULL;
  return (pModel && pModel->GetNumLODs() > 0) ? pModel : TNULL;
}

TObjectRef<AModelInstance>& AModel::CreateInstance(TObjectRef<AModelInstance>& a_rOut)
{
  a_rOut = TNULL;
  if (!TVERIFY_TEXT(m_Instances.Size() < MAX_NUM_INSTANCES, "m_iNumElements < CAPACITY", "TASSERT")) return a_rOut;
  TSceneObject* pSceneObject = m_pManagedModel ? m_pManagedModel->CreateSceneObject(TNULL) : TNULL;
  AModelInstance* pInstance = new (std::nothrow) AModelInstance(this, pSceneObject, TFALSE);
  if (!pInstance)
  {
    // The instance would have owned the scene object; without an instance it has to be deleted
    // here.
    if (pSceneObject) pSceneObject->Delete();
    return a_rOut;
  }
  a_rOut = pInstance;
  m_Instances.PushBack(a_rOut);
  return a_rOut;
}

void AModel::DestroyInstance(AModelInstance* a_pInstance)
{
  for (TINT32 i = 0; i < m_Instances.Size(); i++)
  {
    if (m_Instances[i].Get() != a_pInstance) continue;
    // Erasing changes the size and order of the list, so the search ends here. A pointer that is
    // not listed changes nothing.
    m_Instances.EraseFast(t_Instances::Iterator(&m_Instances, i));
    return;
  }
}

void AModel::Update(TFLOAT a_fDeltaTime)
{
  TRenderContext* pContext = GetMainRenderContext();
  for (TINT32 i = 0; i < m_Instances.Size(); i++)
  {
    AModelInstance* pInstance = m_Instances[i];
    TModel* pModel = pInstance->GetLoadedModel();
    TSceneObject* pSceneObject = pInstance->GetSceneObject();
    if (!pModel || !pSceneObject || !pContext)
    {
      pInstance->SetInView(TFALSE);
    }
    else
    {
      const TVector3& rScale = pSceneObject->GetTransform().GetScale();
      // The largest axis scale keeps the sphere around an unevenly scaled model: radius 2 with
      // scale (1, 3, 1) gives 6.
      const TFLOAT fRadius = pModel->GetLOD(0).m_BoundingSphere.GetRadius() * TMath::Max(TMath::Max(rScale.x, rScale.y), rScale.z);
      if (fRadius <= 0.0f)
      {
        pInstance->SetInView(TFALSE);
      }
      else
      {
        TVector3 vCentre;
        GetWorldCentre(pInstance, vCentre);
        if (TRenderContext::CullSphereToFrustumSimple(TSphere(vCentre, fRadius), pContext->GetWorldPlanes(), 6))
        {
          pInstance->SetInView(TTRUE);
          pInstance->SetClipFlags(pContext->GetClipFlags());
        }
        else
        {
          pInstance->SetInView(TFALSE);
        }
      }
    }
    // Being out of view does not stop the update, so a shown instance runs on off screen while a
    // hidden one stands still.
    if (pInstance->IsVisible() && pSceneObject) pSceneObject->Update(a_fDeltaTime);
  }
}

void AModel::Render(TBOOL a_bSecondPass)
{
  for (TINT32 i = 0; i < m_Instances.Size(); i++)
  {
    AModelInstance* pInstance = m_Instances[i];
    if (!pInstance->IsVisible() || !pInstance->GetFlagBit1() || pInstance->IsSecondPass() != a_bSecondPass) continue;
    TSceneObject* pSceneObject = pInstance->GetSceneObject();
    TVector3 vCentre;
    // GetWorldCentre fails for a model without levels and then leaves vCentre unset, so its result
    // must be tested before drawing.
    if (!pSceneObject || !GetWorldCentre(pInstance, vCentre)) continue;
    pSceneObject->Render(pInstance->GetClipFlags(), vCentre);
  }
}
