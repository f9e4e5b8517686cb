/*
 * Draws up to MAX_MODELS animated models through a viewport and camera of their own, placed where
 * a GUI element sits on the screen. Adding a model records it in m_aEntries and hooks its
 * instances' render method with the entry's address as user data, so an entry that moves must be
 * repointed. Rendering follows the element's screen transform, suspends the GUI's drawing, draws
 * the enabled models under one light and resumes the GUI; the hook sets the entry's colours around
 * the method saved from the model. Nothing is drawn until a viewport has been created. A service
 * object at the end hands out such views by pointer.
 */
#include "GUI/AGUI2ModelRenderer.h"

#include <algorithm>

#include "AMemory.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACamera.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUISystem.h"
#include "GUI/T2GUIRenderer.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Render/TCameraObject.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TSceneObject.h"
#include "Render/TSkeletonInstance.h"
#include "Render/TViewport.h"
#include "Services/AModelViewService.h"

using namespace Vorlen;

namespace {

// All zero but row 0.
TMatrix44 ModelRendererRowMatrix(const TVector4& a_rRow)
{
  // Serves for both the light's direction and its colour, so row 0 of the two matrices together
  // describes the single light and the zero rows add nothing.
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  for (TINT32 i = 0; i < 4; i++) oMatrix.AsBasisVector4(i) = TVector4::VEC_ZERO;
  oMatrix.AsBasisVector4(0) = a_rRow;
  return oMatrix;
}

}  // namespace

// Starts without a viewport or camera, and Render returns at once until one of the two create
// methods has succeeded. The default light direction normalises to about (0.577, -0.577, -0.577).
AGUI2ModelRenderer::AGUI2ModelRenderer()
    : m_pViewport(TNULL),
      m_pCamera(TNULL),
      m_iNumModels(0),
      m_bHasViewport(TFALSE),
      m_vLightDirection(1.0f, -1.0f, -1.0f, 0.0f),
      m_bDrawn(TTRUE),
      m_fBaseWidth(0.0f),
      m_fBaseHeight(0.0f)
{
  m_vLightDirection.Normalise();
}

// Models still held here are destroyed through the manager, not handed back. An owner that wants
// to keep them must call RemoveModel or RemoveAllModels first.
AGUI2ModelRenderer::~AGUI2ModelRenderer()
{
  DestroyAllModels();
  delete m_pViewport;
  delete m_pCamera;
}

// Replaces an earlier viewport and camera, so pointers to the old ones dangle after this. The
// camera is new as well, and the caller has to set its field of view, planes and matrix again.
void AGUI2ModelRenderer::MakeViewport(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fWidth, TFLOAT a_fHeight, TBOOL a_bBackgroundClear)
{
  delete m_pViewport;
  delete m_pCamera;
  m_pViewport = new TViewport(TTRUE);
  m_pViewport->SetX(a_fX);
  m_pViewport->SetY(a_fY);
  m_pViewport->SetWidth(a_fWidth);
  m_pViewport->SetHeight(a_fHeight);
  m_pViewport->AllowDepthClear(TTRUE);
  m_pViewport->AllowBackgroundClear(a_bBackgroundClear);
  m_pViewport->SetBackgroundColor(0, 0, 0, 0);
  m_pViewport->Enable(TTRUE);
  m_pViewport->EnableDefaultBeginRender(TTRUE);
  m_pViewport->SetMemoryAllocatorBlock(AMemory::GetMemBlock(AMemory::POOL_Viewport));
  m_pCamera = new TCameraObject();
}

