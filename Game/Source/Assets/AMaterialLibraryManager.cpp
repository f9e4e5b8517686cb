/*
 * Keeps material libraries loaded by name with reference counts, and makes their textures findable
 * by name. The list holds the library objects, while the manager maps names to them and keeps
 * texture slots in two linked chains, free and used. A load runs from name to path, library, slots
 * and listener call; the unload that brings the count to 0 releases the slots and then the
 * library. Slots are matched by library pointer, so they must be released before the library is
 * deleted.
 */
#include "Assets/AMaterialLibraryManager.h"

#include <cstring>

#include "AMemory.h"
#include "Assets/AModelLoader.h"
#include "Locale/ALocaleManager.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Render/TRenderInterface.h"
#include "Render/TTexture.h"
#include "Render/TTextureFactory.h"
#include "Services/ALoadScreenService.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TMissingData.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AMaterialLibraryManager, TObject, 0, 1)

namespace {

const char* const kGUILocLibrary = "gui_loc";

TBOOL IsGUILibrary(const TPString8& a_rName)
{
  return strncmp(a_rName.GetString(), "gui_", 4) == 0;
}

void FlushDyingResources()
{
  if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton()) pRenderer->FlushDyingResources();
}

// Calls a_fnEach for every name of an array value.
template <typename F>
void MaterialLibraryManagerForEachName(const PBPropertyValue* a_pValue, F a_fnEach)
{
  // No value means an empty list, without a message; a value of another type is logged.
  if (!a_pValue) return;
  if (a_pValue->GetType() != PBPropertyValue::Type::Array)
  {
    TUtil::Log(TUtil::LogType_Error, "AMaterialLibraryManager: a list of libraries is not an array\n");
    return;
  }
  const PBPropertyValueArray* pArray = a_pValue->GetArray();
  for (TUINT32 i = 0; pArray && i < pArray->GetSize(); i++)
  {
    const PBPropertyValue* pName = pArray->GetValue(i);
    // Elements that are not strings are passed over silently.
    if (pName && pName->GetType() == PBPropertyValue::Type::String) a_fnEach(pName->GetPString());
  }
}

}  // namespace

// List

AMaterialLibraryManager::List::~List()
{
  while (AMaterialLibrary* pLibrary = m_oLibraries.Head()) DestroyLibrary(pLibrary);
}

// Looks for the table in the shared file first, when one is given, and reads the library's own
// file when the symbol is not there. The library joins the list after a successful load, so a
// failed one can simply be deleted.
AMaterialLibrary* AMaterialLibraryManager::List::CreateLibrary(const char* a_szPath, TKVZ* a_pKVZ)
{
  if (!a_szPath) return TNULL;
  AMaterialLibrary* pLibrary = new (std::nothrow) AMaterialLibrary;
  if (!pLibrary) return TNULL;
  pLibrary->SetPath(a_szPath);

  TBOOL bLoaded = TFALSE;
  const AMaterialLibrary::MLQ* pMLQ = TNULL;
  if (a_pKVZ)
  {
    const char* szBase = a_szPath;
    for (const char* p = a_szPath; *p; p++)
      if (*p == '\\' || *p == '/') szBase = p + 1;
    TASSERT(szBase != a_szPath);
    const size_t uiLength = strlen(szBase);
    // "<base>_MLQ": the base is the file name less its four-character
    // extension, lower case, of at most 127 characters.
    if (uiLength > 4 && uiLength - 4 <= 127)
    {
      // Room for 127 characters, "_MLQ" and the terminator, 132 in all. For
      // "data/matlibs/Menu16.mlq" the base is "Menu16.mlq", 10 characters long; the first 6 are
      // copied in lower case and the symbol is "menu16_MLQ".
      char szSymbol[128 + 4];
      for (size_t i = 0; i < uiLength - 4; i++) szSymbol[i] = (szBase[i] >= 'A' && szBase[i] <= 'Z') ? char(szBase[i] - 'A' + 'a') : szBase[i];
      // Five bytes, so that the terminator is copied as well.
      memcpy(szSymbol + uiLength - 4, "_MLQ", 5);
      pMLQ = a_pKVZ->CastSymbol<const AMaterialLibrary::MLQ>(szSymbol);
    }
  }
  bLoaded = pMLQ ? pLibrary->LoadTextures(pMLQ, *a_pKVZ) : pLibrary->LoadFromFile(a_szPath);
  if (!bLoaded)
  {
    delete pLibrary;
    return TNULL;
  }
  m_oLibraries.PushBack(pLibrary);
  return pLibrary;
}

