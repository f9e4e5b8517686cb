#include "MiniGame/AMiniGameDataFile.h"

#include "Vorlen/TString8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TBOOL AMiniGameDataFile::Load(const char* a_szFileName)
{
  Close();
  m_bLoaded = m_oFile.Load(TString8(a_szFileName), 0) == TKVZ::LOAD_OK;
  if (!m_bLoaded) TUtil::Log(TUtil::LogType_Error, "%s: the data file \"%s\" does not load\n", m_szOwner, a_szFileName);
  return m_bLoaded;
}

void AMiniGameDataFile::Close()
{
  if (m_bLoaded) m_oFile.Close();
  m_bLoaded = TFALSE;
}

const void* AMiniGameDataFile::Symbol(const char* a_szSymbol, TUINT64 a_uiSize, TUINT32 a_uiAlignment, TBOOL a_bOptional) const
{
  const void* pAddress = m_bLoaded ? m_oFile.GetSymbolAddress(a_szSymbol) : TNULL;
  if (!pAddress)
  {
    if (m_bLoaded && !a_bOptional) TUtil::Log(TUtil::LogType_Warning, "%s: the data file has no \"%s\"\n", m_szOwner, a_szSymbol);
    return TNULL;
  }
  return Check(pAddress, a_uiSize, a_uiAlignment, a_szSymbol);
}

const void* AMiniGameDataFile::Check(const void* a_pAddress, TUINT64 a_uiSize, TUINT32 a_uiAlignment, const char* a_szWhat) const
{
  if (m_bLoaded && m_oRange.Contains(a_pAddress, a_uiSize ? a_uiSize : 1, a_uiAlignment)) return a_pAddress;
  if (m_bLoaded) TUtil::Log(TUtil::LogType_Warning, "%s: \"%s\" lies outside the data file\n", m_szOwner, a_szWhat);
  return TNULL;
}

TBOOL AMiniGameDataFile::GetInt(const char* a_szSymbol, TINT32& a_riValue) const
{
  const TINT32* piValue = GetRecords<TINT32>(a_szSymbol, 1);
  if (!piValue) return TFALSE;
  a_riValue = *piValue;
  return TTRUE;
}

TINT32 AMiniGameDataFile::ClampCount(TINT32 a_iCount, TINT32 a_iMax, const char* a_szWhat) const
{
  if (a_iCount >= 0 && a_iCount <= a_iMax) return a_iCount;
  const TINT32 iKept = a_iCount < 0 ? 0 : a_iMax;
  TUtil::Log(TUtil::LogType_Warning, "%s: %d %s, %d kept\n", m_szOwner, a_iCount, a_szWhat, iKept);
  return iKept;
}
