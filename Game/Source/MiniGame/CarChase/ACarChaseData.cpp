/*
 * Reads the car chase's tuning values and hot-lap points out of data files into the caller's
 * structures. Both loaders reset their output first, so a failed load leaves nothing from an
 * earlier one. What they find is copied before the file closes; after that the pointers are only
 * tested for null to form the result.
 */
#include "MiniGame/CarChase/ACarChaseData.h"

#include <string.h>

#include "MiniGame/AMiniGameDataFile.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

constexpr const char* kCarChaseOwner = "ACarChaseMiniGameState";

// The "Main" symbol of a hot-lap file.
struct CarChaseProfileSymbol
{
  TINT32 m_iCount;
  TPtr32<const ACarChaseProfilePoint> m_pPoints;
};
static_assert(sizeof(CarChaseProfileSymbol) == 8 && sizeof(ACarChaseProfilePoint) == 8);

}  // namespace

namespace ACarChaseData {

TBOOL LoadTuning(Tuning& a_rTuning, const char* a_szFileName)
{
  a_rTuning = Tuning();
  AMiniGameDataFile oFile(kCarChaseOwner);
  if (!oFile.Load(a_szFileName)) return TFALSE;
  const TFLOAT* pfFloats = oFile.GetRecords<TFLOAT>("Floats", NUM_TUNING_FLOATS);
  const TINT32* piInts = oFile.GetRecords<TINT32>("Ints", 1);
  // The blocks are independent: without "Ints" the floats are still copied, though the result is
  // false.
  if (pfFloats) memcpy(a_rTuning.m_afFloats, pfFloats, sizeof(a_rTuning.m_afFloats));
  if (piInts) a_rTuning.m_iInt = *piInts;
  oFile.Close();
  return pfFloats && piInts;
}

TBOOL LoadProfile(ACarChaseProfile& a_rProfile, const char* a_szFileName)
{
  a_rProfile.clear();
  AMiniGameDataFile oFile(kCarChaseOwner);
  if (!oFile.Load(a_szFileName)) return TFALSE;
  const CarChaseProfileSymbol* pSymbol = oFile.GetRecords<CarChaseProfileSymbol>("Main", 1);
  // A negative count must go before the cast to TUINT64 below, which would turn -1 into a huge
  // count.
  if (pSymbol && pSymbol->m_iCount < 0)
  {
    TUtil::Log(TUtil::LogType_Warning, "%s: \"Main\" holds %d points\n", kCarChaseOwner, int(pSymbol->m_iCount));
    pSymbol = TNULL;
  }
  // A count of 0 also ends as false with an empty profile.
  const ACarChaseProfilePoint* pPoints = pSymbol && pSymbol->m_iCount > 0 ? oFile.Follow(pSymbol->m_pPoints, TUINT64(pSymbol->m_iCount), "Main") : TNULL;
  if (pPoints) a_rProfile.assign(pPoints, pPoints + pSymbol->m_iCount);
  oFile.Close();
  return pPoints != TNULL;
}

}  // namespace ACarChaseData
