#include "GameInterface/SaveLoadSKU.h"

#include "File/TFile.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(SaveLoadSKU, SaveLoad, 0, 1)

SaveLoadSKU::SaveLoadSKU(APlayerProgress* a_pProgress, TBOOL a_bFlag, AGameState* a_pNextState)
    : m_pProgress(a_pProgress), m_bFlag(a_bFlag), m_bLoadStarted(TFALSE), m_pNextState(a_pNextState)
{
}

SaveLoadSKU::~SaveLoadSKU()
{
  delete m_pNextState;
}

void SaveLoadSKU::StartLoad()
{
  m_bLoadStarted = TTRUE;
  if (TFile* pFile = TFile::Create(SAVE_FILE_NAME, TFILEMODE_READ))
    pFile->Destroy();
  else
    TUtil::Log(TUtil::LogType_Info, "SaveLoadSKU: no save file '%s'\n", SAVE_FILE_NAME);
}

TBOOL SaveLoadSKU::OnUpdate(TFLOAT)
{
  if (IsEnded()) return TTRUE;
  AGameState* pNext = m_pNextState;
  m_pNextState = TNULL;
  EndState(pNext);
  return TTRUE;
}
