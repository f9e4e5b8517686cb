// The hot-spot marker's drawing: its two ground quads (shared materials, one
// per quad slot, live while any marker lives) and its tinted model.
#include <string.h>

#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "GUI/T2GUI.h"
#include "GUI/T2GUIRenderer.h"
#include "Math/TMath.h"
#include "Render/ASkinMaterial.h"
#include "Render/AStaticInstanceMesh.h"
#include "Render/ASysMaterial.h"
#include "Render/ASysShader.h"
#include "Render/TModel.h"
#include "Render/TModelInstance.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TSceneObject.h"
#include "Services/ACameraService.h"
#include "Units/MiniGameUnits/AHotSpotMarker.h"

using namespace Vorlen;

ASysMaterial* AHotSpotMarker::ms_apMaterials[AHotSpotMarker::NUM_QUADS] = {};
TINT32 AHotSpotMarker::ms_iLiveCount = 0;

namespace {

// WriteQuad casts the locked vertex stream to this, so the order of the members is the layout in
// memory. The assert below checks the size alone, not the order.
struct HotSpotQuadVertex
{
  TFLOAT x, y, z;
  TUINT32 uiColour;
  TFLOAT u, v;
};
static_assert(sizeof(HotSpotQuadVertex) == ASysMesh::VERTEX_SIZE);

// Corners in drawing order: x and z in half sizes, then u and v.
constexpr TFLOAT kHotSpotQuadCorners[4][4] = {{-1.0f, 1.0f, 0.0f, 0.0f}, {-1.0f, -1.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, -1.0f, 1.0f, 1.0f}};
constexpr TUINT32 kHotSpotQuadPools = 100;

// Puts the vector in row 0 and leaves the other rows zero, so they add no colour when this is used
// as the light colour matrix.
TMatrix44 HotSpotRowMatrix(const TVector4& a_rRow)
{
  TMatrix44 oMatrix;
  memset(&oMatrix, 0, sizeof(oMatrix));
  oMatrix.SetBasisVector4(0, a_rRow);
  return oMatrix;
}

}  // namespace

ASysMaterial* AHotSpotMarker::GetSharedMaterial(TINT32 a_iSlot)
{
  return a_iSlot >= 0 && a_iSlot < NUM_QUADS ? ms_apMaterials[a_iSlot] : TNULL;
}

void AHotSpotMarker::DestroySharedMaterials()
{
  for (ASysMaterial*& rpMaterial : ms_apMaterials)
  {
    if (rpMaterial) rpMaterial->Destroy();
    // Cleared so that the next marker to be made builds the material afresh instead of binding a
    // destroyed one.
    rpMaterial = TNULL;
  }
}

// The mesh belongs to the caller, the material to the slot. Each failure after the mesh is made
// destroys it again before returning null.
ASysMesh* AHotSpotMarker::CreateQuadMesh(TINT32 a_iSlot, const char* a_szTexture)
{
  ASysShader* pShader = ASysShader::GetSingleton();
  if (!pShader || a_iSlot < 0 || a_iSlot >= NUM_QUADS) return TNULL;
  ASysMesh* pMesh = pShader->CreateMesh(TNULL);
  if (!pMesh) return TNULL;
  if (!pMesh->CreatePools(kHotSpotQuadPools, 4, 4))
  {
    pMesh->DestroyResource();
    return TNULL;
  }
  // Just the first call for a slot uses its texture name; later ones share the material already
  // there, whatever name they pass.
  if (!ms_apMaterials[a_iSlot])
  {
    ASysMaterial* pMaterial = pShader->CreateMaterial(TNULL);
    if (!pMaterial)
    {
      pMesh->DestroyResource();
      return TNULL;
    }
    pMaterial->Create(ASysMaterial::BLENDMODE(1));
    pMaterial->SetTextureNum(1);
    T2GUIRenderer* pGUI = T2GUI::GetRenderer();
    pMaterial->SetTexture(pGUI && a_szTexture ? pGUI->GetTexture(a_szTexture) : TNULL);
    ms_apMaterials[a_iSlot] = pMaterial;
  }
  pMesh->SetMaterial(ms_apMaterials[a_iSlot]);
  return pMesh;
}

// The buffer must be locked with room for four vertices and four indices. With an identity matrix
// and a half size of 2, the first corner lands at (-2, 0, 2) with u and v 0. Indices run 0 to 3,
// so the strip's two triangles share the edge between corners 1 and 2.
void AHotSpotMarker::WriteQuad(ASysMesh::LockBuffer& a_rLock, const TMatrix44& a_rMatrix, TFLOAT a_fHalfSize, TUINT32 a_uiColour)
{
  HotSpotQuadVertex* pVertices = reinterpret_cast<HotSpotQuadVertex*>(a_rLock.oVertices.apStreams[0]);
  for (TUINT16 i = 0; i < 4; i++)
  {
    const TFLOAT* pCorner = kHotSpotQuadCorners[i];
    TVector4 vAt;
    TMatrix44::TransformVector(vAt, a_rMatrix, TVector4(pCorner[0] * a_fHalfSize, 0.0f, pCorner[1] * a_fHalfSize, 1.0f));
    pVertices[i] = {vAt.x, vAt.y, vAt.z, a_uiColour, pCorner[2], pCorner[3]};
    a_rLock.oIndices.pBuffer[i] = i;
  }
}

