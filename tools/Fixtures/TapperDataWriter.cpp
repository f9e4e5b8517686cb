#include "Fixtures/TapperDataWriter.h"

#include "Fixtures/KVZWriter.h"

namespace fixtures {

std::vector<uint8_t> WriteTapperData(const TapperData& a_rData)
{
  KVZWriter oWriter;
  // A section each, so that a block cut short ends its section.
  KVZWriter::Section& rInts = oWriter.AddSection();
  KVZWriter::Section& rFloats = oWriter.AddSection();
  KVZWriter::Section& rCount = oWriter.AddSection();
  KVZWriter::Section& rLevels = oWriter.AddSection();
  for (size_t i = 0; i + size_t(a_rData.iIntsShort) < a_rData.aiInts.size(); i++) rInts.Put<int32_t>(a_rData.aiInts[i]);
  for (size_t i = 0; i + size_t(a_rData.iFloatsShort) < a_rData.afFloats.size(); i++) rFloats.Put<float>(a_rData.afFloats[i]);
  rCount.Put<int32_t>(a_rData.oDeclaredLevels.value_or(int32_t(a_rData.aLevels.size())));
  oWriter.AddSymbol("Ints", rInts, 0);
  oWriter.AddSymbol("Floats", rFloats, 0);
  if (a_rData.bLevelCount) oWriter.AddSymbol("LCount", rCount, 0);
  for (const TapperLevelData& rLevel : a_rData.aLevels)
  {
    for (int32_t iValue : rLevel.aiInts) rLevels.Put<int32_t>(iValue);
    for (float fValue : rLevel.afFloats) rLevels.Put<float>(fValue);
  }
  if (rLevels.Size() == 0) rLevels.Put<uint32_t>(0);
  oWriter.AddSymbol("Levels", rLevels, 0);
  return oWriter.Write();
}

TapperData DemoTapperData()
{
  TapperData oData;
  // Lives, points of qualities 0-3, four unread, break and empty-run
  // penalties, catch points, unread, the dancer's score, levels of the
  // four variants, points per extra life.
  oData.aiInts = {3, 10, 20, 30, 50, 0, 0, 0, 0, 20, 10, 5, 0, 150, 2, 2, 2, 2, 500};
  oData.afFloats = {
      0.5f, 0.5f, 1.5f, 1.0f, 1.0f, 1.5f, 0.0f, 0.01f, 2.0f, 0.5f,       // 0-9: customers, speed factor, push
      4.0f, 1.0f, 0.8f, 1.5f, 3.0f, 2.0f,                                // 10-15: empty mug, dodge, anger, turn
      1.0f, 1.2f, 1.4f, 1.6f, 1.0f, 1.1f, 1.2f, 0.9f, 1.0f, 1.0f, 1.1f, 1.2f, // 16-27: the kinds
      0.0f, 20.0f, 8.0f, 0.6f, 2.0f, 3.0f, 9.0f, 1.5f, 4.0f, 8.0f, 1.0f,  // 28-38: mugs, bartender
      2.0f, 1.0f, 0.25f, 0.6f, 0.2f, 0.3f, 0.3f, 0.2f, 0.4f, 1.0f,       // 39-48: curtain, rumble, splashes
      5.0f, 1.0f, 6.0f, 1.5f, 3.0f, 6.0f, 3.0f, 1.0f, 2.0f, 1.0f, 0.4f, 0.5f, 2.0f, 4.0f, 6.0f, 3.0f, 5.0f, // 49-65: the dancer
      0.0f, 0.0f, 0.8f, 1.2f};                                           // 66-69: the fill gauge
  TapperLevelData oTwoLanes;
  oTwoLanes.aiInts = {1, 1, 2, 2, 2, 0, 3, 0};
  TapperLevelData oFourLanes;
  oFourLanes.aiInts = {2, 1, 4, 3, 3, 0, 4, 1};
  oData.aLevels = {oTwoLanes, oFourLanes};
  return oData;
}

}  // namespace fixtures
