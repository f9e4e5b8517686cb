// The time-of-day file and the looks it holds.
#include "FX/AGameTimeFXManager.h"

#include <string.h>

#include "File/TKVZ.h"
#include "File/TKVZRange.h"
#include "Render/ASkyDome.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

TBOOL GameTimeFXFileFail(const char* a_szWhat)
{
  TUtil::Log(TUtil::LogType_Error, "AGameTimeFXManager: %s\n", a_szWhat);
  return TFALSE;
}

TBOOL GameTimeFXInRange(TFLOAT a_fValue, TFLOAT a_fMin, TFLOAT a_fMax)
{
  // Both comparisons are false for a NaN, so a NaN in the file is refused like any number out of
  // range.
  return a_fValue >= a_fMin && a_fValue <= a_fMax;
}

TFLOAT GameTimeFXLerp(TFLOAT a_fFrom, TFLOAT a_fTo, TFLOAT a_fFactor)
{
  return a_fFrom + (a_fTo - a_fFrom) * a_fFactor;
}

}  // namespace

void AGameTimeFX::Blend(const AGameTimeFX& a_rFrom, const AGameTimeFX& a_rTo, TFLOAT a_fFactor, AGameTimeFX& a_rOut)
{
  TASSERT_TEXT(&a_rFrom != &a_rTo, "&a_rFrom != &a_rTo", "TASSERT");
  const TFLOAT t = a_fFactor < 0.0f ? 0.0f : (a_fFactor > 1.0f ? 1.0f : a_fFactor);
  const TINT32 iSkyIndex = t < 0.5f ? a_rFrom.iSkyIndex : a_rTo.iSkyIndex;
  // The floats of the record, in order, from the first matrix to the rain.
  constexpr TINT32 kNumFloats = TINT32(offsetof(AGameTimeFX, iSkyIndex) / sizeof(TFLOAT));
  // The record is walked as one run of 62 floats, the 248 bytes up to iSkyIndex. A new float field
  // has to stand before iSkyIndex to be blended, and a field of another type must not.
  const TFLOAT* pFrom = &a_rFrom.oSkyGradient.m_f11;
  const TFLOAT* pTo = &a_rTo.oSkyGradient.m_f11;
  TFLOAT* pOut = &a_rOut.oSkyGradient.m_f11;
  // Element i is read from both looks before it is written, which lets a_rOut be one of them.
  for (TINT32 i = 0; i < kNumFloats; i++) pOut[i] = GameTimeFXLerp(pFrom[i], pTo[i], t);
  a_rOut.iSkyIndex = iSkyIndex;
  a_rOut.iUnused = 0;
}

TBOOL AGameTimeFX::IsValid() const
{
  // These are the first 56 floats: two matrices of 16 and six vectors of 4, their fourth
  // components included.
  constexpr TINT32 kNumColours = TINT32(offsetof(AGameTimeFX, fFogStart) / sizeof(TFLOAT));
  const TFLOAT* pColours = &oSkyGradient.m_f11;
  for (TINT32 i = 0; i < kNumColours; i++)
    if (!GameTimeFXInRange(pColours[i], -4.0f, 4.0f)) return TFALSE;
  // The fog's end is measured against its start, so an end of 40 with a start of 50 is refused.
  return GameTimeFXInRange(fFogStart, 0.0f, 1.0e5f) && GameTimeFXInRange(fFogEnd, fFogStart, 1.0e5f) && GameTimeFXInRange(fSkyValue, -1.0e3f, 1.0e3f) &&
         GameTimeFXInRange(fStarsOpacity, 0.0f, 1.0f) && GameTimeFXInRange(fBlendTime, 0.0f, 1.0e4f) && GameTimeFXInRange(fRainIntensity, 0.0f, 1.0f) &&
         iSkyIndex >= 0 && iSkyIndex < ASkyDome::NUM_SKIES;
}

// Zeroed counts make GetSettings and FindFX answer null, and the nulled pointers let this run
// twice in a row, as it does when Load goes on to Read.
void AGameTimeFXManager::Clear()
{
  delete[] m_pTable;
  delete[] m_pNamed;
  m_pTable = TNULL;
  m_pNamed = TNULL;
  m_iNumRows = 0;
  m_iNumNamed = 0;
}

