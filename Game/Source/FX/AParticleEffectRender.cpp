// The particle effects drawn through the effects shader family: every shown
// effect is one effects mesh bound to its own skeleton instance. A particle
// is a quad facing the camera on a bone of its own (the bone carries its
// place and size), 28 bones to a sub-mesh; a flat quad is one bone, the
// effect's matrix. The effect's colour is the light of its packet.
#include "FX/AParticleEffectManager.h"

#include "FX/AParticleEmitter.h"
#include "FX/AParticleLibrary.h"
#include "Platform/DX8/AFXShaderHAL.h"
#include "Render/AFXMaterial.h"
#include "Render/AFXMesh.h"
#include "Render/ARenderer.h"
#include "Render/ASkinVertexBlend.h"
#include "Render/TIndexFactoryResourceInterface.h"
#include "Render/TIndexPoolResourceInterface.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TSkeletonInstance.h"

using namespace Vorlen;

namespace {

// The division leaves no remainder, which the assertion below keeps true, so the sub-meshes
// together offer exactly one bone slot for each particle an effect may hold.
constexpr TINT32 kParticleRenderSubMeshes = AParticleEffectManager::MAX_PARTICLES_PER_EFFECT / AParticleEffectManager::BONES_PER_SUBMESH;
// A strip of 28 quads: four indices each, two joining each to the next.
constexpr TUINT16 kParticleRenderStripIndices = 4 * AParticleEffectManager::BONES_PER_SUBMESH + 2 * (AParticleEffectManager::BONES_PER_SUBMESH - 1);
// Index pools of strips, dynamic: written every frame.
constexpr TUINT16 kParticleRenderIndexPoolFlags = 8 | 4;

// With a remainder the last quads would belong to no sub-mesh: 100 particles at 28 bones would
// give 3 sub-meshes, which cover only 84 quads.
static_assert(AParticleEffectManager::MAX_PARTICLES_PER_EFFECT % AParticleEffectManager::BONES_PER_SUBMESH == 0);

// The corners of a quad in its bone's space, in strip order, and their
// texture coordinates: a camera-facing one in x-y, a flat one in x-z.
const TFLOAT kParticleRenderCorners[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}};
// Entry for entry with the corners above. The second texture coordinate runs against the corner's
// second coordinate: the corner (-0.5, -0.5) takes (0, 1), and the edge at +0.5 takes 0.
const TFLOAT kParticleRenderUVs[4][2] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};

// Writes the four vertices of quad a_iQuad at a unit size around the origin. Size, place and
// facing are left to the bone, so a vertex depends only on the quad's number and on whether it is
// flat.
void ParticleRenderQuad(ASkinVertexBlend::SkinVertex* a_pVertices, TINT32 a_iQuad, TBOOL a_bFlat)
{
  for (TINT32 k = 0; k < 4; k++)
  {
    ASkinVertexBlend::SkinVertex& rVertex = a_pVertices[a_iQuad * 4 + k];
    // The locked memory may hold anything, so the fields not set below, among them the third
    // position coordinate, start from zero here.
    rVertex = ASkinVertexBlend::SkinVertex{};
    rVertex.aPosition[0] = kParticleRenderCorners[k][0];
    rVertex.aPosition[a_bFlat ? 2 : 1] = kParticleRenderCorners[k][1];
    // The whole weight lies on the first bone; the quad moves rigidly with it.
    rVertex.auiWeights[0] = 255;
    // The bone is named by its slot within the sub-mesh, times three, and not by its number in the
    // skeleton. Quad 30 has slot 30 % 28 = 2 and stores 6; the largest value, 3 * 27 = 81, fits
    // the byte. FillStrips fills the table that leads from the slot back to bone 30.
    rVertex.auiBones[0] = TUINT8(3 * (a_iQuad % AParticleEffectManager::BONES_PER_SUBMESH));
    rVertex.aUV[0] = kParticleRenderUVs[k][0];
    rVertex.aUV[1] = kParticleRenderUVs[k][1];
  }
}

// The light of an effect's packet: its colour times its first emitter's.
TVector4 ParticleRenderLight(const AParticleEffect& a_rEffect)
{
  TUINT32 uiColour = a_rEffect.GetColour();
  const AParticleLibrary::EffectType& rType = a_rEffect.GetEffectType();
  // A type without emitters, such as a flat quad read from the library file, takes white here,
  // which leaves the effect's own colour unchanged.
  const TUINT32 uiTint = rType.iNumEmitters > 0 ? rType.aEmitters[0].uiColour : 0xFFFFFFFFu;
  TFLOAT afChannels[3];
  for (TINT32 i = 0; i < 3; i++)
  {
    // The shifts are 16, 8 and 0, so red comes first and blue last; the top byte of either colour
    // is not read.
    const TUINT32 uiShift = TUINT32(16 - 8 * i);
    // Both bytes run to 255, so dividing by 255 * 255 keeps the product between 0 and 1: 128 times
    // 255 gives about 0.502.
    afChannels[i] = TFLOAT((uiColour >> uiShift) & 0xFF) * TFLOAT((uiTint >> uiShift) & 0xFF) / (255.0f * 255.0f);
  }
  return TVector4(afChannels[0], afChannels[1], afChannels[2], 0.0f);
}

}  // namespace

