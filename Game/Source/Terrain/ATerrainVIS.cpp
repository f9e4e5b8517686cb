/*
 * Validates a terrain's visibility record where it lies in the file, before anything indexes
 * through its pointers, and resets the slots filled at run time. Check walks the record, its
 * sections, the visibility lists and the ordered lists, and stops with a text at the first
 * failure. A Checker local to that call bounds ranges against the file and remembers them, so that
 * one sort can later find written slots that alias other data. The final demand pass dereferences
 * sections and lists without testing them again, so it has to stay last.
 */
#include "Terrain/ATerrainVIS.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Core/TMemory.h"
#include "File/TKVZ.h"
#include "File/TKVZRange.h"
#include "Terrain/ATerrainSection.h"

using namespace Vorlen;

namespace {

// The memory a check found the terrain reads (or writes at run time).
struct Extent
{
  // Half-open: uiEnd is the first byte after the range, so extents that merely touch do not
  // overlap.
  uintptr_t uiStart;
  uintptr_t uiEnd;
  TBOOL bWritten;
};

class Checker
{
public:
  explicit Checker(const TKVZ& a_rFile) : m_oRange(a_rFile) {}

  template <typename T>
  TBOOL Records(const T* a_pRecords, TUINT64 a_uiCount, TBOOL a_bWritten)
  {
    // A count of zero passes with whatever pointer, null included, and adds no extent; callers
    // must not dereference it then.
    if (a_uiCount == 0) return TTRUE;
    if (!m_oRange.ContainsRecords(a_pRecords, a_uiCount)) return TFALSE;
    Add(a_pRecords, a_uiCount * sizeof(T), a_bWritten);
    return TTRUE;
  }
  // A text that may be missing (null).
  TBOOL OptionalText(const char* a_szText)
  {
    if (!a_szText) return TTRUE;
    if (!m_oRange.ContainsString(a_szText)) return TFALSE;
    // The terminator belongs to the extent: "abc" adds 4 bytes. strlen runs only after the text
    // was found to end inside the file.
    Add(a_szText, strlen(a_szText) + 1, TFALSE);
    return TTRUE;
  }
  // No written memory overlaps anything else the terrain reads or writes:
  // a file whose run-time slots alias other data is refused.
  TBOOL NoOverlaps()
  {
    // Sorted by start, one pass against the furthest ends so far is enough. Reads [0, 100) and
    // [10, 20) leave uiReadEnd at 100, so a written [50, 60) is refused although its direct
    // predecessor ended at 20.
    std::sort(m_oExtents.begin(), m_oExtents.end(), [](const Extent& a, const Extent& b) { return a.uiStart < b.uiStart; });
    // Reads may share memory (names, flag bytes); a written extent may not
    // meet any other extent.
    uintptr_t uiReadEnd = 0, uiWriteEnd = 0;
    for (const Extent& rExtent : m_oExtents)
    {
      if (rExtent.uiStart < uiWriteEnd) return TFALSE;
      if (rExtent.bWritten && rExtent.uiStart < uiReadEnd) return TFALSE;
      if (rExtent.bWritten)
        uiWriteEnd = std::max(uiWriteEnd, rExtent.uiEnd);
      else
        uiReadEnd = std::max(uiReadEnd, rExtent.uiEnd);
    }
    return TTRUE;
  }

private:
  void Add(const void* a_pStart, TUINT64 a_uiSize, TBOOL a_bWritten)
  {
    const uintptr_t uiStart = reinterpret_cast<uintptr_t>(a_pStart);
    m_oExtents.push_back({uiStart, uiStart + uintptr_t(a_uiSize), a_bWritten});
  }

  TKVZRange m_oRange;
  std::vector<Extent> m_oExtents;
};

TBOOL TerrainVISIsEmptyText(const char* a_szText)
{
  return !a_szText || !a_szText[0];
}

}  // namespace

ATerrainSection* ATerrainVIS::GetSection(TINT32 a_iIndex) const
{
  // No range test: the index must lie in 0 to m_iNumSections - 1, and the sections must have
  // passed Check.
  return m_pSections.Get() + a_iIndex;
}

