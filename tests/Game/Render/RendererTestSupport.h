// Support of the game renderer's tests: each scenario runs in a child
// process (gametest::RunInChild), with the engine and the Direct3D 8
// stand-in's recording device.
#pragma once

#include <string>
#include <vector>

#include "../GameTestSupport.h"
#include "D3D8/D3D8.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Render/ARenderer.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

namespace rendertest {

// The engine, the string pool and the viewport pool, headless.
void CreateEngine();

// A task of the class, at the top of the tree and created; null when its
// creation failed (it is gone then).
template <class T>
T* CreateTask()
{
  Vorlen::TTask* pTask = Vorlen::g_oSystemManager.GetScheduler()->CreateTask(&TGetClass(T), TNULL);
  return pTask && pTask->Create() ? static_cast<T*>(pTask) : nullptr;
}

// The render interface's device, or null.
IDirect3DDevice8* Device();

// The application started as "pastrel -windowed" and run frame by frame
// until its game system exists; false when it did not come.
using gametest::StartGame;
void StopGame();

// The renderer with the GUI, its main context set up through a camera at
// the origin looking along +z with a field of view of pi / 3; the camera
// manager's current camera is that camera.
struct ProjectionScene
{
  ProjectionScene();
  ~ProjectionScene();

  ARenderer* m_pRenderer;
  ACameraManager* m_pCameras;
  ACamera* m_pCamera;
};

// The arguments of each logged call of the method, in order.
std::vector<std::string> CallArguments(const char* a_szMethod);

}  // namespace rendertest