void AParticleEffectManager::CreateShadersWithEffects(ARenderer*)
{
  ARenderer::CreateDefaultShaders(ARenderer::SHADERMASK_ALL);
  // An existing effects shader is kept; the default shaders above are asked for on every call.
  if (AFXShader::IsSingletonCreated()) return;
  AFXShaderHAL* pShader = new AFXShaderHAL;
  pShader->Create();
}

// Draws the effects one after the other in list order. For each the bones and vertices are filled
// first, then the strips, which need the quad count, and only then are the skeleton and light put
// into the context for the mesh to be drawn with.
void AParticleEffectManager::Render()
{
  AFXShader* pShader = AFXShader::GetSingleton();
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TRenderContext* pContext = pRenderer ? pRenderer->GetCurrentContext() : TNULL;
  // Nothing in the context has been changed yet, so leaving here needs no restoring.
  if (!pShader || !pContext || !g_pParticleLibrary || m_oEffects.IsEmpty()) return;
  // The family's high end draws the skin vertices through a plain vertex
  // format, without their bones: the quads are placed by their bones only on
  // the processor's path.
  if (pShader->IsHighEndSkinning()) pShader->EnableHighEndSkinning(TFALSE);

  // The matrices and the light are copied, since the loop overwrites the context's own; all three
  // settings go back after it, so what is drawn next does not inherit the last effect's.
  const TMatrix44 oModelView = pContext->GetModelViewMatrix();
  const TVector4 vAmbient = pContext->GetAmbientColour();
  TSkeletonInstance* pSkeleton = pContext->GetSkeletonInstance();
  // The bones already hold world places, so the camera alone serves as the model-view matrix for
  // all effects. FillParticles also takes the camera's axes from it.
  const TMatrix44 oCamera = pContext->GetWorldViewMatrix();
  pContext->SetModelViewMatrix(oCamera);
  for (auto it = m_oEffects.Begin(); it != m_oEffects.End(); ++it)
  {
    AParticleEffect* pEffect = &*it;
    // PrepareMesh stands last in the test, so an ended effect or one with a colour word of 0 gets
    // no mesh made for it.
    if (pEffect->IsEnded() || pEffect->GetColour() == 0 || !PrepareMesh(pEffect)) continue;
    const TBOOL bQuad = pEffect->GetEffectType().iKind == AParticleLibrary::TYPE_QUAD;
    // Its owner may have moved its matrix since the update.
    if (bQuad) pEffect->UpdateWorldMatrix();
    const TINT32 iQuads = bQuad ? FillQuad(pEffect) : FillParticles(pEffect, oCamera);
    // Either there is no live particle or the vertex pool could not be locked; the effect is left
    // out for this frame and tried again on the next.
    if (iQuads == 0) continue;
    FillStrips(pEffect, iQuads);
    pContext->SetSkeletonInstance(pEffect->GetSkeletonInstance());
    pContext->SetAmbientColour(ParticleRenderLight(*pEffect));
    pEffect->GetMesh()->Render();
  }
  pContext->SetSkeletonInstance(pSkeleton);
  pContext->SetAmbientColour(vAmbient);
  pContext->SetModelViewMatrix(oModelView);
}

