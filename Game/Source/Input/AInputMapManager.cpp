#include "Input/AInputMapManager.h"

#include "File/TKVZ.h"
#include "Vorlen/TString8.h"

using namespace Vorlen;

TDEFINE_CLASS(AInputMapManager, TObject, 0, 1)

TBOOL AInputMapManager::ReadControlsData()
{
  TString8 oFileName;
  oFileName.Format("Data/Options/%s.kvz", "Controls_Win");
  TKVZ oFile;
  return oFile.Load(oFileName, 0) == TKVZ::LOAD_OK;
}