// Fails, leaving the existing viewport alone, while there is no render interface. The camera
// starts at the origin with no rotation, the game's current field of view and the projection
// centred in the view.
TBOOL AGUI2ModelRenderer::CreateViewport(TFLOAT a_fWidth, TFLOAT a_fHeight, TBOOL a_bBackgroundClear, TBOOL a_bCameraMode1)
{
  if (!TRenderInterface::GetSingleton()) return TFALSE;
  MakeViewport(0.0f, 0.0f, a_fWidth, a_fHeight, a_bBackgroundClear);
  if (a_bCameraMode1 && m_pViewport->GetRenderContext()) m_pViewport->GetRenderContext()->SetCameraMode(1);
  m_pCamera->SetFOV(ACamera::sm_fCurrentFOV);
  m_pCamera->GetTransformObject().SetMatrix(TMatrix44::IDENTITY);
  m_pCamera->SetNear(0.5f);
  m_pCamera->SetFar(200.0f);
  m_pCamera->SetProjectionCentreX(0.5f);
  m_pCamera->SetProjectionCentreY(0.5f);
  // UpdateViewport multiplies this base size by the element's screen scale on each render, so the
  // picture's size comes from here and not from the element's dimensions.
  m_fBaseWidth = m_pViewport->GetWidth();
  m_fBaseHeight = m_pViewport->GetHeight();
  SetDimensions(a_fWidth, a_fHeight);
  m_bHasViewport = TTRUE;
  return TTRUE;
}

// Makes a viewport that matches another one in place, size, camera mode and ambient light. Without
// a source camera the new camera keeps the settings it was constructed with.
TBOOL AGUI2ModelRenderer::CreateViewportFrom(TViewport* a_pSource, TCameraObject* a_pSourceCamera, TBOOL a_bBackgroundClear)
{
  if (!TRenderInterface::GetSingleton() || !a_pSource) return TFALSE;
  MakeViewport(a_pSource->GetX(), a_pSource->GetY(), a_pSource->GetWidth(), a_pSource->GetHeight(), a_bBackgroundClear);
  TRenderContext* pContext = m_pViewport->GetRenderContext();
  TRenderContext* pSourceContext = a_pSource->GetRenderContext();
  if (pContext && pSourceContext)
  {
    pContext->SetCameraMode(pSourceContext->GetCameraMode());
    pContext->GetUnk16C() = pSourceContext->GetUnk16C();
    pContext->SetAmbientColour(pSourceContext->GetAmbientColour());
    // Carries over this one flag, set or cleared, and leaves the context's other flags as they
    // are.
    pContext->SetFlag(0x400, (pSourceContext->GetFlags() & 0x400) != 0);
  }
  if (a_pSourceCamera)
  {
    m_pCamera->SetFOV(a_pSourceCamera->GetFOV());
    m_pCamera->GetTransformObject().SetMatrix(a_pSourceCamera->GetTransformObject().GetMatrix());
    m_pCamera->SetNear(a_pSourceCamera->GetNear());
    m_pCamera->SetFar(a_pSourceCamera->GetFar());
    m_pCamera->SetProjectionCentreX(a_pSourceCamera->GetProjectionCentreX());
    m_pCamera->SetProjectionCentreY(a_pSourceCamera->GetProjectionCentreY());
  }
  m_fBaseWidth = m_pViewport->GetWidth();
  m_fBaseHeight = m_pViewport->GetHeight();
  SetDimensions(a_pSource->GetWidth(), a_pSource->GetHeight());
  m_bHasViewport = TTRUE;
  return TTRUE;
}

