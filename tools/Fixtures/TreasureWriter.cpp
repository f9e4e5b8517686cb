/*
 * Serialises a treasure description into one section, noting the offset where each of three blocks
 * begins and naming those offsets as symbols before the writer turns the section into bytes.
 */
#include "Fixtures/TreasureWriter.h"

#include "Fixtures/KVZWriter.h"

namespace fixtures {

std::vector<uint8_t> WriteTreasure(const TreasureFile& a_rFile)
{
  KVZWriter oWriter;
  KVZWriter::Section& rSection = oWriter.AddSection();
  const uint32_t uiKinds = rSection.Size();
  for (const TreasureKind& rKind : a_rFile.aKinds)
  {
    rSection.Put<float>(rKind.fPerDay);
    rSection.Put<int32_t>(rKind.iTotal);
    rSection.Put<int32_t>(rKind.iMaxActive);
  }
  // A given oNumPatches changes only this stored count, so two patches with oNumPatches 9 still
  // write sixteen bytes of patches.
  const uint32_t uiCount = rSection.Put<int32_t>(a_rFile.oNumPatches.value_or(int32_t(a_rFile.oPatches.size())));
  const uint32_t uiPatches = rSection.Size();
  for (const TreasurePatch& rPatch : a_rFile.oPatches)
  {
    rSection.Put<int32_t>(rPatch.iMaxTreasures);
    rSection.Put<int32_t>(rPatch.iMinObjects);
  }
  oWriter.AddSymbol("Other", rSection, uiKinds);
  oWriter.AddSymbol("NumbOfPatches", rSection, uiCount);
  oWriter.AddSymbol("Patches", rSection, uiPatches);
  return oWriter.Write();
}

}  // namespace fixtures
