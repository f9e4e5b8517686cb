/*
 * Puts the game GUI on a recording renderer and keeps the order in which the fixture's parts are
 * made and released. The fixture constructors fill the fake locale from the demo strings and then
 * build the GUI. CreateRenderer declares the demo textures by name and size, and keeps the
 * renderer so that Draw can clear it, render the context and hand back the calls.
 */
#include "Game/GUI/GameGUISupport.h"

#include "Fixtures/GUIDemoData.h"
#include "GUI/T2GUIContext.h"
#include "Input/AInputHandler.h"

namespace guigame {

namespace {

std::vector<std::u16string> GUIStrings()
{
  // The index is the string's id, so an id below 1700 without a demo text reads as an empty
  // string.
  std::vector<std::u16string> aStrings(1700, u"");
  for (const auto& rString : fixtures::DemoGUIStrings())
  {
    // An id past the end grows the table just enough: 1700 makes it 1701 long.
    if (size_t(rString.first) >= aStrings.size()) aStrings.resize(size_t(rString.first) + 1);
    aStrings[size_t(rString.first)] = rString.second;
  }
  return aStrings;
}

}  // namespace

T2GUIRenderer* RecordingGUI::CreateRenderer()
{
  m_pRenderer = new testsupport::TRecordingGUIRenderer;
  m_pRenderer->AddTexture(fixtures::kDemoSectionTexture, 128, 128);
  for (const char* szTexture : fixtures::kDemoFontTextures) m_pRenderer->AddTexture(szTexture, 256, 256);
  m_pRenderer->AddTexture(fixtures::kDemoWidgetTextures[0], 256, 256);
  m_pRenderer->AddTexture(fixtures::kDemoWidgetTextures[1], 32, 256);
  m_pRenderer->AddTexture(fixtures::kDemoWidgetTextures[2], 64, 64);
  m_pRenderer->AddTexture(fixtures::kDemoWidgetTextures[3], 128, 96);
  for (const char* szTexture : fixtures::kDemoTimerTextures) m_pRenderer->AddTexture(szTexture, 64, 64);
  m_pRenderer->AddTexture(fixtures::kDemoMiniGameHudTexture, 256, 256);
  m_pRenderer->AddTexture(fixtures::kDemoSportsHudTexture, 128, 64);
  m_pRenderer->AddTexture(fixtures::kDemoChickenHudTexture, 512, 128);
  m_pRenderer->AddTexture(fixtures::kDemoStatuesHudTexture, 256, 128);
  return m_pRenderer;
}

TInputInterface::InputEvent Event(TInputDevice* a_pSource, TINT32 a_iDoodad, TInputInterface::EVENT_TYPE a_eType)
{
  return TInputInterface::InputEvent(a_pSource, a_iDoodad, a_eType);
}

GameGUITest::GameGUITest() : m_oLocale(GUIStrings())
{
  m_pGUI = std::make_unique<RecordingGUI>();
}

GameGUITest::GameGUITest(const gameinput::WorldOptions& a_rOptions) : m_oLocale(GUIStrings()), m_oWorld(a_rOptions)
{
  m_pGUI = std::make_unique<RecordingGUI>();
}

GameGUITest::~GameGUITest()
{
  AGameState::DeleteDyingStates();
}

void GameGUITest::TearDown()
{
  // The states go while the GUI still stands. The assertion count is read last, so reports made
  // during this teardown count too.
  m_oWorld.m_pStates->ResetStack();
  AGameState::DeleteDyingStates();
  m_pGUI.reset();
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

const std::vector<testsupport::TRecordingGUIRenderer::Call>& GameGUITest::Draw()
{
  // Without this the result would also hold the calls of earlier drawings.
  m_pGUI->Renderer().Clear();
  AGUI2::GetContext()->Render();
  return m_pGUI->Renderer().Calls();
}

TInputDevice* GameGUITest::Keyboard() const
{
  return m_oWorld.m_pHandler->GetKeyboardDevice();
}

}  // namespace guigame
