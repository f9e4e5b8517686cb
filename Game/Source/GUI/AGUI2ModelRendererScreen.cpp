/*
 * Keeps two tables in step: the base's entries and, at the same index, a snapshot of the view each
 * model was added under. AddModelWithCamera appends to both and EraseEntry takes from both. Render
 * interrupts the GUI and calls RenderScreenModels, which loads each snapshot into the one shared
 * camera and the render interface before drawing its model, then puts back the context's camera,
 * its field of view and the light direction. GetModelScreenMatrix uses the same snapshots to place
 * a model relative to the live game camera. SetActive links a task that reaches MoveToTop through
 * the static instance pointer.
 */
#include "GUI/AGUI2ModelRendererScreen.h"

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "GUI/AGUI2.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Render/ARenderer.h"
#include "Render/TCameraObject.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TViewport.h"
#include "Tasks/ARootTask.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

namespace {

TScheduler::t_TaskTree* ModelScreenTaskTree()
{
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  return pScheduler ? &pScheduler->GetTree() : TNULL;
}

}  // namespace

AGUI2ModelRendererScreen::AGUI2ModelRendererScreen() : m_iNumSnapshots(0), m_bScreenDrawn(TTRUE)
{
  ms_pInstance = this;
  ARenderer* pRenderer = ARenderer::GetSingleton();
  // The main viewport is looked up here and not again by this class, so the renderer needs to have
  // it before this object is constructed.
  if (TViewport* pMain = pRenderer ? pRenderer->GetMainViewport() : TNULL) CreateViewportFrom(pMain, GetMainCamera(), TFALSE);
  if (AGUI2* pGUI = AGUI2::GetSingleton())
    if (T2GUIElement* pRoot = pGUI->GetRootElement()) pRoot->AddChildTail(*this);
}

AGUI2ModelRendererScreen::~AGUI2ModelRendererScreen()
{
  // The task is a member and its memory goes with this object, so it has to leave the scheduler's
  // tree first. The base destructor runs afterwards, and by then its calls to EraseEntry reach the
  // base's version, not the override here.
  if (TScheduler::t_TaskTree* pTree = ModelScreenTaskTree())
    if (m_oUpdateTask.IsLinked()) pTree->Remove(&m_oUpdateTask, TFALSE);
  // After ResetInstance the pointer may be null or name a newer instance, which must not be
  // cleared.
  if (ms_pInstance == this) ms_pInstance = TNULL;
}

// Returns the live game camera, not m_pCamera: AddModel takes its snapshot from it and
// GetModelScreenMatrix converts back to it.
TCameraObject* AGUI2ModelRendererScreen::GetMainCamera()
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  if (!pRenderer) return TNULL;
  TViewport* pMain = pRenderer->GetMainViewport();
  TRenderContext* pContext = pMain ? pMain->GetRenderContext() : TNULL;
  if (pContext && pContext->GetCameraObject()) return pContext->GetCameraObject();
  return pRenderer->GetCameraObject();
}

// Whatever is not available is replaced by the identity, or by 0 for the field of view. A refusal
// by AddModelWithCamera is not passed on; a caller can tell from GetNumModels.
void AGUI2ModelRendererScreen::AddModel(AAnimatableObject* a_pModel)
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  TViewport* pMain = pRenderer ? pRenderer->GetMainViewport() : TNULL;
  TRenderContext* pContext = pMain ? pMain->GetRenderContext() : TNULL;
  TCameraObject* pCamera = GetMainCamera();
  TRenderInterface* pRender = TRenderInterface::GetSingleton();
  AddModelWithCamera(a_pModel, pContext ? pContext->GetWorldViewMatrix() : TMatrix44::IDENTITY,
                     pCamera ? pCamera->GetTransformObject().GetMatrix() : TMatrix44::IDENTITY,
                     pRender ? pRender->GetLightDirection() : TMatrix44::IDENTITY, pCamera ? pCamera->GetFOV() : 0.0f);
}

