// Drawing the terrain: the sections the current one shows, at their level
// of detail; world models through their cell visibility, mesh by mesh with
// the lights of the glow viewport; and the night lights that follow the
// game clock.
#include "Helpers/AGameTimeManager.h"
#include "Platform/DX8/AWorldMaterialHAL.h"
#include "Platform/DX8/AWorldShaderHAL.h"
#include "Render/AGlowViewport.h"
#include "Render/AWorldMesh.h"
#include "Render/TMaterial.h"
#include "Render/TMesh.h"
#include "Render/TModel.h"
#include "Render/TModelInstance.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TSceneObject.h"
#include "Render/TSkeletonInstance.h"
#include "Terrain/ATerrainInterface.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

namespace {

// On and off hours of the night-light slots (an end past 24 runs into the
// next morning).
const TFLOAT s_afLightOn[ATerrainInterface::NUM_LIGHT_MAGS] = {20.71f, 20.0f, 20.0f, 20.0f, 21.71f, -1.0f, 20.5f, -1.0f, 20.5f, -1.0f, 20.5f, -1.0f};
// An hour earlier than a slot's start is read as the next day, so slot 4 (21.71 to 30.0) is still
// on at 2:00, taken as 26.0, and ends at 6:00. A start of -1 lies before every clock hour, so such
// a slot is already past its fade-in at midnight.
const TFLOAT s_afLightOff[ATerrainInterface::NUM_LIGHT_MAGS] = {21.72f, 22.0f, 23.0f, 24.0f, 30.0f, 6.0f, 29.5f, 5.5f, 29.5f, 5.5f, 29.5f, 5.5f};
// The lit colour: (0.5, 0.5, 0.3254902) at 0.6.
const TVector4 kLitColour(0.3f, 0.3f, 0.19529410f, 1.0f);

// Null while there is no renderer; the callers test for that and draw nothing.
TRenderContext* TerrainInterfaceRenderCurrentContext()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  return pRenderer ? pRenderer->GetCurrentContext() : TNULL;
}

AWorldShaderHAL* WorldShader()
{
  AWorldShader* pShader = AWorldShader::GetSingleton();
  // The class is checked before the downcast. With another kind of world shader, or none, the
  // result is null and the callers leave the colours and order tables alone.
  return pShader && pShader->IsA(&TGetClass(AWorldShaderHAL)) ? static_cast<AWorldShaderHAL*>(pShader) : TNULL;
}

TBOOL HasPrefix(const char* a_szName, const char* a_szPrefix)
{
  const TUINT32 uiLength = T2String8::Length(a_szPrefix);
  // The length test comes first, so a name shorter than the prefix never matches. Case is ignored.
  return T2String8::Length(a_szName) >= uiLength && T2String8::CompareNoCase(a_szName, a_szPrefix, uiLength) == 0;
}

// The text from a_uiOffset on begins with a_szPrefix.
TBOOL HasPrefixAt(const char* a_szName, TUINT32 a_uiOffset, const char* a_szPrefix)
{
  // The length test keeps the advanced pointer inside the string. With names that begin with
  // "ws_light" (8 characters), offset 8 is the text right after it, offset 10 skips two more
  // characters, and offset 13 is one past a "cone" that starts at 8.
  return T2String8::Length(a_szName) >= a_uiOffset && HasPrefix(a_szName + a_uiOffset, a_szPrefix);
}

TMesh* GetMesh(const CellMeshSphere* a_pMeshSphere)
{
  // Either link may be null: the sphere may have no definition, and the definition no mesh.
  TZMVWorldMesh* pDefinition = a_pMeshSphere->m_pMesh.Get();
  return pDefinition ? pDefinition->m_pMesh.Get() : TNULL;
}

// The mesh's sphere turned as the terrain model is (x, -z, y), its lights
// from the glow viewport.
void SetupLights(const CellMeshSphere* a_pMeshSphere, TRenderContext* a_pContext)
{
  const TSphere& rSphere = a_pMeshSphere->m_oBoundingSphere;
  // A centre of (1, 2, 3) becomes (1, -3, 2); the radius is unchanged by the turn. The glow
  // viewport and the lighting bounds must both get this turned sphere, or the lights would be
  // chosen for another place than the one drawn.
  const TSphere oSphere(rSphere.GetOrigin().x, -rSphere.GetOrigin().z, rSphere.GetOrigin().y, rSphere.GetRadius());
  TLightIDList oLights;
  if (AGlowViewport* pGlow = AGlowViewport::GetSingleton()) pGlow->GetInfluencingLightIDs(oSphere, oLights);
  // Lights add up in the context, so those of an earlier draw go first.
  a_pContext->ClearLightIDs();
  // An entry with bit 0x80 set is passed over and not handed to the context as a light.
  for (TINT32 i = 0; i < TLightIDList::MAX_NUM_LIGHTS; i++)
    if ((oLights[i] & 0x80) == 0) a_pContext->AddLight(oLights[i]);
  a_pContext->SetLightingBounds(oSphere);
}