void AHotSpotMarker::CreateDrawing()
{
  // Quads already made are kept, so a repeated Init fills in just the missing ones; the model is
  // treated the same way below.
  for (TINT32 i = 0; i < NUM_QUADS; i++)
    if (!m_apQuads[i]) m_apQuads[i] = CreateQuadMesh(i, QUAD_TEXTURES[i]);
  if (m_pModel) return;
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  m_pModel = pRepos ? pRepos->InstantiateNewModel(TPString8(MODEL_NAME), TNULL) : TNULL;
  if (!m_pModel) return;
  m_pModel->DisableSkinHDLighting();
  TSceneObject* pScene = m_pModel->GetSceneObject();
  // DrawTintedModel hands the transform a whole matrix at each draw, so it is put in matrix mode
  // here.
  if (pScene) pScene->GetTransform().SetMode(TTransformObject::Mode::Matrix);
  TModel* pModel = m_pModel->GetLoadedModel();
  TModelInstance* pInstance = pScene ? pScene->GetInstance() : TNULL;
  if (!pModel || !pInstance) return;
  const TModelLOD& rLOD = pModel->GetLOD(TUINT32(pInstance->GetLOD()));
  // Only the first mesh of the instance's current detail level has its material set up for
  // blending.
  TMaterial* pMaterial = rLOD.m_iNumMeshes > 0 && rLOD.m_ppMeshes[0] ? rLOD.m_ppMeshes[0]->GetMaterial() : TNULL;
  if (!pMaterial) return;
  pMaterial->SetFlags(1, TFALSE);
  if (pMaterial->IsA(&TGetClass(ASkinMaterial))) static_cast<ASkinMaterial*>(pMaterial)->SetBlendMode(1);
}

void AHotSpotMarker::DestroyDrawing()
{
  for (ASysMesh*& rpQuad : m_apQuads)
  {
    if (rpQuad) rpQuad->DestroyResource();
    rpQuad = TNULL;
  }
  // The instance goes back through the repository that created it, rather than being deleted here.
  if (m_pModel)
    if (AModelRepos* pRepos = AModelRepos::GetSingleton()) pRepos->DestroyModelInstance(m_pModel);
  m_pModel = TNULL;
}

// Colour, turn and scale are all baked into the vertices, so the quad is written again for each
// draw. A missing mesh or a failed lock draws nothing.
void AHotSpotMarker::DrawQuad(ASysMesh* a_pMesh, const TMatrix44& a_rMatrix, TUINT32 a_uiColour) const
{
  ASysMesh::LockBuffer oLock;
  if (!a_pMesh || !a_pMesh->Lock(oLock)) return;
  WriteQuad(oLock, a_rMatrix, m_fSize, a_uiColour);
  a_pMesh->Unlock(4, 4);
  a_pMesh->Validate();
  a_pMesh->Render();
}

void AHotSpotMarker::RenderRings(TFLOAT a_fDeltaTime)
{
  // Read once so that ring and glow share the same alpha. The flash itself moves on in
  // RenderModel, not here.
  const TUINT32 uiColour = GetRingColour();
  if (m_apQuads[QUAD_RING])
  {
    AdvanceRing(a_fDeltaTime);
    TMatrix44 oRing = TMatrix44::IDENTITY;
    oRing.SetTranslation(m_vPosition);
    oRing.RotateY(m_fRingAngle);
    DrawQuad(m_apQuads[QUAD_RING], oRing, uiColour);
  }
  if (m_apQuads[QUAD_GLOW])
  {
    TMatrix44 oGlow = TMatrix44::IDENTITY;
    oGlow.SetTranslation(m_vPosition);
    // The scale works on top of the half size in WriteQuad: a spot of size 2 at scale 0.5 has a
    // glow reaching 1 from its centre.
    oGlow.Scale(GetGlowScale());
    DrawQuad(m_apQuads[QUAD_GLOW], oGlow, uiColour);
  }
}

void AHotSpotMarker::RenderModel(TFLOAT a_fDeltaTime)
{
  if (m_pModel) DrawTintedModel();
  // Runs even without a model, so a marker whose model could not be made still finishes its flash.
  AdvanceFlash(a_fDeltaTime);
}