TBOOL AGUI2ModelRendererScreen::AddModelWithCamera(AAnimatableObject* a_pModel, const TMatrix44& a_rWorldView, const TMatrix44& a_rCamera,
                                                   const TMatrix44& a_rLightDirection, TFLOAT a_fFOV)
{
  TASSERT(m_iNumModels < MAX_MODELS && m_iNumSnapshots < MAX_MODELS);
  // Both counts are tested because each indexes its own array: the 100th model gets index 99 and
  // the next is refused before either table changes.
  if (!a_pModel || m_iNumModels >= MAX_MODELS || m_iNumSnapshots >= MAX_MODELS) return TFALSE;
  Snapshot& rSnapshot = m_aSnapshots[m_iNumSnapshots++];
  rSnapshot.mWorldView = a_rWorldView;
  rSnapshot.mCamera = a_rCamera;
  rSnapshot.mLightDirection = a_rLightDirection;
  rSnapshot.fFOV = a_fFOV;
  Entry& rEntry = AppendEntry(a_pModel, TNULL, TNULL);
  // The user data is the entry's address, which changes when an earlier entry is erased, so it has
  // to be repointed then. TFALSE leaves the model itself out: only its attached objects get this
  // method.
  InstallRenderMethod(a_pModel, &AGUI2ModelRendererScreen::AttachmentRenderMethod, &rEntry, TFALSE);
  return TTRUE;
}

void AGUI2ModelRendererScreen::AttachmentRenderMethod(TModelInstance* a_pInstance, void* a_pEntry)
{
  const Entry* pEntry = static_cast<const Entry*>(a_pEntry);
  if (pEntry && pEntry->fnSavedRenderMethod) pEntry->fnSavedRenderMethod(a_pInstance, pEntry->pSavedUserData);
}

void AGUI2ModelRendererScreen::EraseEntry(TINT32 a_iIndex)
{
  // The base goes first. The snapshots then close the same gap, so that index i still means the
  // same model in both tables: erasing 1 of 4 moves snapshots 2 and 3 to 1 and 2.
  AGUI2ModelRenderer::EraseEntry(a_iIndex);
  if (a_iIndex < 0 || a_iIndex >= m_iNumSnapshots) return;
  for (TINT32 i = a_iIndex; i + 1 < m_iNumSnapshots; i++) m_aSnapshots[i] = m_aSnapshots[i + 1];
  m_iNumSnapshots--;
}

// Multiplies the model's local matrix by the snapshot's world-view and camera matrices, then by
// the inverses of the current camera and world-view. If the game camera has not moved since the
// model was added, the four factors cancel and the result is the local matrix itself.
void AGUI2ModelRendererScreen::GetModelScreenMatrix(AAnimatableObject* a_pModel, TMatrix44& a_rOut)
{
  const TINT32 iIndex = FindModel(a_pModel);
  AModelInstance* pInstance = iIndex >= 0 ? a_pModel->GetModelInstance().Get() : TNULL;
  if (!pInstance || iIndex >= m_iNumSnapshots) return;
  const Snapshot& rSnapshot = m_aSnapshots[iIndex];
  TMatrix44 mResult;
  pInstance->GetLocalMatrix(mResult);
  TMatrix44 mProduct;
  mProduct.Multiply(mResult, rSnapshot.mWorldView);
  mResult.Multiply(mProduct, rSnapshot.mCamera);
  TCameraObject* pCamera = GetMainCamera();
  // Starting from the identity makes this step change nothing when there is no camera; the same
  // holds for the world-view below.
  TMatrix44 mInverse = TMatrix44::IDENTITY;
  if (pCamera) mInverse.Invert(pCamera->GetTransformObject().GetMatrix());
  mProduct.Multiply(mResult, mInverse);
  ARenderer* pRenderer = ARenderer::GetSingleton();
  TViewport* pMain = pRenderer ? pRenderer->GetMainViewport() : TNULL;
  TRenderContext* pContext = pMain ? pMain->GetRenderContext() : TNULL;
  mInverse = TMatrix44::IDENTITY;
  if (pContext) mInverse.Invert(pContext->GetWorldViewMatrix());
  a_rOut.Multiply(mProduct, mInverse);
}

