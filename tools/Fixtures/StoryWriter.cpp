#include "Fixtures/StoryWriter.h"

#include "Fixtures/KVZWriter.h"

namespace fixtures {

std::vector<uint8_t> QuestListFile(const std::vector<std::string>& a_rFiles)
{
  return PropertyTreeWriter::WriteFile(PropertyNode::Block({{"files", PropertyNode::Strings(a_rFiles)}}));
}

std::vector<uint8_t> TierDataFile(const std::vector<TierEntry>& a_rEntries)
{
  PropertyBlock oMain;
  for (size_t i = 0; i < a_rEntries.size(); i++)
    oMain.Add("t" + std::to_string(i), PropertyNode::Block({{"act", PropertyNode::Int(a_rEntries[i].iAct)},
                                                            {"tier", PropertyNode::Int(a_rEntries[i].iTier)},
                                                            {"quest", PropertyNode::String(a_rEntries[i].oQuest)}}));
  return PropertyTreeWriter::WriteFile(PropertyNode::Block(oMain));
}

std::vector<uint8_t> QuestFile(const std::vector<std::pair<std::string, PropertyNode>>& a_rQuests)
{
  return PropertyTreeWriter::WriteFile(PropertyNode::Block(a_rQuests));
}

std::vector<uint8_t> WriteAnimalSpawnFile(const AnimalSpawnFile& a_rFile)
{
  KVZWriter oWriter;
  auto& rMain = oWriter.AddSection();
  auto& rData = oWriter.AddSection();
  auto& rText = oWriter.AddSection();

  auto PutSet = [&](const char* a_szSymbol, const void* a_pEntries, size_t a_uiSize, size_t a_uiCount) {
    rData.Align(4);
    const uint32_t uiEntries = rData.PutBytes(a_pEntries, a_uiSize * a_uiCount);
    rMain.Align(4);
    const uint32_t uiSet = rMain.Size();
    if (a_uiCount > 0)
      rMain.PutPointer(rData, uiEntries);
    else
      rMain.Put<uint32_t>(0);
    rMain.Put<int32_t>(int32_t(a_uiCount));
    if (!a_rFile.bOmitSets) oWriter.AddSymbol(a_szSymbol, rMain, uiSet);
  };

  PutSet("AnimalSpawnSet", a_rFile.aSpawns.data(), sizeof(AnimalSpawnDesc), a_rFile.aSpawns.size());
  std::vector<QuestTierSpawnDesc> aQuestSpawns;
  if (a_rFile.bAddPlaceholder) aQuestSpawns.push_back(QuestTierSpawnDesc{});
  aQuestSpawns.insert(aQuestSpawns.end(), a_rFile.aQuestTierSpawns.begin(), a_rFile.aQuestTierSpawns.end());
  PutSet("QuestTierSpawnSet", aQuestSpawns.data(), sizeof(QuestTierSpawnDesc), aQuestSpawns.size());
  PutSet("SaveableUnitSet", a_rFile.aSaveableUnits.data(), sizeof(SaveableUnitDesc), a_rFile.aSaveableUnits.size());

  // The tables' string arrays go into the data section, the texts into
  // their own.
  std::vector<uint32_t> aArrays(kNumStringTables);
  for (int t = 0; t < kNumStringTables; t++)
  {
    rData.Align(4);
    aArrays[t] = rData.Size();
    rData.Put<uint32_t>(0);
    for (const std::string& rString : a_rFile.aTables[t]) rData.PutPointer(rText, rText.PutString(rString));
  }
  rMain.Align(4);
  const uint32_t uiTables = rMain.Size();
  for (int t = 0; t < kNumStringTables; t++)
  {
    rMain.PutPointer(rData, aArrays[t]);
    rMain.Put<uint32_t>(uint32_t(a_rFile.aTables[t].size() + 1));
  }
  oWriter.AddSymbol("StringMappingTables", rMain, uiTables);
  return oWriter.Write(false);
}

}  // namespace fixtures
