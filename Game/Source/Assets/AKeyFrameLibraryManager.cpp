#include "Assets/AKeyFrameLibraryManager.h"

#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AKeyFrameLibraryManager, TObject, 0, 1)

TBOOL AKeyFrameLibraryManager::LoadLibrariesFromProperties(const PBPropertyValue* a_pValue, TKVZ*)
{
  if (!a_pValue) return TFALSE;
  TUtil::Log(TUtil::LogType_Warning, "AKeyFrameLibraryManager: keyframe libraries are not loaded yet\n");
  return TFALSE;
}