void AGUI2ModelRendererScreen::MoveToTop()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  // Leaving before RemoveSelf keeps the element where it is when there is no root to add it to
  // again.
  if (!pRoot) return;
  RemoveSelf();
  pRoot->AddChildTail(*this);
}

void AGUI2ModelRendererScreen::SetActive(TBOOL a_bActive)
{
  TScheduler::t_TaskTree* pTree = ModelScreenTaskTree();
  if (!a_bActive)
  {
    // Only the task stops. The element stays in the GUI tree and is still drawn, but may be
    // covered by children added later.
    if (pTree && m_oUpdateTask.IsLinked()) pTree->Remove(&m_oUpdateTask, TFALSE);
    return;
  }
  if (pTree && !m_oUpdateTask.IsLinked())
  {
    ARootTask* pRoot = ARootTask::GetSingleton();
    if (pRoot)
      pTree->Insert(pRoot, &m_oUpdateTask);
    else
      pTree->InsertAtTop(&m_oUpdateTask);
    m_oUpdateTask.Create();
  }
  if (!m_oUpdateTask.IsActive()) m_oUpdateTask.Activate(TTRUE);
  MoveToTop();
}

TBOOL AGUI2ModelRendererScreen::UpdateTask::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (AGUI2ModelRendererScreen* pInstance = AGUI2ModelRendererScreen::GetInstance()) pInstance->MoveToTop();
  return TTask::OnUpdate(a_fDeltaTime);
}

void AGUI2ModelRendererScreen::Render()
{
  TRenderInterface* pRender = TRenderInterface::GetSingleton();
  // Tests this class's own flag, not the base's m_bDrawn. On this early return the element's
  // children are not drawn either.
  if (!m_bScreenDrawn || m_iNumModels == 0 || !m_pViewport || !pRender) return;
  TViewport* pGUIViewport = GetGUIViewport();
  TRenderContext* pPrevious = pRender->GetCurrentContext();
  SuspendGUI(pGUIViewport);
  pRender->SetCurrentRenderContext(m_pViewport->GetRenderContext());
  m_pViewport->Begin();
  m_pCamera->Render();
  RenderScreenModels();
  m_pViewport->End();
  TRenderD3DInterface::FlushShaders();
  pRender->SetCurrentRenderContext(pPrevious);
  ResumeGUI(pGUIViewport, TFALSE);
  T2GUIElement::Render();
}

void AGUI2ModelRendererScreen::RenderScreenModels()
{
  TRenderInterface* pRender = TRenderInterface::GetSingleton();
  TRenderContext* pContext = m_pViewport ? m_pViewport->GetRenderContext() : TNULL;
  if (!pRender || !pContext) return;
  TCameraObject* pSavedCamera = pContext->GetCameraObject();
  const TFLOAT fSavedFOV = pSavedCamera ? pSavedCamera->GetFOV() : 0.0f;
  const TMatrix44 mSavedDirection = pRender->GetLightDirection();
  for (TINT32 i = 0; i < m_iNumModels && i < m_iNumSnapshots; i++)
  {
    Entry& rEntry = m_aEntries[i];
    // Skipped before the Push below, so that each Push keeps its matching Pop.
    if (!rEntry.bEnabled) continue;
    const Snapshot& rSnapshot = m_aSnapshots[i];
    pRender->GetTransforms().Push() = rSnapshot.mWorldView;
    pContext->SetCameraObject(m_pCamera);
    m_pCamera->SetFOV(rSnapshot.fFOV);
    pRender->SetLightDirectionMatrix(rSnapshot.mLightDirection);
    m_pCamera->GetTransformObject().SetMatrix(rSnapshot.mCamera);
    DrawModelAndAttachments(rEntry.pModel);
    pRender->GetTransforms().Pop();
  }
  pRender->SetLightDirectionMatrix(mSavedDirection);
  pContext->SetCameraObject(pSavedCamera);
  // The saved camera can be m_pCamera itself, whose field of view the loop has overwritten.
  if (pSavedCamera) pSavedCamera->SetFOV(fSavedFOV);
}
