#include "FX/AParticleEffectManager.h"

#include <string.h>

#include "Assets/AAssetLoader.h"
#include "Assets/AMaterialLibraryManager.h"
#include "File/TKVZ.h"
#include "FX/AParticleLibrary.h"
#include "FX/AParticleSystem.h"
#include "Render/AFXMaterial.h"
#include "Render/AFXShader.h"
#include "Render/AShadowManager.h"
#include "Render/TSkeleton.h"
#include "Vorlen/TMissingData.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AParticleEffectManager, TTask, 0, 1)

namespace {

const TString8 s_oParticleEffectManagerNoLibrary;

}  // namespace

AParticleEffectManager::AParticleEffectManager()
    : m_pQuadSkeleton(TSkeleton::CreateBoneSet(1)), m_pParticleSkeleton(TSkeleton::CreateBoneSet(MAX_PARTICLES_PER_EFFECT)), m_pTextures(TNULL),
      m_apMaterials(new AFXMaterial*[AParticleLibrary::MAX_MATERIALS]()), m_bUpdating(TFALSE), m_bFrameCall(TFALSE)
{
  AParticleSystem::Create(NUM_PARTICLE_BLOCKS);
}

AParticleEffectManager::~AParticleEffectManager()
{
  DestroyParticleLibrary();
  DestroyAllEffects();
  AParticleSystem::Destroy();
  TSkeleton::DestroyBoneSet(m_pQuadSkeleton);
  TSkeleton::DestroyBoneSet(m_pParticleSkeleton);
  delete[] m_apMaterials;
}

TBOOL AParticleEffectManager::Reset()
{
  DestroyAllEffects();
  return TTask::Reset();
}

void AParticleEffectManager::UpdateEffects(TFLOAT a_fDeltaTime)
{
  m_bFrameCall = TTRUE;
  OnUpdate(a_fDeltaTime);
  m_bFrameCall = TFALSE;
}

TBOOL AParticleEffectManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (IsCreated() && !m_bFrameCall) return TTRUE;
  m_iNumUpdates++;
  CreateMaterials();
  // End callbacks may end effects: those are freed after the walk.
  m_bUpdating = TTRUE;
  for (auto it = m_oEffects.Begin(); it != m_oEffects.End(); ++it)
  {
    // An effect of emitters that has none left ends (its end callback runs).
    if (it->Update(a_fDeltaTime, MAX_PARTICLES_PER_EFFECT)) it->GetModelInstance()->Release();
  }
  m_bUpdating = TFALSE;
  FreeEndedEffects();
  if (AShadowManager* pShadows = AShadowManager::GetSingleton()) pShadows->Update();
  return TTRUE;
}

void AParticleEffectManager::FreeEndedEffects()
{
  for (auto it = m_oEffects.Begin(); it != m_oEffects.End();)
  {
    AParticleEffect* pEffect = &*it;
    ++it;
    if (pEffect->IsEnded()) FreeEffect(pEffect);
  }
}

void AParticleEffectManager::FreeEffect(AParticleEffect* a_pEffect)
{
  a_pEffect->T2GenericDList::Node::Remove();
  ReleaseDrawing(a_pEffect);
  delete a_pEffect;
}

// The library

void AParticleEffectManager::LoadParticleLibrary(const char* a_szName)
{
  DestroyParticleLibrary();
  AParticleLibrary* pLibrary = new AParticleLibrary(a_szName);
  if (!a_szName || !*a_szName) return;

  TString8 oPath;
  oPath.Format("%s.mlq", a_szName);
  AMaterialLibraryManager::List* pList = AMaterialLibraryManager::List::GetSingleton();
  AMaterialLibraryManager* pManager = AMaterialLibraryManager::GetSingleton();
  if (pList && pManager)
  {
    // The asset file holds the table of a path with a folder only.
    const TBOOL bFolder = strchr(a_szName, '\\') || strchr(a_szName, '/');
    m_pTextures = pList->CreateLibrary(oPath.GetString(), bFolder ? AAssetLoader::GetAssetKVZ(AAssetType(0)) : TNULL);
    if (m_pTextures) pManager->CreateTextures(m_pTextures);
  }

  oPath.Format("%s.kvz", a_szName);
  TKVZ oFile;
  if (oFile.Load(oPath, 0) != TKVZ::LOAD_OK)
  {
    TUtil::Log(TUtil::LogType_Error, "AParticleEffectManager: the particle library %s cannot be read\n", oPath.GetString());
    return;
  }
  pLibrary->Read(oFile);
  oFile.Close();
  CreateMaterials();
}

