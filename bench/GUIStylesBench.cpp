// A frame of 500 styled widgets through the recording display context: each
// widget's two slots drawn by the demo's window style (a 3x3 frame, a text
// and an icon), the text and icon bound to the widget's parameters. The
// first frame fills the per-slot caches; "us_per_frame" is the time of one
// later frame.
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
#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUITextureSection.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TPString8Pool.h"
#include "Vorlen/TUtil.h"
#include "support/TFakeGUIFactories.h"
#include "support/TRecordingDisplayContext.h"

using namespace Vorlen;

namespace guistylesbench {

constexpr int kWidgets = 500;

struct Widget
{
  PPropertyValue aValues[2];
  TGUIComponentData aData[2];
};

void Setup()
{
  static bool s_bDone = false;
  if (s_bDone) return;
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
  void DrawTextureSection(TGUITextureSection*, const TColor&, TINT32, TINT32, TINT32, TINT32, TINT32, TINT32) override { m_iDraws++; }
  using testsupport::TRecordingDisplayContext::DrawTextureSection;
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
  const TGUIStyle* pStyle = pManager->FindStyle(TPString8("DemoWindow"));
  if (!pStyle || pStyle->GetNumSlots() != 2) abort();
  std::vector<Widget> aWidgets(kWidgets);
  for (int i = 0; i < kWidgets; i++)
  {
    aWidgets[i].aValues[0].SetString(u"A window title");
    aWidgets[i].aValues[1].SetObject(pManager->FindTextureSection(TPString8("Cow_Still")));
    for (TGUIComponentData& rData : aWidgets[i].aData) rData.SetRect(TGUIRect(i % 20 * 40, i / 20 * 24, 120 + i % 7, 60 + i % 5));
  }
  TQuietDisplayContext oContext;
  const auto Frame = [&] {
    for (Widget& rWidget : aWidgets) pStyle->Render(oContext, nullptr, 1, rWidget.aValues, rWidget.aData);
  };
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
  a_rState.counters["draws_per_frame"] = iFrames ? double(oContext.m_iDraws) / double(iFrames + 1) : 0.0;
  aWidgets.clear();
  TGUIManager::DestroySingleton();
}
BENCHMARK(BM_StyledWidgetFrame)->Unit(benchmark::kMicrosecond);

}  // namespace guistylesbench

BENCHMARK_MAIN();
