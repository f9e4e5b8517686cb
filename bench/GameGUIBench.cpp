// A frame of the game GUI: the task's update (the cursor and the tick of the
// whole tree) and the drawing of the context, with a six-button menu, a
// message box with two buttons, eight fades running and 200 text boxes of
// the demo font "Rekord18" under the root, through the recording GUI
// renderer, which only counts the calls. "us_per_frame" is the time of one
// tick and draw in microseconds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Fixtures/GUIDemoData.h"
#include "GUI/AFadeManager.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUI2Button.h"
#include "GUI/AGUI2Menu.h"
#include "GUI/AGUI2MessageBoxState.h"
#include "GUI/T2GUIContext.h"
#include "GUI/T2GUIFontManager.h"
#include "Vorlen/TPString8Pool.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TUtil.h"
#include "support/TRecordingGUIRenderer.h"

using namespace Vorlen;

namespace {

constexpr int kTextBoxes = 200;
constexpr int kButtons = 6;
const char* const kFrame[AGUI2Dialog::NUM_FRAME_PIECES] = {"Border_Top_Left",    "Border_Horizontal", "Border_Top_Right",
                                                           "Border_Vertical",    "Border_Middle",     "Border_Vertical",
                                                           "Border_Bottom_Left", "Border_Horizontal", "Border_Bottom_Right"};

// The game GUI on the recording renderer with the demo textures.
class BenchGUI : public AGUI2
{
protected:
  T2GUIRenderer* CreateRenderer() override
  {
    m_pRenderer = new testsupport::TRecordingGUIRenderer;
    m_pRenderer->SetKeepCalls(false);
    m_pRenderer->AddTexture(fixtures::kDemoSectionTexture, 128, 128);
    for (const char* szTexture : fixtures::kDemoFontTextures) m_pRenderer->AddTexture(szTexture, 256, 256);
    return m_pRenderer;
  }

public:
  testsupport::TRecordingGUIRenderer* m_pRenderer = nullptr;
};

// What one frame holds, made once for the process.
struct Scene
{
  BenchGUI oGUI;
  AFadeManager oFades;
  AGUI2Menu oMenu;
  AGUI2Button aButtons[kButtons];
  std::unique_ptr<AGUI2MessageBoxState> pBox;
  AGUI2TextBox aTexts[kTextBoxes];
  T2GUIFont* pFont = nullptr;
};

Scene& Setup()
{
  static Scene* s_pScene = nullptr;
  if (s_pScene) return *s_pScene;
  std::string oTemplate = std::filesystem::temp_directory_path().string() + "/gameguibench.XXXXXX";
  if (!mkdtemp(oTemplate.data()) || chdir(oTemplate.c_str()) != 0) abort();
  static std::string s_oFolder = oTemplate;
  atexit([] { std::filesystem::remove_all(s_oFolder); });
  std::filesystem::create_directories("Logs");
  TUtil::VorlenCreate(TUtil::VORLENParams());
  TUtil::SetTPStringPool(new TPString8Pool(GetGlobalAllocator()));
  fixtures::WriteDemoGUIFiles(".");

  s_pScene = new Scene;
  Scene& rScene = *s_pScene;
  rScene.oGUI.OnCreate();
  T2GUIElement* pRoot = rScene.oGUI.GetRootElement();
  rScene.pFont = T2GUIFontManager::FindFont("Rekord18");
  if (!rScene.pFont) abort();

  for (int i = 0; i < kTextBoxes; i++)
  {
    AGUI2TextBox& rText = rScene.aTexts[i];
    rText.Create(rScene.pFont, 150.0f);
    rText.SetText(u"Eggs 12 Milk 3");
    rText.SetShadow(TTRUE, 0x80000000);
    rText.SetTranslation(float(i % 20) * 30.0f - 300.0f, float(i / 20) * 40.0f - 200.0f);
    pRoot->AddChildTail(rText);
  }
  for (AGUI2Button& rButton : rScene.aButtons)
  {
    rButton.Create(rScene.pFont, 120.0f, u"New Game", 5.0f);
    rButton.SetBackgroundTexture("Panel_01", 1.25f, 1.5f);
    rScene.oMenu.AddMenuItem(rButton);
  }
  rScene.oMenu.LayoutItems();
  pRoot->AddChildTail(rScene.oMenu);

  rScene.pBox = std::make_unique<AGUI2MessageBoxState>();
  rScene.pBox->Create(300.0f, 200.0f, "rekord26", "rekord26", kFrame, TFALSE);
  rScene.pBox->SetText(u"Unlocked!");
  rScene.pBox->AddButton(u"Yes");
  rScene.pBox->AddButton(u"No");
  rScene.pBox->OnInsertion();
  return rScene;
}

void BM_GUIFrame(benchmark::State& a_rState)
{
  Scene& rScene = Setup();
  double fMicroseconds = 0.0;
  int64_t iFrames = 0;
  for (auto _ : a_rState)
  {
    // Eight long fades run in every frame.
    while (rScene.oFades.GetNumFades() < AFadeManager::MAX_FADES) rScene.oFades.StartFade(0xFF000000, 0x00000000, 1000.0f);
    const auto oStart = std::chrono::steady_clock::now();
    rScene.oFades.OnUpdate(1.0f / 30.0f);
    rScene.oMenu.Update(1.0f / 30.0f);
    rScene.oGUI.OnUpdate(1.0f / 30.0f);
    AGUI2::GetContext()->Render();
    fMicroseconds += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - oStart).count();
    iFrames++;
  }
  a_rState.counters["us_per_frame"] = iFrames ? fMicroseconds / double(iFrames) : 0.0;
  a_rState.counters["quads_per_frame"] =
      iFrames ? double(rScene.oGUI.m_pRenderer->Count(testsupport::TRecordingGUIRenderer::Kind::Rectangle)) / double(iFrames) : 0.0;
}

}  // namespace

BENCHMARK(BM_GUIFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