AMaterialLibrary* AMaterialLibraryManager::List::CreateLibraryFromKVZ(TKVZ* a_pKVZ, const char* a_szName)
{
  AMaterialLibrary* pLibrary = new (std::nothrow) AMaterialLibrary;
  if (!pLibrary) return TNULL;
  pLibrary->SetPath(a_szName);
  // This closes a_pKVZ whether the load succeeds or not, so the caller cannot read other symbols
  // from it afterwards.
  if (!pLibrary->LoadFromKVZ(a_pKVZ))
  {
    delete pLibrary;
    return TNULL;
  }
  m_oLibraries.PushBack(pLibrary);
  return pLibrary;
}

void AMaterialLibraryManager::List::DestroyLibrary(AMaterialLibrary* a_pLibrary)
{
  if (!TVERIFY(TDebug_IsValidAddress(a_pLibrary))) return;
  // Unlinked before the delete, or the list would keep a node in freed memory. This does not
  // release the manager's texture slots; that is up to the caller.
  if (a_pLibrary->IsLinked()) a_pLibrary->Remove();
  a_pLibrary->DestroyTextures();
  delete a_pLibrary;
}

AMaterialLibrary::TextureEntry* AMaterialLibraryManager::List::FindTexture(const char* a_szName, AMaterialLibrary** a_ppLibrary,
                                                                          TINT32* a_piIndex) const
{
  // Libraries are searched in the order they were added, so the oldest one wins when two hold the
  // same name. The output arguments are written only on a hit.
  for (auto it = m_oLibraries.Begin(); it != m_oLibraries.End(); ++it)
  {
    AMaterialLibrary* pLibrary = &*it;
    const TINT32 iIndex = pLibrary->FindTextureIndex(a_szName);
    if (iIndex < 0) continue;
    if (a_ppLibrary) *a_ppLibrary = pLibrary;
    if (a_piIndex) *a_piIndex = iIndex;
    return pLibrary->GetTexture(TUINT32(iIndex));
  }
  return TNULL;
}

// Manager

AMaterialLibraryManager::AMaterialLibraryManager()
    : m_RefCounts(AMemory::GetAllocator(AMemory::POOL_Misc)),
      m_LoadedLibraries(AMemory::GetAllocator(AMemory::POOL_Misc)),
      m_pUsedTextures(TNULL),
      m_pFreeTextures(TNULL),
      m_iNumUsedTextures(0),
      m_iNumFreeTextures(0),
      m_apExtraSlotBlocks(),
      m_iNumExtraSlotBlocks(0)
{
  if (!List::IsSingletonCreated()) new List;
  for (TINT32 i = 0; i < NUM_TEXTURE_SLOTS; i++)
  {
    // Each slot is pushed at the head, so the last slot of the array is the first to be handed
    // out.
    m_aTextureSlots[i].m_pNext = m_pFreeTextures;
    m_pFreeTextures = &m_aTextureSlots[i];
  }
  m_iNumFreeTextures = NUM_TEXTURE_SLOTS;
}

AMaterialLibraryManager::~AMaterialLibraryManager()
{
  // Must come first: it releases slots, which may lie in the extra blocks freed below, and it
  // destroys libraries through the list, which goes next.
  UnloadAllLibraries(TFALSE);
  if (List::IsSingletonCreated()) List::DestroySingleton();
  m_pUsedTextures = TNULL;
  m_pFreeTextures = TNULL;
  m_iNumUsedTextures = 0;
  m_iNumFreeTextures = 0;
  for (TINT32 i = 0; i < m_iNumExtraSlotBlocks; i++) delete[] m_apExtraSlotBlocks[i];
  m_iNumExtraSlotBlocks = 0;
}

TPString8 AMaterialLibraryManager::GetLocalisedName(const TPString8& a_rName)
{
  ALocaleManager* pLocale = ALocaleManager::Interface();
  // Only "gui_loc" has language variants. Languages 0 and 1 keep the plain name; a language named
  // "French" would give "gui_loc_french". That result is not changed by a second call.
  if (!pLocale || strcmp(a_rName.GetString(), kGUILocLibrary) != 0) return a_rName;
  const TINT32 iLanguage = pLocale->GetLanguage();
  if (iLanguage == 0 || iLanguage == 1) return a_rName;
  TString8 oName;
  oName.Format("%s_%s", kGUILocLibrary, ALocaleManager::GetLanguageName(iLanguage));
  oName.MakeLower();
  return TPString8(oName.GetString());
}