void DrawLitMesh(const CellMeshSphere* a_pMeshSphere)
{
  TRenderContext* pContext = TerrainInterfaceRenderCurrentContext();
  if (!pContext) return;
  SetupLights(a_pMeshSphere, pContext);
  if (TMesh* pMesh = GetMesh(a_pMeshSphere)) pMesh->Render();
  // The lights belong to this mesh alone; left in place they would also fall on whatever is drawn
  // next.
  pContext->ClearLightIDs();
}

// The usual mesh callback of a world model. WorldRenderMethod compares against this very function
// to decide whether the night variant may take its place.
void LightingMeshCallback(const CellMeshSphere* a_pMeshSphere, AWorldVIS::RenderContext*)
{
  if (!TVERIFY_TEXT(a_pMeshSphere != TNULL, "TDebug_IsValidAddress( a_pMeshSphere )", "TASSERT")) return;
  DrawLitMesh(a_pMeshSphere);
}

void NightLightMeshCallback(const CellMeshSphere* a_pMeshSphere, AWorldVIS::RenderContext*)
{
  if (!TVERIFY_TEXT(a_pMeshSphere != TNULL, "TDebug_IsValidAddress( a_pMeshSphere )", "TASSERT")) return;
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  TMesh* pMesh = GetMesh(a_pMeshSphere);
  TMaterial* pMaterial = pMesh ? pMesh->GetMaterial() : TNULL;
  // Used for meshes whose material is in no slot; it equals the peak that UpdateNightMaterials
  // writes, so they look like a night light that is fully on.
  TFLOAT fMagnitude = 0.6f;
  // The slots keep a material's address: its name tells it is the one.
  const TBOOL bNightMaterial = pMaterial && (HasPrefix(pMaterial->GetName(), "ws_light") || HasPrefix(pMaterial->GetName(), "ws_nightlight"));
  for (TINT32 i = 0; pTerrain && bNightMaterial && i < ATerrainInterface::NUM_LIGHT_MAGS; i++)
  {
    // The first slot holding the material decides. For a material kept in two slots, such as 4 and
    // 5, it is the magnitude of the lower one that counts.
    if (pTerrain->GetNightMaterial(i) != pMaterial) continue;
    fMagnitude = pTerrain->GetLightMag(i);
    // A light that is off is not drawn at all, rather than drawn black.
    if (fMagnitude <= 0.0f) return;
    break;
  }
  if (AWorldShaderHAL* pShader = WorldShader())
  {
    // At magnitude 0.6 the lit colour (0.3, 0.3, 0.195) becomes about (0.18, 0.18, 0.117). The
    // fourth component is not scaled.
    const TVector4 vColour(kLitColour.x * fMagnitude, kLitColour.y * fMagnitude, kLitColour.z * fMagnitude, kLitColour.w);
    // The colours are not put back here: each later mesh of the node sets its own through this
    // callback, and RenderNode restores the defaults after a lit node.
    pShader->SetColours(vColour, vColour);
  }
  DrawLitMesh(a_pMeshSphere);
}

