// The renderer's frames against the recording Direct3D 8 device: what a
// frame draws before the game system exists, and the order of a full
// frame's passes and of the other subsystems' hooks in it, with the root
// task paused or in a transition, a movie playing, the GUI off, the system
// paused and a lost device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "../GameTestSupport.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUISystem.h"
#include "GameInterface/Stack/AGameState.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/AGateManager.h"
#include "Mod/AModEvents.h"
#include "Movie/ABINKMoviePlayer.h"
#include "D3D8/D3D8Layer.h"
#include "Render/ARenderer.h"
#include "Render/ASkyDome.h"
#include "Render/TCameraObject.h"
#include "Render/TViewport.h"
#include "Game/Render/RendererTestSupport.h"
#include "Tasks/ARootTask.h"
#include "Terrain/ATerrainInterface.h"
#include "Vorlen/TListener.h"
#include "support/TAssertCounter.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

std::vector<std::string> s_aEvents;
std::vector<TFLOAT> s_aDeltaTimes;

// Records the renderer's events.
class TRecorder
{
public:
  explicit TRecorder(ARenderer* a_pRenderer)
  {
    m_oStart.Connect(a_pRenderer->GetAnimationUpdateStartEmitter(), this, &OnAnimationStart, 0);
    m_oEnd.Connect(a_pRenderer->GetAnimationUpdateEndEmitter(), this, &OnAnimationEnd, 0);
    m_oGUI.Connect(a_pRenderer->GetRenderGUIEmitter(), this, &OnRenderGUI, 0);
    AModEvents::Subscribe(AModEventId_AGUI2_PostRender, &OnGUITree, this);
    ARenderer::SetTraceCallback(&OnStep);
  }
  ~TRecorder()
  {
    ARenderer::SetTraceCallback(nullptr);
    AModEvents::Unsubscribe(AModEventId_AGUI2_PostRender, &OnGUITree, this);
  }

private:
  // The renderer's own steps (capitalised), among the hooks (lower case).
  static void OnStep(const char* a_szStep) { s_aEvents.push_back(a_szStep); }
  static TBOOL OnAnimationStart(TRecorder*, ARenderer*, TBOOL* a_pFlag)
  {
    s_aEvents.push_back(a_pFlag ? "anim-start" : "anim-start without flag");
    return TTRUE;
  }
  static TBOOL OnAnimationEnd(TRecorder*, ARenderer*, TBOOL*)
  {
    s_aEvents.push_back("anim-end");
    return TTRUE;
  }
  static TBOOL OnRenderGUI(TRecorder*, ARenderer*, TINT32* a_pValue)
  {
    s_aEvents.push_back(a_pValue && *a_pValue == 0 ? "gui" : "gui with another value");
    return TTRUE;
  }
  static void OnGUITree(void*, void*) { s_aEvents.push_back("gui-tree"); }

  TListener<TRecorder, ARenderer, TBOOL> m_oStart;
  TListener<TRecorder, ARenderer, TBOOL> m_oEnd;
  TListener<TRecorder, ARenderer, TINT32> m_oGUI;
};

class TRecordingState : public AGameState
{
public:
  void OnRender(TFLOAT a_fDeltaTime) override
  {
    s_aEvents.push_back("render");
    s_aDeltaTimes.push_back(a_fDeltaTime);
  }
  void OnPostRender(TFLOAT) override { s_aEvents.push_back("post-render"); }
  void OnRenderOverlay(TFLOAT) override { s_aEvents.push_back("overlay"); }
};

class TTestMoviePlayer : public AMoviePlayer
{
public:
  TBOOL PlayMovie(const char*, TINT32) override { return TFALSE; }
  void StopMovie() override {}
  void SetPausedFlag(TBOOL) override {}
  TBOOL GetPausedFlag() override { return TFALSE; }
  TBOOL IsMoviePlaying() override { return m_bPlaying; }
  void Render(TFLOAT a_fDeltaTime) override
  {
    s_aEvents.push_back("movie");
    s_aDeltaTimes.push_back(a_fDeltaTime);
  }
  TBOOL m_bPlaying = TTRUE;
};

typedef std::vector<std::string> t_Events;

// One forced frame's events.
t_Events Frame(ARenderer* a_pRenderer)
{
  s_aEvents.clear();
  s_aDeltaTimes.clear();
  D3D8Layer::ClearCalls();
  a_pRenderer->ForceUpdate30FPS();
  return s_aEvents;
}

