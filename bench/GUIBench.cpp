// GUI text: 1,000 texts of 60 characters (words of 2 to 9 letters) drawn
// wrapped into 200 units with the demo font "Rekord18", through the
// recording GUI renderer, which only counts the calls. "glyphs_per_ms"
// counts the glyph quads drawn per millisecond.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Fixtures/GUIDemoData.h"
#include "GUI/T2GUIFont.h"
#include "GUI/T2GUIFontManager.h"
#include "Vorlen/TUtil.h"
#include "support/TRecordingGUIRenderer.h"

using namespace Vorlen;

namespace {

using Kind = testsupport::TRecordingGUIRenderer::Kind;

constexpr int kTexts = 1000;
constexpr int kLength = 60;

// Null until Setup() has run, so a benchmark must call Setup() before reading the counts.
testsupport::TRecordingGUIRenderer* s_pRenderer = nullptr;

// The engine, a GUI context with the recording renderer and the demo fonts, once.
T2GUIFont* Setup()
{
  // Doubles as the "done" mark. The library may call a benchmark function several times while it
  // looks for an iteration count, and the engine must not be created again each time.
  static T2GUIFont* s_pFont = nullptr;
  if (s_pFont) return s_pFont;
  std::string oTemplate = std::filesystem::temp_directory_path().string() + "/guibench.XXXXXX";
  // The relative paths below, "Logs", "." and the font file, all depend on this change of
  // directory.
  if (!mkdtemp(oTemplate.data()) || chdir(oTemplate.c_str()) != 0) abort();
  // Static because a lambda without captures, as atexit needs, can't reach a local. It is
  // constructed before the handler is registered, so it is destroyed after the handler has used
  // it.
  static std::string s_oFolder = oTemplate;
  atexit([] { std::filesystem::remove_all(s_oFolder); });
  std::filesystem::create_directories("Logs");
  TUtil::VorlenCreate(TUtil::VORLENParams());
  fixtures::WriteDemoGUIFiles(".");
  s_pRenderer = new testsupport::TRecordingGUIRenderer;
  s_pRenderer->SetKeepCalls(false);
  for (const char* szTexture : fixtures::kDemoFontTextures) s_pRenderer->AddTexture(szTexture, 256, 128);
  T2GUI::CreateContext()->SetRenderer(s_pRenderer);
  if (!T2GUIFontManager::Open("data/gui/fonts.kvz")) abort();
  s_pFont = T2GUIFontManager::FindFont("Rekord18");
  if (!s_pFont) abort();
  return s_pFont;
}

std::vector<std::u16string> Texts()
{
  std::mt19937 oRandom(5);
  std::uniform_int_distribution<int> oWord(2, 9), oLetter('a', 'z');
  std::vector<std::u16string> oTexts(kTexts);
  for (std::u16string& rText : oTexts)
  {
    // Words are added until the text has at least 60 characters, then it is cut to exactly 60. A
    // text of 57 that gains a space and 5 letters reaches 63 and loses the last 3, so the final
    // word may be incomplete.
    while (int(rText.size()) < kLength)
    {
      if (!rText.empty()) rText += u' ';
      for (int i = oWord(oRandom); i > 0; i--) rText += char16_t(oLetter(oRandom));
    }
    rText.resize(kLength);
  }
  return oTexts;
}

void BM_WrappedText(benchmark::State& a_rState)
{
  T2GUIFont* pFont = Setup();
  const std::vector<std::u16string> oTexts = Texts();
  int64_t iGlyphs = 0;
  double fMilliseconds = 0.0;
  for (auto _ : a_rState)
  {
    // The renderer's count keeps growing, so each iteration adds the difference. Both readings lie
    // outside the clocked stretch, which covers just the 1,000 draws.
    const long long iBefore = s_pRenderer->Count(Kind::Rectangle);
    const auto oStart = std::chrono::steady_clock::now();
    for (const std::u16string& rText : oTexts)
      pFont->DrawTextWrapped(rText.c_str(), 0.0f, 0.0f, 200.0f, 0.0f, 0xFFFFFFFF, 1.0f, T2GUIFont::TextAlign_Center, TNULL);
    fMilliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - oStart).count();
    iGlyphs += s_pRenderer->Count(Kind::Rectangle) - iBefore;
  }
  // The glyphs are quads really drawn, not the 60,000 characters passed in per iteration.
  a_rState.counters["glyphs_per_ms"] = fMilliseconds > 0.0 ? double(iGlyphs) / fMilliseconds : 0.0;
}
BENCHMARK(BM_WrappedText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