// The custom render method of world models: the node's visibility draws the
// meshes of cell 0.
void WorldRenderMethod(TModelInstance* a_pInstance, void* a_pUserData)
{
  // The user data is the node that SetupRendering registered, so that node has to stay alive for
  // as long as the instance can be rendered.
  ATerrainSection::ModelNode* pNode = static_cast<ATerrainSection::ModelNode*>(a_pUserData);
  TModel* pModel = a_pInstance ? a_pInstance->GetModel() : TNULL;
  TRenderContext* pContext = TerrainInterfaceRenderCurrentContext();
  if (!pModel || !pModel->GetKVZ() || !pNode || !pContext) return;
  const void* pWorldDatabase = pModel->GetSymbol("Database");
  if (!TVERIFY_TEXT(pWorldDatabase != TNULL, "TNULL != pWorldDatabase", "TASSERT")) return;
  AWorldVIS& rVIS = pNode->GetWorldVIS();
  // SetupRendering binds the visibility only to a world that has nodes; an unbound one draws
  // nothing.
  if (!rVIS.IsBound()) return;

  // Saved because drawing the meshes may change the blend mode, and put back at the end for
  // whoever draws next.
  const TFLOAT fAlphaBlend = pContext->GetAlphaBlend();
  const TMatrix44 oModelView = pContext->GetModelViewMatrix();
  // Only the standard callback is swapped, so a different one set on the visibility is respected
  // even on a lit node.
  const TBOOL bNight = rVIS.GetMeshCallback() == LightingMeshCallback && pNode->IsLit();
  if (bNight) rVIS.SetMeshCallback(NightLightMeshCallback);
  // The order matters: the result of the last draw is cleared, the visible meshes are gathered
  // from cell 0, and only then are they drawn through the callback.
  rVIS.Reset();
  rVIS.BuildCell(oModelView, 0);
  rVIS.Render(oModelView);
  // The standard callback has to return, since the test above looks for it on the next draw.
  if (bNight) rVIS.SetMeshCallback(LightingMeshCallback);
  pContext->SetAlphaBlend(fAlphaBlend);
}

// Models without a world: every mesh of the chosen level.
void PlainPreRender(TModelInstance* a_pInstance)
{
  TRenderContext* pContext = TerrainInterfaceRenderCurrentContext();
  TModel* pModel = a_pInstance->GetModel();
  if (!pContext || !pModel) return;
  TSkeletonInstance* pSkeleton = a_pInstance->GetSkeletonInstance();
  if (pSkeleton) pSkeleton->UpdateState(TFALSE);
  // Set even when it is null, so that a model without a skeleton is not drawn with the one of an
  // earlier model.
  pContext->SetSkeletonInstance(pSkeleton);
  // The level is signed and may lie outside the model's range; nothing is drawn then. The test
  // must precede the cast to unsigned, which would turn -1 into a huge index.
  if (a_pInstance->GetLOD() < 0 || a_pInstance->GetLOD() >= pModel->GetNumLODs()) return;
  const TModelLOD& rLOD = pModel->GetLOD(TUINT32(a_pInstance->GetLOD()));
  for (TINT32 i = 0; i < rLOD.m_iNumMeshes; i++)
  {
    TMesh* pMesh = rLOD.m_ppMeshes ? rLOD.m_ppMeshes[i] : TNULL;
    // A missing mesh is reported and skipped; the remaining ones are still drawn.
    if (TVERIFY_TEXT(pMesh != TNULL, "TDebug_IsValidAddress( pLOD->ppMeshes[ i ] )", "TASSERT")) pMesh->Render();
  }
}

// Given to world models whose first level has no meshes, so that they draw nothing.
void EmptyPreRender(TModelInstance*) {}

}  // namespace

// Instancing

void ATerrainInterface::SetupRendering(ModelNode* a_pNode)
{
  TModel* pModel = a_pNode->GetModel();
  TModelInstance* pInstance = a_pNode->m_pSceneObject ? a_pNode->m_pSceneObject->GetInstance() : TNULL;
  if (!pModel || !pInstance) return;
  // The "Database" symbol in the model's file is what marks it as a world.
  const TBOOL bWorld = pModel->GetSymbol("Database") != TNULL;
  if (!bWorld)
  {
    pInstance->SetPreRenderCallback(PlainPreRender);
    return;
  }
  const TModelLOD* pLOD0 = pModel->GetNumLODs() > 0 ? &pModel->GetLOD(0) : TNULL;
  if (!pLOD0 || pLOD0->m_iNumMeshes <= 0 || !pLOD0->m_ppMeshes)
  {
    pInstance->SetPreRenderCallback(EmptyPreRender);
    return;
  }
  pInstance->SetCustomRenderMethod(WorldRenderMethod, a_pNode);
  AWorldCell* pWorld = pModel->GetKVZ() ? AWorldVIS::FindWorld(pModel->GetSymbol("Database"), *pModel->GetKVZ()) : TNULL;
  // A world that is missing or has no nodes leaves the visibility unbound, which WorldRenderMethod
  // takes as nothing to draw.
  if (pWorld && pWorld->m_iNumNodes > 0) a_pNode->m_oWorldVIS.Bind(pWorld, pModel->GetKVZ());
  a_pNode->m_oWorldVIS.SetMeshCallback(LightingMeshCallback);
  // The class of the first mesh stands for the whole model: only then are the materials searched
  // for water and night lights.
  if (pLOD0->m_ppMeshes[0] && pLOD0->m_ppMeshes[0]->IsA(&TGetClass(AWorldMesh))) ClassifyMaterials(a_pNode);
}

