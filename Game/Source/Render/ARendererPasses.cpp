// The renderer's drawing passes: the main camera, the world and overlay
// passes of the main scene, and the GUI pass. The order of the calls is the
// order in which the world is layered and other subsystems' hooks run.
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelRepos.h"
#include "Cameras/ACamera.h"
#include "Debug/APrimeDebug.h"
#include "Debug/AWorldDebugDraw.h"
#include "FX/AParticleEffectManager.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUI2DrawnTexts.h"
#include "GUI/AGUISystem.h"
#include "GUI/T2GUIContext.h"
#include "GUI/T2GUIRenderer.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "Helpers/AGateManager.h"
#include "Helpers/AHintManager.h"
#include "Helpers/AInstanceManager.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/ATreeManager.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Render/ARainEffect.h"
#include "Render/ARenderer.h"
#include "Render/ASkyDome.h"
#include "Render/ASkyFlares.h"
#include "Render/TCameraObject.h"
#include "Render/TRenderContext.h"
#include "Render/TViewport.h"
#include "Services/AReplayService.h"
#include "Tasks/ARootTask.h"
#include "Terrain/ATerrainInterface.h"
#include "Units/Population/AAnimalPopulationManager.h"

using namespace Vorlen;

// A null camera keeps the projection centre and field of view set by an earlier call, while the
// matrix and the renderer's own near and far distances are still taken.
void ARenderer::UpdateMainCamera(const TMatrix44& a_rMatrix, const ACamera* a_pCamera)
{
  if (!m_pCameraObject) return;
  if (a_pCamera)
  {
    m_pCameraObject->SetProjectionCentreX(a_pCamera->GetProjectionCentreX());
    m_pCameraObject->SetProjectionCentreY(a_pCamera->GetProjectionCentreY());
    m_pCameraObject->SetFOV(a_pCamera->GetFOV());
  }
  m_pCameraObject->GetTransformObject().SetMatrix(a_rMatrix);
  m_pCameraObject->SetFar(m_fFar);
  m_pCameraObject->SetNear(m_fNear);
}

// Checks everything the two passes dereference, so RenderWorldPass and RenderOverlayPass use the
// interface, the main viewport and the camera object without testing them again.
void ARenderer::RenderMainScene(TFLOAT a_fDeltaTime)
{
  ARootTask* pRootTask = ARootTask::GetSingleton();
  // This skips more than drawing: the model and animation updates and the removal of temporary
  // markers happen inside the passes, so they stop too while the root task is transitioning.
  if (pRootTask && pRootTask->IsTransitioning()) return;

  TRenderD3DInterface* pRenderInterface = TRenderD3DInterface::Interface();
  if (!pRenderInterface || !m_pMainViewport || !m_pCameraObject) return;

  // The world pass needs a fresh depth buffer; the overlay pass is the one that forbids the clear,
  // and it allows it again when done.
  m_pMainViewport->AllowDepthClear(TTRUE);
  TRenderContext* pContext = m_pMainViewport->GetRenderContext();
  TRenderContext* pPreviousContext = pRenderInterface->SetCurrentRenderContext(pContext);

  TRenderInterface::t_TransformStack& rTransforms = pRenderInterface->GetTransforms();
  // Leaves one identity matrix at the bottom of the stack. Each pass pushes its world view matrix
  // above it and pops back down to it, so pushes and pops inside a pass must balance.
  rTransforms.Reset();
  rTransforms.Push().Identity();

  RenderWorldPass(pContext, a_fDeltaTime);

  // The world pass has ended the main viewport by now and the overlay pass has not begun it again,
  // so this Begin and End do not nest inside another viewport's.
  if (m_pThirdViewport)
  {
    Trace("ThirdViewport");
    m_pThirdViewport->Begin();
    m_pThirdViewport->End();
  }

  RenderOverlayPass(pContext, a_fDeltaTime);
  pRenderInterface->SetCurrentRenderContext(pPreviousContext);
}