// Derives the viewport from the element's screen transform. The m_fView members keep the full
// rectangle, while the viewport gets the part inside the display; RenderCamera needs both to keep
// the picture in proportion.
void AGUI2ModelRenderer::UpdateViewport()
{
  if (!m_pViewport) return;
  T2GUITransform oScreen;
  GetScreenTransform(oScreen);
  m_fViewWidth = oScreen.GetScaleX() * m_fBaseWidth;
  m_fViewHeight = oScreen.GetScaleY() * m_fBaseHeight;
  // The transform's translation is the element's centre, hence the half size. A base width of 200
  // at scale 1.5 is 300 wide; centred at x 100 it starts at -50 and ends at 250.
  m_fViewX = oScreen.GetTranslation().x - m_fViewWidth * 0.5f;
  m_fViewY = oScreen.GetTranslation().y - m_fViewHeight * 0.5f;
  // The device takes no viewport beyond its target.
  TFLOAT fLeft = m_fViewX, fTop = m_fViewY, fRight = m_fViewX + m_fViewWidth, fBottom = m_fViewY + m_fViewHeight;
  TRenderInterface* pRender = TRenderInterface::GetSingleton();
  if (pRender && pRender->IsDisplayCreated())
  {
    const TRenderInterface::DISPLAYPARAMS* pDisplay = pRender->GetCurrentDisplayParams();
    fLeft = std::max(fLeft, 0.0f);
    fTop = std::max(fTop, 0.0f);
    fRight = std::min(fRight, TFLOAT(pDisplay->uiWidth));
    fBottom = std::min(fBottom, TFLOAT(pDisplay->uiHeight));
  }
  // Clipping can turn the size negative when the view lies wholly outside, so it stops at zero,
  // which Render takes as nothing to show. The example above becomes x 0 and width 250.
  m_pViewport->SetWidth(std::max(fRight - fLeft, 0.0f));
  m_pViewport->SetHeight(std::max(fBottom - fTop, 0.0f));
  m_pViewport->SetX(fLeft);
  m_pViewport->SetY(fTop);
}

// Sets up the camera so that a clipped view shows a cut-off picture and not a squeezed one. An
// unclipped view needs no correction and takes the early return.
void AGUI2ModelRenderer::RenderCamera(TRenderContext* a_pContext)
{
  const TRenderContext::VIEWPORTPARAMS oShown = a_pContext->GetViewportParameters();
  if (oShown.fX == m_fViewX && oShown.fY == m_fViewY && oShown.fWidth == m_fViewWidth && oShown.fHeight == m_fViewHeight) return m_pCamera->Render();
  // The camera renders against the full size first, so its projection is worked out for the whole
  // view. The clipped parameters go back in afterwards.
  TRenderContext::VIEWPORTPARAMS oWhole = oShown;
  oWhole.fWidth = m_fViewWidth;
  oWhole.fHeight = m_fViewHeight;
  a_pContext->SetViewportParameters(oWhole);
  m_pCamera->Render();
  a_pContext->SetViewportParameters(oShown);
  TRenderContext::PROJECTIONPARAMS oProjection = a_pContext->GetProjectionParams();
  // Moves the projection centre by what was cut off at the left and top. With the full view at x
  // -50 and the shown one at 0, the centre shifts 50 to the left and the models stay put on the
  // screen.
  oProjection.m_Centre.x -= oShown.fX - m_fViewX;
  oProjection.m_Centre.y -= oShown.fY - m_fViewY;
  a_pContext->SetProjectionParams(oProjection);
  a_pContext->Update();
}

// Null when the model or a link on the way to its engine instance is missing, so callers need just
// one test.
TModelInstance* AGUI2ModelRenderer::EngineInstanceOf(AAnimatableObject* a_pModel)
{
  AModelInstance* pInstance = a_pModel ? a_pModel->GetModelInstance().Get() : TNULL;
  TSceneObject* pSceneObject = pInstance ? pInstance->GetSceneObject() : TNULL;
  return pSceneObject ? pSceneObject->GetInstance() : TNULL;
}

// Sets the method on the model, if asked, and on the attachments it has at this moment;
// attachments of attachments are not visited. The model itself must not be null.
void AGUI2ModelRenderer::InstallRenderMethod(AAnimatableObject* a_pModel, TModelInstance::t_CustomRenderMethod a_fnMethod, void* a_pUserData,
                                             TBOOL a_bOnModel)
{
  if (a_bOnModel)
    if (TModelInstance* pInstance = EngineInstanceOf(a_pModel)) pInstance->SetCustomRenderMethod(a_fnMethod, a_pUserData);
  AAnimatableObject::t_AttachedObjects& rAttached = a_pModel->GetAttachedObjects();
  for (auto it = rAttached.Begin(); it != rAttached.End(); ++it)
    if (TModelInstance* pInstance = EngineInstanceOf(&*it)) pInstance->SetCustomRenderMethod(a_fnMethod, a_pUserData);
}