// Walks the meshes of all levels and sorts their materials by name prefix. Water gets its mesh
// flags and, for one kind, a scrolling second texture; lights are entered in the night slots that
// UpdateNightMaterials and NightLightMeshCallback use. The tests run from the longer prefix to the
// shorter: "ws_water_env2" also begins with "ws_water_env" and would get the second texture if the
// order were turned round.
void ATerrainInterface::ClassifyMaterials(ModelNode* a_pNode)
{
  TModel* pModel = a_pNode->GetModel();
  AWorldShaderHAL* pShader = WorldShader();
  for (TINT32 l = 0; l < pModel->GetNumLODs(); l++)
  {
    const TModelLOD& rLOD = pModel->GetLOD(l);
    for (TINT32 m = 0; m < rLOD.m_iNumMeshes; m++)
    {
      TMesh* pMesh = rLOD.m_ppMeshes ? rLOD.m_ppMeshes[m] : TNULL;
      TMaterial* pMaterial = pMesh ? pMesh->GetMaterial() : TNULL;
      if (!pMaterial) continue;
      const char* szName = pMaterial->GetName();
      AWorldMaterialHAL* pWorldMaterial = pMaterial->IsA(&TGetClass(AWorldMaterialHAL)) ? static_cast<AWorldMaterialHAL*>(pMaterial) : TNULL;

      if (HasPrefix(szName, "ws_water_rings") || HasPrefix(szName, "ws_waterfall"))
      {
        if (pWorldMaterial && pShader) pWorldMaterial->SetOrderTable(pShader->GetOrderTable(3));
        pMesh->SetFlags(4, TTRUE);
      }
      else if (HasPrefix(szName, "ws_water_env2") || HasPrefix(szName, "ws_LappingWater"))
      {
        pMesh->SetFlags(4, TTRUE);
      }
      else if (HasPrefix(szName, "ws_water_env"))
      {
        pMesh->SetFlags(4, TTRUE);
        // Several meshes can share a material. Once it has two textures it is passed over, so the
        // set-up is done once and only the node that did it scrolls the material.
        if (pMaterial->GetTextureNum() < 2)
        {
          // The second stage repeats the first texture; RenderNode moves only stage 1, so the two
          // layers slide over each other.
          pMaterial->SetTexture(1, pMaterial->GetTexture(0));
          pMaterial->SetTextureNum(2);
          if (pWorldMaterial) pWorldMaterial->SetHasUVOffset(1, TTRUE);
          if (pMaterial->IsA(&TGetClass(AWorldMaterial))) a_pNode->m_pScrollingMaterial = static_cast<AWorldMaterial*>(pMaterial);
        }
      }
      else if (HasPrefix(szName, "ws_light"))
      {
        // A later material of a slot replaces the earlier one.
        if (HasPrefixAt(szName, 10, "farmhouse"))
          m_apNightMaterials[0] = pMaterial;
        else if (HasPrefixAt(szName, 10, "neighb"))
          m_apNightMaterials[1] = pMaterial;
        else if (HasPrefixAt(szName, 10, "lodge"))
          m_apNightMaterials[2] = pMaterial;
        else if (HasPrefixAt(szName, 10, "pellow"))
          m_apNightMaterials[3] = pMaterial;
        else if (HasPrefixAt(szName, 10, "barn"))
          m_apNightMaterials[4] = m_apNightMaterials[5] = pMaterial;
        else if (HasPrefixAt(szName, 8, "cone") && HasPrefixAt(szName, 13, "inner"))
          m_apNightMaterials[6] = m_apNightMaterials[7] = pMaterial;
        else if (HasPrefixAt(szName, 8, "cone"))
          m_apNightMaterials[8] = m_apNightMaterials[9] = pMaterial;
      }
      else if (HasPrefix(szName, "ws_nightlight"))
      {
        // Both slots get the same material: 10 covers the evening and the night up to 5:30 (29.5),
        // 11 the hours from midnight.
        m_apNightMaterials[10] = m_apNightMaterials[11] = pMaterial;
      }
    }
  }
}

// Night lights

TFLOAT ATerrainInterface::GetLightMag(TINT32 a_iIndex) const
{
  // A bad index is reported and reads as 0, the value of a light that is off.
  if (!TVERIFY(a_iIndex >= 0 && a_iIndex < NUM_LIGHT_MAGS)) return 0.0f;
  return m_afLightMags[a_iIndex];
}

