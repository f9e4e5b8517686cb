// The save-file check at start-up: looks for the save file, then hands over
// to the state that follows it. Saves are not read yet: the state ends at its
// first update.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/SaveLoad.h"

class APlayerProgress;

class SaveLoadSKU : public SaveLoad
{
  TDECLARE_CLASS(SaveLoadSKU, SaveLoad)

public:
  static constexpr const char* SAVE_FILE_NAME = "Save/savedata.pz";

  SaveLoadSKU(APlayerProgress* a_pProgress, Vorlen::TBOOL a_bFlag, AGameState* a_pNextState);
  ~SaveLoadSKU() override;

  // Starts reading the save file; a missing one is logged.
  void StartLoad();

  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;

  APlayerProgress* GetProgress() const { return m_pProgress; }
  Vorlen::TBOOL GetFlag() const { return m_bFlag; }
  AGameState* GetNextState() const { return m_pNextState; }
  Vorlen::TBOOL IsLoadStarted() const { return m_bLoadStarted; }

private:
  APlayerProgress* m_pProgress;
  Vorlen::TBOOL m_bFlag;
  Vorlen::TBOOL m_bLoadStarted;
  AGameState* m_pNextState;
};