// Builds the mesh when the effect is first drawn and not when it starts. The mesh has room for the
// most quads the effect can ever show, so later frames only rewrite its contents.
TBOOL AParticleEffectManager::PrepareMesh(AParticleEffect* a_pEffect)
{
  if (a_pEffect->GetMesh()) return TTRUE;
  const AParticleLibrary::EffectType& rType = a_pEffect->GetEffectType();
  // A type may carry the material index -1 for none; that or any other index outside the table
  // gives null here, and the effect is not drawn.
  AFXMaterial* pMaterial = rType.iMaterial >= 0 && rType.iMaterial < AParticleLibrary::MAX_MATERIALS ? m_apMaterials[rType.iMaterial] : TNULL;
  AFXShader* pShader = AFXShader::GetSingleton();
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TResource* pFactory = pRenderer ? pRenderer->GetSystemResource(TRenderInterface::SYSRESOURCE_IFSYS) : TNULL;
  TSkeleton* pSkeleton = rType.iKind == AParticleLibrary::TYPE_QUAD ? m_pQuadSkeleton : m_pParticleSkeleton;
  // The factory's class is checked because it is cast without a further check when the index pools
  // are made.
  if (!pMaterial || !pShader || !pSkeleton || !pFactory || !pFactory->IsA(&TGetClass(TIndexFactoryResourceInterface))) return TFALSE;

  const TBOOL bQuad = rType.iKind == AParticleLibrary::TYPE_QUAD;
  const TUINT16 uiSubMeshes = bQuad ? 1 : TUINT16(kParticleRenderSubMeshes);
  AFXMesh* pMesh = pShader->CreateMesh(TNULL);
  if (!pMesh) return TFALSE;
  a_pEffect->SetMesh(pMesh);
  if (!pMesh->Create(0, TUINT16(bQuad ? 4 : 4 * MAX_PARTICLES_PER_EFFECT), uiSubMeshes)) return TFALSE;
  // Each sub-mesh gets an index pool of its own, since FillStrips locks and fills them one by one.
  // A full strip takes 4 * 28 + 2 * 27 = 166 indices, a flat quad 4.
  for (TUINT16 i = 0; i < uiSubMeshes; i++)
    pMesh->GetSubMesh(i)->pIndexPool =
        static_cast<TIndexFactoryResourceInterface*>(pFactory)->CreatePoolResource(bQuad ? 4 : kParticleRenderStripIndices, kParticleRenderIndexPoolFlags);
  pMesh->SetMaterial(pMaterial);
  pMesh->Validate();
  a_pEffect->SetSkeletonInstance(pSkeleton->CreateInstance(TFALSE));
  return a_pEffect->GetSkeletonInstance() != TNULL;
}

// Gives back what PrepareMesh made and clears both pointers, so that an effect drawn again
// afterwards gets a new mesh and skeleton instance.
void AParticleEffectManager::ReleaseDrawing(AParticleEffect* a_pEffect)
{
  if (AFXMesh* pMesh = a_pEffect->GetMesh())
  {
    // The material is the manager's.
    pMesh->SetMaterial(TNULL);
    static_cast<TMesh*>(pMesh)->DestroyResource();
    a_pEffect->SetMesh(TNULL);
  }
  TSkeletonInstance::Delete(a_pEffect->GetSkeletonInstance());
  a_pEffect->SetSkeletonInstance(TNULL);
}

// Returns the number of quads to draw: 1, or 0 when the vertex pool cannot be locked, in which
// case the bone keeps its old matrix.
TINT32 AParticleEffectManager::FillQuad(AParticleEffect* a_pEffect)
{
  AFXMesh* pMesh = a_pEffect->GetMesh();
  TVertexPoolResourceInterface::LockBuffer oLock;
  if (!pMesh->Lock(oLock)) return 0;
  ParticleRenderQuad(reinterpret_cast<ASkinVertexBlend::SkinVertex*>(oLock.apStreams[0]), 0, TTRUE);
  pMesh->Unlock(4);
  TMatrix44 oSize = TMatrix44::IDENTITY;
  oSize.Scale(a_pEffect->GetEffectType().fSize);
  // Size and place go into bone 0 alone. With an fSize of 4 the corners at 0.5 lie 2 units from
  // the centre, before any scale in the effect's matrix.
  a_pEffect->GetSkeletonInstance()->GetBones()[0].m_Transform.Multiply(oSize, a_pEffect->GetWorldMatrix());
  return 1;
}