void ATerrainInterface::SetLightMag(TINT32 a_iIndex, TFLOAT a_fMagnitude)
{
  if (!TVERIFY(a_iIndex >= 0 && a_iIndex < NUM_LIGHT_MAGS)) return;
  m_afLightMags[a_iIndex] = a_fMagnitude;
}

TMaterial* ATerrainInterface::GetNightMaterial(TINT32 a_iIndex) const
{
  // Unlike the magnitude accessors, this answers a bad index with null and no report.
  return a_iIndex >= 0 && a_iIndex < NUM_LIGHT_MAGS ? m_apNightMaterials[a_iIndex] : TNULL;
}

void ATerrainInterface::UpdateNightMaterials()
{
  // While the override is on, the clock does not touch the magnitudes, so values given to
  // SetLightMag stay.
  if (m_bLightOverride) return;
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  if (!pTime) return;
  // The time as a fraction of hours: 20:45 gives 20.75.
  const TFLOAT t = TFLOAT(pTime->GetCurrentHour()) + TFLOAT(pTime->GetCurrentMinute()) / 60.0f;
  for (TINT32 i = 0; i < NUM_LIGHT_MAGS; i++)
  {
    if (!m_apNightMaterials[i]) continue;
    const TFLOAT s = s_afLightOn[i], e = s_afLightOff[i];
    // Times before the start count as the next day: for slot 4, 2:00 becomes 26.0, inside 21.71 to
    // 30.0. At 12:00 it becomes 36.0, past the end, so the light is off.
    const TFLOAT tt = t < s ? t + 24.0f : t;
    TFLOAT f = 1.0f;
    // Lights fade over 0.2 hours, 12 minutes, at both ends. Slot 1 runs from 20.0 to 22.0: at
    // 20:06 the factor is 0.1 / 0.2 = 0.5 and the magnitude 0.3; at 21:00 it is the full 0.6; at
    // 21:54 it is back to 0.3.
    if (tt < s || tt > e)
      f = 0.0f;
    else if (tt < s + 0.2f)
      f = (tt - s) / 0.2f;
    else if (tt >= e - 0.2f)
      f = (e - tt) / 0.2f;
    m_afLightMags[i] = 0.6f * f;
  }
}

// Drawing

void ATerrainInterface::RenderNode(ModelNode* a_pNode)
{
  if (!a_pNode || !a_pNode->IsCreated() || !a_pNode->m_pSceneObject) return;
  AWorldMaterial* pScrolling = a_pNode->GetScrollingMaterial();
  if (pScrolling && pScrolling->IsA(&TGetClass(AWorldMaterialHAL)))
  {
    AWorldMaterialHAL* pMaterial = static_cast<AWorldMaterialHAL*>(pScrolling);
    TScheduler* pScheduler = g_oSystemManager.GetScheduler();
    // The offset grows with elapsed time, not with the number of frames. It advances before the
    // visibility test below, so the water also moves while the node is out of view.
    pMaterial->AddUVOffsetY(1, 0.02f * (pScheduler ? pScheduler->GetCurrentDeltaTime() : 0.0f));
    // Taking off 1 keeps the remainder, 1.01 becoming 0.01, so the movement does not jump and the
    // value stays small.
    if (pMaterial->GetUVOffsetY(1) >= 1.0f) pMaterial->AddUVOffsetY(1, -1.0f);
  }
  AWorldShaderHAL* pShader = WorldShader();
  // Decided once, so that setting the colours and restoring them go together.
  const TBOOL bLit = a_pNode->IsLit() && pShader;
  if (bLit) pShader->SetColours(m_LitShadowColor, m_LitAmbientColor);
  a_pNode->m_pSceneObject->EnableSkeletonUpdate();
  a_pNode->m_pSceneObject->RenderIfVisible();
  if (bLit) pShader->SetColours(m_DefaultShadowColor, m_DefaultAmbientColor);
}

// With a_bAll the glow filter is off and a_bGlow has no effect; otherwise only nodes whose glow
// state equals a_bGlow are drawn.
void ATerrainInterface::RenderLOD(ATerrainSection* a_pSection, ATerrainLODType a_eLODType, TBOOL a_bGlow, TBOOL a_bAll)
{
  const TINT32 iNumModels = a_pSection->GetLODModelCount(a_eLODType);
  for (TINT32 m = 0; m < iNumModels; m++)
  {
    ModelNode* pNode = a_pSection->GetLODModelNode(a_eLODType, m);
    if (pNode && (a_bAll || pNode->IsGlow() == a_bGlow)) RenderNode(pNode);
  }
}