TINT32 AMaterialLibraryManager::GetRefCount(const TPString8& a_rName) const
{
  auto it = m_RefCounts.Find(a_rName);
  return it != m_RefCounts.End() ? it->second : 0;
}

AMaterialLibrary* AMaterialLibraryManager::GetLibrary(const TPString8& a_rName) const
{
  auto it = m_LoadedLibraries.Find(a_rName);
  return it != m_LoadedLibraries.End() ? it->second : TNULL;
}

// Takes the name as it is: a caller that wants the language variant passes it through
// GetLocalisedName first, whereas UnloadLibrary does that itself. On failure neither a library nor
// a count is added.
void AMaterialLibraryManager::LoadLibrary(const TPString8& a_rName, TKVZ* a_pKVZ, TBOOL a_bGUI)
{
  // A library that is already loaded just gains a user; the listener is not called and a_bGUI has
  // no effect.
  if (m_LoadedLibraries.Find(a_rName) != m_LoadedLibraries.End())
  {
    auto itCount = m_RefCounts.Find(a_rName);
    if (itCount != m_RefCounts.End())
      itCount->second++;
    else
      m_RefCounts.Insert(a_rName, 1);
    return;
  }

  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  const TBOOL b16Bit = pRenderer && !pRenderer->Supports32BitTextures();
  // The sizeof counts 19 characters and the terminator, so a name may have at most PATH_SIZE - 20
  // characters. The "16" is counted even when it is not used.
  if (strlen(a_rName.GetString()) + sizeof("data/matlibs/16.mlq") > PATH_SIZE)
  {
    TUtil::Log(TUtil::LogType_Error, "AMaterialLibraryManager: the library name '%s' is too long\n", a_rName.GetString());
    return;
  }
  char szPath[PATH_SIZE];
  // The name "menu" gives "data/matlibs/menu.mlq", or "data/matlibs/menu16.mlq" when the renderer
  // lacks 32-bit textures.
  T2String8::Format(szPath, TINT32(sizeof(szPath)), "data/matlibs/%s%s%s.mlq", a_rName.GetString(), "", b16Bit ? "16" : "");

  List* pList = List::GetSingleton();
  AMaterialLibrary* pLibrary = pList ? pList->CreateLibrary(szPath, a_pKVZ) : TNULL;
  if (!pLibrary) return;
  // CreateTextures fails before it takes a slot, so there are no slots to give back here.
  if (!CreateTextures(pLibrary))
  {
    pList->DestroyLibrary(pLibrary);
    return;
  }
  m_LoadedLibraries.Insert(a_rName, pLibrary);
  auto itCount = m_RefCounts.Find(a_rName);
  if (itCount != m_RefCounts.End())
    itCount->second = 1;
  else
    m_RefCounts.Insert(a_rName, 1);
  OnLibraryLoaded(IsGUILibrary(a_rName) ? TTRUE : a_bGUI);
}

void AMaterialLibraryManager::UnloadLibrary(const TPString8& a_rName, TBOOL a_bGUI)
{
  const TPString8 oName = GetLocalisedName(a_rName);
  if (TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface())
    if (pRenderer->GetDirect3DDevice()) pRenderer->BeginEndSceneHAL();

  auto itLibrary = m_LoadedLibraries.Find(oName);
  auto itCount = m_RefCounts.Find(oName);
  if (itLibrary == m_LoadedLibraries.End() || itCount == m_RefCounts.End()) return;
  // With a count of 2 this leaves 1 and the library stays; with a count of 1 it reaches 0 and the
  // library goes.
  if (--itCount->second > 0) return;
  DestroyLibrary(itLibrary, a_bGUI);
  // The iterator is still good, because DestroyLibrary removes from the other map only.
  m_RefCounts.Remove(itCount);
}