// The events without those named.
t_Events EventsWithout(const t_Events& a_rEvents, const t_Events& a_rLeftOut)
{
  t_Events aResult;
  for (const std::string& rEvent : a_rEvents)
    if (std::find(a_rLeftOut.begin(), a_rLeftOut.end(), rEvent) == a_rLeftOut.end()) aResult.push_back(rEvent);
  return aResult;
}

const char* const kGreyClear = "0, 0x3, 0xff808080, 1, 0";
const char* const kGUIClear = "0, 0x2, 0xff000000, 1, 0";

std::string Join(const std::vector<std::string>& a_rList)
{
  std::string oText;
  for (const std::string& rItem : a_rList) oText += "[" + rItem + "] ";
  return oText;
}

// EVENTS is evaluated once.
#define EVENTS_ARE(EVENTS, ...)                                                     \
  do                                                                                \
  {                                                                                 \
    const t_Events aActual = (EVENTS);                                              \
    const t_Events aExpected = {__VA_ARGS__};                                       \
    if (aActual != aExpected) gametest::Report("events: %s", Join(aActual).c_str()); \
    CHILD_CHECK(aActual == aExpected);                                              \
  } while (0)

class ARendererFrameTest : public ::testing::Test
{
protected:
  testsupport::TTempFolder m_oFolder;
};

TEST_F(ARendererFrameTest, BeforeTheGameSystemAFrameDrawsOnlyTheMovieTheGUIAndTheDeveloperStep)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    rendertest::CreateEngine();
    testsupport::TAssertCounter oCounter;
    ARenderer* pRenderer = rendertest::CreateTask<ARenderer>();
    AGUI2* pGUI = rendertest::CreateTask<AGUI2>();
    AGUISystem* pGUISystem = rendertest::CreateTask<AGUISystem>();
    CHILD_CHECK(pRenderer && pGUI && pGUISystem);
    if (!pRenderer || !pGUI || !pGUISystem) return 100;
    TRecorder oRecorder(pRenderer);
    TTestMoviePlayer* pMovie = new TTestMoviePlayer;
    IDirect3DDevice8* pDevice = rendertest::Device();

    CHILD_CHECK(pRenderer->RequestScreenCapture(nullptr));
    const UINT uiPresents = D3D8Layer::GetPresentCount(pDevice);
    EVENTS_ARE(Frame(pRenderer), "GlowUpdate", "BeginScene", "movie", "gui", "gui-tree", "DeveloperFrame", "EndScene");
    CHILD_CHECK(D3D8Layer::GetPresentCount(pDevice) == uiPresents + 1);
    CHILD_CHECK(s_aDeltaTimes == std::vector<TFLOAT>{0.033333335f});
    // No world: the GUI viewport's depth is the only clear; no capture is serviced.
    CHILD_CHECK(rendertest::CallArguments("Clear") == std::vector<std::string>{kGUIClear});
    CHILD_CHECK(pRenderer->GetCaptureState() == ARenderer::CAPTURESTATE_REQUESTED);

    // The GUI system's background clear, as the root task asks for it at start-up.
    pGUISystem->AllowBackgroundClear(TTRUE);
    Frame(pRenderer);
    CHILD_CHECK(rendertest::CallArguments("Clear") == std::vector<std::string>{"0, 0x3, 0xff000000, 1, 0"});
    pGUISystem->AllowBackgroundClear(TFALSE);

    pMovie->m_bPlaying = TFALSE;
    EVENTS_ARE(Frame(pRenderer), "GlowUpdate", "BeginScene", "gui", "gui-tree", "DeveloperFrame", "EndScene");
    pRenderer->SetRenderGUI(TFALSE);
    EVENTS_ARE(Frame(pRenderer), "GlowUpdate", "BeginScene", "DeveloperFrame", "EndScene");
    CHILD_CHECK(rendertest::CallArguments("Clear").empty());
    CHILD_CHECK(D3D8Layer::GetPresentCount(pDevice) == uiPresents + 4);
    CHILD_CHECK(pRenderer->GetCaptureState() == ARenderer::CAPTURESTATE_REQUESTED);

    delete pMovie;
    CHILD_CHECK(oCounter.Count() == 0);
    g_oSystemManager.GetScheduler()->DestroyAllTasks();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

// A whole in-game frame, with every subsystem the passes draw present: its
// steps and the other subsystems' hooks, in order.
const t_Events kRendererFullFrame = {
    "GlowUpdate", "UnitRenderUpdate", "SkyUpdate", "RainUpdate", "BeginScene", "MainCamera",
    // The world pass.
    "WorldBegin", "anim-start", "AnimationUpdate", "anim-end", "Sky", "Models 2", "Terrain", "Gates", "Trees", "Instances", "Regrowth",
    "Rain", "Flares", "Particles", "render", "Hints", "Models 1", "post-render", "HintsPost", "GlowModels", "NetworkDebug", "WorldDebug",
    "WorldEnd", "ThirdViewport",
    // The overlay pass.
    "OverlayBegin", "overlay", "HintsOverlay", "Markers", "ReplayMarkers", "OverlayEnd",
    // The GUI and after.
    "gui", "gui-tree", "StatsOverlay", "DeveloperFrame", "EndScene", "ScreenCapture"};

