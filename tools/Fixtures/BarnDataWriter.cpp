/*
 * Writes the barn's two locator maps as counts followed by fixed-size entries, with the texts in a
 * second section. Keeping the texts apart leaves only 4-byte words in the main section, so the
 * entries follow one another without padding.
 */
#include "Fixtures/BarnDataWriter.h"

namespace fixtures {

namespace {

// Appends exactly one word to a_rMain whether or not there is text, which keeps the entry size
// fixed.
void PutBarnText(KVZWriter::Section& a_rMain, KVZWriter::Section& a_rTexts, const std::string& a_rText)
{
  if (a_rText.empty())
    a_rMain.Put<uint32_t>(0);
  else
    a_rMain.PutPointer(a_rTexts, a_rTexts.PutString(a_rText));
}

}  // namespace

void AddBarnData(KVZWriter& a_rWriter, const BarnData& a_rData)
{
  KVZWriter::Section& rMain = a_rWriter.AddSection();
  KVZWriter::Section& rTexts = a_rWriter.AddSection();
  // A declared count replaces only this number; the entries written are still those of the list.
  const uint32_t uiNumFsm = rMain.Put<int32_t>(a_rData.oDeclaredFsm.value_or(int32_t(a_rData.oFsm.size())));
  const uint32_t uiNumAreas = rMain.Put<int32_t>(a_rData.oDeclaredAreas.value_or(int32_t(a_rData.oAreas.size())));
  const uint32_t uiFsm = rMain.Size();
  for (const BarnFsmEntry& rEntry : a_rData.oFsm)
  {
    PutBarnText(rMain, rTexts, rEntry.oModel);
    // The raw word takes the place of the locator's pointer, and oLocator is then ignored.
    if (rEntry.oBadLocator)
      rMain.Put<uint32_t>(*rEntry.oBadLocator);
    else
      PutBarnText(rMain, rTexts, rEntry.oLocator);
    PutBarnText(rMain, rTexts, rEntry.oGroup);
    rMain.Put<uint32_t>(rEntry.uiFlags);
    rMain.Put<int32_t>(rEntry.iFirstTier);
    rMain.Put<int32_t>(rEntry.iLastTier);
  }
  // Lies 24 bytes per FSM entry after uiFsm; with no entries both symbols share one offset.
  const uint32_t uiAreas = rMain.Size();
  for (const BarnAreaEntry& rEntry : a_rData.oAreas)
  {
    PutBarnText(rMain, rTexts, rEntry.oModel);
    PutBarnText(rMain, rTexts, rEntry.oLocator);
    PutBarnText(rMain, rTexts, rEntry.oArea);
  }
  a_rWriter.AddSymbol(a_rData.oPrefix + "_NumFSMMap", rMain, uiNumFsm);
  a_rWriter.AddSymbol(a_rData.oPrefix + "_FSMMap", rMain, uiFsm);
  a_rWriter.AddSymbol(a_rData.oPrefix + "_NumAreaMap", rMain, uiNumAreas);
  a_rWriter.AddSymbol(a_rData.oPrefix + "_AreaMap", rMain, uiAreas);
}

std::vector<uint8_t> WriteBarnData(const BarnData& a_rData)
{
  KVZWriter oWriter;
  AddBarnData(oWriter, a_rData);
  return oWriter.Write();
}

}  // namespace fixtures
