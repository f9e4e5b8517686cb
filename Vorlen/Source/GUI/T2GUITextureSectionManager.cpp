#include "GUI/T2GUITextureSectionManager.h"

#include <cstring>

namespace Vorlen {

constinit T2GUITextureSection* T2GUITextureSectionManager::ms_pSections = TNULL;

T2GUITextureSection* T2GUITextureSectionManager::GetTextureSection(const char* a_szName)
{
  if (!a_szName) return TNULL;
  for (T2GUITextureSection* pSection = ms_pSections; pSection; pSection = pSection->m_pNext)
    if (pSection->m_szName && strcmp(pSection->m_szName, a_szName) == 0) return pSection;
  return TNULL;
}

void T2GUITextureSectionManager::AddTextureSection(T2GUITextureSection* a_pSection)
{
  if (!a_pSection) return;
  for (T2GUITextureSection* pSection = ms_pSections; pSection; pSection = pSection->m_pNext)
    if (pSection == a_pSection) return;
  a_pSection->m_pNext = ms_pSections;
  ms_pSections = a_pSection;
}

void T2GUITextureSectionManager::RemoveTextureSection(T2GUITextureSection* a_pSection)
{
  for (T2GUITextureSection** ppSection = &ms_pSections; *ppSection; ppSection = &(*ppSection)->m_pNext)
  {
    if (*ppSection == a_pSection)
    {
      *ppSection = a_pSection->m_pNext;
      a_pSection->m_pNext = TNULL;
      return;
    }
  }
}

}  // namespace Vorlen