// What the main scene draws; the frame's own steps around it.
const t_Events kRendererMainScene = {"WorldBegin", "anim-start", "AnimationUpdate", "anim-end", "Sky", "Models 2", "Terrain", "Gates",
                             "Trees", "Instances", "Regrowth", "Rain", "Flares", "Particles", "render", "Hints", "Models 1",
                             "post-render", "HintsPost", "GlowModels", "NetworkDebug", "WorldDebug", "WorldEnd", "ThirdViewport",
                             "OverlayBegin", "overlay", "HintsOverlay", "Markers", "ReplayMarkers", "OverlayEnd"};

#define FRAME_IS(EXPECTED)                                                                   \
  do                                                                                         \
  {                                                                                          \
    const t_Events aActual = Frame(pRenderer);                                               \
    if (aActual != (EXPECTED)) gametest::Report("events: %s", Join(aActual).c_str());        \
    CHILD_CHECK(aActual == (EXPECTED));                                                      \
  } while (0)

TEST_F(ARendererFrameTest, AFullFrameRunsThePassesAndTheHooksInOrder)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    CHILD_CHECK(rendertest::StartGame());
    ARootTask* pRoot = ARootTask::GetSingleton();
    ARenderer* pRenderer = ARenderer::GetSingleton();
    if (!pRoot || !pRenderer || !pRoot->IsGameSystemCreated()) return 100;
    testsupport::TAssertCounter oCounter;
    pRoot->SetRenderWorld(TTRUE);
    AGameStateController::GetSingleton()->PushState(new TRecordingState);
    // The terrain and the gates come with a level.
    if (!ATerrainInterface::GetSingleton()) new ATerrainInterface(4, 5242880, 7340032, -1);
    if (!AGateManager::GetSingleton()) new AGateManager;
    TRecorder oRecorder(pRenderer);

    // The current camera is what the main scene is drawn through.
    ACamera* pCamera = ACameraManager::GetSingleton()->GetCurrentCamera();
    pCamera->GetMatrix().SetTranslation(TVector4(1.0f, 2.0f, 3.0f, 1.0f));
    pCamera->SetFOV(1.0f);
    pCamera->SetProjectionCentre(0.25f, 0.75f);
    pRenderer->SetFar(500.0f);

    CHILD_CHECK(pRenderer->RequestScreenCapture(nullptr));
    FRAME_IS(kRendererFullFrame);
    CHILD_CHECK(s_aDeltaTimes == std::vector<TFLOAT>{0.033333335f});
    // The world pass clears to grey; the overlay pass and the third viewport
    // clear nothing; the GUI viewport clears its depth.
    CHILD_CHECK((rendertest::CallArguments("Clear") == std::vector<std::string>{kGreyClear, kGUIClear}));
    CHILD_CHECK(rendertest::CallArguments("SetViewport").size() == 5);
    CHILD_CHECK(pRenderer->GetCaptureState() == ARenderer::CAPTURESTATE_CAPTURING);
    TViewport* pMain = pRenderer->GetMainViewport();
    CHILD_CHECK(pMain->IsBackgroundClearAllowed() && pMain->IsDepthClearAllowed());

    TCameraObject* pCameraObject = pRenderer->GetCameraObject();
    TMatrix44 oMatrix;
    pCameraObject->GetTransformObject().GetLocalMatrixImp(oMatrix);
    CHILD_CHECK(oMatrix.m_f41 == 1.0f && oMatrix.m_f42 == 2.0f && oMatrix.m_f43 == 3.0f);
    CHILD_CHECK(pCameraObject->GetFOV() == 1.0f && pCameraObject->GetFar() == 500.0f && pCameraObject->GetNear() == 1.0f);
    CHILD_CHECK(pCameraObject->GetProjectionCentreX() == 0.25f && pCameraObject->GetProjectionCentreY() == 0.75f);

    // Paused: no animation update, the world is still drawn.
    pRoot->SetPaused(TTRUE);
    FRAME_IS(EventsWithout(kRendererFullFrame, {"anim-start", "AnimationUpdate", "anim-end"}));
    pRoot->SetPaused(TFALSE);

    // In a transition the main scene draws nothing; the GUI is drawn.
    pRoot->SetTransitioning(TTRUE);
    FRAME_IS(EventsWithout(kRendererFullFrame, kRendererMainScene));
    CHILD_CHECK(rendertest::CallArguments("Clear") == std::vector<std::string>{kGUIClear});
    pRoot->SetTransitioning(TFALSE);

    // Without the world, the GUI is drawn alone.
    pRoot->SetRenderWorld(TFALSE);
    t_Events aNoWorld = EventsWithout(kRendererFullFrame, kRendererMainScene);
    FRAME_IS(EventsWithout(aNoWorld, {"SkyUpdate", "RainUpdate", "MainCamera"}));
    pRoot->SetRenderWorld(TTRUE);

    // A playing movie takes the world's place, under the GUI; the sky and
    // the rain still move on.
    g_oSystemManager.GetScheduler()->DeleteTask(pRoot->GetMoviePlayer());
    TTestMoviePlayer* pMovie = new TTestMoviePlayer;
    t_Events aMovie = EventsWithout(kRendererFullFrame, kRendererMainScene);
    aMovie = EventsWithout(aMovie, {"MainCamera"});
    aMovie.insert(std::find(aMovie.begin(), aMovie.end(), "gui"), "movie");
    FRAME_IS(aMovie);
    delete pMovie;

    pRenderer->SetRenderGUI(TFALSE);
    FRAME_IS(EventsWithout(kRendererFullFrame, {"gui", "gui-tree"}));
    pRenderer->SetRenderGUI(TTRUE);

    // Without a terrain: no terrain, helpers or glow models; models, states
    // and effects all the same.
    if (ATerrainInterface::GetSingleton() != AGameLoader::GetTerrain()) delete ATerrainInterface::GetSingleton();
    AGameLoader::DestroyLevel();
    CHILD_CHECK(!ATerrainInterface::GetSingleton());
    FRAME_IS(EventsWithout(kRendererFullFrame, {"Terrain", "Gates", "Trees", "Instances", "Regrowth", "GlowModels"}));

    // While the system is paused nothing is drawn and the children are skipped.
    IDirect3DDevice8* pDevice = rendertest::Device();
    const UINT uiPresents = D3D8Layer::GetPresentCount(pDevice);
    g_oSystemManager.Pause(TTRUE);
    s_aEvents.clear();
    CHILD_CHECK(!pRenderer->OnUpdate(0.1f));
    CHILD_CHECK(s_aEvents.empty() && D3D8Layer::GetPresentCount(pDevice) == uiPresents);
    g_oSystemManager.Pause(TFALSE);

    CHILD_CHECK(oCounter.Count() == 0);
    rendertest::StopGame();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

