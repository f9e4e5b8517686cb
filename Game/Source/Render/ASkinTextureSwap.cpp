/*
 * Swaps a material for the length of one draw. Attach installs RenderMethod on the target's engine
 * instance, saves the method it replaces and prepares the private material from the shared one.
 * Each draw then puts the private material into the meshes, calls the saved method and reverses
 * the exchange. Restore reinstates the saved method; Detach also destroys the private material.
 */
#include "Render/ASkinTextureSwap.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectType.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Assets/AModelInstance.h"
#include "Render/ASkinMaterial.h"
#include "Render/ASkinShader.h"
#include "Render/TMesh.h"
#include "Render/TModel.h"
#include "Render/TSceneObject.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

namespace {

// The engine instance that draws the target's model instance, or null.
TModelInstance* EngineInstanceOf(AModelInstance* a_pInstance)
{
  TSceneObject* pSceneObject = a_pInstance ? a_pInstance->GetSceneObject() : TNULL;
  return pSceneObject ? pSceneObject->GetInstance() : TNULL;
}

// The meshes of the most detailed level; false when the model has none.
TBOOL Level0Meshes(TModel* a_pModel, TMesh**& a_rppMeshes, TINT32& a_riCount)
{
  // The outputs are cleared before the checks, so a failed call leaves null and 0.
  a_rppMeshes = TNULL;
  a_riCount = 0;
  if (!a_pModel || a_pModel->GetNumLODs() < 1) return TFALSE;
  TModelLOD& rLOD = a_pModel->GetLOD(0);
  a_rppMeshes = rLOD.m_ppMeshes;
  a_riCount = a_rppMeshes ? rLOD.m_iNumMeshes : 0;
  return a_riCount > 0;
}

// Every mesh of level 0 holding a_pFrom gets a_pTo.
void ReplaceMaterial(TModel* a_pModel, TMaterial* a_pFrom, TMaterial* a_pTo)
{
  TMesh** ppMeshes;
  TINT32 iCount;
  // A null on either side does nothing, so a draw without a shared material leaves the meshes as
  // they are.
  if (!a_pFrom || !a_pTo || !Level0Meshes(a_pModel, ppMeshes, iCount)) return;
  for (TINT32 i = 0; i < iCount; i++)
    if (ppMeshes[i] && ppMeshes[i]->GetMaterial() == a_pFrom) ppMeshes[i]->SetMaterial(a_pTo);
}

}  // namespace

ASkinTextureSwap::ASkinTextureSwap()
    : m_iSwapIndex(0), m_pTarget(TNULL), m_fnSavedRenderMethod(TNULL), m_pSwapMaterial(TNULL), m_pSharedMaterial(TNULL)
{
  ASkinShader* pShader = ASkinShader::GetSingleton();
  // Without a skin shader there is no swap material, and Attach then returns at once.
  m_pSwapMaterial = pShader ? pShader->CreateMaterial(TNULL) : TNULL;
  if (!m_pSwapMaterial) return;
  m_pSwapMaterial->Create(0);
  m_pSwapMaterial->SetName("swap");
  m_pSwapMaterial->SetTextureNum(1);
}

ASkinTextureSwap::~ASkinTextureSwap()
{
  Detach();
}

void ASkinTextureSwap::Restore()
{
  // A saved method doubles as the mark of an installed swap. It is cleared below, so a second
  // Restore does nothing.
  if (!m_fnSavedRenderMethod) return;
  AModelInstance* pInstance = m_pTarget ? m_pTarget->GetModelInstance().Get() : TNULL;
  // The saved method gets the model instance as its user data again, in place of this record.
  if (TModelInstance* pEngineInstance = EngineInstanceOf(pInstance)) pEngineInstance->SetCustomRenderMethod(m_fnSavedRenderMethod, pInstance);
  m_fnSavedRenderMethod = TNULL;
}

