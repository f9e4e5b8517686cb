// Loading a definition file of the data-driven GUI: 2,000 texture sections,
// 20 fonts of 200 glyphs each and 200 dialog templates, with the GUI memory
// arena switched on as the game's GUI host loads. "ms_per_load" is the time
// of one load; "arena_bytes" and "arena_blocks" what the load took from the
// arena (the widgets: sections and fonts come from the engine heap).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Fixtures/GUIDefinitionWriter.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIWidget.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TPString8Pool.h"
#include "Vorlen/TUtil.h"
#include "support/TFakeGUIFactories.h"

using namespace Vorlen;

namespace guidefinitionsbench {

// The smallest concrete widget for the dialog templates. The dialog blocks written in Setup()
// spell this class name as text, so a rename has to change both.
class TBenchGUIWidget : public TGUIWidget
{
  TDECLARE_CLASS(TBenchGUIWidget, TGUIWidget)

public:
  // Returns a blank widget; nothing of this object is copied over.
  TGUIWidget* Clone() const override { return new TBenchGUIWidget; }
  void UpdateSize(TINT32, TINT32) override {}
};

TDEFINE_CLASS(TBenchGUIWidget, TGUIWidget, 0, 1)

// The engine, a string pool and the file, once.
void Setup()
{
  static bool s_bDone = false;
  if (s_bDone) return;
  // Set before the work is done, which is harmless here because the checked failures below abort
  // the process.
  s_bDone = true;
  std::string oTemplate = std::filesystem::temp_directory_path().string() + "/guidefinitionsbench.XXXXXX";
  if (!mkdtemp(oTemplate.data()) || chdir(oTemplate.c_str()) != 0) abort();
  static std::string s_oFolder = oTemplate;
  atexit([] { std::filesystem::remove_all(s_oFolder); });
  std::filesystem::create_directories("Logs");
  TUtil::VorlenCreate(TUtil::VORLENParams());
  // The pool is built on the global allocator, so it comes after the engine's creation.
  TUtil::SetTPStringPool(new TPString8Pool(GetGlobalAllocator()));

  fixtures::GUIDefinitionWriter oFile;
  std::vector<fixtures::GUISectionEntry> aSections;
  for (int i = 0; i < 2000; i++)
  {
    char szName[32];
    char szTexture[32];
    snprintf(szName, sizeof(szName), "section_%d", i);
    snprintf(szTexture, sizeof(szTexture), "page_%d.tga", i % 16);
    // Names are unique while the 2,000 sections share 16 texture names, 125 each. Section 1234
    // uses page_2.tga with the numbers 210, 154, 16, 16 and 2.
    aSections.push_back({szName, szTexture, i % 256, i / 8, 16, 16, i % 4});
  }
  oFile.Sections(aSections);
  for (int iFont = 0; iFont < 20; iFont++)
  {
    fixtures::GUIFontEntry oFont{"font_" + std::to_string(iFont), 18, 1, {"font_" + std::to_string(iFont) + ".tga"}, {}};
    for (int iCode = 0; iCode < 200; iCode++)
    {
      char szKey[16];
      // Keys run from U+0020 to U+00e7, for codes 0 to 199.
      snprintf(szKey, sizeof(szKey), "U+%04x", 0x20 + iCode);
      // Glyphs are laid out 16 to a row in cells of 8 by 16: code 35 is column 3, row 2, so it
      // sits at 24, 32.
      oFont.aGlyphs.push_back({szKey, "g" + std::to_string(iCode), oFont.aTextures[0], 8, 16, (iCode % 16) * 8, (iCode / 16) * 16, 0, 1, 1});
    }
    oFile.Font(oFont);
  }
  for (int i = 0; i < 200; i++) oFile.Block("dialog", "type = TBenchGUIWidget;\nname = dialog_" + std::to_string(i) + ";\n");
  oFile.Write("main.gui");
}

void BM_LoadDefinitionFile(benchmark::State& a_rState)
{
  Setup();
  double fMilliseconds = 0.0;
  int64_t iLoads = 0;
  TUINT32 uiArenaBytes = 0;
  TUINT32 uiArenaBlocks = 0;
  // Each iteration loads into a new manager, so nothing found in an earlier one can shorten the
  // load. The clock covers the load alone; the library's own time also includes setting up and
  // destroying the manager.
  for (auto _ : a_rState)
  {
    // The manager gets pointers to these two locals. They outlive it because it is destroyed at
    // the end of the loop body, before they go out of scope.
    testsupport::TFakeTextureFactory oTextures;
    testsupport::TFakeFontFactory oFonts;
    TGUIManager* pManager = new TGUIManager;
    pManager->SetTextureFactory(&oTextures);
    pManager->SetFontFactory(&oFonts);
    // The arena is switched on for the load and off again straight after, with both switches
    // outside the clocked stretch.
    TGUIMemory::SetUseArena(TTRUE);
    const auto oStart = std::chrono::steady_clock::now();
    if (!pManager->LoadDefinitionFile(TString8("main.gui"))) abort();
    fMilliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - oStart).count();
    TGUIMemory::SetUseArena(TFALSE);
    iLoads++;
    // Read while the manager still exists. The values are overwritten each time, so the counters
    // show the last load, not a sum.
    uiArenaBytes = TGUIMemory::GetArena().GetUsedSize();
    uiArenaBlocks = TGUIMemory::GetArena().GetNumBlocks();
    // These numbers repeat the loop limits in Setup() and must change with them. The dialogs
    // aren't counted here.
    if (pManager->GetTextureSections().Count() != 2000 || pManager->GetFonts().Count() != 20) abort();
    TGUIManager::DestroySingleton();
  }
  a_rState.counters["ms_per_load"] = iLoads ? fMilliseconds / double(iLoads) : 0.0;
  a_rState.counters["arena_bytes"] = uiArenaBytes;
  a_rState.counters["arena_blocks"] = uiArenaBlocks;
}
BENCHMARK(BM_LoadDefinitionFile)->Unit(benchmark::kMillisecond);

}  // namespace guidefinitionsbench

BENCHMARK_MAIN();