// Expects a free slot and a model, which AddModel checks. Null colours leave the entry's defaults
// in place. The present render method is saved here, so this must run before the hook is
// installed, or the hook would be saved as its own original.
AGUI2ModelRenderer::Entry& AGUI2ModelRenderer::AppendEntry(AAnimatableObject* a_pModel, const TVector4* a_pLightColour, const TVector4* a_pAmbientColour)
{
  Entry& rEntry = m_aEntries[m_iNumModels];
  rEntry = Entry();
  rEntry.pModel = a_pModel;
  if (a_pLightColour) rEntry.vLightColour = *a_pLightColour;
  if (a_pAmbientColour) rEntry.vAmbientColour = *a_pAmbientColour;
  if (TModelInstance* pInstance = EngineInstanceOf(a_pModel))
  {
    rEntry.fnSavedRenderMethod = pInstance->GetCustomRenderMethod();
    rEntry.pSavedUserData = pInstance->GetCustomRenderUserData();
  }
  m_iNumModels++;
  return rEntry;
}

TBOOL AGUI2ModelRenderer::AddModel(AAnimatableObject* a_pModel, const TVector4* a_pLightColour, const TVector4* a_pAmbientColour)
{
  TASSERT(m_iNumModels < MAX_MODELS);
  if (!a_pModel || m_iNumModels >= MAX_MODELS) return TFALSE;
  Entry& rEntry = AppendEntry(a_pModel, a_pLightColour, a_pAmbientColour);
  // The instances keep the address of this array slot, not a copy, which is why EraseEntry has to
  // repoint them when entries move.
  InstallRenderMethod(a_pModel, &AGUI2ModelRenderer::CustomRenderMethod, &rEntry, TTRUE);
  return TTRUE;
}

// Called for a hooked instance while it is being drawn. It swaps in the entry's light and ambient
// colours, calls the saved method and puts the former colours back, so that one model's colours
// don't leak into the next. Attachments share their model's entry, and with it the colours and the
// saved method. With no saved method nothing is drawn.
void AGUI2ModelRenderer::CustomRenderMethod(TModelInstance* a_pInstance, void* a_pEntry)
{
  const Entry* pEntry = static_cast<const Entry*>(a_pEntry);
  TRenderInterface* pRender = TRenderInterface::GetSingleton();
  if (!pEntry || !pRender) return;
  TRenderContext* pContext = pRender->GetCurrentContext();
  const TMatrix44 mSavedColour = pRender->GetLightColour();
  const TVector4 vSavedAmbient = pContext ? pContext->GetAmbientColour() : TVector4::VEC_ZERO;
  pRender->SetLightColourMatrix(ModelRendererRowMatrix(pEntry->vLightColour));
  if (pContext) pContext->SetAmbientColour(pEntry->vAmbientColour);
  if (pEntry->fnSavedRenderMethod) pEntry->fnSavedRenderMethod(a_pInstance, pEntry->pSavedUserData);
  if (pContext) pContext->SetAmbientColour(vSavedAmbient);
  pRender->SetLightColourMatrix(mSavedColour);
}

// Closes the gap by moving later entries down one, keeping their order. The index must be in use.
// Render methods on the erased model are left alone; ReleaseEntry restores them beforehand.
void AGUI2ModelRenderer::EraseEntry(TINT32 a_iIndex)
{
  for (TINT32 i = a_iIndex; i + 1 < m_iNumModels; i++) m_aEntries[i] = m_aEntries[i + 1];
  m_iNumModels--;
  // Clears the slot that fell free, so no stale model pointer or saved method stays behind the
  // last entry.
  m_aEntries[m_iNumModels] = Entry();
  // The moved entries' instances point at their new places.
  for (TINT32 i = a_iIndex; i < m_iNumModels; i++) RepointUserData(m_aEntries[i].pModel, &m_aEntries[i + 1], &m_aEntries[i]);
}

