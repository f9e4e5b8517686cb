// The game GUI task: the root in GUI units, the fonts, sections and cursor
// it opens, the mods told of it, the cursor drawn on top, the overlays.
#include "Game/GUI/GameGUISupport.h"

#include "GUI/T2GUIContext.h"
#include "GUI/T2GUIFontManager.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "Mod/AModEvents.h"
#include "support/TFakeRenderer.h"

using namespace guigame;

namespace {

// Runs the GUI task against the fixture's recording renderer and checks what it builds, draws and
// writes. The sizing test puts displays of several shapes under the task, the event test replaces
// the task while a listener is subscribed, and the last two draw or update it and read back the
// recorded quads and the overlay texts. The tests reach the task through the fixture's m_pGUI, and
// each state is set before the Draw or OnUpdate that has to show it.
class AGUI2Test : public GameGUITest
{
};

// The listener is a plain function, so it leaves what it receives in this static list. The list
// outlives a test and is cleared before use.
std::vector<AGUI2*> s_aCreated;
void OnCreated(ModEvent::AGUI2::Created* a_pEvent, void*)
{
  s_aCreated.push_back(a_pEvent->pGUI);
}

}  // namespace

TEST_F(AGUI2Test, TheRootIsSizedInGUIUnitsByTheDisplaysAspect)
{
  float fWidth, fHeight;
  m_pGUI->GetDimensions(fWidth, fHeight);
  EXPECT_EQ(fWidth, 800.0f) << "no display: 4:3";
  EXPECT_EQ(fHeight, 600.0f);

  struct Case
  {
    unsigned uiWidth, uiHeight;
    float fWidth, fHeight;
  };
  // 800 x 600 is the least size, and the longer direction grows. 1280 x 720 is wider than 4:3: the
  // height stays 600 and the width is 600 * 1280 / 720 = 1066.67. 1280 x 1024 is narrower: the
  // width stays 800 and the height is 800 * 1024 / 1280 = 640.
  const Case aCases[] = {{1280, 720, 1066.6667f, 600.0f}, {1024, 768, 800.0f, 600.0f}, {1280, 1024, 800.0f, 640.0f}, {640, 480, 800.0f, 600.0f}};
  for (const Case& rCase : aCases)
  {
    testsupport::TFakeRenderer oRenderInterface;
    ASSERT_TRUE(oRenderInterface.Create());
    TRenderInterface::DISPLAYPARAMS oParams;
    oParams.uiWidth = rCase.uiWidth;
    oParams.uiHeight = rCase.uiHeight;
    ASSERT_TRUE(oRenderInterface.CreateDisplay(oParams));
    // The new display counts only once the root is measured again, so this follows CreateDisplay.
    m_pGUI->UpdateRootDimensions();
    m_pGUI->GetDimensions(fWidth, fHeight);
    EXPECT_NEAR(fWidth, rCase.fWidth, 0.001f) << rCase.uiWidth << " x " << rCase.uiHeight;
    EXPECT_EQ(fHeight, rCase.fHeight) << rCase.uiWidth << " x " << rCase.uiHeight;
    oRenderInterface.DestroyDisplay();
    oRenderInterface.Destroy();
  }
}

TEST_F(AGUI2Test, ItOpensTheFontsSectionsAndCursorAndTellsTheModsWhenAsked)
{
  EXPECT_TRUE(T2GUITextureSectionManager::IsOpen());
  EXPECT_NE(T2GUIFontManager::FindFontRef("Rekord18"), nullptr);
  EXPECT_NE(m_pGUI->GetMouseCursor().GetMouse(), nullptr);
  EXPECT_EQ(m_pGUI->GetMouseCursor().GetParent(), m_pGUI->GetRootElement());
  EXPECT_FALSE(m_pGUI->GetMouseCursor().IsVisible()) << "drawn by the task, not by the tree";
  EXPECT_EQ(m_pGUI->GetMouseCursor().GetWidth(), 16.0f);
  EXPECT_EQ(m_pGUI->GetFrameRateTextBox().GetParent(), AGUI2::GetContext()->GetOverlayElement());
  EXPECT_FALSE(m_pGUI->GetMemoryTextBox().IsVisible());

  // Mod event 4 carries the task, only to a listener.
  m_pGUI.reset();
  s_aCreated.clear();
  ASSERT_TRUE(AModEvents::Subscribe(&OnCreated, nullptr));
  // Built while the listener is subscribed, so the one event counted below comes from the task's
  // construction.
  m_pGUI = std::make_unique<RecordingGUI>();
  // Unsubscribed before the assertions, since a failed ASSERT returns at once and would leave the
  // listener registered.
  AModEvents::Unsubscribe(&OnCreated, nullptr);
  ASSERT_EQ(s_aCreated.size(), 1u);
  EXPECT_EQ(s_aCreated[0], m_pGUI.get());
}

