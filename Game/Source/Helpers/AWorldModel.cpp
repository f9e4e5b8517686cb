/*
 * Loads a managed model with one posed scene object, sets up the lighting of its materials, and
 * later releases both. Load hands the pair to the caller through its reference parameters, and the
 * caller gives the same two back to Unload. RenderMeshes draws the meshes of one level of detail
 * and skips empty slots.
 */
#include "Helpers/AWorldModel.h"

#include "Platform/DX8/ASkinMaterialHAL.h"
#include "Render/ASkinMaterial.h"
#include "Render/TManagedModel.h"
#include "Render/TMesh.h"
#include "Render/TModel.h"
#include "Render/TSceneObject.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

TBOOL AWorldModel::Load(const char* a_szFile, TKVZ* a_pKVZ, TBOOL a_bHDLighting, TBOOL a_bSkinOnly, TManagedModel*& a_rpModel,
                        TSceneObject*& a_rpSceneObject)
{
  a_rpModel = TNULL;
  a_rpSceneObject = TNULL;
  TManagedModel* pManaged = new TManagedModel;
  // The outputs are already null here and are filled only after this test, so a failed load leaves
  // the caller nothing to release.
  if (!a_szFile || !pManaged->Create(a_szFile, a_pKVZ) || !pManaged->GetModel())
  {
    delete pManaged;
    return TFALSE;
  }
  a_rpModel = pManaged;
  a_rpSceneObject = pManaged->CreateSceneObject(TNULL);
  TTransformObject& rTransform = a_rpSceneObject->GetTransform();
  rTransform.SetMatrix(TMatrix44::IDENTITY);
  rTransform.SetEuler(TVector3(1.5707964f, 0.0f, 0.0f));
  rTransform.SetTranslate(TVector3(0.0f, 0.0f, 0.0f));
  TMatrix44 oLocal;
  rTransform.GetLocalMatrixImp(oLocal);
  rTransform.SetMatrix(oLocal);
  a_rpSceneObject->DisableSkeletonUpdate();
  TModel* pModel = pManaged->GetModel();
  for (TINT32 l = 0; l < pModel->GetNumLODs(); l++)
  {
    const TModelLOD& rLOD = pModel->GetLOD(l);
    for (TINT32 m = 0; m < rLOD.m_iNumMeshes; m++)
    {
      TMaterial* pMaterial = rLOD.m_ppMeshes[m] ? rLOD.m_ppMeshes[m]->GetMaterial() : TNULL;
      // A mesh without a material is reported here too, while the lighting line below passes over
      // it.
      if (a_bSkinOnly) TASSERT_TEXT(pMaterial && pMaterial->IsA(&TGetClass(ASkinMaterial)), "pMaterial->IsA( &TGetClass( ASkinMaterial ) )", "TASSERT");
      if (pMaterial && pMaterial->IsA(&TGetClass(ASkinMaterialHAL))) static_cast<ASkinMaterialHAL*>(pMaterial)->SetHDLighting(a_bHDLighting);
    }
  }
  return TTRUE;
}

void AWorldModel::Unload(TManagedModel*& a_rpModel, TSceneObject*& a_rpSceneObject)
{
  // The scene object was created from the model, so it goes first. Null pointers are accepted,
  // which makes a second Unload harmless.
  if (a_rpSceneObject) a_rpSceneObject->Delete();
  delete a_rpModel;
  a_rpSceneObject = TNULL;
  a_rpModel = TNULL;
}

void AWorldModel::RenderMeshes(const TModelLOD& a_rLOD)
{
  for (TINT32 m = 0; m < a_rLOD.m_iNumMeshes; m++)
    if (a_rLOD.m_ppMeshes[m]) a_rLOD.m_ppMeshes[m]->Render();
}
