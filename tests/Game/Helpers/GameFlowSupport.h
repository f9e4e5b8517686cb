// The game-flow tests run inside one engine (log file, file manager, a
// pooled-string pool with the game's constants) in a temporary folder, with
// the user's data folder inside it. FlowWorld adds the game GUI, the options,
// the game-state controller and the progress buffer; the managers a test
// needs beyond these it makes itself.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AOptions.h"
#include "GUI/AGUI2.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Helpers/APlayerProgress.h"
#include "support/TAssertCounter.h"
#include "support/TLogRecord.h"

namespace gameflow {

// The folder the environment made and works in.
const std::string& Folder();

class FlowWorld
{
public:
  FlowWorld();
  ~FlowWorld();
  FlowWorld(const FlowWorld&) = delete;
  FlowWorld& operator=(const FlowWorld&) = delete;

  // Controller updates of 1/30 s until the state is gone from the stack (at
  // most a_iMaximum); the number run.
  int UpdateWhileOnStack(const AGameState* a_pState, int a_iMaximum = 20);

  AOptions* m_pOptions = nullptr;
  AGameStateController* m_pStates = nullptr;
  APlayerProgress* m_pProgress = nullptr;
  AHackedQuickSave* m_pQuickSave = nullptr;

private:
  class GUI : public AGUI2
  {
  public:
    GUI() { OnCreate(); }
    ~GUI() override { OnDestroy(); }
  };
  GUI m_oGUI;
};

// The bytes of a file, or an empty vector.
std::vector<unsigned char> ReadBytes(const std::string& a_rPath);
void WriteBytes(const std::string& a_rPath, const std::vector<unsigned char>& a_rBytes);

}  // namespace gameflow
