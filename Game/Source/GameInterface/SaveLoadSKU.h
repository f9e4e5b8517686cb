// The save-file check at start-up, and saves: looks for the save file, then
// the state that follows it takes this one's place on the stack (without one
// the state removes itself). Saves are not read or written yet: the state
// ends at its first update.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/SaveLoad.h"

class APlayerProgress;

class SaveLoadSKU : public SaveLoad
{
  TDECLARE_CLASS(SaveLoadSKU, SaveLoad)

public:
  static constexpr const char* SAVE_FILE_NAME = "Save/savedata.pz";

  enum MODE : Vorlen::TINT32
  {
    MODE_LOAD = 1,
    MODE_SAVE = 4,
    MODE_IDLE = 5,
  };

  SaveLoadSKU(APlayerProgress* a_pProgress, Vorlen::TBOOL a_bFlag, AGameState* a_pNextState);
  ~SaveLoadSKU() override;

  // Starts reading the save file; a missing one is logged.
  void StartLoad();
  // Chooses a save: forced, of the settings only.
  void StartSave(Vorlen::TBOOL a_bForce, Vorlen::TBOOL a_bSettingsOnly, Vorlen::TBOOL a_bFlag);
  MODE GetMode() const { return m_eMode; }

  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;

  APlayerProgress* GetProgress() const { return m_pProgress; }
  Vorlen::TBOOL GetFlag() const { return m_bFlag; }
  AGameState* GetNextState() const { return m_pNextState; }
  Vorlen::TBOOL IsLoadStarted() const { return m_bLoadStarted; }

private:
  APlayerProgress* m_pProgress;
  Vorlen::TBOOL m_bFlag;
  Vorlen::TBOOL m_bLoadStarted;
  MODE m_eMode;
  AGameState* m_pNextState;
};