TEST_F(AGUI2Test, TheCursorIsDrawnOverTheRootOnlyWhileItIsShown)
{
  T2GUIRectangle oPanel;
  oPanel.SetDimensions(100, 100);
  m_pGUI->GetRootElement()->AddChildTail(oPanel);

  Draw();
  std::vector<testsupport::TRecordingGUIRenderer::Call> aQuads = m_pGUI->Renderer().CallsOf(Kind::Rectangle);
  ASSERT_EQ(aQuads.size(), 1u) << "the hidden cursor is not drawn";

  m_pGUI->SetCursorVisible(TTRUE);
  Draw();
  aQuads = m_pGUI->Renderer().CallsOf(Kind::Rectangle);
  // The panel and the cursor. The first Draw's quad is not among them, or there would be three:
  // each Draw is recorded afresh.
  ASSERT_EQ(aQuads.size(), 2u);
  EXPECT_EQ(aQuads[1].pMaterial, T2GUITextureSectionManager::GetTextureSection("Pointer_Up")->GetMaterial()) << "last: on top";
  // The panel lives on this frame, so it leaves the tree before the frame ends.
  oPanel.RemoveSelf();
}

TEST_F(AGUI2Test, TheOverlaysShowTheirLinesInTheirColours)
{
  struct FrameRate
  {
    float fFPS;
    TUINT32 uiColour;
  };
  // Each bound belongs to the better colour: below 15 is red, 15 up to 20 yellow, 20 and above
  // white.
  for (const FrameRate& rCase : {FrameRate{14.9f, AGUI2::COLOUR_RED}, FrameRate{15.0f, AGUI2::COLOUR_YELLOW}, FrameRate{20.0f, AGUI2::COLOUR_WHITE}})
    EXPECT_EQ(AGUI2::FrameRateColour(rCase.fFPS), rCase.uiColour) << rCase.fFPS;
  struct Free
  {
    int iFree;
    TUINT32 uiColour;
  };
  // Both sides of each bound: 19 and 20 part red from yellow, 49 and 50 yellow from white.
  for (const Free& rCase : {Free{19, AGUI2::COLOUR_RED}, Free{20, AGUI2::COLOUR_YELLOW}, Free{49, AGUI2::COLOUR_YELLOW}, Free{50, AGUI2::COLOUR_WHITE}})
    EXPECT_EQ(AGUI2::FreeTexturesColour(rCase.iFree), rCase.uiColour) << rCase.iFree;

  // Off, the lines stay empty; on, each is written and shown.
  m_pGUI->OnUpdate(1.0f / 30.0f);
  EXPECT_EQ(m_pGUI->GetTexturesTextBox().GetText()[0], 0);
  m_pGUI->SetShowTextures(TTRUE);
  m_pGUI->SetShowMemory(TTRUE);
  m_pGUI->SetShowPositions(TTRUE);
  // The memory line is refreshed once a second (the program's first update
  // refreshes it at once, whichever test shows it first).
  m_pGUI->OnUpdate(1.0f);
  EXPECT_EQ(std::u16string(m_pGUI->GetTexturesTextBox().GetText()), u"Textures: (F:0,U:0)/600");
  // No texture is free, and 0 is below 20.
  EXPECT_EQ(m_pGUI->GetTexturesTextBox().GetColour(), AGUI2::COLOUR_RED);
  EXPECT_TRUE(m_pGUI->GetTexturesTextBox().IsVisible());
  const std::u16string oMemory(m_pGUI->GetMemoryTextBox().GetText());
  // Searching back from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(oMemory.rfind(u"Mem Used: ", 0), 0u);
  // The sound line shows the sound system's current and reserved memory.
  ASoundManager::MemoryStats oSound = {};
  // Read after the update that wrote the line, so the two agree only while the sound memory stays
  // unchanged in between.
  m_oSound->GetMemoryStats(&oSound);
  const std::string oSoundLine = "\nSound: Sys: " + std::to_string(oSound.uiCurrentAlloced) + " / " + std::to_string(oSound.uiReserved) +
                                 "\nSave: Transient Used: 0, Free: 0";
  // The expected line is plain ASCII, so widening it character by character gives the same text in
  // UTF-16.
  EXPECT_NE(oMemory.find(std::u16string(oSoundLine.begin(), oSoundLine.end())), std::u16string::npos);
  EXPECT_EQ(m_pGUI->GetPositionsTextBox().GetText()[0], 0) << "no player, no camera";
  EXPECT_GT(m_pGUI->GetMemoryTextBox().GetHeight(), m_pGUI->GetMemoryTextBox().GetLineHeight() * 4.0f) << "five lines";
  m_pGUI->SetShowTextures(TFALSE);
  m_pGUI->SetShowMemory(TFALSE);
  m_pGUI->SetShowPositions(TFALSE);
}
