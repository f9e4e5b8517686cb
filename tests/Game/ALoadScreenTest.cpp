// The load screen on a controllable clock, with the renderer drawing real
// frames in a window on SDL's dummy driver (in a child process: the engine
// is created). The indicators step and wrap by real time, each step draws a
// frame at once, and the screen's state changes are told to the mods.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "AApplication.h"
#include "ALoadScreen.h"
#include "AMemory.h"
#include "D3D8/D3D8Layer.h"
#include "Game/GameTestSupport.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUISystem.h"
#include "Fixtures/GUIDemoData.h"
#include "GUI/T2GUIFontManager.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "Mod/AModEvents.h"
#include "D3D8/D3D8Layer.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Win32/Win32Layer.h"
#include "Render/ARenderer.h"
#include "support/TAssertCounter.h"
#include "support/TTempFolder.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"
#include "Win32/Win32Layer.h"

using namespace Vorlen;
using gametest::Report;

namespace {

// Milliseconds, moved on by the test.
LONGLONG s_iNow = 0;
LONGLONG ReadClock(void*)
{
  return s_iNow;
}

std::vector<bool> s_aLoadingEvents;
void OnLoadingChanged(ModEvent::ALoadScreen::LoadingChanged* a_pEvent, void*)
{
  s_aLoadingEvents.push_back(a_pEvent->bLoading);
}

// The lit indicators: the alpha byte of each shown one, 0 for a hidden one.
std::vector<unsigned> Trail()
{
  std::vector<unsigned> aAlphas;
  for (TUINT32 i = 0; i < ALoadScreen::NUM_LOAD_INDICATORS; i++)
  {
    const T2GUIRectangle& rIndicator = g_oLoadScreen.GetIndicator(i);
    aAlphas.push_back(rIndicator.IsVisible() ? rIndicator.GetColour() >> 24 : 0u);
  }
  return aAlphas;
}

// The trail with the head at a_iHead: alpha 1, then 0.5 and 0.2 behind it (wrapping).
std::vector<unsigned> ExpectedTrail(int a_iHead, int a_iLength)
{
  std::vector<unsigned> aAlphas(ALoadScreen::NUM_LOAD_INDICATORS, 0u);
  const unsigned afAlphas[] = {255u, 127u, 51u};
  for (int i = 0; i < a_iLength; i++) aAlphas[size_t((a_iHead - i + 9) % 9)] = afAlphas[i];
  return aAlphas;
}

template <class T>
T* CreateTask()
{
  TTask* pTask = g_oSystemManager.GetScheduler()->CreateTask(&TGetClass(T), TNULL);
  return pTask && pTask->Create() ? static_cast<T*>(pTask) : nullptr;
}

int RunLoadScreenScenario()
{
  gametest::SetUpHeadlessEnvironment();
  Win32Layer::SetPerformanceCounterSource(&ReadClock, 1000, nullptr);
  TUtil::VorlenCreate(TUtil::VORLENParams());
  AMemory::CreatePool(AMemory::POOL_StringPool);
  AApplication::CreateStringPool();

  // The GUI's fonts and texture sections in the data folder.
  fixtures::WriteDemoGUIFiles(".");
  ARenderer* pRenderer = CreateTask<ARenderer>();
  AGUI2* pGUI = CreateTask<AGUI2>();
  AGUISystem* pGUISystem = CreateTask<AGUISystem>();
  CHILD_CHECK(pRenderer && pGUI && pGUISystem);
  if (!pRenderer || !pGUI || !pGUISystem) return 100;
  IDirect3DDevice8* pDevice = TRenderD3DInterface::Interface()->GetDirect3DDevice();
  auto Frames = [&]() { return int(D3D8Layer::GetPresentCount(pDevice)); };

  // The GUI opened them.
  CHILD_CHECK(T2GUITextureSectionManager::IsOpen());
  CHILD_CHECK(T2GUIFontManager::FindFontRef("Rekord26") != nullptr && T2GUIFontManager::FindFontRef("Rekord18") != nullptr);
  AModEvents::Subscribe(&OnLoadingChanged, nullptr);

  testsupport::TAssertCounter oCounter;
  g_oLoadScreen.Create();
  CHILD_CHECK(oCounter.Count() == 0);

  // Background, nine indicators and the text under the GUI root (the display's 800 x 600).
  T2GUIElement* pRoot = pGUI->GetRootElement();
  CHILD_CHECK(pRoot->ChildRBegin() == &g_oLoadScreen.GetBackground());
  CHILD_CHECK(pRoot->ChildBegin() == &g_oLoadScreen.GetLoadingText());
  CHILD_CHECK(g_oLoadScreen.GetLoadingText().GetFont() == T2GUIFontManager::FindFontRef("Rekord26")->pFont);
  CHILD_CHECK(g_oLoadScreen.GetBackground().GetWidth() == 800.0f && g_oLoadScreen.GetBackground().GetHeight() == 600.0f);
  CHILD_CHECK(g_oLoadScreen.GetBackground().GetColour() == 0xFF000000);
  for (TUINT32 j = 0; j < ALoadScreen::NUM_LOAD_INDICATORS; j++)
  {
    const T2GUIRectangle& rIndicator = g_oLoadScreen.GetIndicator(j);
    CHILD_CHECK(rIndicator.GetWidth() == (j % 2 ? 30.0f : 32.0f));
    CHILD_CHECK(rIndicator.GetHeight() == (j % 2 ? 20.0f : 24.0f));
    CHILD_CHECK(rIndicator.GetAnchor() == T2GUIATTACHMENT_BOTTOMLEFT && rIndicator.GetPivot() == T2GUIATTACHMENT_BOTTOMLEFT);
    const TVector2& rPlace = rIndicator.GetTransform().GetTranslation();
    CHILD_CHECK(std::abs(rPlace.x - (80.0f + float(j) * 0.8f * 800.0f / 9.0f)) < 0.01f);
    CHILD_CHECK(rPlace.y == -0.075f * 600.0f);
    CHILD_CHECK(!rIndicator.IsVisible());
  }
  CHILD_CHECK(!g_oLoadScreen.IsLoadingScreen() && !g_oLoadScreen.GetBackground().IsVisible());

  // On from the start: indicator 0 at once, with a frame.
  int iFrames = Frames();
  g_oLoadScreen.StartLoading(9, TTRUE);
  CHILD_CHECK(g_oLoadScreen.IsLoadingScreen());
  CHILD_CHECK(Frames() == iFrames + 1);
  CHILD_CHECK(Trail() == ExpectedTrail(0, 1));
  CHILD_CHECK(g_oLoadScreen.GetBackground().IsVisible() && g_oLoadScreen.GetLoadingText().IsVisible());

  // The next step after 0.4 s of real time, one frame a step.
  s_iNow += 300;
  g_oLoadScreen.Update(1.0f, TTRUE);
  CHILD_CHECK(Trail() == ExpectedTrail(0, 1));
  CHILD_CHECK(Frames() == iFrames + 1);
  s_iNow += 100;
  g_oLoadScreen.Update(1.0f, TTRUE);
  CHILD_CHECK(Trail() == ExpectedTrail(1, 2));
  CHILD_CHECK(Frames() == iFrames + 2);

  // The trail grows to three and wraps from indicator 8 to 0.
  for (int iHead = 2; iHead <= 10; iHead++)
  {
    s_iNow += 400;
    g_oLoadScreen.Update(1.0f, TTRUE);
    CHILD_CHECK(Trail() == ExpectedTrail(iHead % 9, 3));
  }
  CHILD_CHECK(g_oLoadScreen.GetCurrentIndicator() == 1);
  CHILD_CHECK(Frames() == iFrames + 11);

  // A long stall takes exactly one step.
  s_iNow += 10000;
  g_oLoadScreen.Update(1.0f, TTRUE);
  g_oLoadScreen.Update(1.0f, TTRUE);
  CHILD_CHECK(Trail() == ExpectedTrail(2, 3));
  CHILD_CHECK(Frames() == iFrames + 12);

  // Restarted: the first indicator alone, the next step 0.4 s of real time
  // later; no frame when none is asked.
  g_oLoadScreen.RestartIndicators(TFALSE);
  CHILD_CHECK(Trail() == ExpectedTrail(0, 1));
  CHILD_CHECK(Frames() == iFrames + 12);
  s_iNow += 300;
  g_oLoadScreen.Update(1.0f, TFALSE);
  CHILD_CHECK(Trail() == ExpectedTrail(0, 1));
  s_iNow += 100;
  g_oLoadScreen.Update(1.0f, TFALSE);
  CHILD_CHECK(Trail() == ExpectedTrail(1, 2));
  CHILD_CHECK(Frames() == iFrames + 12);

  // Off, redrawn: every indicator hidden, no frame forced.
  g_oLoadScreen.SetLoadingState(TFALSE, TTRUE);
  CHILD_CHECK(Trail() == ExpectedTrail(0, 0));
  CHILD_CHECK(Frames() == iFrames + 12);
  CHILD_CHECK(!g_oLoadScreen.GetBackground().IsVisible() && !g_oLoadScreen.GetLoadingText().IsVisible());
  // While off, updates and resets change nothing.
  s_iNow += 1000;
  g_oLoadScreen.Update(1.0f, TTRUE);
  g_oLoadScreen.ResetIndicators(TTRUE);
  CHILD_CHECK(g_oLoadScreen.GetNumLit() == 0 && Frames() == iFrames + 12);

  // After a reset the screen turned on keeps its animation: the first update steps at once.
  g_oLoadScreen.Reset();
  g_oLoadScreen.SetLoadingState(TTRUE, TFALSE);
  CHILD_CHECK(Frames() == iFrames + 12);
  g_oLoadScreen.Update(1.0f, TTRUE);
  CHILD_CHECK(Trail() == ExpectedTrail(2, 1));
  CHILD_CHECK(Frames() == iFrames + 13);
  g_oLoadScreen.ResetIndicators(TTRUE);
  CHILD_CHECK(Trail() == ExpectedTrail(0, 0) && g_oLoadScreen.GetCurrentIndicator() == 0);
  CHILD_CHECK(Frames() == iFrames + 14);

  // A picture in place of the background; a reset removes it.
  g_oLoadScreen.SetPicture(TPString8(), TTRUE);
  CHILD_CHECK(!g_oLoadScreen.HasPicture());
  g_oLoadScreen.SetPicture(TPString8("bkg_Darts"), TTRUE);
  CHILD_CHECK(g_oLoadScreen.HasPicture() && !g_oLoadScreen.GetBackground().IsVisible());
  CHILD_CHECK(strcmp(pGUISystem->GetPicture().GetString(), "bkg_Darts") == 0);
  CHILD_CHECK(Frames() == iFrames + 15);
  g_oLoadScreen.StartLoading(0, TFALSE);
  CHILD_CHECK(!g_oLoadScreen.GetBackground().IsVisible() && !g_oLoadScreen.HasPicture());
  g_oLoadScreen.SetPicture(TPString8("bkg_Darts"), TFALSE);
  g_oLoadScreen.Reset();
  CHILD_CHECK(pGUISystem->GetPicture().IsEmpty() && !g_oLoadScreen.IsLoadingScreen());

  CHILD_CHECK(s_aLoadingEvents == (std::vector<bool>{true, false, false, true, true, false}));

  g_oLoadScreen.RemoveElements();
  CHILD_CHECK(pRoot->ChildBegin() == nullptr);
  CHILD_CHECK(oCounter.Count() == 0);

  // The GUI closes its fonts and sections at the end.
  g_oSystemManager.GetScheduler()->DestroyAllTasks();
  CHILD_CHECK(!T2GUITextureSectionManager::IsOpen());
  CHILD_CHECK(T2GUIFontManager::FindFontRef("Rekord26") == nullptr);
  return gametest::g_iChildFailures;
}

TEST(ALoadScreenTest, IndicatorsStepByRealTimeAndEachStepDrawsAFrame)
{
  testsupport::TTempFolder oFolder;
  const gametest::ChildResult oResult = gametest::RunInChild(&RunLoadScreenScenario);
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

TEST(ALoadScreenTest, MissingIndicatorPicturesAreReportedAndLeaveEmptyIndicators)
{
  testsupport::TTempFolder oFolder;
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    testsupport::TAssertCounter oCounter;
    ALoadScreen oScreen;
    oScreen.Create();
    CHILD_CHECK(oCounter.Saw("Unable to find texture section"));
    CHILD_CHECK(oCounter.Saw("g_defblock && g_sections"));
    CHILD_CHECK(oScreen.GetIndicator(0).GetWidth() == 0.0f);
    // Without a renderer no frame is drawn, without a locale the text is empty.
    oScreen.StartLoading(9, TTRUE);
    CHILD_CHECK(oScreen.GetLoadingText().GetText()[0] == 0);
    CHILD_CHECK(oScreen.GetIndicator(0).IsVisible() && oScreen.GetIndicator(0).GetColour() >> 24 == 255u);
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

}  // namespace
