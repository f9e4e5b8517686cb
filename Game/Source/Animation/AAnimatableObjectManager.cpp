#include "Animation/AAnimatableObjectManager.h"

#include "File/TKVZ.h"
#include "Vorlen/TString8.h"

using namespace Vorlen;

TDEFINE_CLASS(AAnimatableObjectManager, TTask, 0, 1)

TBOOL AAnimatableObjectManager::LoadSoundBreakpointsInfo(const char* a_szFileName)
{
  TKVZ oFile;
  return oFile.Load(a_szFileName, 0) == TKVZ::LOAD_OK;
}

TBOOL AAnimatableObjectManager::LoadTypeLibrary(const char* a_szLibraryName)
{
  TString8 oFileName;
  oFileName.Format("%slibs\\%s.kvz", "data\\modeltypes\\", a_szLibraryName);
  m_iNumTypeLibrariesLoaded++;
  TKVZ oFile;
  return oFile.Load(oFileName, 0) == TKVZ::LOAD_OK;
}

TBOOL AAnimatableObjectManager::LoadAnimatableObjectType(const char* a_szTypeName, const PBProperties*, TBOOL)
{
  if (!a_szTypeName) return TFALSE;
  m_iNumTypesLoaded++;
  return TTRUE;
}

void AAnimatableObjectManager::UnloadAnimatableObjectType(const char* a_szTypeName)
{
  if (a_szTypeName) m_iNumTypesUnloaded++;
}