void AMaterialLibraryManager::LoadLibrariesFromProperties(const PBPropertyValue* a_pValue, TKVZ* a_pKVZ, TBOOL a_bGUI)
{
  if (!a_pValue) return;
  MaterialLibraryManagerForEachName(a_pValue, [this, a_pKVZ](const TPString8& a_rName) {
    // False for each name, so that the GUI listener call comes once, after the loop. Names that
    // start with "gui_" are the exception: LoadLibrary reports those as they load.
    LoadLibrary(GetLocalisedName(a_rName), a_pKVZ, TFALSE);
    ALoadScreenService::Get().UpdateLoadScreen();
  });
  AfterLibrariesChanged(a_bGUI);
  ALoadScreenService::Get().UpdateLoadScreen();
}

void AMaterialLibraryManager::UnloadLibrariesFromProperties(const PBPropertyValue* a_pValue, TBOOL a_bGUI)
{
  if (!a_pValue) return;
  MaterialLibraryManagerForEachName(a_pValue, [this](const TPString8& a_rName) {
    UnloadLibrary(a_rName, TFALSE);
    ALoadScreenService::Get().UpdateLoadScreen();
  });
  AfterLibrariesChanged(a_bGUI);
}

// Ignores the reference counts. The loop ends because DestroyLibrary takes its entry out of the
// map, and the listener hears of the GUI change once, at the end.
void AMaterialLibraryManager::UnloadAllLibraries(TBOOL a_bGUI)
{
  while (m_LoadedLibraries.Begin() != m_LoadedLibraries.End()) DestroyLibrary(m_LoadedLibraries.Begin(), TFALSE);
  m_LoadedLibraries.DeleteAll();
  m_RefCounts.DeleteAll();
  AfterLibrariesChanged(a_bGUI);
}

void AMaterialLibraryManager::DestroyLibrary(t_Libraries::Iterator a_itLibrary, TBOOL a_bGUI)
{
  // The pointer is fetched first, since the iterator must not be used after Remove. The slots go
  // next, while the library still exists, and the library last.
  AMaterialLibrary* pLibrary = a_itLibrary->second;
  m_LoadedLibraries.Remove(a_itLibrary);
  DestroyTextures(pLibrary);
  if (List* pList = List::GetSingleton())
    pList->DestroyLibrary(pLibrary);
  else
    delete pLibrary;
  AfterLibrariesChanged(a_bGUI);
}

void AMaterialLibraryManager::AfterLibrariesChanged(TBOOL a_bGUI)
{
  FlushDyingResources();
  FlushDyingResources();
  if (a_bGUI && ms_fnTextureListener) ms_fnTextureListener(GUI_LIBRARIES_CHANGED);
}

void AMaterialLibraryManager::OnLibraryLoaded(TBOOL a_bGUI)
{
  if (ms_fnTextureListener) ms_fnTextureListener(TEXTURES_LOADED);
  AfterLibrariesChanged(a_bGUI);
}

// Adds one block of slots to the free chain. Slots are linked by address, so a block stays where
// it is until the destructor frees it. False ends the caller's loop, at the block limit or when
// memory runs out.
TBOOL AMaterialLibraryManager::AddTextureSlots()
{
  if (m_iNumExtraSlotBlocks >= MAX_NUM_EXTRA_SLOT_BLOCKS) return TFALSE;
  TextureSlot* pBlock = new (std::nothrow) TextureSlot[NUM_SLOTS_PER_BLOCK];
  if (!pBlock) return TFALSE;
  m_apExtraSlotBlocks[m_iNumExtraSlotBlocks++] = pBlock;
  for (TINT32 i = 0; i < NUM_SLOTS_PER_BLOCK; i++)
  {
    pBlock[i].m_pNext = m_pFreeTextures;
    m_pFreeTextures = &pBlock[i];
  }
  m_iNumFreeTextures += NUM_SLOTS_PER_BLOCK;
  TUtil::Log(TUtil::LogType_Info, "AMaterialLibraryManager: %d texture slots added past the 600 of the game\n",
             NUM_SLOTS_PER_BLOCK * m_iNumExtraSlotBlocks);
  return TTRUE;
}