void ARenderer::RenderWorldPass(TRenderContext* a_pContext, TFLOAT a_fDeltaTime)
{
  TRenderInterface::t_TransformStack& rTransforms = TRenderD3DInterface::Interface()->GetTransforms();
  Trace("WorldBegin");
  m_pMainViewport->Begin();
  m_pCameraObject->Render();

  AModelRepos* pModels = AModelRepos::GetSingleton();
  ARootTask* pRootTask = ARootTask::GetSingleton();
  // A pause stops the updates and both of their events, but the drawing below goes on with the
  // models as they were last updated. With no root task the updates still run.
  if (!pRootTask || !pRootTask->IsPaused())
  {
    // Both events get the address of this one flag, so a value written by a start listener is what
    // the end listeners see. It is not read here.
    TBOOL bScratch = TFALSE;
    m_oAnimationUpdateStartEmitter.Throw(&bScratch);
    Trace("AnimationUpdate");
    if (pModels) pModels->Update(a_fDeltaTime);
    if (AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton()) pObjects->PreRenderUpdate(a_fDeltaTime);
    m_oAnimationUpdateEndEmitter.Throw(&bScratch);
  }

  // Push returns the new top of the stack, which is filled in directly. The camera has to be
  // rendered before this point, because the context's world view matrix is read here.
  rTransforms.Push() = a_pContext->GetWorldViewMatrix();
  TCameraObject* pPreviousCamera = a_pContext->GetCameraObject();
  a_pContext->SetCameraObject(m_pCameraObject);

  RenderWorldScenery(a_pContext);

  AGameStateController* pStates = AGameStateController::GetSingleton();
  AHintManager* pHints = AHintManager::GetSingleton();
  // The state and hint hooks come in two halves around the models of group 1: what they draw here
  // precedes those models, and what PostRenderStates and PostRender draw follows them.
  if (pStates) pStates->RenderStates(a_fDeltaTime);
  if (pHints)
  {
    Trace("Hints");
    pHints->Render(a_fDeltaTime);
  }

  TRenderD3DInterface::FlushShaders();
  if (pModels)
  {
    Trace("Models 1");
    pModels->RenderModels(1);
  }

  if (pStates) pStates->PostRenderStates(a_fDeltaTime);
  if (pHints)
  {
    Trace("HintsPost");
    pHints->PostRender(a_fDeltaTime);
  }

  if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton())
  {
    Trace("GlowModels");
    pTerrain->RenderGlowModels();
  }

  if (AWorldDebugDraw* pDebugDraw = AWorldDebugDraw::GetSingleton())
  {
    TRenderD3DInterface::FlushShaders();
    Trace("NetworkDebug");
    pDebugDraw->Render();
  }
  TRenderD3DInterface::FlushShaders();
  Trace("WorldDebug");
  APrimeDebug::FlushDrawing();

  // The camera object and the stack are put back in the reverse order of their setting, and the
  // last flush comes before End so that queued drawing still belongs to this viewport.
  a_pContext->SetCameraObject(pPreviousCamera);
  rTransforms.Pop();
  TRenderD3DInterface::FlushShaders();
  Trace("WorldEnd");
  m_pMainViewport->End();
}

// Draws from the sky forward: sky, models of group 2, terrain and what stands on it, then rain,
// flares and particles. The context's camera object and the top of the transform stack must
// already be set by RenderWorldPass.
void ARenderer::RenderWorldScenery(TRenderContext* a_pContext)
{
  // The sky, without fog.
  const TBOOL bFog = a_pContext->IsFogEnabled();
  // The flushes on both sides of the fog switch keep queued drawing with its own fog setting:
  // earlier work goes out before fog is turned off, and the sky goes out before it returns.
  TRenderD3DInterface::FlushShaders();
  a_pContext->EnableFog(TFALSE);
  if (m_pSkyDome)
  {
    Trace("Sky");
    m_pSkyDome->Render1();
    m_pSkyDome->Render2();
  }
  TRenderD3DInterface::FlushShaders();
  // The saved value is restored rather than TTRUE, so a scene that runs without fog stays without
  // it.
  a_pContext->EnableFog(bFog);

  if (AModelRepos* pModels = AModelRepos::GetSingleton())
  {
    Trace("Models 2");
    pModels->RenderModels(2);
  }

  // Gates, trees, instances and regrowth are drawn only when there is a terrain; the rain, flares
  // and particles below do not depend on it.
  if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton())
  {
    Trace("Terrain");
    pTerrain->Render();
    if (AGateManager* pGates = AGateManager::GetSingleton())
    {
      Trace("Gates");
      pGates->Render();
    }
    if (ATreeManager* pTrees = ATreeManager::GetSingleton())
    {
      Trace("Trees");
      pTrees->Render();
    }
    if (AInstanceManager* pInstances = AInstanceManager::GetSingleton())
    {
      Trace("Instances");
      pInstances->Render();
    }
    if (ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton())
    {
      Trace("Regrowth");
      pRegrowth->Render();
    }
  }

  if (ARainEffect* pRain = ARainEffect::GetSingleton())
  {
    Trace("Rain");
    pRain->Render();
  }
  if (ASkyFlares* pFlares = ASkyFlares::GetSingleton())
  {
    Trace("Flares");
    pFlares->Render();
  }

  // Drawing above may have left some object's matrix as the model view matrix; the particles need
  // the plain world view.
  a_pContext->SetModelViewMatrix(a_pContext->GetWorldViewMatrix());
  if (AParticleEffectManager* pParticles = AParticleEffectManager::GetSingleton())
  {
    Trace("Particles");
    pParticles->Render();
  }
}

