/*
 * Puts the count and the entries into a single section, so that entry n starts at byte 4 + 16 * n;
 * a count given by the caller changes only the stored number, not the entries written.
 */
#include "Fixtures/MapDataWriter.h"

#include "Fixtures/KVZWriter.h"

namespace fixtures {

std::vector<uint8_t> WriteMapData(const std::vector<MapDataEntry>& a_rEntries, int32_t a_iCount)
{
  KVZWriter oWriter;
  KVZWriter::Section& rMain = oWriter.AddSection();
  rMain.Put<int32_t>(a_iCount < 0 ? int32_t(a_rEntries.size()) : a_iCount);
  for (const MapDataEntry& rEntry : a_rEntries)
  {
    rMain.Put<int32_t>(rEntry.iX);
    rMain.Put<int32_t>(rEntry.iY);
    rMain.Put<int32_t>(rEntry.iId);
    rMain.Put<int32_t>(rEntry.iFlag);
  }
  oWriter.AddSymbol("Main", rMain, 0);
  return oWriter.Write(false);
}

}  // namespace fixtures
