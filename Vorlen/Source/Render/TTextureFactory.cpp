/*
 * Files textures by name in a fixed array of lists and finds them again by hashing the name to one
 * list and walking it. Entry and texture point at each other, so whichever side goes first has to
 * clear the other's pointer: the factory's destructor does so for the textures left,
 * DeregisterTexture for a single one. The factory owns the entries but not the textures.
 */
#include "Render/TTextureFactory.h"

#include <cstring>

#include "Render/TTexture.h"
#include "Vorlen/T2String8.h"

TDEFINE_CLASS_NORUNTIME(Vorlen::TTextureFactory, Vorlen::TResource, 0, 1)

namespace Vorlen {

TTextureFactory::NameEntry::NameEntry(const char* a_szName, TTexture* a_pTexture) : m_pTexture(a_pTexture)
{
  const TUINT32 uiNameLen = T2String8::Length(a_szName);
  TASSERT(uiNameLen < MAX_TEXTURENAMELEN);
  // Clearing the whole array first supplies the terminator, since the copy below brings none. At
  // most 49 characters are copied, so a 60-character name keeps its first 49 and byte 49 stays
  // zero.
  memset(m_szTextureName, 0, sizeof(m_szTextureName));
  memcpy(m_szTextureName, a_szName, uiNameLen < MAX_TEXTURENAMELEN ? uiNameLen : MAX_TEXTURENAMELEN - 1);
}

TTextureFactory::NameEntry::~NameEntry()
{
  TASSERT(TFALSE == IsLinked());
}

TTextureFactory::TTextureFactory() = default;

TTextureFactory::TTextureFactory(const TTextureFactory& a_rOther) : TResource(a_rOther) {}

TTextureFactory::~TTextureFactory()
{
  for (TUINT32 i = 0; i < NUM_LISTS; i++)
  {
    t_NameList& rList = m_aLists[i];
    while (!rList.IsEmpty())
    {
      // Taking the head off on each pass shortens the list until it is empty, and leaves the entry
      // unlinked as its destructor requires.
      NameEntry* pEntry = rList.Remove(rList.Head());
      // The texture outlives its entry: it must not reach it any more.
      if (pEntry->m_pTexture && pEntry->m_pTexture->m_pNameEntry == pEntry) pEntry->m_pTexture->m_pNameEntry = TNULL;
      delete pEntry;
    }
  }
}

TUINT32 TTextureFactory::HashName(const char* a_szName)
{
  TUINT32 uiSum = 0;
  // Bytes are added as signed values and wrap as unsigned. For "abc" the sum is 97 + 98 + 99 =
  // 294, so list 294; a lone byte 0xFF adds -1, giving 0xFFFFFFFF and list 1023. An empty name
  // lands in list 0.
  for (const char* p = a_szName; *p; p++) uiSum += TUINT32(TINT32(TINT8(*p)));
  return uiSum % NUM_LISTS;
}

TTextureFactory::t_NameList* TTextureFactory::GetList(TUINT32 a_uiList)
{
  if (!TVERIFY(a_uiList < NUM_LISTS)) return TNULL;
  return &m_aLists[a_uiList];
}

TTexture* TTextureFactory::FindTexture(const char* a_szName) const
{
  const t_NameList& rList = m_aLists[HashName(a_szName)];
  for (NameEntry* pEntry = rList.Begin(); pEntry != rList.End(); pEntry = pEntry->Next())
  {
    if (T2String8::CompareNoCase(pEntry->m_szTextureName, a_szName) == 0) return pEntry->m_pTexture;
  }
  return TNULL;
}

TTextureFactory::NameEntry* TTextureFactory::RegisterTexture(const char* a_szName, TTexture* a_pTexture)
{
  const TUINT32 uiList = HashName(a_szName);
  NameEntry* pEntry = new (std::nothrow) NameEntry(a_szName, a_pTexture);
  // Returns before anything is linked, so a failed allocation leaves both the texture and the
  // lists as they were.
  if (!pEntry) return TNULL;
  if (a_pTexture) a_pTexture->m_pNameEntry = pEntry;
  // Insertion at the head means that FindTexture meets the newest of several equal names in a list
  // first.
  m_aLists[uiList].InsertHead(pEntry);
  return pEntry;
}

void TTextureFactory::DeregisterTexture(TTexture* a_pTexture)
{
  if (!TVERIFY(TDebug_IsValidAddress( a_pTexture ))) return;
  NameEntry* pEntry = a_pTexture->m_pNameEntry;
  if (!pEntry) return;
  if (pEntry->IsLinked()) pEntry->Remove();
  delete pEntry;
  // Not left pointing at the freed entry: a second deregistration finds none.
  a_pTexture->m_pNameEntry = TNULL;
}

void TTextureFactory::Dump() const
{
  // Runs on across the lists, so it numbers the entries and not the lists they are in.
  TINT32 iIndex = 0;
  for (TUINT32 i = 0; i < NUM_LISTS; i++)
  {
    const t_NameList& rList = m_aLists[i];
    for (NameEntry* pEntry = rList.Begin(); pEntry != rList.End(); pEntry = pEntry->Next())
    {
      TTexture* pTexture = pEntry->m_pTexture;
      const TINT32 iWidth = pTexture ? TINT32(pTexture->GetWidth()) : 0;
      const TINT32 iHeight = pTexture ? TINT32(pTexture->GetHeight()) : 0;
      TDebug_FinalPrintf("[%d] Texture [%s]: W=%d , H=%d\n", iIndex++, pEntry->m_szTextureName, iWidth, iHeight);
    }
  }
}

}  // namespace Vorlen