// Gives every live particle the next free bone and the quad of the same number, so the quads lie
// without gaps across entries and lists. Returns how many were filled, which FillStrips then
// shares out among the sub-meshes.
TINT32 AParticleEffectManager::FillParticles(AParticleEffect* a_pEffect, const TMatrix44& a_rCamera)
{
  AParticleInstance* pInstance = a_pEffect->GetParticleInstance();
  if (pInstance->GetNumParticles() == 0) return 0;
  AFXMesh* pMesh = a_pEffect->GetMesh();
  TVertexPoolResourceInterface::LockBuffer oLock;
  if (!pMesh->Lock(oLock)) return 0;
  ASkinVertexBlend::SkinVertex* pVertices = reinterpret_cast<ASkinVertexBlend::SkinVertex*>(oLock.apStreams[0]);
  TSkeletonInstanceBone* pBones = a_pEffect->GetSkeletonInstance()->GetBones();
  // The camera's axes in the world: the columns of the world-view rotation.
  const TVector3 vRight(a_rCamera.m_f11, a_rCamera.m_f21, a_rCamera.m_f31);
  const TVector3 vUp(a_rCamera.m_f12, a_rCamera.m_f22, a_rCamera.m_f32);
  const TVector3 vBack(a_rCamera.m_f13, a_rCamera.m_f23, a_rCamera.m_f33);
  TINT32 iQuads = 0;
  for (TINT32 e = 0; e < AParticleInstance::MAX_ENTRIES; e++)
  {
    // An entry whose emitter has finished holds null and is passed over.
    const AParticleEmitter* pEmitter = pInstance->GetEntry(e).pObject;
    for (const AParticleList* pList = pEmitter ? pEmitter->GetLists() : TNULL; pList; pList = pList->pNext)
    {
      // The mesh has vertices for just MAX_PARTICLES_PER_EFFECT quads, so the count is tested
      // before each write; particles beyond it are not drawn.
      for (TINT32 i = 0; i < pList->iCount && iQuads < MAX_PARTICLES_PER_EFFECT; i++, iQuads++)
      {
        const AParticle& rParticle = *pList->apParticles[i];
        const TFLOAT fSize = pEmitter->GetSize(rParticle);
        TMatrix44& rBone = pBones[iQuads].m_Transform;
        // The corner's x runs along this row and its y along the next. A size of 2 puts the
        // corners one unit to either side of the particle.
        rBone.AsBasisVector4(0) = TVector4(vRight.x * fSize, vRight.y * fSize, vRight.z * fSize, 0.0f);
        rBone.AsBasisVector4(1) = TVector4(vUp.x * fSize, vUp.y * fSize, vUp.z * fSize, 0.0f);
        // Not scaled, as the corners of a camera-facing quad have z = 0 and this row adds nothing
        // to them.
        rBone.AsBasisVector4(2) = TVector4(vBack.x, vBack.y, vBack.z, 0.0f);
        rBone.AsBasisVector4(3) = TVector4(rParticle.vPosition.x, rParticle.vPosition.y, rParticle.vPosition.z, 1.0f);
        ParticleRenderQuad(pVertices, iQuads, TFALSE);
      }
    }
  }
  pMesh->Unlock(TUINT32(iQuads * 4));
  return iQuads;
}

// Splits the first a_iNumQuads quads into runs of 28, one for each sub-mesh, and rewrites its bone
// table, vertex range and strip. Sub-meshes past the last quad are emptied, or they would still
// show quads of an earlier frame.
void AParticleEffectManager::FillStrips(AParticleEffect* a_pEffect, TINT32 a_iNumQuads)
{
  AFXMesh* pMesh = a_pEffect->GetMesh();
  for (TUINT16 s = 0; s < pMesh->GetNumSubMeshes(); s++)
  {
    ASkinSubMesh* pSubMesh = pMesh->GetSubMesh(s);
    const TINT32 iFirst = s * BONES_PER_SUBMESH;
    TINT32 iCount = a_iNumQuads - iFirst;
    // For 40 quads the first sub-mesh takes 28 and the second 40 - 28 = 12; a third would come to
    // -16 and is held at 0.
    iCount = iCount < 0 ? 0 : (iCount > BONES_PER_SUBMESH ? BONES_PER_SUBMESH : iCount);
    // Counted from the start of the vertex pool that all sub-meshes share: for 40 quads 112, then
    // 160. An empty sub-mesh also gets 160, the end of the vertices in use.
    pSubMesh->uiVertexRangeEnd = TUINT16(4 * (iCount > 0 ? iFirst + iCount : a_iNumQuads));
    pSubMesh->uiNumBones = TUINT32(iCount);
    for (TINT32 b = 0; b < iCount; b++) pSubMesh->auiBones[b] = TUINT32(iFirst + b);
    TIndexPoolResourceInterface* pIndexPool = pSubMesh->pIndexPool;
    TIndexPoolResourceInterface::LockBuffer oLock;
    if (!pIndexPool || !pIndexPool->Lock(&oLock) || !oLock.pBuffer)
    {
      if (pIndexPool) pIndexPool->Unlock(0);
      continue;
    }
    TUINT16* pIndices = oLock.pBuffer;
    TUINT16 uiNumIndices = 0;
    for (TINT32 q = 0; q < iCount; q++)
    {
      // The index counts from the start of the whole mesh, not of the sub-mesh: the third quad of
      // the second sub-mesh starts at 4 * (28 + 2) = 120.
      const TUINT16 uiBase = TUINT16(4 * (iFirst + q));
      // Two repeated indices join the quads by triangles of no area.
      if (q > 0)
      {
        // Two quads give 0 1 2 3 3 4 4 5 6 7. With two joining indices each quad starts at an even
        // place in the strip, so its triangles keep the same winding.
        pIndices[uiNumIndices] = pIndices[uiNumIndices - 1];
        uiNumIndices++;
        pIndices[uiNumIndices++] = uiBase;
      }
      for (TUINT16 k = 0; k < 4; k++) pIndices[uiNumIndices++] = TUINT16(uiBase + k);
    }
    // A strip of n quads has 6n - 2 indices, 166 for 28, which just fills the pool; an empty
    // sub-mesh hands back 0.
    pIndexPool->Unlock(uiNumIndices);
  }
}