void ASkinTextureSwap::Attach(AAnimatableObject* a_pTarget, TINT32 a_iIndex)
{
  // The swap material goes with Detach: there is nothing left to dress in.
  if (!m_pSwapMaterial) return;
  // Restore works on the old m_pTarget, so it must run before the new target is stored.
  Restore();
  m_pTarget = a_pTarget;
  m_iSwapIndex = a_iIndex;
  AAnimatableObjectType* pType = a_pTarget ? a_pTarget->GetType() : TNULL;
  if (!pType) return;
  const char* szTexture = pType->GetTextureSwapTexture(a_iIndex);
  const char* szMaterial = pType->GetTextureSwapMaterial();
  // A type with exactly one swap, or with no material name, keeps its normal drawing.
  if (!szMaterial || pType->GetNumTextureSwaps() == 1) return;

  AModelInstance* pInstance = a_pTarget->GetModelInstance().Get();
  TModelInstance* pEngineInstance = EngineInstanceOf(pInstance);
  if (!pEngineInstance) return;
  m_fnSavedRenderMethod = pEngineInstance->GetCustomRenderMethod();
  // The engine instance now holds a pointer to this record, so the record must stay at its address
  // until Restore has run.
  pEngineInstance->SetCustomRenderMethod(&ASkinTextureSwap::RenderMethod, this);

  TMesh** ppMeshes;
  TINT32 iCount;
  if (!Level0Meshes(pInstance->GetLoadedModel(), ppMeshes, iCount)) return;
  for (TINT32 i = 0; i < iCount; i++)
  {
    TMaterial* pMaterial = ppMeshes[i] ? ppMeshes[i]->GetMaterial() : TNULL;
    if (!pMaterial || pMaterial->GetTextureNum() < 1 || !pMaterial->GetName()) continue;
    // The class check must pass before the static_cast below.
    if (T2String8::CompareNoCase(pMaterial->GetName(), szMaterial) != 0 || !pMaterial->IsA(&TGetClass(ASkinMaterial))) continue;
    m_pSharedMaterial = static_cast<ASkinMaterial*>(pMaterial);
    // With a count of 5, t runs from 1 to 4 and copies lighting textures 0 to 3; a count of 1
    // copies none.
    const TUINT32 uiCount = m_pSharedMaterial->GetTextureNum();
    // Textures 1 on are the lighting textures.
    for (TUINT32 t = 1; t < uiCount && t <= ASkinMaterial::LT_NUMOF; t++)
      m_pSwapMaterial->SetLightingTexture(t - 1, m_pSharedMaterial->GetLightingTextureOf(t - 1));
    AMaterialLibraryManager* pLibraries = AMaterialLibraryManager::GetSingleton();
    m_pSwapMaterial->SetTexture((pLibraries && szTexture) ? pLibraries->RequireTexture(szTexture) : TNULL);
    // SetTexture has just forced the count to 1, so the shared material's count is set after it.
    m_pSwapMaterial->SetTextureNum(uiCount);
    break;
  }
}

void ASkinTextureSwap::Detach()
{
  Restore();
  if (m_pSwapMaterial)
  {
    m_pSwapMaterial->Destroy();
    m_pSwapMaterial = TNULL;
  }
}

void ASkinTextureSwap::RenderMethod(TModelInstance* a_pInstance, void* a_pUserData)
{
  ASkinTextureSwap* pSwap = static_cast<ASkinTextureSwap*>(a_pUserData);
  if (!pSwap || !a_pInstance) return;
  AModelInstance* pInstance = pSwap->m_pTarget ? pSwap->m_pTarget->GetModelInstance().Get() : TNULL;
  TModel* pModel = a_pInstance->GetModel();
  // The meshes belong to the shared model, so the exchange must be undone right after the draw, or
  // other instances of the model would show the swap texture.
  ReplaceMaterial(pModel, pSwap->m_pSharedMaterial, pSwap->m_pSwapMaterial);
  if (pSwap->m_fnSavedRenderMethod) pSwap->m_fnSavedRenderMethod(a_pInstance, pInstance);
  ReplaceMaterial(pModel, pSwap->m_pSwapMaterial, pSwap->m_pSharedMaterial);
}