// Changes an instance only if its user data is still the old slot, so a method installed since by
// other code keeps its own data. The old address is compared and not read.
void AGUI2ModelRenderer::RepointUserData(AAnimatableObject* a_pModel, void* a_pOld, void* a_pNew)
{
  auto fnRepoint = [a_pOld, a_pNew](AAnimatableObject* a_pObject) {
    TModelInstance* pInstance = EngineInstanceOf(a_pObject);
    if (pInstance && pInstance->GetCustomRenderUserData() == a_pOld) pInstance->SetCustomRenderMethod(pInstance->GetCustomRenderMethod(), a_pNew);
  };
  fnRepoint(a_pModel);
  AAnimatableObject::t_AttachedObjects& rAttached = a_pModel->GetAttachedObjects();
  for (auto it = rAttached.Begin(); it != rAttached.End(); ++it) fnRepoint(&*it);
}

// Hands a model back hidden and with its saved render method. The entry is read before EraseEntry,
// since afterwards the reference would name the next model's entry or a cleared one.
void AGUI2ModelRenderer::ReleaseEntry(TINT32 a_iIndex)
{
  Entry& rEntry = m_aEntries[a_iIndex];
  rEntry.pModel->SetVisible(TFALSE, TTRUE);
  InstallRenderMethod(rEntry.pModel, rEntry.fnSavedRenderMethod, rEntry.pSavedUserData, TTRUE);
  EraseEntry(a_iIndex);
}

// Returns the index the model had, or -1 if it isn't here. Models after it move down by one, so
// indices a caller has kept for them are out of date. The model is not destroyed.
TINT32 AGUI2ModelRenderer::RemoveModel(AAnimatableObject* a_pModel)
{
  const TINT32 iIndex = FindModel(a_pModel);
  if (iIndex < 0) return -1;
  ReleaseEntry(iIndex);
  return iIndex;
}

// Works from the last entry back, so no entry moves and nothing needs repointing.
void AGUI2ModelRenderer::RemoveAllModels()
{
  while (m_iNumModels > 0) ReleaseEntry(m_iNumModels - 1);
}

// Unlike RemoveAllModels, this ends the models' lives. Each entry is erased before its model is
// destroyed, so the array doesn't hold a pointer to a dead object.
void AGUI2ModelRenderer::DestroyAllModels()
{
  AAnimatableObjectManager* pManager = AAnimatableObjectManager::GetSingleton();
  while (m_iNumModels > 0)
  {
    AAnimatableObject* pModel = m_aEntries[m_iNumModels - 1].pModel;
    EraseEntry(m_iNumModels - 1);
    if (pManager) pManager->DestroyAnimatableObject(pModel);
  }
}

TINT32 AGUI2ModelRenderer::FindModel(AAnimatableObject* a_pModel) const
{
  for (TINT32 i = 0; i < m_iNumModels; i++)
    if (m_aEntries[i].pModel == a_pModel) return i;
  return -1;
}

AAnimatableObject* AGUI2ModelRenderer::GetModel(TINT32 a_iIndex) const
{
  return a_iIndex >= 0 && a_iIndex < m_iNumModels ? m_aEntries[a_iIndex].pModel : TNULL;
}

// A disabled model is neither updated nor drawn but keeps its slot and still counts. Indices out
// of range are ignored.
void AGUI2ModelRenderer::SetModelEnabled(TINT32 a_iIndex, TBOOL a_bEnabled)
{
  if (GetModel(a_iIndex)) m_aEntries[a_iIndex].bEnabled = a_bEnabled;
}

// Reaches the model and its direct attachments, whereas SetAlpha changes the models' own instances
// only. Both write the same opacity, so the later call wins.
void AGUI2ModelRenderer::SetModelOpacity(TINT32 a_iIndex, TFLOAT a_fOpacity)
{
  AAnimatableObject* pModel = GetModel(a_iIndex);
  if (!pModel) return;
  if (AModelInstance* pInstance = pModel->GetModelInstance().Get()) pInstance->SetOpacity(a_fOpacity);
  AAnimatableObject::t_AttachedObjects& rAttached = pModel->GetAttachedObjects();
  for (auto it = rAttached.Begin(); it != rAttached.End(); ++it)
    if (AModelInstance* pInstance = it->GetModelInstance().Get()) pInstance->SetOpacity(a_fOpacity);
}

