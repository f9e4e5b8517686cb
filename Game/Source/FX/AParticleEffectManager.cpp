#include "FX/AParticleEffectManager.h"

#include "FX/AParticleLibrary.h"
#include "Render/ASysMaterial.h"
#include "Render/ASysMesh.h"
#include "Render/ASysShader.h"
#include "Render/AShadowManager.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"

using namespace Vorlen;

TDEFINE_CLASS(AParticleEffectManager, TTask, 0, 1)

namespace {

const TString8 s_oNoLibrary;

// A sprite: the unit square of the x-z plane, as a list of two triangles.
const TFLOAT kCorners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
const TFLOAT kUVs[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
const TUINT16 kQuad[6] = {0, 1, 2, 2, 1, 3};

struct SpriteVertex
{
  TFLOAT x, y, z;
  TUINT32 uiColour;
  TFLOAT u, v;
};
static_assert(sizeof(SpriteVertex) == 24);

}  // namespace

AParticleEffectManager::AParticleEffectManager()
    : m_apSpriteMaterials(new ASysMaterial*[AParticleLibrary::MAX_EFFECT_TYPES]()),
      m_apSpriteMeshes(new ASysMesh*[AParticleLibrary::MAX_EFFECT_TYPES]())
{
}

AParticleEffectManager::~AParticleEffectManager()
{
  DestroyParticleLibrary();
  delete[] m_apSpriteMaterials;
  delete[] m_apSpriteMeshes;
}

TBOOL AParticleEffectManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  m_iNumUpdates++;
  if (AShadowManager* pShadows = AShadowManager::GetSingleton()) pShadows->Update();
  return TTask::OnUpdate(a_fDeltaTime);
}

void AParticleEffectManager::LoadParticleLibrary(const char* a_szName)
{
  DestroyParticleLibrary();
  new AParticleLibrary(a_szName);
}

void AParticleEffectManager::DestroyParticleLibrary()
{
  DestroyAllEffects();
  DestroySprites();
  delete g_pParticleLibrary;
}

const TString8& AParticleEffectManager::GetParticleLibraryName() const
{
  return g_pParticleLibrary ? g_pParticleLibrary->GetName() : s_oNoLibrary;
}

TINT32 AParticleEffectManager::FindEffectType(const char* a_szName) const
{
  return g_pParticleLibrary ? g_pParticleLibrary->FindEffectType(a_szName) : -1;
}

AParticleEffect* AParticleEffectManager::CreateEffect(TINT32 a_iType, const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  if (!g_pParticleLibrary || a_iType < 0 || a_iType >= g_pParticleLibrary->GetNumEffectTypes()) return TNULL;
  AParticleEffect* pEffect = new AParticleEffect(a_iType, a_rPosition, a_rDirection);
  m_oEffects.PushBack(pEffect);
  CreateSprite(a_iType);
  return pEffect;
}

void AParticleEffectManager::DestroyEffect(AParticleEffect* a_pEffect)
{
  if (!a_pEffect || !TVERIFY(m_oEffects.Find(a_pEffect))) return;
  a_pEffect->T2GenericDList::Node::Remove();
  a_pEffect->End();
  delete a_pEffect;
}

void AParticleEffectManager::DestroyAllEffects()
{
  while (AParticleEffect* pEffect = m_oEffects.Head()) DestroyEffect(pEffect);
}

void AParticleEffectManager::CreateSprite(TINT32 a_iType)
{
  // Made with the type's first effect: a material is not registered while
  // packets wait in the order tables.
  ASysShader* pShader = ASysShader::GetSingleton();
  TTexture* pTexture = g_pParticleLibrary ? g_pParticleLibrary->GetEffectTexture(a_iType) : TNULL;
  if (!pShader || !pTexture || m_apSpriteMaterials[a_iType]) return;
  ASysMaterial* pMaterial = pShader->CreateMaterial(TNULL);
  pMaterial->Create(ASysMaterial::BLENDMODE(1));
  pMaterial->SetTexture(pTexture);
  pMaterial->SetTextureNum(1);
  pMaterial->SetFlags(1, TTRUE);
  m_apSpriteMaterials[a_iType] = pMaterial;
  ASysMesh* pMesh = pShader->CreateMesh(TNULL);
  pMesh->CreatePools(ASysMesh::POOLFLAGS_VERTEX4 | ASysMesh::POOLFLAGS_INDEX4, MAX_SPRITES_PER_TYPE * 4, MAX_SPRITES_PER_TYPE * 6);
  pMesh->SetMaterial(pMaterial);
  m_apSpriteMeshes[a_iType] = pMesh;
}

void AParticleEffectManager::DestroySprites()
{
  for (TINT32 i = 0; i < AParticleLibrary::MAX_EFFECT_TYPES; i++)
  {
    if (m_apSpriteMeshes[i]) m_apSpriteMeshes[i]->DestroyResource();
    if (m_apSpriteMaterials[i]) m_apSpriteMaterials[i]->Destroy();
    m_apSpriteMeshes[i] = TNULL;
    m_apSpriteMaterials[i] = TNULL;
  }
}

void AParticleEffectManager::Render()
{
  ASysShader* pShader = ASysShader::GetSingleton();
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TRenderContext* pContext = pRenderer ? pRenderer->GetCurrentContext() : TNULL;
  if (!pShader || !pContext || !g_pParticleLibrary || m_oEffects.IsEmpty()) return;

  const TMatrix44 oModelView = pContext->GetModelViewMatrix();
  pContext->SetModelViewMatrix(pContext->GetWorldViewMatrix());
  for (TINT32 iType = 0; iType < g_pParticleLibrary->GetNumEffectTypes(); iType++)
  {
    if (!m_apSpriteMeshes[iType]) continue;
    ASysMesh* pMesh = m_apSpriteMeshes[iType];
    ASysMesh::LockBuffer oLock;
    TINT32 iSprites = 0;
    for (auto it = m_oEffects.Begin(); it != m_oEffects.End() && iSprites < MAX_SPRITES_PER_TYPE; ++it)
    {
      if (it->GetType() != iType) continue;
      if (iSprites == 0 && !pMesh->Lock(oLock)) break;
      const TMatrix44& rMatrix = it->GetModelInstance()->GetMatrix();
      SpriteVertex* pVertices = reinterpret_cast<SpriteVertex*>(oLock.oVertices.apStreams[0]) + iSprites * 4;
      for (TINT32 k = 0; k < 4; k++)
      {
        TVector3 vPosition;
        TMatrix44::TransformVector(vPosition, rMatrix, TVector3(kCorners[k][0], 0.0f, kCorners[k][1]));
        pVertices[k] = {vPosition.x, vPosition.y, vPosition.z, 0xFFFFFFFFu, kUVs[k][0], kUVs[k][1]};
      }
      for (TINT32 k = 0; k < 6; k++) oLock.oIndices.pBuffer[iSprites * 6 + k] = TUINT16(iSprites * 4 + kQuad[k]);
      iSprites++;
    }
    if (iSprites == 0) continue;
    pMesh->Unlock(TUINT32(iSprites * 4), TUINT32(iSprites * 6));
    pMesh->Validate();
    pMesh->Render();
  }
  pContext->SetModelViewMatrix(oModelView);
}