TBOOL AMaterialLibraryManager::CreateTextures(AMaterialLibrary* a_pLibrary)
{
  if (!TVERIFY(a_pLibrary != TNULL)) return TFALSE;
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TResource* pResource = pRenderer ? pRenderer->GetSystemResource(TRenderInterface::SYSRESOURCE_TEXTUREFACTORY) : TNULL;
  // The type is checked before the cast; a resource of another class counts as no factory.
  TTextureFactory* pFactory = (pResource && pResource->IsA(&TGetClass(TTextureFactory))) ? static_cast<TTextureFactory*>(pResource) : TNULL;
  if (!TVERIFY(pFactory != TNULL)) return TFALSE;

  const TINT32 iNumTextures = a_pLibrary->GetNumTextures();
  // Room is made for the whole library before the first slot is taken, so a library is registered
  // completely or not at all. Entries without a texture are counted too, though they take no slot.
  while (m_iNumFreeTextures < iNumTextures)
    if (!AddTextureSlots()) break;
  const TBOOL bEnough = m_iNumFreeTextures >= iNumTextures;
  TASSERT_TEXT(bEnough, "m_iNumFreeTextures >= a_pMatLibrary->GetNumTextures() && \"AMaterialLibraryManager: out of texture slots\"",
               "TASSERT");
  if (!bEnough)
  {
    TUtil::Log(TUtil::LogType_Error, "AMaterialLibraryManager: out of texture slots for the %d textures of '%s'\n", iNumTextures,
               a_pLibrary->GetPath().GetString());
    return TFALSE;
  }

  for (TINT32 i = 0; i < iNumTextures; i++)
  {
    AMaterialLibrary::TextureEntry* pEntry = a_pLibrary->GetTexture(TUINT32(i));
    if (!pEntry->m_pTexture) continue;
    // Taken without a null test: the check above relies on m_iNumFreeTextures matching the length
    // of the free chain, so both must change together.
    TextureSlot* pSlot = m_pFreeTextures;
    m_pFreeTextures = pSlot->m_pNext;
    m_iNumFreeTextures--;
    pSlot->m_oName = pEntry->m_oName;
    pSlot->m_oName.MakeLower();
    pSlot->m_pLibrary = a_pLibrary;
    pSlot->m_pTexture = pFactory->CreateFromT2Texture(pEntry->m_pTexture);
    // Pushed at the head, so FindTexture meets the newest slot first: a library loaded later hides
    // textures of the same name in earlier ones, and shows them again when it goes.
    // List::FindTexture prefers the oldest library instead.
    pSlot->m_pNext = m_pUsedTextures;
    m_pUsedTextures = pSlot;
    m_iNumUsedTextures++;
  }
  return TTRUE;
}

void AMaterialLibraryManager::DestroyTextures(AMaterialLibrary* a_pLibrary)
{
  // The listener is told before the first texture is destroyed, while the slots are still filled.
  if (ms_fnTextureListener) ms_fnTextureListener(TEXTURES_DESTROYED);

  // ppLink points at the link that leads to the current slot, so a slot is cut out without a
  // special case for the head. With slots of libraries A, B, A, releasing A moves the head to the
  // B slot, then clears that slot's link.
  TextureSlot** ppLink = &m_pUsedTextures;
  while (TextureSlot* pSlot = *ppLink)
  {
    if (pSlot->m_pLibrary != a_pLibrary)
    {
      ppLink = &pSlot->m_pNext;
      continue;
    }
    *ppLink = pSlot->m_pNext;
    m_iNumUsedTextures--;
    if (pSlot->m_pTexture) pSlot->m_pTexture->DestroyResource();
    pSlot->m_pTexture = TNULL;
    pSlot->m_oName = "";
    pSlot->m_pLibrary = TNULL;
    pSlot->m_pNext = m_pFreeTextures;
    m_pFreeTextures = pSlot;
    m_iNumFreeTextures++;
  }
  FlushDyingResources();
  // Called once the slots are cleared, so a lookup by name from there can no longer return a
  // destroyed texture.
  AModelLoader::UpdateMaterials();
}

// The first match ends the search even when its texture is null.
TTexture* AMaterialLibraryManager::FindTexture(const char* a_szName) const
{
  if (!a_szName) return TNULL;
  for (const TextureSlot* pSlot = m_pUsedTextures; pSlot; pSlot = pSlot->m_pNext)
    if (T2String8::CompareNoCase(pSlot->m_oName.GetString(), a_szName) == 0) return pSlot->m_pTexture;
  return TNULL;
}

// The report does not replace the result: a missing texture still comes back as null, which the
// caller must handle.
TTexture* AMaterialLibraryManager::RequireTexture(const char* a_szName) const
{
  TTexture* pTexture = FindTexture(a_szName);
  if (!pTexture) TMissingData::Report(TMissingData::TEXTURE, a_szName);
  return pTexture;
}