// Ignored before a viewport exists. Creating a viewport makes a new camera, so the matrix has to
// be set after that.
void AGUI2ModelRenderer::SetCameraMatrix(const TMatrix44& a_rMatrix)
{
  if (m_pCamera) m_pCamera->GetTransformObject().SetMatrix(a_rMatrix);
}

// Builds on the identity, so a rotation set earlier through SetCameraMatrix is dropped. The w
// passed in is ignored and 1 is used.
void AGUI2ModelRenderer::SetCameraPosition(const TVector4& a_rPosition)
{
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.SetTranslation(TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
  SetCameraMatrix(oMatrix);
}

// Kept at unit length because RenderModels multiplies it by each model's scale.
void AGUI2ModelRenderer::SetLightDirection(const TVector4& a_rDirection)
{
  m_vLightDirection = a_rDirection;
  m_vLightDirection.Normalise();
}

// Advances the enabled models that have a scene object, whether or not the view is drawn.
void AGUI2ModelRenderer::Tick(TFLOAT a_fDeltaTime)
{
  for (TINT32 i = 0; i < m_iNumModels; i++)
  {
    Entry& rEntry = m_aEntries[i];
    AModelInstance* pInstance = rEntry.bEnabled ? rEntry.pModel->GetModelInstance().Get() : TNULL;
    TSceneObject* pSceneObject = pInstance ? pInstance->GetSceneObject() : TNULL;
    if (!pSceneObject) continue;
    pSceneObject->Update(a_fDeltaTime);
    // Models with attachments also get their skeleton state refreshed, as attachments are placed
    // relative to their model when drawn.
    if (!rEntry.pModel->GetAttachedObjects().IsEmpty())
      if (TSkeletonInstance* pSkeleton = pSceneObject->GetSkeletonInstance()) pSkeleton->UpdateState(TFALSE);
  }
}

void AGUI2ModelRenderer::SetAlpha(TFLOAT a_fAlpha)
{
  for (TINT32 i = 0; i < m_iNumModels; i++)
    if (AModelInstance* pInstance = m_aEntries[i].pModel->GetModelInstance().Get()) pInstance->SetOpacity(a_fAlpha);
  T2GUIElement::SetAlpha(a_fAlpha);
}

// Null while the GUI system or its first render object is missing; SuspendGUI and ResumeGUI accept
// that and skip the viewport step.
TViewport* AGUI2ModelRenderer::GetGUIViewport()
{
  AGUISystem* pSystem = AGUISystem::GetSingleton();
  AGUISystem::RenderObject* pObject = pSystem ? pSystem->GetRenderObject(0) : TNULL;
  return pObject ? pObject->GetViewport() : TNULL;
}

// Undone by ResumeGUI in the opposite order: the renderer stops before its viewport ends, and the
// viewport begins again before the renderer goes on.
void AGUI2ModelRenderer::SuspendGUI(TViewport* a_pGUIViewport)
{
  if (T2GUIRenderer* pGUIRenderer = AGUI2::GetRenderer()) pGUIRenderer->SuspendRendering();
  if (a_pGUIViewport && a_pGUIViewport->IsInViewport()) a_pGUIViewport->End();
}

void AGUI2ModelRenderer::ResumeGUI(TViewport* a_pGUIViewport, TBOOL a_bDepthClear)
{
  if (a_pGUIViewport && !a_pGUIViewport->IsInViewport())
  {
    // The depth setting applies to this one Begin; the viewport's former setting returns right
    // after it.
    const TBOOL bPrevious = a_pGUIViewport->AllowDepthClear(a_bDepthClear);
    a_pGUIViewport->Begin();
    a_pGUIViewport->AllowDepthClear(bPrevious);
  }
  if (T2GUIRenderer* pGUIRenderer = AGUI2::GetRenderer()) pGUIRenderer->ResumeRendering();
}

// Without models, a viewport or a render interface, or when drawing is switched off, this returns
// before the base class's Render, so the children are not drawn either.
void AGUI2ModelRenderer::Render()
{
  TRenderInterface* pRender = TRenderInterface::GetSingleton();
  if (m_iNumModels == 0 || !m_bDrawn || !m_pViewport || !pRender) return;
  UpdateViewport();
  // A view wholly off the screen draws only the children.
  if (m_pViewport->GetWidth() <= 0.0f || m_pViewport->GetHeight() <= 0.0f) return T2GUIElement::Render();
  TViewport* pGUIViewport = GetGUIViewport();
  TRenderContext* pPrevious = pRender->GetCurrentContext();
  SuspendGUI(pGUIViewport);

  TRenderContext* pContext = m_pViewport->GetRenderContext();
  pRender->SetCurrentRenderContext(pContext);
  // A starting value for the context; hooked instances replace it with their entry's ambient
  // colour while they draw.
  pContext->SetAmbientColour(TVector4(1.0f, 0.4f, 0.4f, 0.0f));
  m_pViewport->Begin();
  RenderCamera(pContext);

  // Puts the camera's world-view matrix on top of the transform stack for the models to be drawn
  // against. The Pop below must match it, or later drawing would inherit this camera.
  pRender->GetTransforms().Push() = pContext->GetWorldViewMatrix();
  TCameraObject* pSavedCamera = pContext->GetCameraObject();
  pContext->SetCameraObject(m_pCamera);
  RenderModels();
  pContext->SetCameraObject(pSavedCamera);
  pRender->GetTransforms().Pop();

  m_pViewport->End();
  // Flushed while this view's context is still current, before the previous one is restored.
  TRenderD3DInterface::FlushShaders();
  pRender->SetCurrentRenderContext(pPrevious);
  // The GUI's viewport begins again with depth clearing allowed, so depth written by the models
  // doesn't affect the elements drawn after them.
  ResumeGUI(pGUIViewport, TTRUE);
  T2GUIElement::Render();
}

void AGUI2ModelRenderer::DrawSceneObject(TSceneObject* a_pSceneObject)
{
  if (!a_pSceneObject) return;
  a_pSceneObject->EnableSkeletonUpdate();
  a_pSceneObject->RenderIfVisible();
  a_pSceneObject->DisableSkeletonUpdate();
}

// The model goes first and each attachment's transform is updated just before its own draw, so
// that attachments follow the model's current pose.
void AGUI2ModelRenderer::DrawModelAndAttachments(AAnimatableObject* a_pModel)
{
  AModelInstance* pInstance = a_pModel->GetModelInstance().Get();
  DrawSceneObject(pInstance ? pInstance->GetSceneObject() : TNULL);
  AAnimatableObject::t_AttachedObjects& rAttached = a_pModel->GetAttachedObjects();
  for (auto it = rAttached.Begin(); it != rAttached.End(); ++it)
  {
    it->UpdateAttachmentTransform();
    AModelInstance* pAttached = it->GetModelInstance().Get();
    DrawSceneObject(pAttached ? pAttached->GetSceneObject() : TNULL);
  }
}

// Saves the renderer's light and restores it at the end, as other drawing shares it. The white
// colour set here is a default that hooked instances override with their entry's.
void AGUI2ModelRenderer::RenderModels()
{
  TRenderInterface* pRender = TRenderInterface::GetSingleton();
  if (!pRender) return;
  const TMatrix44 mSavedDirection = pRender->GetLightDirection();
  const TMatrix44 mSavedColour = pRender->GetLightColour();
  TMatrix44 mDirection = ModelRendererRowMatrix(TVector4(m_vLightDirection.x, m_vLightDirection.y, m_vLightDirection.z, 0.0f));
  pRender->SetLightDirectionMatrix(mDirection);
  pRender->SetLightColourMatrix(ModelRendererRowMatrix(TVector4(1.0f, 1.0f, 1.0f, 1.0f)));
  for (TINT32 i = 0; i < m_iNumModels; i++)
  {
    Entry& rEntry = m_aEntries[i];
    AModelInstance* pInstance = rEntry.bEnabled ? rEntry.pModel->GetModelInstance().Get() : TNULL;
    TSceneObject* pSceneObject = pInstance ? pInstance->GetSceneObject() : TNULL;
    if (!pSceneObject) continue;
    TMatrix44 mLocal;
    pSceneObject->GetTransform().GetLocalMatrixImp(mLocal);
    // The length of row 0 is taken as the model's scale, which assumes the same scale on all axes.
    // At scale 2 the light direction has length 2, with components of about 1.155 for the default
    // direction.
    const TFLOAT fScale = mLocal.AsBasisVector4(0).Magnitude();
    mDirection.AsBasisVector4(0) = TVector4(m_vLightDirection.x * fScale, m_vLightDirection.y * fScale, m_vLightDirection.z * fScale, 0.0f);
    pRender->SetLightDirectionMatrix(mDirection);
    DrawModelAndAttachments(rEntry.pModel);
  }
  pRender->SetLightDirectionMatrix(mSavedDirection);
  pRender->SetLightColourMatrix(mSavedColour);
}

// The world's model views (the quest mark's corner view), answered from the
// program's start.

namespace {

// Lets code that knows just the service interface use model views. Apart from creation, the
// methods take the view's pointer and tolerate null.
class AGUI2ModelViews : public AModelViewService
{
public:
  // Runs during static initialisation, so Set must not depend on globals constructed in other
  // source files.
  AGUI2ModelViews() { AModelViewService::Set(this); }

  AGUI2ModelRenderer* CreateModelView(TFLOAT a_fSize) override
  {
    AGUI2ModelRenderer* pView = new AGUI2ModelRenderer;
    pView->CreateViewport(a_fSize, a_fSize, TFALSE, TFALSE);
    // CreateViewport returns early without a render interface, and this gives the element its size
    // in that case too.
    pView->SetDimensions(a_fSize, a_fSize);
    AGUI2* pGUI = AGUI2::GetSingleton();
    // Without a GUI root the view is still returned, but unparented. The caller gives it back
    // through DestroyModelView either way.
    if (T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL) pRoot->AddChildHead(*pView);
    return pView;
  }
  void DestroyModelView(AGUI2ModelRenderer* a_pView) override
  {
    if (!a_pView) return;
    // Must come before the delete, because the view's destructor destroys the models it still
    // holds, and these belong to the world.
    a_pView->RemoveAllModels();
    a_pView->RemoveSelf();
    delete a_pView;
  }
  TINT32 GetModelViewCount(const AGUI2ModelRenderer* a_pView) const override { return a_pView ? a_pView->GetNumModels() : 0; }
  void AddModelToView(AGUI2ModelRenderer* a_pView, AAnimatableObject* a_pObject) override
  {
    // Null colours select the entry's defaults. A full view leaves the model out, and the caller
    // isn't told.
    if (a_pView && a_pObject) a_pView->AddModel(a_pObject, TNULL, TNULL);
  }
  void RemoveModelFromView(AGUI2ModelRenderer* a_pView, AAnimatableObject* a_pObject) override
  {
    if (a_pView && a_pObject) a_pView->RemoveModel(a_pObject);
  }
  // Prepares a view for its next use: bottom right corner, first model opaque, camera set. It
  // stays hidden until ShowModelView, and the models in it are kept.
  void ResetModelView(AGUI2ModelRenderer* a_pView, TFLOAT a_fFOV, const TVector4& a_rCamera) override
  {
    if (!a_pView) return;
    a_pView->SetAttachment(T2GUIATTACHMENT_BOTTOMRIGHT, T2GUIATTACHMENT_BOTTOMRIGHT);
    a_pView->SetModelOpacity(0, 1.0f);
    if (TCameraObject* pCamera = a_pView->GetCameraObject()) pCamera->SetFOV(a_fFOV);
    a_pView->SetCameraPosition(a_rCamera);
    a_pView->Hide();
  }
  void ShowModelView(AGUI2ModelRenderer* a_pView, TBOOL a_bShow) override
  {
    if (!a_pView) return;
    if (a_bShow)
      a_pView->Show();
    else
      a_pView->Hide();
  }
};

AGUI2ModelViews g_oGUI2ModelViews;

}  // namespace