const char* ATerrainVIS::Check(const TKVZ& a_rFile, const ATerrainOrderedVIS* a_pOrderedVIS, TBOOL a_bCollisionStreamed,
                               TUINT32 a_uiPersistentSize) const
{
  Checker oCheck(a_rFile);
  // The whole record counts as written, since its run-time slots lie between its file fields; no
  // name, list or section may therefore overlap it.
  if (!oCheck.Records(this, 1, TTRUE)) return "the visibility record lies outside the file";
  if (!oCheck.OptionalText(GetMatlibName())) return "the material library's name lies outside the file";
  if (!oCheck.OptionalText(GetLocatorFileName())) return "the locator file's name lies outside the file";
  if (m_iNumSections < 0 || m_iNumSections > MAX_SECTIONS) return "a section count out of range";
  // The cast to 64 bits relies on the negative counts refused just above.
  if (!oCheck.Records(m_pSections.Get(), TUINT64(m_iNumSections), TTRUE)) return "the sections lie outside the file";
  const TINT32 aiNumBlocks[ATerrainLODType_NUMOF] = {m_iNumHighBlocks, m_iNumLowBlocks};
  for (TINT32 iBlocks : aiNumBlocks)
    if (iBlocks < 0 || iBlocks > TINT32(TMemory::kMaxMemBlocks)) return "a block count out of range";
  // Summed in 64 bits: a block size of 0x80000000 times 2 blocks would wrap to 0 in 32 bits and
  // pass the limit. The persistent size comes from the argument, not from the record's own field.
  const TUINT64 uiBlockMemory =
      TUINT64(a_uiPersistentSize) + TUINT64(m_uiHighBlockSize) * TUINT32(m_iNumHighBlocks) + TUINT64(m_uiLowBlockSize) * TUINT32(m_iNumLowBlocks);
  if (uiBlockMemory > MAX_BLOCK_MEMORY) return "its blocks would take more memory than a terrain may have";

  TINT32 iNumCollisions = 0;
  std::vector<uintptr_t> aLists;
  aLists.reserve(size_t(m_iNumSections));
  for (TINT32 i = 0; i < m_iNumSections; i++)
  {
    const ATerrainSection& rSection = m_pSections.Get()[i];
    if (!oCheck.OptionalText(rSection.GetName())) return "a section name lies outside the file";
    if (!oCheck.OptionalText(rSection.GetCollisionFileName())) return "a collision file name lies outside the file";
    // A null name and an empty one both mean that the section has no collision.
    const TBOOL bCollision = !TerrainVISIsEmptyText(rSection.GetCollisionFileName());
    iNumCollisions += bCollision;

    const TINT8* pVisibility = rSection.m_pVisibility.Get();
    // One byte per section in each section's list, read later as the level of detail wanted: 0, 1,
    // or -1 for neither.
    if (!oCheck.Records(pVisibility, TUINT64(m_iNumSections), TFALSE)) return "a visibility list lies outside the file";
    aLists.push_back(reinterpret_cast<uintptr_t>(pVisibility));

    for (TINT32 l = 0; l < ATerrainLODType_NUMOF; l++)
    {
      const TUINT32 uiNumSlots = rSection.m_auiNumBlocks[l];
      if (uiNumSlots > TUINT32(aiNumBlocks[l])) return "a level needs more blocks than the terrain has";
      if (!oCheck.Records(rSection.m_apBlocks[l].Get(), uiNumSlots, TTRUE)) return "block slots lie outside the file";

      const TINT32 iNumModels = rSection.m_aiNumModels[l];
      // Streamed collision takes a job beside the high models, so 128 high models fit alone but
      // are refused with it.
      const TINT32 iJobs = iNumModels + (l == ATerrainLODType_High && a_bCollisionStreamed && bCollision);
      if (iNumModels < 0 || iJobs > MAX_MODELS_PER_LOD) return "a model count out of range";
      // Without models the four arrays below are not looked at, and their pointers may hold
      // anything.
      if (iNumModels > 0)
      {
        const TPtr32<const char>* pNames = rSection.m_apModelFiles[l].Get();
        if (!oCheck.Records(pNames, TUINT64(iNumModels), TFALSE)) return "model file names lie outside the file";
        for (TINT32 m = 0; m < iNumModels; m++)
          if (!oCheck.OptionalText(pNames[m].Get())) return "a model file name lies outside the file";
        if (!oCheck.Records(rSection.m_apModelFlags[l].Get(), TUINT64(iNumModels), TFALSE)) return "model flags lie outside the file";
        if (!oCheck.Records(rSection.m_apModelNodes[l].Get(), TUINT64(iNumModels), TTRUE)) return "model node slots lie outside the file";
        // These indices pick a slot in m_apBlocks of the same level, so they are held to the
        // section's slot count, not the terrain's block count. A level with models but no slots
        // fails at its first model.
        const TUINT8* pIndices = rSection.m_apBlockIndices[l].Get();
        if (!oCheck.Records(pIndices, TUINT64(iNumModels), TFALSE)) return "model block indices lie outside the file";
        for (TINT32 m = 0; m < iNumModels; m++)
          if (pIndices[m] >= uiNumSlots) return "a model's block index out of range";
      }

      const char* szMatlib = rSection.m_aMatlibs[l].m_szName.Get();
      if (!oCheck.OptionalText(szMatlib)) return "a material library name lies outside the file";
      if (!TerrainVISIsEmptyText(szMatlib) && rSection.m_auiMatlibBlockIndex[l] >= uiNumSlots) return "a material library's block index out of range";
    }
    // A section with streamed collision needs at least one high slot: with a count of 0 every
    // index is refused.
    if (bCollision && a_bCollisionStreamed && rSection.m_uiCollisionBlockIndex >= rSection.m_auiNumBlocks[ATerrainLODType_High])
      return "the collision block index out of range";
  }
  if (!a_bCollisionStreamed && iNumCollisions > MAX_PRELOADED_COLLISIONS) return "too many sections with collision to load at once";

  // Each section's visibility list is its own: lists sharing bytes would
  // make the checks over every pair of sections cost more than the file holds.
  std::sort(aLists.begin(), aLists.end());
  // Sorted addresses make comparing neighbours enough. With 100 sections, lists starting at 1000
  // and 1099 are 99 apart and share a byte.
  for (size_t i = 1; i < aLists.size(); i++)
    if (aLists[i] - aLists[i - 1] < uintptr_t(m_iNumSections)) return "visibility lists share bytes";
  for (const uintptr_t uiList : aLists)
  {
    const TINT8* pVisibility = reinterpret_cast<const TINT8*>(uiList);
    for (TINT32 v = 0; v < m_iNumSections; v++)
      if (pVisibility[v] < -1 || pVisibility[v] > 1) return "a visibility entry out of range";
  }

  if (a_pOrderedVIS)
  {
    if (!oCheck.Records(a_pOrderedVIS, TUINT64(m_iNumSections), TFALSE)) return "the ordered lists lie outside the file";
    for (TINT32 i = 0; i < m_iNumSections; i++)
    {
      const ATerrainOrderedVIS& rList = a_pOrderedVIS[i];
      if (rList.m_iNumEntries < 0) return "an ordered list's count out of range";
      if (!oCheck.Records(rList.m_pEntries.Get(), TUINT64(rList.m_iNumEntries), TFALSE)) return "ordered entries lie outside the file";
      for (TINT32 e = 0; e < rList.m_iNumEntries; e++)
      {
        const ATerrainOrderedVIS::Entry& rEntry = rList.m_pEntries.Get()[e];
        if (rEntry.m_uiSection >= TUINT32(m_iNumSections) || rEntry.m_uiLODType > ATerrainLODType_Low) return "an ordered entry out of range";
      }
    }
  }

  // Has to follow the last Records and OptionalText call, because it knows just the extents they
  // added.
  if (!oCheck.NoOverlaps()) return "run-time slots overlap other data";

  // What each section shows must fit the blocks at once, or streaming
  // would wait for a block forever.
  for (TINT32 c = 0; c < m_iNumSections; c++)
  {
    const TINT8* pVisibility = m_pSections.Get()[c].m_pVisibility.Get();
    TUINT64 auiDemand[ATerrainLODType_NUMOF] = {0, 0};
    for (TINT32 i = 0; i < m_iNumSections; i++)
    {
      const ATerrainSection& rSection = m_pSections.Get()[i];
      for (TINT32 l = 0; l < ATerrainLODType_NUMOF; l++)
      {
        // The current section is wanted high whatever its own entry says; if that entry is 1, it
        // counts towards the low blocks as well.
        const TBOOL bWanted = pVisibility[i] == l || (l == ATerrainLODType_High && i == c);
        // A level without models still counts its blocks when the section has a collision file.
        const TBOOL bEmpty = rSection.m_aiNumModels[l] == 0 && !rSection.HasCollisionFile();
        if (bWanted && !bEmpty) auiDemand[l] += rSection.m_auiNumBlocks[l];
      }
    }
    // With 4 high blocks, a section that shows three sections needing 2, 2 and 1 demands 5 and is
    // refused.
    for (TINT32 l = 0; l < ATerrainLODType_NUMOF; l++)
      if (auiDemand[l] > TUINT64(aiNumBlocks[l])) return "the blocks cannot hold what a section shows";
  }
  return TNULL;
}

void ATerrainVIS::ClearRunTimeData()
{
  // Drops the pointers without freeing what they point to; names, counts and block sizes from the
  // file stay as they are.
  m_pKeyLibrary = TNULL;
  m_pMatlib = TNULL;
  m_pMatlibFile = TNULL;
  m_pLocatorList = TNULL;
  m_ppHighBlocks = TNULL;
  m_ppLowBlocks = TNULL;
  m_pPersistentBlock = TNULL;
  for (TINT32 i = 0; i < m_iNumSections; i++) GetSection(i)->ClearRunTimeData();
}
