/*
 * Opens a game's data file and hands out pointers into it once they are known to lie inside.
 * Symbols and address fields both end in Check, which gives null unless Load has succeeded. The
 * pointers lead into the open file, so they must not be kept past Close or the next Load. The Read
 * methods copy values out one by one and leave the caller's defaults where a value is refused.
 */
#include "MiniGame/AMiniGameDataFile.h"

#include <stdio.h>

#include "Vorlen/TString8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TBOOL AMiniGameDataFile::Load(const char* a_szFileName)
{
  // Loading again drops the earlier file first, and with it the records read from it.
  Close();
  m_oFileName = a_szFileName ? a_szFileName : "";
  m_bLoaded = m_oFile.Load(m_oFileName, 0) == TKVZ::LOAD_OK;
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
  // The symbol's address alone is not enough: the full size asked for must fit too.
  return Check(pAddress, a_uiSize, a_uiAlignment, a_szSymbol);
}

const void* AMiniGameDataFile::Check(const void* a_pAddress, TUINT64 a_uiSize, TUINT32 a_uiAlignment, const char* a_szWhat) const
{
  // A size of 0 is checked as one byte, so even an empty list must start inside the file.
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
  // With a maximum of 8, a count of 12 becomes 8 and a count of -3 becomes 0.
  const TINT32 iKept = a_iCount < 0 ? 0 : a_iMax;
  TUtil::Log(TUtil::LogType_Warning, "%s: %d %s, %d kept\n", m_szOwner, a_iCount, a_szWhat, iKept);
  return iKept;
}

namespace {

// a_szFormat prints one value: "%d" for ints, "%g" for floats.
template <typename T>
TBOOL MiniGameDataAccepts(const AMiniGameDataFile& a_rFile, T a_Value, T a_Min, T a_Max, const char* a_szFormat, const char* a_szField, TINT32 a_iIndex)
{
  // Asks whether the value is inside rather than outside: both comparisons are false for NaN, so
  // it is refused.
  if (a_Value >= a_Min && a_Value <= a_Max) return TTRUE;
  char acIndex[16] = "", acValue[32], acMin[32], acMax[32];
  if (a_iIndex >= 0) snprintf(acIndex, sizeof(acIndex), "[%d]", int(a_iIndex));
  snprintf(acValue, sizeof(acValue), a_szFormat, a_Value);
  snprintf(acMin, sizeof(acMin), a_szFormat, a_Min);
  snprintf(acMax, sizeof(acMax), a_szFormat, a_Max);
  TUtil::Log(TUtil::LogType_Warning, "%s: \"%s\"%s of %s is %s, not %s to %s: refused\n", a_rFile.GetOwner(), a_szField, acIndex, a_rFile.GetFileName(),
             acValue, acMin, acMax);
  return TFALSE;
}

}  // namespace

TBOOL AMiniGameDataFile::Accepts(TINT32 a_iValue, TINT32 a_iMin, TINT32 a_iMax, const char* a_szField, TINT32 a_iIndex) const
{
  return MiniGameDataAccepts<int>(*this, int(a_iValue), int(a_iMin), int(a_iMax), "%d", a_szField, a_iIndex);
}

TBOOL AMiniGameDataFile::Accepts(TFLOAT a_fValue, TFLOAT a_fMin, TFLOAT a_fMax, const char* a_szField, TINT32 a_iIndex) const
{
  // Widening to double is exact, so the limits compare as they would in float.
  return MiniGameDataAccepts<double>(*this, double(a_fValue), double(a_fMin), double(a_fMax), "%g", a_szField, a_iIndex);
}

TBOOL AMiniGameDataFile::ReadInts(const char* a_szSymbol, TINT32* a_piValues, TINT32 a_iCount, const IntRange* a_pRanges) const
{
  // A negative count asks for no records, and the loop below then copies nothing.
  const TINT32* piRead = GetRecords<TINT32>(a_szSymbol, TUINT64(a_iCount > 0 ? a_iCount : 0));
  if (!piRead) return TFALSE;
  for (TINT32 i = 0; i < a_iCount; i++)
    if (Accepts(piRead[i], a_pRanges[i].iMin, a_pRanges[i].iMax, a_szSymbol, i)) a_piValues[i] = piRead[i];
  return TTRUE;
}

TBOOL AMiniGameDataFile::ReadFloats(const char* a_szSymbol, TFLOAT* a_pfValues, TINT32 a_iCount, TFLOAT a_fMin, TFLOAT a_fMax) const
{
  const TFLOAT* pfRead = GetRecords<TFLOAT>(a_szSymbol, TUINT64(a_iCount > 0 ? a_iCount : 0));
  if (!pfRead) return TFALSE;
  for (TINT32 i = 0; i < a_iCount; i++)
    if (Accepts(pfRead[i], a_fMin, a_fMax, a_szSymbol, i)) a_pfValues[i] = pfRead[i];
  return TTRUE;
}