TBOOL AGameTimeFXManager::Load(const char* a_szFileName)
{
  Clear();
  TKVZ oFile;
  if (!a_szFileName || oFile.Load(TString8(a_szFileName), 0) != TKVZ::LOAD_OK) return GameTimeFXFileFail("the time-of-day file cannot be read");
  const TBOOL bRead = Read(oFile);
  // The file can be closed at once because Read has copied the looks it keeps.
  oFile.Close();
  return bRead;
}

TBOOL AGameTimeFXManager::Read(const TKVZ& a_rFile)
{
  Clear();
  const TKVZRange oRange(a_rFile);
  const FileHeader* pHeader = static_cast<const FileHeader*>(a_rFile.GetSymbolAddress("Main"));
  if (!oRange.ContainsRecords(pHeader, 1)) return GameTimeFXFileFail("the time-of-day file has no Main");
  const FileHeader& rHeader = *pHeader;
  if (rHeader.iNumRows < 1 || rHeader.iNumRows > MAX_ROWS || rHeader.iNumColumns != NUM_COLUMNS || rHeader.iNumNamed < 0 || rHeader.iNumNamed > MAX_NAMED)
    return GameTimeFXFileFail("the time-of-day file's counts are out of range");
  const TINT32 iNumLooks = rHeader.iNumRows * rHeader.iNumColumns;
  // The looks follow the header directly, row after row, and the named looks follow them: with 12
  // looks they begin 12 * 256 = 3072 bytes after the header. The counts are bounded first because
  // they decide where these pointers lead.
  const AGameTimeFX* pLooks = reinterpret_cast<const AGameTimeFX*>(pHeader + 1);
  const NamedFX* pNamed = reinterpret_cast<const NamedFX*>(pLooks + iNumLooks);
  if (!oRange.ContainsRecords(pLooks, TUINT64(iNumLooks)) || !oRange.ContainsRecords(pNamed, TUINT64(rHeader.iNumNamed)))
    return GameTimeFXFileFail("the time-of-day file's looks run past it");
  for (TINT32 i = 0; i < iNumLooks; i++)
    if (!pLooks[i].IsValid()) return GameTimeFXFileFail("a look of the time-of-day table is out of range");
  // A terminator within NAME_SIZE is required because FindFX compares the names as strings.
  for (TINT32 i = 0; i < rHeader.iNumNamed; i++)
    if (!memchr(pNamed[i].szName, 0, NAME_SIZE) || !pNamed[i].szName[0] || !pNamed[i].oFX.IsValid())
      return GameTimeFXFileFail("a named look of the time-of-day file is out of range");

  // Copying starts only after the last check, so a refused file leaves the manager empty, not half
  // filled.
  m_pTable = new AGameTimeFX[size_t(iNumLooks)];
  memcpy(static_cast<void*>(m_pTable), pLooks, sizeof(AGameTimeFX) * size_t(iNumLooks));
  if (rHeader.iNumNamed > 0)
  {
    m_pNamed = new NamedFX[size_t(rHeader.iNumNamed)];
    memcpy(static_cast<void*>(m_pNamed), pNamed, sizeof(NamedFX) * size_t(rHeader.iNumNamed));
  }
  m_iNumRows = rHeader.iNumRows;
  m_iNumNamed = rHeader.iNumNamed;
  return TTRUE;
}

const AGameTimeFX* AGameTimeFXManager::GetSettings(TINT32 a_iRow, TINT32 a_iColumn) const
{
  // m_iNumRows is 0 while nothing is loaded, so the null table is not indexed.
  if (a_iRow < 0 || a_iRow >= m_iNumRows || a_iColumn < 0 || a_iColumn >= NUM_COLUMNS) return TNULL;
  return &m_pTable[a_iRow * NUM_COLUMNS + a_iColumn];
}

const AGameTimeFX* AGameTimeFXManager::FindFX(const char* a_szName) const
{
  if (!a_szName) return TNULL;
  // Of names that differ only in case, the first in the file wins.
  for (TINT32 i = 0; i < m_iNumNamed; i++)
    if (T2String8::CompareNoCase(m_pNamed[i].szName, a_szName) == 0) return &m_pNamed[i].oFX;
  return TNULL;
}
