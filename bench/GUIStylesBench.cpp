// A frame of 500 styled widgets through the recording display context: a
// screen draws its tree of windows, each window's two slots drawn by the
// demo's window style (a 3x3 frame, a text and an icon), the text and icon
// bound to the window's parameters. The first frame fills the per-slot
// caches; "us_per_frame" is the time of one later frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Fixtures/GUIDefinitionWriter.h"
#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIComponentData.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIScreen.h"
#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUITextureSection.h"
#include "TGUI/TGUIWindow.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TPString8Pool.h"
#include "Vorlen/TUtil.h"
#include "support/TFakeGUIFactories.h"
#include "support/TRecordingDisplayContext.h"

using namespace Vorlen;

namespace guistylesbench {

constexpr int kWidgets = 500;

// Created directly with new and not named in a definition file, so it needs no class registration
// macros. UpdateSize does nothing, as the benchmark sets the slot rectangles by hand.
class TBenchWindow : public TGUIWindow
{
public:
  TGUIWidget* Clone() const override { return new TBenchWindow; }
  void UpdateSize(TINT32, TINT32) override {}
};

void Setup()
{
  static bool s_bDone = false;
  if (s_bDone) return;
  // The folder, engine and file are made once per process. The manager, screen and windows are
  // rebuilt on every call of the benchmark.
  s_bDone = true;
  std::string oTemplate = std::filesystem::temp_directory_path().string() + "/guistylesbench.XXXXXX";
  if (!mkdtemp(oTemplate.data()) || chdir(oTemplate.c_str()) != 0) abort();
  static std::string s_oFolder = oTemplate;
  atexit([] { std::filesystem::remove_all(s_oFolder); });
  std::filesystem::create_directories("Logs");
  TUtil::VorlenCreate(TUtil::VORLENParams());
  TUtil::SetTPStringPool(new TPString8Pool(GetGlobalAllocator()));
  fixtures::GUIDefinitionWriter oFile;
  oFile.Raw(fixtures::DemoGUIDefinitionText());
  oFile.Write("main.gui");
}

// Records nothing: the bench times the style, not the recording.
class TQuietDisplayContext : public testsupport::TRecordingDisplayContext
{
public:
  void DrawText(const TGUIRect&, TGUIFont*, const TColor&, const TWCHAR*, const TGUIRect&) override { m_iDraws++; }
  void DrawText(const TGUIRect&, TGUIFont*, const TColor&, const TWCHAR*) override { m_iDraws++; }
  // An override hides the base's other overloads of the same name, so the using declaration that
  // follows brings them back into view.
  void DrawTextureSection(TGUITextureSection*, const TColor&, TINT32, TINT32, TINT32, TINT32, TINT32, TINT32) override { m_iDraws++; }
  using testsupport::TRecordingDisplayContext::DrawTextureSection;
  // Runs on over the object's whole life, including the frame drawn before the timing starts.
  int m_iDraws = 0;
};

void BM_StyledWidgetFrame(benchmark::State& a_rState)
{
  Setup();
  testsupport::TFakeTextureFactory oTextures;
  testsupport::TFakeFontFactory oFonts;
  TGUIManager* pManager = new TGUIManager;
  pManager->SetTextureFactory(&oTextures);
  pManager->SetFontFactory(&oFonts);
  if (!pManager->LoadDefinitionFile(TString8("main.gui"))) abort();
  TGUIStyle* pStyle = pManager->FindStyle(TPString8("DemoWindow"));
  // The loop below fills exactly two slot rectangles per window, so a style with another number of
  // slots would not fit it.
  if (!pStyle || pStyle->GetNumSlots() != 2) abort();
  // The screen keeps using this local through the pointer it is given, so it has to outlive the
  // screen, which is deleted at the end of the function.
  TQuietDisplayContext oContext;
  TGUIScreen* pScreen = new TGUIScreen;
  pScreen->SetSize(800, 600);
  pScreen->SetDisplayContext(&oContext);
  for (int i = 0; i < kWidgets; i++)
  {
    TBenchWindow* pWindow = new TBenchWindow;
    if (!pWindow) abort();
    pWindow->SetStyle(pStyle);
    pWindow->SetStyleParameterText(0, u"A window title");
    pWindow->SetStyleParameterObject(1, pManager->FindTextureSection(TPString8("Cow_Still")));
    // Places the windows in 20 columns and 25 rows: window 45 goes to 200, 48 and the last one to
    // 760, 576, so every top left corner is inside the 800 by 600 screen. They overlap, being
    // larger than the 40 by 24 step.
    pWindow->SetPosition(i % 20 * 40, i / 20 * 24);
    // The remainders by 7 and 5 give 35 different sizes, from 120 by 60 to 126 by 64. Window 45 is
    // 123 by 60.
    pWindow->SetSize(120 + i % 7, 60 + i % 5);
    // Both slots cover the whole window. The size must be set first, because it is read back here.
    for (int iSlot = 0; iSlot < 2; iSlot++) pWindow->SetComponentRect(iSlot, 0, 0, pWindow->GetWidth(), pWindow->GetHeight());
    pScreen->AddChild(pWindow);
  }
  const auto Frame = [&] { pScreen->Render(); };
  // An unclocked frame, so that the cost of filling the caches stays out of us_per_frame.
  Frame();
  double fMicroseconds = 0.0;
  int64_t iFrames = 0;
  for (auto _ : a_rState)
  {
    const auto oStart = std::chrono::steady_clock::now();
    Frame();
    fMicroseconds += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - oStart).count();
    iFrames++;
  }
  a_rState.counters["us_per_frame"] = iFrames ? fMicroseconds / double(iFrames) : 0.0;
  // The extra 1 stands for that first frame, whose draws are in the sum too. With 1,000 draws a
  // frame and 99 timed frames, 100,000 / 100 gives 1,000 again.
  a_rState.counters["draws_per_frame"] = iFrames ? double(oContext.m_iDraws) / double(iFrames + 1) : 0.0;
  // The windows and the screen go before the manager, since the windows hold the style and texture
  // section that were looked up in it.
  pScreen->DeleteChildren();
  delete pScreen;
  TGUIManager::DestroySingleton();
}
BENCHMARK(BM_StyledWidgetFrame)->Unit(benchmark::kMicrosecond);

}  // namespace guistylesbench

BENCHMARK_MAIN();
