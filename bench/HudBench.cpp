// A frame of the free-roam HUD: the clock, the player panel, the pick-up
// counter, the prompt and the mini-map with 250 icons (a quarter of them
// beyond its rim, pinned there as arrows), updated and drawn through the
// recording GUI renderer of the test support, which only counts the calls.
// "us_per_frame" is the time of one update and draw in microseconds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Fixtures/GUIDemoData.h"
#include "GUI/AGUI2.h"
#include "GUI/T2GUIContext.h"
#include "HUD/AGameTimeHudElement.h"
#include "HUD/AHudManager.h"
#include "HUD/AInteractionHudElement.h"
#include "HUD/ASimHudSet.h"
#include "HUD/ASimMiniMap.h"
#include "HUD/ASimPlayerMainHudElement.h"
#include "HUD/ASimPlayerPickUpHudElement.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TPString8Pool.h"
#include "Vorlen/TUtil.h"
#include "support/TRecordingGUIRenderer.h"

using namespace Vorlen;

namespace {

class HudBenchGUI : public AGUI2
{
protected:
  T2GUIRenderer* CreateRenderer() override
  {
    m_pRenderer = new testsupport::TRecordingGUIRenderer;
    m_pRenderer->SetKeepCalls(false);
    for (const char* szTexture : fixtures::kDemoWidgetTextures) m_pRenderer->AddTexture(szTexture, 256, 256);
    for (const char* szTexture : fixtures::kDemoHudTextures) m_pRenderer->AddTexture(szTexture, 256, 256);
    for (const char* szTexture : fixtures::kDemoFontTextures) m_pRenderer->AddTexture(szTexture, 256, 256);
    return m_pRenderer;
  }

public:
  testsupport::TRecordingGUIRenderer* m_pRenderer = nullptr;
};

struct HudScene
{
  HudBenchGUI oGUI;
  AHudManager* pHud = nullptr;
  ASimHudSet oSet;
  ASimMiniMap oMap;
};

HudScene& SetupHud()
{
  static HudScene* s_pScene = nullptr;
  if (s_pScene) return *s_pScene;
  std::string oTemplate = std::filesystem::temp_directory_path().string() + "/hudbench.XXXXXX";
  if (!mkdtemp(oTemplate.data()) || chdir(oTemplate.c_str()) != 0) abort();
  static std::string s_oFolder = oTemplate;
  atexit([] { std::filesystem::remove_all(s_oFolder); });
  std::filesystem::create_directories("Logs");
  TUtil::VorlenCreate(TUtil::VORLENParams());
  TUtil::SetTPStringPool(new TPString8Pool(GetGlobalAllocator()));
  fixtures::WriteDemoGUIFiles(".");

  s_pScene = new HudScene;
  HudScene& rScene = *s_pScene;
  rScene.oGUI.OnCreate();
  rScene.pHud = new AHudManager;
  rScene.pHud->OnCreate();
  rScene.oSet.Create();
  rScene.oMap.AttachToHud();
  rScene.oMap.MoveWindow(TVector2(60.0f, -40.0f));
  // Three quarters within 50 units of the centre, a quarter 300 away.
  for (int i = 0; i < ASimMiniMap::MAX_ICONS; i++)
  {
    const float fAngle = float(i) * 0.7f, fDistance = i % 4 == 3 ? 300.0f : 5.0f + float(i % 45);
    rScene.oMap.AddPositionIcon(TVector4(60.0f + fDistance * std::cos(fAngle), 0.0f, 40.0f + fDistance * std::sin(fAngle), 1.0f), i % 4, 1.0f,
                                i % 2 == 0);
  }
  for (AHudElement* pElement : {static_cast<AHudElement*>(rScene.oSet.GetClock()), static_cast<AHudElement*>(rScene.oSet.GetPlayerPanel()),
                                static_cast<AHudElement*>(rScene.oSet.GetPickUpCounter()), static_cast<AHudElement*>(&rScene.oMap)})
    pElement->Show();
  AInteractionHudElement* pPrompt = rScene.pHud->FindInteractionElement();
  pPrompt->SetLine(u"Talk to the farmhand", 2, nullptr, 0, 0, 0xFFFFFFFF, -1.0f);
  pPrompt->Show();
  rScene.oSet.GetPickUpCounter()->SetCount(1234);
  rScene.oSet.GetPlayerPanel()->SetStamina(0.6f);
  return rScene;
}

void BM_FreeRoamHudFrame(benchmark::State& a_rState)
{
  HudScene& rScene = SetupHud();
  const float fStep = 1.0f / 30.0f;
  double fMicroseconds = 0.0;
  int64_t iFrames = 0;
  for (auto _ : a_rState)
  {
    const auto oStart = std::chrono::steady_clock::now();
    rScene.oSet.GetPlayerPanel()->Update(fStep);
    rScene.oSet.GetPickUpCounter()->Update(fStep);
    rScene.oSet.GetClock()->Update(fStep);
    // The centre moves a little every frame: the window and every icon
    // are placed again.
    rScene.oMap.MoveWindow(TVector2(60.0f + float(iFrames % 8) * 0.25f, -40.0f));
    rScene.oMap.PlaceIcons();
    rScene.oGUI.OnUpdate(fStep);
    AGUI2::GetContext()->Render();
    fMicroseconds += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - oStart).count();
    iFrames++;
  }
  a_rState.counters["us_per_frame"] = iFrames ? fMicroseconds / double(iFrames) : 0.0;
  a_rState.counters["quads_per_frame"] =
      iFrames ? double(rScene.oGUI.m_pRenderer->Count(testsupport::TRecordingGUIRenderer::Kind::Rectangle)) / double(iFrames) : 0.0;
}

}  // namespace

BENCHMARK(BM_FreeRoamHudFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
