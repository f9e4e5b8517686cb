#include "Fixtures/MiniGameDataWriter.h"

#include "Fixtures/PropertyTreeWriter.h"

namespace fixtures {

void AddGateCrashData(KVZWriter& a_rWriter, const GateCrashData& a_rData)
{
  KVZWriter::Section& rMain = a_rWriter.AddSection();
  KVZWriter::Section& rValues = a_rWriter.AddSection();
  const uint32_t uiTable = rMain.Size();
  for (size_t i = 0; i < a_rData.aAI.size(); i++)
  {
    if (i < a_rData.aBadAI.size() && a_rData.aBadAI[i])
    {
      rMain.Put<uint32_t>(*a_rData.aBadAI[i]);
      continue;
    }
    const uint32_t uiAt = rValues.Size();
    for (float fValue : a_rData.aAI[i]) rValues.Put<float>(fValue);
    rMain.PutPointer(rValues, uiAt);
  }
  if (!a_rData.aAI.empty()) a_rWriter.AddSymbol("AIData", rMain, uiTable);
  if (a_rData.oScores)
  {
    const uint32_t uiAt = rMain.Size();
    for (int32_t iScore : *a_rData.oScores) rMain.Put<int32_t>(iScore);
    a_rWriter.AddSymbol("Scores", rMain, uiAt);
  }
  if (a_rData.oLives)
  {
    const uint32_t uiAt = rMain.Size();
    for (int32_t iLives : *a_rData.oLives) rMain.Put<int32_t>(iLives);
    a_rWriter.AddSymbol("Lives", rMain, uiAt);
  }
  if (rValues.Size() == 0) rValues.Put<uint32_t>(0);
}

std::vector<uint8_t> WriteGateCrashData(const GateCrashData& a_rData)
{
  KVZWriter oWriter;
  AddGateCrashData(oWriter, a_rData);
  return oWriter.Write();
}

namespace {

void AddWhackLevel(KVZWriter& a_rWriter, const WhackLevel& a_rLevel, int a_iNumber)
{
  // Each level in its own section, so that a symbol ends where its section does.
  KVZWriter::Section& rLevel = a_rWriter.AddSection();
  rLevel.Put<int32_t>(-1);
  rLevel.Put<int32_t>(a_rLevel.iTarget);
  rLevel.Put<float>(a_rLevel.fTimeLimit);
  rLevel.Put<float>(a_rLevel.fMaxUpTime);
  for (int i = 0; i < 4; i++) rLevel.Put<uint32_t>(0);
  for (const WhackSpawn& rSpawn : a_rLevel.aSpawns)
  {
    rLevel.Put<float>(rSpawn.fTime);
    rLevel.Put<int32_t>(rSpawn.iCode);
    rLevel.Put<float>(rSpawn.fUpTime);
    rLevel.Put<int32_t>(7);
    rLevel.Put<int32_t>(rSpawn.iKind);
  }
  a_rWriter.AddSymbol("Level" + std::to_string(a_iNumber), rLevel, 0);
  KVZWriter::Section& rCount = a_rWriter.AddSection();
  rCount.Put<int32_t>(a_rLevel.oDeclaredCount.value_or(int32_t(a_rLevel.aSpawns.size())));
  a_rWriter.AddSymbol("LevelFormCount" + std::to_string(a_iNumber), rCount, 0);
}

}  // namespace

void AddWhackData(KVZWriter& a_rWriter, const WhackData& a_rData)
{
  KVZWriter::Section& rMain = a_rWriter.AddSection();
  rMain.Put<int32_t>(a_rData.oDeclaredLevels.value_or(int32_t(a_rData.aLevels.size())));
  a_rWriter.AddSymbol("LevelCount", rMain, 0);
  rMain.Put<int32_t>(a_rData.oDeclaredFormations.value_or(int32_t(a_rData.aFormations.size())));
  a_rWriter.AddSymbol("NumFormations", rMain, 4);
  if (a_rData.oInts)
  {
    a_rWriter.AddSymbol("Ints", rMain, rMain.Size());
    for (int32_t iValue : *a_rData.oInts) rMain.Put<int32_t>(iValue);
  }
  if (a_rData.oFloats)
  {
    a_rWriter.AddSymbol("Floats", rMain, rMain.Size());
    for (float fValue : *a_rData.oFloats) rMain.Put<float>(fValue);
  }
  for (size_t i = 0; i < a_rData.aLevels.size(); i++) AddWhackLevel(a_rWriter, a_rData.aLevels[i], int(i + 1));
  KVZWriter::Section& rFormations = a_rWriter.AddSection();
  for (const auto& rFormation : a_rData.aFormations)
  {
    for (size_t h = 0; h < 9; h++) rFormations.Put<int32_t>(h < rFormation.first.size() ? rFormation.first[h] : 0);
    rFormations.Put<int32_t>(rFormation.second);
  }
  if (rFormations.Size() == 0) rFormations.Put<int32_t>(0);
  a_rWriter.AddSymbol("Formations", rFormations, 0);
}

std::vector<uint8_t> WriteWhackData(const WhackData& a_rData)
{
  KVZWriter oWriter;
  AddWhackData(oWriter, a_rData);
  return oWriter.Write();
}

WhackData DemoWhackData()
{
  WhackData oData;
  WhackLevel oLevel;
  oLevel.iTarget = 2;
  oLevel.fTimeLimit = 8.0f;
  oLevel.fMaxUpTime = 1.5f;
  // One raccoon at a time, up for 1.4 s each, in the formations' holes.
  for (int i = 0; i < 4; i++) oLevel.aSpawns.push_back({0.5f + 1.5f * float(i), -(i % 2 + 1), 1.4f, 0});
  oData.aLevels = {oLevel};
  oData.aFormations = {{{4}, 1}, {{4}, 1}};
  return oData;
}

}  // namespace fixtures

