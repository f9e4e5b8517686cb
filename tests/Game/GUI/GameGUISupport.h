// Support of the game GUI's tests (in the game-input tests' engine and
// folder, with their input world): the game GUI on the recording GUI
// renderer with the demo fonts and texture sections, the sound manager over
// a test sound world, the menus' strings, and a count of assertion reports that
// must stay 0.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "GUI/AGUI2.h"
#include "Game/Input/GameInputSupport.h"
#include "support/TAssertCounter.h"
#include "support/TFakeLocale.h"
#include "support/TRecordingGUIRenderer.h"
#include "support/TSoundCues.h"

namespace guigame {

using namespace Vorlen;
using Kind = testsupport::TRecordingGUIRenderer::Kind;

// The game GUI drawing through a recording renderer that holds the demo
// textures; created for its lifetime.
class RecordingGUI : public AGUI2
{
public:
  RecordingGUI() { OnCreate(); }
  ~RecordingGUI() override { OnDestroy(); }
  testsupport::TRecordingGUIRenderer& Renderer() { return *m_pRenderer; }

protected:
  T2GUIRenderer* CreateRenderer() override;

private:
  testsupport::TRecordingGUIRenderer* m_pRenderer = nullptr;
};

// An event of the scripted keyboard's device, or of none.
TInputInterface::InputEvent Event(TInputDevice* a_pSource, TINT32 a_iDoodad, TInputInterface::EVENT_TYPE a_eType);

class GameGUITest : public ::testing::Test
{
protected:
  GameGUITest();
  // The input world with these devices.
  explicit GameGUITest(const gameinput::WorldOptions& a_rOptions);
  ~GameGUITest() override;
  void TearDown() override;

  // The recording of one drawing of the GUI context.
  const std::vector<testsupport::TRecordingGUIRenderer::Call>& Draw();
  // A press of the command through the menu or state under test.
  TInputInterface::InputEvent Press() const { return Event(nullptr, 0, TInputInterface::EVENT_TYPE_DOWN); }
  TInputDevice* Keyboard() const;

  testsupport::TAssertCounter m_oAsserts;
  testsupport::TFakeLocale m_oLocale;
  gameinput::GameInputWorld m_oWorld;
  testsupport::TSoundCues m_oSound;
  std::unique_ptr<RecordingGUI> m_pGUI;
};

}  // namespace guigame