#undef FRAME_IS

std::vector<int> s_aDeviceEvents;
void OnDeviceEvent(void*, void* a_pUser)
{
  s_aDeviceEvents.push_back(int(intptr_t(a_pUser)));
}

TEST_F(ARendererFrameTest, ALostDeviceIsToldToTheModsAndTheFoundDeviceMarksTheSkyDirty)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    rendertest::CreateEngine();
    ARenderer* pRenderer = rendertest::CreateTask<ARenderer>();
    CHILD_CHECK(pRenderer != nullptr);
    if (!pRenderer) return 100;
    AModEvents::Subscribe(AModEventId_TRenderInterface_DeviceLost, &OnDeviceEvent, reinterpret_cast<void*>(intptr_t(1)));
    AModEvents::Subscribe(AModEventId_TRenderInterface_DeviceFound, &OnDeviceEvent, reinterpret_cast<void*>(intptr_t(2)));

    pRenderer->GetSkyDome()->Render1();
    CHILD_CHECK(!pRenderer->GetSkyDome()->IsDirty());
    D3D8Layer::LoseDeviceOnPresent(rendertest::Device(), 1);
    pRenderer->ForceUpdate30FPS();
    CHILD_CHECK(s_aDeviceEvents == std::vector<int>{1});
    // The system is paused while the device is lost: frames draw nothing.
    CHILD_CHECK(!pRenderer->OnUpdate(0.1f));
    // Resettable: the next present finds it again.
    g_oSystemManager.Pause(TFALSE);
    D3D8Layer::LoseDeviceOnPresent(rendertest::Device(), 0);
    pRenderer->ForceUpdate30FPS();
    CHILD_CHECK((s_aDeviceEvents == std::vector<int>{1, 2}));
    CHILD_CHECK(pRenderer->GetSkyDome()->IsDirty());
    g_oSystemManager.GetScheduler()->DestroyAllTasks();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

}  // namespace