void AParticleEffectManager::DestroyParticleLibrary()
{
  DestroyAllEffects();
  DestroyMaterials();
  delete g_pParticleLibrary;
  DestroyTextures();
}

void AParticleEffectManager::DestroyTextures()
{
  if (!m_pTextures) return;
  if (AMaterialLibraryManager* pManager = AMaterialLibraryManager::GetSingleton()) pManager->DestroyTextures(m_pTextures);
  if (AMaterialLibraryManager::List* pList = AMaterialLibraryManager::List::GetSingleton()) pList->DestroyLibrary(m_pTextures);
  m_pTextures = TNULL;
}

void AParticleEffectManager::CreateMaterials()
{
  // Made outside the drawing: a material is not registered while packets
  // wait in the order tables.
  AFXShader* pShader = AFXShader::GetSingleton();
  if (!pShader || !g_pParticleLibrary) return;
  for (TINT32 i = 0; i < g_pParticleLibrary->GetNumMaterials(); i++)
  {
    if (m_apMaterials[i]) continue;
    const AParticleLibrary::Material* pMaterial = g_pParticleLibrary->GetMaterial(i);
    AFXMaterial* pFX = pShader->CreateMaterial(TNULL);
    if (!pFX) continue;
    pFX->Create(pMaterial->iBlend);
    pFX->SetTexture(0, pMaterial->pTexture);
    pFX->SetTextureNum(1);
    m_apMaterials[i] = pFX;
  }
}

void AParticleEffectManager::DestroyMaterials()
{
  for (TINT32 i = 0; i < AParticleLibrary::MAX_MATERIALS; i++)
  {
    if (m_apMaterials[i]) m_apMaterials[i]->Destroy();
    m_apMaterials[i] = TNULL;
  }
}

const TString8& AParticleEffectManager::GetParticleLibraryName() const
{
  return g_pParticleLibrary ? g_pParticleLibrary->GetName() : s_oParticleEffectManagerNoLibrary;
}

// Effects

TINT32 AParticleEffectManager::FindEffectType(const char* a_szName) const
{
  if (g_pParticleLibrary) return g_pParticleLibrary->FindEffectType(a_szName);
  // No library loaded: the data has no effect type at all.
  TMissingData::Report(TMissingData::EFFECT_TYPE, a_szName);
  return -1;
}

AParticleEffect* AParticleEffectManager::CreateEffect(TINT32 a_iType, const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  const AParticleLibrary::EffectType* pType = g_pParticleLibrary ? g_pParticleLibrary->GetEffectType(a_iType) : TNULL;
  if (!pType) return TNULL;
  AParticleInstance* pInstance = AParticleInstance::Create(*pType);
  if (!pInstance) return TNULL;
  AParticleEffect* pEffect = new AParticleEffect(a_iType, *pType, pInstance, a_rPosition, a_rDirection);
  m_oEffects.PushBack(pEffect);
  // Effects are made outside the drawing: the type's material is made now.
  CreateMaterials();
  return pEffect;
}

void AParticleEffectManager::DestroyEffect(AParticleEffect* a_pEffect)
{
  if (!a_pEffect || !TVERIFY(m_oEffects.Find(a_pEffect))) return;
  a_pEffect->End();
  if (!m_bUpdating) FreeEffect(a_pEffect);
}

void AParticleEffectManager::DestroyAllEffects()
{
  if (m_bUpdating)
  {
    // Called from an end callback: every effect ends now and is freed
    // after the walk.
    for (auto it = m_oEffects.Begin(); it != m_oEffects.End(); ++it)
      if (!it->IsEnded()) it->End();
    return;
  }
  while (AParticleEffect* pEffect = m_oEffects.Head()) DestroyEffect(pEffect);
}
