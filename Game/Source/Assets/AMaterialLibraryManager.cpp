#include "Assets/AMaterialLibraryManager.h"

#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AMaterialLibraryManager, TObject, 0, 1)

TBOOL AMaterialLibraryManager::LoadLibrariesFromProperties(const PBPropertyValue* a_pValue, TKVZ*, TBOOL)
{
  if (!a_pValue) return TFALSE;
  TUtil::Log(TUtil::LogType_Warning, "AMaterialLibraryManager: material libraries are not loaded yet\n");
  return TFALSE;
}
