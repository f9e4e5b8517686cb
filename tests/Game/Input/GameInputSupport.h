// The game input tests run inside one engine (log file, file manager, a
// pooled-string pool with the game's constants) in a temporary folder.
// GameInputWorld builds the game's input objects on scripted devices:
// keyboard and mouse, optional XInput and DirectInput pads, the options, the
// game-state controller, the input map manager and the input handler.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AOptions.h"
#include "GUI/AGUI2.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "Input/AInputHandler.h"
#include "Input/AInputMapManager.h"
#include "DInput8/DInput8Layer.h"
#include "XInput/XInputLayer.h"
#include "Vorlen/TListener.h"
#include "Vorlen/TUtil.h"
#include "support/TAssertCounter.h"
#include "support/TFakeLocale.h"
#include "support/TLogRecord.h"

namespace gameinput {

using namespace Vorlen;

// Strings the tests look up: command texts 1209 on, key texts 1287 on,
// glyph-free controller texts 1422 on, and the cheat texts.
std::vector<std::u16string> LocaleStrings();

// Every log line from its creation.
using LogRecord = testsupport::TLogRecord;

struct WorldOptions
{
  bool bXInputPad = false;     // an XInput pad at user index 0
  bool bSecondXInputPad = false;  // and one at index 1
  bool bDirectInputPad = false;   // a DirectInput pad
};

// The game GUI, created (its GUI context and root) for the test's lifetime.
class CreatedGUI : public AGUI2
{
public:
  CreatedGUI() { OnCreate(); }
  ~CreatedGUI() override { OnDestroy(); }
};

class GameInputWorld
{
public:
  explicit GameInputWorld(const WorldOptions& a_rOptions = WorldOptions());
  ~GameInputWorld();

  // One input frame of 1/30 s.
  void Frame(float a_fSeconds = 1.0f / 30.0f);
  // A key change on the scripted keyboard, then a frame.
  void Key(BYTE a_uiScanCode, bool a_bDown);
  void Tap(BYTE a_uiScanCode);

  TInputInterface* Interface() const { return m_pHandler->GetInputInterface(); }
  // Throws an event on the interface's emitter as a device would.
  void Throw(TInputInterface::InputEvent a_oEvent) { Interface()->GetInputEventEmitter().Throw(&a_oEvent); }

  int m_iKeyboard = 0;
  int m_iMouse = 0;
  int m_iDirectInputPad = 0;
  AOptions* m_pOptions = nullptr;
  AGameStateController* m_pStates = nullptr;
  AInputMapManager* m_pMaps = nullptr;
  AInputHandler* m_pHandler = nullptr;
};

// A controls file written into Data/Options, then read by the manager.
bool ReadControls(AInputMapManager& a_rManager, const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::vector<std::string>>>>>& a_rMaps);

}  // namespace gameinput
