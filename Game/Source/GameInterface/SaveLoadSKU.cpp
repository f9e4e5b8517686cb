/*
 * Notes which load or save was asked for, then hands over to the next state at the first update
 * that finds a controller.
 */
#include "GameInterface/SaveLoadSKU.h"

#include "File/TFile.h"
#include "GameInterface/AGameStateController.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(SaveLoadSKU, SaveLoad, 0, 1)

SaveLoadSKU::SaveLoadSKU(APlayerProgress* a_pProgress, TBOOL a_bFlag, AGameState* a_pNextState)
    : m_pProgress(a_pProgress), m_bFlag(a_bFlag), m_bLoadStarted(TFALSE), m_eMode(MODE_IDLE), m_pNextState(a_pNextState)
{
}

SaveLoadSKU::~SaveLoadSKU()
{
  // Owned only until OnUpdate hands it over; after that the pointer is null.
  delete m_pNextState;
}

void SaveLoadSKU::StartSave(TBOOL, TBOOL, TBOOL)
{
  m_eMode = MODE_SAVE;
}

void SaveLoadSKU::StartLoad()
{
  m_bLoadStarted = TTRUE;
  m_eMode = MODE_LOAD;
  // Opened only to see whether it exists.
  if (TFile* pFile = TFile::Create(SAVE_FILE_NAME, TFILEMODE_READ))
    pFile->Destroy();
  else
    TUtil::Log(TUtil::LogType_Info, "SaveLoadSKU: no save file '%s'\n", SAVE_FILE_NAME);
}

TBOOL SaveLoadSKU::OnUpdate(TFLOAT)
{
  AGameStateController* pController = AGameStateController::GetSingleton();
  if (!pController) return TTRUE;
  AGameState* pNext = m_pNextState;
  // Cleared before the hand-over, or the destructor would delete a state that is in use.
  m_pNextState = TNULL;
  if (pNext)
    pController->ReplaceState(pNext);
  else
    Remove();
  return TTRUE;
}
