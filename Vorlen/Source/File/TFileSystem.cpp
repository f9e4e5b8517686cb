/*
 * Keeps the name and prefix of a file system and answers the default file query with the path from
 * MakeInternalPath.
 */
#include "File/TFileSystem.h"

namespace Vorlen {

TFileSystem::TFileSystem(const char* a_szName) : m_strName(a_szName) {}

// The node base starts fresh: copied links would point into a list that does not hold the copy.
TFileSystem::TFileSystem(const TFileSystem& a_rOther)
    : TGenericDList::TNode(), m_strName(a_rOther.m_strName), m_strPrefix(a_rOther.m_strPrefix)
{
}

TFileSystem& TFileSystem::operator=(const TFileSystem& a_rOther)
{
  // The links stay as they are: only the names are copied.
  m_strName = a_rOther.m_strName;
  m_strPrefix = a_rOther.m_strPrefix;
  return *this;
}

void TFileSystem::SetPrefix(const TString8& a_rPrefix)
{
  m_strPrefix = a_rPrefix;
  for (TINT32 i = 0; i < m_strPrefix.Length(); i++)
    if (m_strPrefix[i] == '/') m_strPrefix[i] = '\\';
}

TBOOL TFileSystem::GetFileInfo(const TString8& a_rPath, TNativeFileInfo& a_rInfo)
{
  a_rInfo.m_strPath = MakeInternalPath(a_rPath);
  a_rInfo.m_uiOffset = 0;
  a_rInfo.m_uiLength = 0;
  return TTRUE;
}

}  // namespace Vorlen
