/*
 * Brings the engine up headless for the renderer's tests, takes it down again and reads back the
 * Direct3D calls recorded meanwhile. ProjectionScene goes through CreateEngine first, then creates
 * the renderer and GUI tasks, and finally runs the current camera through the renderer's main
 * context. Tests that start the whole application end it with StopGame instead.
 */
#include "Game/Render/RendererTestSupport.h"

#include "AApplication.h"
#include "AMemory.h"
#include "../GameTestSupport.h"
#include "D3D8/D3D8Layer.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUISystem.h"
#include "Render/TCameraObject.h"
#include "Render/TRenderContext.h"
#include "Render/TViewport.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace rendertest {

void CreateEngine()
{
  gametest::SetUpHeadlessEnvironment();
  TUtil::VorlenCreate(TUtil::VORLENParams());
  AMemory::CreatePool(AMemory::POOL_StringPool);
  AApplication::CreateStringPool();
  AMemory::CreatePool(AMemory::POOL_Viewport);
}

IDirect3DDevice8* Device()
{
  TRenderD3DInterface* pRenderInterface = TRenderD3DInterface::Interface();
  return pRenderInterface ? pRenderInterface->GetDirect3DDevice() : nullptr;
}

void StopGame()
{
  AApplication::Shutdown();
}

std::vector<std::string> CallArguments(const char* a_szMethod)
{
  std::vector<std::string> aArguments;
  for (const D3D8Layer::Call& rCall : D3D8Layer::FindCalls(a_szMethod)) aArguments.push_back(rCall.oArguments);
  return aArguments;
}

ProjectionScene::ProjectionScene()
{
  CreateEngine();
  m_pRenderer = CreateTask<ARenderer>();
  CreateTask<AGUI2>();
  CreateTask<AGUISystem>();
  m_pCameras = new ACameraManager;
  m_pCamera = m_pCameras->GetCurrentCamera();
  TRenderD3DInterface* pRenderInterface = TRenderD3DInterface::Interface();
  // The main viewport's context is current only while the camera is set up and rendered; the
  // previous one is put back afterwards.
  TRenderContext* pPrevious = pRenderInterface->SetCurrentRenderContext(m_pRenderer->GetMainViewport()->GetRenderContext());
  m_pRenderer->UpdateMainCamera(m_pCamera->GetMatrix(), m_pCamera);
  m_pRenderer->GetCameraObject()->Render();
  pRenderInterface->SetCurrentRenderContext(pPrevious);
}

ProjectionScene::~ProjectionScene()
{
  // The camera manager was made with plain new, so the scene deletes it itself; the tasks,
  // renderer included, go with the scheduler.
  delete m_pCameras;
  Vorlen::g_oSystemManager.GetScheduler()->DestroyAllTasks();
}

}  // namespace rendertest
