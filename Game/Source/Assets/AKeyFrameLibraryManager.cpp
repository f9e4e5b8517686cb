/*
 * Shares keyframe libraries by name, so that several packs can ask for the same one and the
 * renderer loads it once. One map holds the loaded libraries and a second one the number of
 * requests for each. LoadLibrary raises the count and UnrefLibrary lowers it, handing the library
 * back to the renderer at zero. The property functions apply the same two calls to each name in a
 * list.
 */
#include "Assets/AKeyFrameLibraryManager.h"

#include <cstring>

#include "AMemory.h"
#include "File/TKVZ.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Render/TKeyframeLibraryManager.h"
#include "Render/TRenderInterface.h"
#include "Services/ALoadScreenService.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AKeyFrameLibraryManager, TObject, 0, 1)

namespace {

// Calls the function for each string in the array. Null is quietly ignored, another type is
// logged, and entries that are not strings are skipped.
template <typename F>
void KeyFrameLibraryManagerForEachName(const PBPropertyValue* a_pValue, F a_fnEach)
{
  if (!a_pValue) return;
  if (a_pValue->GetType() != PBPropertyValue::Type::Array)
  {
    TUtil::Log(TUtil::LogType_Error, "AKeyFrameLibraryManager: a list of libraries is not an array\n");
    return;
  }
  const PBPropertyValueArray* pArray = a_pValue->GetArray();
  for (TUINT32 i = 0; pArray && i < pArray->GetSize(); i++)
  {
    const PBPropertyValue* pName = pArray->GetValue(i);
    if (pName && pName->GetType() == PBPropertyValue::Type::String) a_fnEach(pName->GetPString());
  }
}

}  // namespace

AKeyFrameLibraryManager::AKeyFrameLibraryManager()
    : m_Libraries(AMemory::GetAllocator(AMemory::POOL_Misc)), m_RefCounts(AMemory::GetAllocator(AMemory::POOL_Misc))
{
}

AKeyFrameLibraryManager::~AKeyFrameLibraryManager()
{
  UnloadAllLibraries();
}

TBOOL AKeyFrameLibraryManager::LoadLibrary(const TPString8& a_rName, TKVZ* a_pKVZ)
{
  // Already loaded: only the count changes, and the file given by the caller is not looked at.
  if (m_Libraries.Find(a_rName) != m_Libraries.End())
  {
    auto itCount = m_RefCounts.Find(a_rName);
    if (itCount != m_RefCounts.End())
      itCount->second++;
    else
      m_RefCounts.Insert(a_rName, 1);
    return TTRUE;
  }

  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TKeyframeLibrary* pLibrary = TNULL;
  const size_t uiLength = strlen(a_rName.GetString());
  // The literal takes 17 bytes with its terminator, so the name may have up to NAME_SIZE - 17
  // characters. The "_keylib" form below is shorter and is covered by the same test.
  if (pRenderer && uiLength + sizeof("data/models/.kfb") <= NAME_SIZE)
  {
    TKeyframeLibraryManager& rList = pRenderer->GetKeyframeLibraryManager();
    char szName[NAME_SIZE];
    if (a_pKVZ)
    {
      T2String8::Format(szName, TINT32(sizeof(szName)), "%s_keylib", a_rName.GetString());
      // The open resource file is tried first. If it lacks the symbol or the load from it fails,
      // the loose .kfb file is the fallback.
      if (a_pKVZ->GetSymbol(szName)) pLibrary = rList.LoadLibraryFromKVZ(a_pKVZ, szName);
    }
    if (!pLibrary)
    {
      T2String8::Format(szName, TINT32(sizeof(szName)), "data/models/%s.kfb", a_rName.GetString());
      pLibrary = rList.LoadLibrary(szName);
    }
  }

  TASSERT_TEXT(TDebug_IsValidAddress(pLibrary), "TDebug_IsValidAddress( pKeyFrameLibrary )", "TASSERT");
  if (pLibrary)
    m_Libraries.Insert(a_rName, pLibrary);
  else
    TUtil::Log(TUtil::LogType_Error, "AKeyFrameLibraryManager: the keyframe library '%s' was not found\n", a_rName.GetString());

  // A library that was not found gets a count too, but no entry in m_Libraries. The next request
  // for it therefore tries the load again and sets the count back to 1 instead of raising it.
  auto itCount = m_RefCounts.Find(a_rName);
  if (itCount != m_RefCounts.End())
    itCount->second = 1;
  else
    m_RefCounts.Insert(a_rName, 1);
  return TTRUE;
}

TBOOL AKeyFrameLibraryManager::UnrefLibrary(const TPString8& a_rName)
{
  auto itLibrary = m_Libraries.Find(a_rName);
  auto itCount = m_RefCounts.Find(a_rName);
  if (itLibrary == m_Libraries.End() || itCount == m_RefCounts.End()) return TTRUE;
  if (itCount->second > 0) itCount->second--;
  // After two loads of a name the first call leaves a count of 1 and the library stays; the second
  // reaches 0 and unloads it.
  if (itCount->second == 0)
  {
    UnloadLibrary(itLibrary);
    m_RefCounts.Remove(itCount);
  }
  return TTRUE;
}

void AKeyFrameLibraryManager::LoadLibrariesFromProperties(const PBPropertyValue* a_pValue, TKVZ* a_pKVZ)
{
  if (!a_pValue) return;
  KeyFrameLibraryManagerForEachName(a_pValue, [this, a_pKVZ](const TPString8& a_rName) {
    LoadLibrary(a_rName, a_pKVZ);
    ALoadScreenService::Get().UpdateLoadScreen();
  });
  // Gives one update even when the list is empty.
  ALoadScreenService::Get().UpdateLoadScreen();
}

void AKeyFrameLibraryManager::UnloadLibrariesFromProperties(const PBPropertyValue* a_pValue)
{
  KeyFrameLibraryManagerForEachName(a_pValue, [this](const TPString8& a_rName) { UnrefLibrary(a_rName); });
}

// Ignores the counts. Each UnloadLibrary removes its entry, so the loop always restarts at a new
// beginning and ends with the map empty.
void AKeyFrameLibraryManager::UnloadAllLibraries()
{
  while (m_Libraries.Begin() != m_Libraries.End()) UnloadLibrary(m_Libraries.Begin());
  m_Libraries.DeleteAll();
  m_RefCounts.DeleteAll();
}

void AKeyFrameLibraryManager::UnloadLibrary(t_Libraries::Iterator a_itLibrary)
{
  if (a_itLibrary == m_Libraries.End()) return;
  // The pointer is copied out first, because the iterator must not be used once its entry is
  // removed.
  TKeyframeLibrary* pLibrary = a_itLibrary->second;
  m_Libraries.Remove(a_itLibrary);
  if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton()) pRenderer->GetKeyframeLibraryManager().UnloadLibrary(pLibrary);
}

TKeyframeLibrary* AKeyFrameLibraryManager::GetLibrary(const TPString8& a_rName) const
{
  auto it = m_Libraries.Find(a_rName);
  return it != m_Libraries.End() ? it->second : TNULL;
}

TINT32 AKeyFrameLibraryManager::GetRefCount(const TPString8& a_rName) const
{
  auto it = m_RefCounts.Find(a_rName);
  // -1 means that the name has no count at all.
  return it != m_RefCounts.End() ? it->second : -1;
}