// Borrows the renderer's light colour, light direction and ambient colour for one draw and puts
// them back at the end. The checks that can give up come before the first change; a return added
// further down would have to restore whatever was set by then.
void AHotSpotMarker::DrawTintedModel()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TSceneObject* pScene = m_pModel->GetSceneObject();
  const AHotSpotDisplayData* pDisplay = m_pOwner ? m_pOwner->pHotSpotDisplay : TNULL;
  if (!pRenderer || !pScene || !pDisplay) return;
  const TUINT32 uiRGB = GetKindColour(m_iKind);
  // Each colour byte becomes 0 to 1: kind 1, 0xFFAF19, gives about (1.0, 0.686, 0.098).
  const TVector4 vTint(TFLOAT((uiRGB >> 16) & 0xFF) / 255.0f, TFLOAT((uiRGB >> 8) & 0xFF) / 255.0f, TFLOAT(uiRGB & 0xFF) / 255.0f, 1.0f);
  TRenderContext* pContext = pRenderer->GetCurrentContext();
  // Saved as copies, not references, because the renderer's own values are overwritten just below.
  const TMatrix44 oSavedColour = pRenderer->GetLightColour();
  const TVector4 vSavedAmbient = pContext ? pContext->GetAmbientColour() : TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  pRenderer->SetLightColourMatrix(HotSpotRowMatrix(vTint));
  if (pContext) pContext->SetAmbientColour(vTint);

  // The spot's size widens the model but leaves its height alone: a model width of 0.5 on a spot
  // of size 2 scales x and z by 1.
  const TFLOAT fWidth = pDisplay->fModelWidth * m_fSize;
  TMatrix44 oModel = TMatrix44::IDENTITY;
  oModel.SetTranslation(m_vPosition);
  oModel.Scale(fWidth, pDisplay->fModelHeight, fWidth);
  pScene->GetTransform().SetMatrix(oModel);

  const TMatrix44* pCamera = ACameraService::Get().GetCameraMatrix();
  TFLOAT fOpacity = pDisplay->fMaxOpacity;
  // Distance is measured flat, ignoring height. With a start of 10, a length of 20 and a maximum
  // of 0.8, a camera 8 away gives 0, 20 away gives 0.5, and 30 away would give 1 but is held at
  // 0.8. Without a camera or a fade length the maximum applies, which also avoids dividing by
  // zero.
  if (pCamera && pDisplay->fFadeLength > 0.0f)
  {
    const TVector4 vCamera = pCamera->GetTranslation();
    const TFLOAT fDx = vCamera.x - m_vPosition.x, fDz = vCamera.z - m_vPosition.z;
    const TFLOAT fBeyond = TMath::Sqrt(fDx * fDx + fDz * fDz) - pDisplay->fFadeStart;
    fOpacity = (fBeyond > 0.0f ? fBeyond : 0.0f) / pDisplay->fFadeLength;
    if (fOpacity > pDisplay->fMaxOpacity) fOpacity = pDisplay->fMaxOpacity;
  }
  pScene->GetFadeParams().y = fOpacity;
  pScene->EnableOpacity();

  const TMatrix44 oSavedDirection = pRenderer->GetLightDirection();
  TMatrix44 oDirection = oSavedDirection;
  if (pCamera)
  {
    const TMatrix44& rCamera = *pCamera;
    // Built from the camera's own axes, so the lighting on the model follows the view as the
    // camera turns.
    TVector4 vLight = rCamera.AsBasisVector4(0) + rCamera.AsBasisVector4(1) - rCamera.AsBasisVector4(2);
    vLight.w = 0.0f;
    // A zero vector has no direction to normalise, so it is left as it is.
    if (vLight.MagnitudeSq() > 0.0f) vLight.Normalise();
    TModel* pModel = m_pModel->GetLoadedModel();
    const TModelLOD* pLOD = pModel ? &pModel->GetLOD(0) : TNULL;
    const TMesh* pMesh = pLOD && pLOD->m_iNumMeshes > 0 ? pLOD->m_ppMeshes[0] : TNULL;
    // Any mesh other than a static instance mesh, or none at all, gets the light vector multiplied
    // by the model's scale. This comes after normalising, so the vector passed on is generally not
    // of unit length.
    if (!pMesh || !pMesh->IsA(&TGetClass(AStaticInstanceMesh)))
    {
      vLight.x *= fWidth;
      vLight.y *= pDisplay->fModelHeight;
      vLight.z *= fWidth;
    }
    oDirection.SetBasisVector4(0, vLight);
  }
  // Without a camera this sets the same direction that was saved.
  pRenderer->SetLightDirectionMatrix(oDirection);

  // Skeleton updating is forced on for this draw and switched off again only if it was off before.
  const TBOOL bSkeleton = pScene->IsSkeletonUpdateEnabled();
  pScene->EnableSkeletonUpdate();
  pScene->Render(0, TVector3(m_vPosition.x, m_vPosition.y, m_vPosition.z));
  if (!bSkeleton) pScene->DisableSkeletonUpdate();

  // Opacity is simply turned off, while the lighting returns to its saved values so that later
  // draws are not tinted.
  pRenderer->SetLightDirectionMatrix(oSavedDirection);
  pScene->DisableOpacity();
  if (pContext) pContext->SetAmbientColour(vSavedAmbient);
  pRenderer->SetLightColourMatrix(oSavedColour);
}