std::vector<uint8_t> fixtures::WriteChickenLaunchData(const ChickenLaunchData& a_rData)
{
  auto Block = [](const std::vector<std::pair<std::string, float>>& a_rKeys) {
    PropertyBlock oBlock;
    for (const auto& rKey : a_rKeys) oBlock.Add(rKey.first, PropertyNode::Float(rKey.second));
    return PropertyNode::Block(oBlock);
  };
  return PropertyTreeWriter::WriteFile(
      PropertyNode::Block({{"BashParams", Block(a_rData.aBashParams)}, {"TimeOuts", Block(a_rData.aTimeOuts)}, {"Misc", Block(a_rData.aMisc)}}));
}

std::vector<uint8_t> fixtures::WriteDartsData(const DartsData& a_rData)
{
  KVZWriter oWriter;
  KVZWriter::Section& rMain = oWriter.AddSection();
  for (const std::array<float, 22>& rRound : a_rData.aRounds)
    for (size_t i = 0; i < rRound.size(); i++)
    {
      if (i == 0)
        rMain.Put<int32_t>(int32_t(rRound[i]));
      else if (i == 8)
        rMain.Put<uint32_t>(0);
      else
        rMain.Put<float>(rRound[i]);
    }
  if (rMain.Size() == 0) rMain.Put<uint32_t>(0);
  oWriter.AddSymbol(a_rData.sSymbol, rMain, 0);
  return oWriter.Write();
}

fixtures::DartsData fixtures::DemoDartsData()
{
  // Mode, ring speeds (inner, middle, outer), player B and A, the swing
  // rates, reserved, the computer's errors (v, u), the dart delay, its
  // timings (second min and max, first min and max), the bonus time, its A
  // and B, the bonus factors, the multiplier.
  const std::array<float, 22> aRound = {0.0f, 30.0f, -20.0f, 10.0f, 0.5f, 0.5f, 1.0f, 1.0f, 0.0f, 5.0f, 5.0f,
                                        0.1f, 0.1f,  0.2f,   0.1f,  0.2f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f};
  DartsData oData;
  oData.aRounds = {aRound, aRound, aRound};
  return oData;
}