void ATerrainInterface::Render()
{
  TRenderContext* pContext = TerrainInterfaceRenderCurrentContext();
  if (!pContext || !pContext->GetCameraObject()) return;
  if (AWorldShaderHAL* pShader = WorldShader())
  {
    // Read before any node is drawn, while the shader still holds its normal colours; RenderNode
    // goes back to these after each lit node.
    m_DefaultShadowColor = pShader->GetShadowColour();
    m_DefaultAmbientColor = pShader->GetAmbientColour();
  }
  m_LitShadowColor = kLitColour;
  m_LitAmbientColor = kLitColour;
  if (!m_pTerrainVIS || GetNumSections() == 0) return;
  // There is at least one section here, so falling back to 0 is valid.
  if (m_iCurrentSection < 0 || m_iCurrentSection >= GetNumSections()) m_iCurrentSection = 0;

  ATerrainSection* pCurrent = GetSection(m_iCurrentSection);
  // Without an ordered visibility the current section is drawn here first, glow models included,
  // at its high level or else its low one. With one, only the loop below draws.
  if (!m_pOrderedVIS)
  {
    if (pCurrent->IsLODLoaded(ATerrainLODType_High))
      RenderLOD(pCurrent, ATerrainLODType_High, TFALSE, TTRUE);
    else if (pCurrent->IsLODLoaded(ATerrainLODType_Low))
      RenderLOD(pCurrent, ATerrainLODType_Low, TFALSE, TTRUE);
  }
  for (TINT32 i = 0; i < GetNumSections(); i++)
  {
    // The value is both the answer and the level: one section's visibility of another names the
    // level of detail to show it at.
    const TINT8 iVisibility = pCurrent->GetVisibility(i);
    if (iVisibility == ATerrainLODType_None) continue;
    ATerrainSection* pSection = GetSection(i);
    const ATerrainLODType eType = ATerrainLODType(iVisibility);
    // The wanted level must be loaded, ready and not empty. Until streaming has brought it in, the
    // low level stands in, so a section does not vanish while its better level loads.
    if (pSection->IsLODLoaded(eType) && pSection->IsLODReady(eType) && pSection->GetLODModelCount(eType) > 0)
      RenderLOD(pSection, eType, TFALSE, TFALSE);
    else if (pSection->IsLODLoaded(ATerrainLODType_Low))
      RenderLOD(pSection, ATerrainLODType_Low, TFALSE, TFALSE);
  }
}

// The counterpart of Render for glow nodes alone. It does not set the lit colours itself but uses
// those Render stored, so Render has to have run first.
void ATerrainInterface::RenderGlowModels()
{
  if (AWorldShaderHAL* pShader = WorldShader())
  {
    m_DefaultShadowColor = pShader->GetShadowColour();
    m_DefaultAmbientColor = pShader->GetAmbientColour();
  }
  if (!m_pTerrainVIS || GetNumSections() == 0) return;
  if (m_iCurrentSection < 0 || m_iCurrentSection >= GetNumSections()) m_iCurrentSection = 0;

  ATerrainSection* pCurrent = GetSection(m_iCurrentSection);
  if (!m_pOrderedVIS)
  {
    if (pCurrent->IsLODLoaded(ATerrainLODType_High))
      RenderLOD(pCurrent, ATerrainLODType_High, TTRUE, TFALSE);
    else if (pCurrent->IsLODLoaded(ATerrainLODType_Low))
      RenderLOD(pCurrent, ATerrainLODType_Low, TTRUE, TFALSE);
  }
  for (TINT32 i = 0; i < GetNumSections(); i++)
  {
    const TINT8 iVisibility = pCurrent->GetVisibility(i);
    // A negative value means the section is not shown; it must not reach the cast to a level
    // below.
    if (iVisibility < 0) continue;
    ATerrainSection* pSection = GetSection(i);
    const ATerrainLODType eType = ATerrainLODType(iVisibility);
    if (pSection->IsLODLoaded(eType) && pSection->IsLODReady(eType) && pSection->GetLODModelCount(eType) > 0)
      RenderLOD(pSection, eType, TTRUE, TFALSE);
    else if (pSection->IsLODLoaded(ATerrainLODType_Low) && pSection->IsLODReady(ATerrainLODType_Low))
      RenderLOD(pSection, ATerrainLODType_Low, TTRUE, TFALSE);
  }
}