// Over the colour and depth the world pass left.
void ARenderer::RenderOverlayPass(TRenderContext* a_pContext, TFLOAT a_fDeltaTime)
{
  TRenderInterface::t_TransformStack& rTransforms = TRenderD3DInterface::Interface()->GetTransforms();
  // This is a second Begin on the same viewport in one frame. With the clears still allowed it
  // could wipe the picture that the world pass has just finished.
  m_pMainViewport->AllowBackgroundClear(TFALSE);
  m_pMainViewport->AllowDepthClear(TFALSE);
  Trace("OverlayBegin");
  m_pMainViewport->Begin();
  m_pCameraObject->Render();
  rTransforms.Push() = a_pContext->GetWorldViewMatrix();
  TCameraObject* pPreviousCamera = a_pContext->GetCameraObject();
  a_pContext->SetCameraObject(m_pCameraObject);

  if (AGameStateController* pStates = AGameStateController::GetSingleton()) pStates->RenderStatesOverlay(a_fDeltaTime);
  if (AHintManager* pHints = AHintManager::GetSingleton())
  {
    Trace("HintsOverlay");
    pHints->RenderOverlay(a_fDeltaTime);
  }

  if (AAnimalPopulationManager* pAnimals = AAnimalPopulationManager::GetSingleton())
  {
    Trace("Markers");
    // Drawn first and removed straight after, so a temporary marker lasts for one overlay pass and
    // has to be added again to stay on screen.
    pAnimals->RenderMarkers(TFALSE);
    pAnimals->RemoveTemporaryMarkers();
  }
  if (AReplayService::IsRegistered())
  {
    Trace("ReplayMarkers");
    AReplayService::Get().UpdateMarkers(TFALSE);
  }

  a_pContext->SetCameraObject(pPreviousCamera);
  rTransforms.Pop();
  Trace("OverlayEnd");
  m_pMainViewport->End();
  // Both clears end up allowed, whatever they were before the pass, ready for the next world pass.
  m_pMainViewport->AllowBackgroundClear(TTRUE);
  m_pMainViewport->AllowDepthClear(TTRUE);
}

// Runs apart from the main scene, with no test for transitions. The viewport, context and GUI
// renderer may each be missing; the listeners are still called then, just without the setup that
// part would have given.
void ARenderer::RenderGUI()
{
  TRenderD3DInterface* pRenderInterface = TRenderD3DInterface::Interface();
  // Leaving before BeginFrame keeps it paired with the EndFrame at the bottom; a new early return
  // further down would break that pair.
  if (!pRenderInterface) return;
  AGUI2DrawnTexts::BeginFrame();

  AGUISystem* pGUISystem = AGUISystem::GetSingleton();
  AGUISystem::RenderObject* pRenderObject = pGUISystem ? pGUISystem->GetRenderObject(0) : TNULL;
  TViewport* pViewport = pRenderObject ? pRenderObject->GetViewport() : TNULL;
  TRenderContext* pContext = pViewport ? pViewport->GetRenderContext() : TNULL;

  TRenderContext* pPreviousContext = TNULL;
  TVector4 vAmbient(0.0f, 0.0f, 0.0f, 0.0f);
  if (pContext)
  {
    pPreviousContext = pRenderInterface->SetCurrentRenderContext(pContext);
    vAmbient = pContext->GetAmbientColour();
    // White ambient light for the GUI's own drawing. The old colour is kept in vAmbient, and the
    // same test of pContext guards both the change and its undoing.
    pContext->SetAmbientColour(TVector4(1.0f, 1.0f, 1.0f, 0.0f));
  }
  if (pViewport) pViewport->Begin();

  // Listeners draw 2D with the GUI renderer inside its scene.
  T2GUIRenderer* pGUIRenderer = AGUI2::GetRenderer();
  if (pGUIRenderer) pGUIRenderer->BeginScene();
  TINT32 iValue = 0;
  m_oRenderGUIEmitter.Throw(&iValue);
  if (pGUIRenderer) pGUIRenderer->EndScene();

  // Rendered after the listeners' scene is closed, so the GUI context is drawn later than what
  // they drew.
  if (T2GUIContext* pGUIContext = AGUI2::GetContext()) pGUIContext->Render();

  if (pViewport) pViewport->End();
  // Flushed before the ambient colour and the context are put back, so queued GUI drawing does not
  // pick up the previous ones.
  TRenderD3DInterface::FlushShaders();
  if (pContext)
  {
    pContext->SetAmbientColour(vAmbient);
    pRenderInterface->SetCurrentRenderContext(pPreviousContext);
  }
  AGUI2DrawnTexts::EndFrame();
}
