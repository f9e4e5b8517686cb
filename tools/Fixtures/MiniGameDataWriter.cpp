/*
 * Builds the data files of several minigames from plain structs, nearly all of them through
 * KVZWriter. Fixed-size rows go into one section and the variable tables and texts they point at
 * into another, and symbols name the starting points. Where a struct has a declared count, it
 * replaces only the stored number, while a "bad" value takes the place of a pointer without a
 * relocation; both serve to make damaged files. The variant files share a frame: BeginVariantFile
 * adds three sections, the writers fill them, and FinishVariantFile pads the empty ones and
 * writes.
 */
#include "Fixtures/MiniGameDataWriter.h"

#include "Fixtures/PropertyTreeWriter.h"

namespace fixtures {

// "AIData" is a table of 4-byte pointers, one for each AI, into a second section with the float
// records. Scores and lives follow the table in the first section, each only when given, and each
// symbol takes the section's size before its values are put.
void AddGateCrashData(KVZWriter& a_rWriter, const GateCrashData& a_rData)
{
  KVZWriter::Section& rMain = a_rWriter.AddSection();
  KVZWriter::Section& rValues = a_rWriter.AddSection();
  const uint32_t uiTable = rMain.Size();
  for (size_t i = 0; i < a_rData.aAI.size(); i++)
  {
    if (i < a_rData.aBadAI.size() && a_rData.aBadAI[i])
    {
      // The raw word takes the pointer's place, so the table keeps its length; this AI's floats
      // are not written at all.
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
  // The value section stays empty when there are no AIs or all of them are bad; one word keeps it
  // from having no bytes.
  if (rValues.Size() == 0) rValues.Put<uint32_t>(0);
}

std::vector<uint8_t> WriteGateCrashData(const GateCrashData& a_rData)
{
  KVZWriter oWriter;
  AddGateCrashData(oWriter, a_rData);
  return oWriter.Write();
}

// A row is its rounds, 8 bytes each (a float and an integer), closed by a zero word. The count of
// variants lies in a section of its own and is missing, symbol included, when it is not given.
std::vector<uint8_t> WritePrecisionSquirtData(const PrecisionSquirtData& a_rData)
{
  KVZWriter oWriter;
  KVZWriter::Section& rRows = oWriter.AddSection();
  for (const PrecisionSquirtRow& rRow : a_rData.aRows)
  {
    for (const auto& rRound : rRow.aRounds)
    {
      rRows.Put<float>(rRound.first);
      rRows.Put<int32_t>(rRound.second);
    }
    rRows.Put<int32_t>(0);
  }
  oWriter.AddSymbol("GameData", rRows, 0);
  if (a_rData.oNumVariants)
  {
    KVZWriter::Section& rCount = oWriter.AddSection();
    rCount.Put<int32_t>(*a_rData.oNumVariants);
    oWriter.AddSymbol("NumGameVariants", rCount, 0);
  }
  return oWriter.Write();
}

namespace {

// A level starts with 32 bytes (four values and four zero words), so spawn n lies at 32 + 20 * n.
// The number of spawns is not in the level itself but under a second symbol with the same number:
// "Level1" goes with "LevelFormCount1".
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
  // The fixed offset 4 holds because the level count is the only thing put before; a new field in
  // front would have to move it.
  a_rWriter.AddSymbol("NumFormations", rMain, 4);
  if (a_rData.oInts)
  {
    // The symbol comes before the values here, so that the section's size is still their start.
    a_rWriter.AddSymbol("Ints", rMain, rMain.Size());
    for (int32_t iValue : *a_rData.oInts) rMain.Put<int32_t>(iValue);
  }
  if (a_rData.oFloats)
  {
    a_rWriter.AddSymbol("Floats", rMain, rMain.Size());
    for (float fValue : *a_rData.oFloats) rMain.Put<float>(fValue);
  }
  // Symbols count the levels from 1, the vector from 0.
  for (size_t i = 0; i < a_rData.aLevels.size(); i++) AddWhackLevel(a_rWriter, a_rData.aLevels[i], int(i + 1));
  KVZWriter::Section& rFormations = a_rWriter.AddSection();
  for (const auto& rFormation : a_rData.aFormations)
  {
    // A formation takes 40 bytes: nine hole fields and the number behind them. Unused fields are
    // filled with 0, which is also the number of a real hole; in the demo data the number behind
    // equals the holes listed. Holes past the ninth are dropped.
    for (size_t h = 0; h < 9; h++) rFormations.Put<int32_t>(h < rFormation.first.size() ? rFormation.first[h] : 0);
    rFormations.Put<int32_t>(rFormation.second);
  }
  // Without formations the symbol still gets a word to point at.
  if (rFormations.Size() == 0) rFormations.Put<int32_t>(0);
  a_rWriter.AddSymbol("Formations", rFormations, 0);
}

std::vector<uint8_t> WriteWhackData(const WhackData& a_rData)
{
  KVZWriter oWriter;
  AddWhackData(oWriter, a_rData);
  return oWriter.Write();
}

// The order of the formations matters, as a spawn's code is the negative of the formation's index
// plus one. The nine single holes must come first for the Hole helper to work: hole 4 gives -5,
// which is formation 4.
WhackData DemoWhackData()
{
  WhackData oData;
  // Formations 0 to 8 hold one hole each (code -(hole + 1)); formation 9
  // (code -10) is a ring of seven holes round the middle one, all but the
  // far right corner.
  for (int32_t iHole = 0; iHole < 9; iHole++) oData.aFormations.push_back({{iHole}, 1});
  oData.aFormations.push_back({{0, 1, 2, 3, 5, 6, 7}, 7});
  const auto Hole = [](int32_t a_iHole) { return -(a_iHole + 1); };
  // The first level: eight raccoons, each up for 1.4 s, two in the middle
  // hole and one in each of six others, so that the mallet must move.
  WhackLevel oFirst;
  oFirst.iTarget = 5;
  oFirst.fTimeLimit = 8.0f;
  oFirst.fMaxUpTime = 1.5f;
  const int32_t aiFirst[8] = {4, 3, 6, 5, 2, 7, 4, 1};
  const float afFirst[8] = {0.5f, 1.2f, 2.0f, 2.7f, 3.5f, 4.2f, 5.0f, 5.7f};
  // The last raccoon rises at 5.7 s and is down at 7.1 s, within the limit of 8 s.
  for (int i = 0; i < 8; i++) oFirst.aSpawns.push_back({afFirst[i], Hole(aiFirst[i]), 1.4f, 0});
  // The second level: raccoons in the right, near, middle and left holes;
  // the coyote, then the egg and Ormond, rise in free holes beside them.
  // Then the ring of barnbucks fills seven holes round the middle one's
  // raccoon, and Ulric, who takes a random free hole, gets the only one
  // left: the far right corner.
  WhackLevel oSecond;
  oSecond.iTarget = 4;
  oSecond.fTimeLimit = 11.0f;
  oSecond.fMaxUpTime = 1.5f;
  // The spawns are listed by rising time. The ring (-10) and the middle hole's raccoon (-5) both
  // rise at 6.0 s; the ring goes down at 8.0 s, the raccoon at 8.2 s. The last one ends at 10.6 s,
  // within the limit of 11 s. The raccoons in holes 5, 1, 4 and 3 are as many as the target of 4.
  oSecond.aSpawns = {{0.5f, Hole(5), 1.6f, 0}, {0.6f, -300, 1.2f, 0},    {3.0f, Hole(1), 1.6f, 0},   {3.1f, -200, 1.2f, 0},
                     {3.2f, -400, 1.2f, 0},    {6.0f, -10, 2.0f, 2},     {6.0f, Hole(4), 2.2f, 0},   {6.0f, -100, 1.8f, 0},
                     {9.2f, Hole(3), 1.4f, 0}};
  oData.aLevels = {oFirst, oSecond};
  // The clean level's message and the taunt's stay up for 2 s.
  oData.oFloats = std::array<float, 8>{1.0f, 2.0f, 1.0f, 0.1f, 0.5f, 2.0f, 0.3f, 0.2f};
  return oData;
}

namespace {

// Four kinds of 12 bytes, so 48 bytes at the end of a row in both the chicks' and the coop file.
void PutKinds(KVZWriter::Section& a_rSection, const std::array<ChasingChicksKind, 4>& a_rKinds)
{
  for (const ChasingChicksKind& rKind : a_rKinds)
  {
    a_rSection.Put<float>(rKind.fSize);
    a_rSection.Put<int32_t>(rKind.iPoints);
    a_rSection.Put<int32_t>(rKind.iCount);
  }
}

// A section never left empty (the writer needs a byte to point at).
void PadSection(KVZWriter::Section& a_rSection)
{
  if (a_rSection.Size() == 0) a_rSection.Put<uint32_t>(0);
}

// A variant file's sections: counts and small records, the rows, the
// tables the rows point at; "NumGameVariants" goes first.
struct VariantSections
{
  KVZWriter::Section& rMain;
  KVZWriter::Section& rRows;
  KVZWriter::Section& rTables;
};

VariantSections BeginVariantFile(KVZWriter& a_rWriter, int32_t a_iVariants)
{
  // A braced list is evaluated from left to right, so the main section has index 0, the rows 1 and
  // the tables 2. The references stay valid as later sections are added, but not beyond the
  // writer's life.
  VariantSections oSections{a_rWriter.AddSection(), a_rWriter.AddSection(), a_rWriter.AddSection()};
  oSections.rMain.Put<int32_t>(a_iVariants);
  a_rWriter.AddSymbol("NumGameVariants", oSections.rMain, 0);
  return oSections;
}

// A record of floats in the main section, when there is one.
template <size_t N>
void AddFloats(KVZWriter& a_rWriter, KVZWriter::Section& a_rMain, const char* a_szSymbol, const std::optional<std::array<float, N>>& a_rValues)
{
  // Nothing is written when the record is missing, neither bytes nor symbol.
  if (!a_rValues) return;
  const uint32_t uiAt = a_rMain.Size();
  for (float fValue : *a_rValues) a_rMain.Put<float>(fValue);
  a_rWriter.AddSymbol(a_szSymbol, a_rMain, uiAt);
}

// The main section needs no padding, as BeginVariantFile has put the count there.
std::vector<uint8_t> FinishVariantFile(KVZWriter& a_rWriter, const VariantSections& a_rSections)
{
  PadSection(a_rSections.rRows);
  PadSection(a_rSections.rTables);
  return a_rWriter.Write();
}

// Appends the thieves' records to the main section and their texts to the tables. The records are
// written even when the symbol is left out, so what follows them keeps its place.
void PutCoopThieves(KVZWriter& a_rWriter, KVZWriter::Section& a_rMain, KVZWriter::Section& a_rTexts, const CoopData& a_rData)
{
  const uint32_t uiAt = a_rMain.Size();
  for (size_t i = 0; i < a_rData.aThieves.size(); i++)
  {
    const CoopThief& rThief = a_rData.aThieves[i];
    for (float fSpeed : rThief.afSpeeds) a_rMain.Put<float>(fSpeed);
    a_rMain.Put<uint32_t>(0);
    a_rMain.Put<uint32_t>(0);
    // The raw word replaces the first carry name of the second thief only, and that name's text is
    // then not stored; with fewer than two thieves the value has no effect.
    if (i == 1 && a_rData.oBadCarryName)
      a_rMain.Put<uint32_t>(*a_rData.oBadCarryName);
    else
      a_rMain.PutPointer(a_rTexts, a_rTexts.PutString(rThief.oCarryName1));
    a_rMain.PutPointer(a_rTexts, a_rTexts.PutString(rThief.oCarryName2));
    a_rMain.Put<int32_t>(rThief.iHits);
    a_rMain.Put<uint32_t>(0);
  }
  if (a_rData.bThiefData) a_rWriter.AddSymbol("ThiefData", a_rMain, uiAt);
}

}  // namespace

// A row takes 72 bytes: the pointer to the AI settings, five floats and the four kinds. The
// settings section holds nothing but floats, so each record in it starts at a multiple of 4.
std::vector<uint8_t> WriteChasingChicksData(const ChasingChicksData& a_rData)
{
  KVZWriter oWriter;
  const VariantSections oSections = BeginVariantFile(oWriter, a_rData.oDeclaredVariants.value_or(int32_t(a_rData.aRows.size())));
  KVZWriter::Section& rRows = oSections.rRows;
  KVZWriter::Section& rSettings = oSections.rTables;
  for (size_t i = 0; i < a_rData.aRows.size(); i++)
  {
    const ChasingChicksRow& rRow = a_rData.aRows[i];
    // The bad value goes before the first row's own settings, which are then not written. A later
    // row without settings gets a zero word and no relocation, so that the field stays null after
    // loading.
    if (i == 0 && a_rData.oBadAISettings)
      rRows.Put<uint32_t>(*a_rData.oBadAISettings);
    else if (rRow.oAISettings)
    {
      const uint32_t uiAt = rSettings.Size();
      for (float fValue : *rRow.oAISettings) rSettings.Put<float>(fValue);
      rRows.PutPointer(rSettings, uiAt);
    }
    else
      rRows.Put<uint32_t>(0);
    for (float fValue : {rRow.fTimeLimit, rRow.fHumanStun, rRow.fComputerStun, rRow.fStartLighting, rRow.fEndLighting}) rRows.Put<float>(fValue);
    PutKinds(rRows, rRow.aKinds);
  }
  if (a_rData.bGameData) oWriter.AddSymbol("GameData", rRows, 0);
  AddFloats(oWriter, oSections.rMain, "HotSpotData", a_rData.oHotSpotData);
  return FinishVariantFile(oWriter, oSections);
}

// A row takes 76 bytes: seven words, two of them pointers into the tables, and the four kinds. The
// thieves come first, so "ThiefData" starts at byte 4 of the main section, right behind the count
// of variants.
std::vector<uint8_t> WriteCoopData(const CoopData& a_rData)
{
  KVZWriter oWriter;
  const VariantSections oSections = BeginVariantFile(oWriter, a_rData.oDeclaredVariants.value_or(int32_t(a_rData.aRows.size())));
  KVZWriter::Section& rRows = oSections.rRows;
  KVZWriter::Section& rTables = oSections.rTables;
  PutCoopThieves(oWriter, oSections.rMain, rTables, a_rData);
  for (const CoopRow& rRow : a_rData.aRows)
  {
    rRows.Put<float>(rRow.fTimeLimit);
    rRows.Put<int32_t>(rRow.iHens);
    rRows.Put<int32_t>(rRow.iLives);
    // Taken before the waves are put, because the tables already hold the thieves' names and
    // earlier rows' data. The waves are single bytes and need no alignment behind the texts.
    const uint32_t uiWaves = rTables.Size();
    for (const auto& rWave : rRow.aWaves)
    {
      for (int8_t iCount : rWave) rTables.Put<int8_t>(iCount);
      rTables.Put<uint8_t>(0);
    }
    // No waves means a zero word without a relocation; a pointer would lead to whatever is put
    // next, here the hen icon's text.
    if (rRow.aWaves.empty())
      rRows.Put<uint32_t>(0);
    else
      rRows.PutPointer(rTables, uiWaves);
    rRows.Put<int32_t>(rRow.oDeclaredWaves ? *rRow.oDeclaredWaves : int32_t(rRow.aWaves.size()));
    rRows.Put<float>(rRow.fWaveInterval);
    // The text is an argument and so is stored before the pointer field is appended.
    rRows.PutPointer(rTables, rTables.PutString(rRow.oHenIcon));
    PutKinds(rRows, rRow.aKinds);
  }
  if (a_rData.bGameData) oWriter.AddSymbol("GameData", rRows, 0);
  AddFloats(oWriter, oSections.rMain, "HotSpotData", a_rData.oHotSpotData);
  return FinishVariantFile(oWriter, oSections);
}

namespace {

// Writes five lists of locators for one row in two stages. First each list's names and then its
// table of 12-byte entries go into the tables section, and the table's start is noted. Then the
// row gets five pointers followed by five counts, 40 bytes; as the pointers stand together, they
// wait until all the lists are laid out.
void PutVeggieLocators(KVZWriter::Section& a_rRows, KVZWriter::Section& a_rTables, const VeggieRow& a_rRow, std::optional<uint32_t> a_oBadName)
{
  std::array<uint32_t, 5> auiAt = {};
  for (size_t k = 0; k < 5; k++)
  {
    std::vector<uint32_t> auiNames;
    for (const std::string& rName : a_rRow.aLocators[k]) auiNames.push_back(a_rTables.PutString(rName));
    while (a_rTables.Size() % 4 != 0) a_rTables.Put<uint8_t>(0);
    // The names have any length, so zeros were added up to a multiple of 4: names ending at byte
    // 13 put the table at 16.
    auiAt[k] = a_rTables.Size();
    for (size_t i = 0; i < auiNames.size(); i++)
    {
      // Only the first entry of the second list takes the bad value; if that list is empty, it is
      // not used.
      if (k == 1 && i == 0 && a_oBadName)
        a_rTables.Put<uint32_t>(*a_oBadName);
      else
        a_rTables.PutPointer(a_rTables, auiNames[i]);
      // The pointer's target is the section that holds it, as names and entries share it.
      a_rTables.Put<int32_t>(0);
      a_rTables.Put<uint32_t>(0);
    }
  }
  for (size_t k = 0; k < 5; k++)
  {
    if (a_rRow.aLocators[k].empty())
      a_rRows.Put<uint32_t>(0);
    else
      a_rRows.PutPointer(a_rTables, auiAt[k]);
  }
  for (size_t k = 0; k < 5; k++)
    a_rRows.Put<int32_t>(a_rRow.aDeclaredLocators[k] ? *a_rRow.aDeclaredLocators[k] : int32_t(a_rRow.aLocators[k].size()));
}

// Adds the last 16 bytes of a row: the pointer to the thief's parameters, the waves' pointer and
// count, and the fences' pointer. Call it after PutVeggieLocators, which leaves the tables at a
// multiple of 4; everything put here comes in 4-byte values or 16-byte records and keeps it so.
void PutVeggieTables(KVZWriter::Section& a_rRows, KVZWriter::Section& a_rTables, const VeggieRow& a_rRow)
{
  const uint32_t uiParams = a_rTables.Size();
  for (float fValue : a_rRow.afThiefParams) a_rTables.Put<float>(fValue);
  a_rRows.PutPointer(a_rTables, uiParams);
  const uint32_t uiWaves = a_rTables.Size();
  for (const VeggieWave& rWave : a_rRow.aWaves)
  {
    a_rTables.Put<int32_t>(rWave.iKind);
    a_rTables.Put<int32_t>(rWave.iNumber);
    a_rTables.Put<int32_t>(0);
    a_rTables.Put<float>(rWave.fLength);
  }
  if (a_rRow.aWaves.empty())
    a_rRows.Put<uint32_t>(0);
  else
    a_rRows.PutPointer(a_rTables, uiWaves);
  a_rRows.Put<int32_t>(a_rRow.oDeclaredWaves ? *a_rRow.oDeclaredWaves : int32_t(a_rRow.aWaves.size()));
  const uint32_t uiFences = a_rTables.Size();
  // Exactly 30 records of 16 bytes are written, 480 in all. Missing fences take the defaults of
  // VeggieFence, and those past the thirtieth are dropped.
  for (size_t i = 0; i < 30; i++)
  {
    const VeggieFence oFence = i < a_rRow.aFences.size() ? a_rRow.aFences[i] : VeggieFence{};
    char acName[12] = {};
    // Shorter names are filled up with zeros; one of 12 letters or more is cut and has no zero at
    // its end.
    for (size_t c = 0; c < 12 && c < oFence.oName.size(); c++) acName[c] = oFence.oName[c];
    a_rTables.PutBytes(acName, sizeof(acName));
    a_rTables.Put<int32_t>(oFence.iDelay);
  }
  a_rRows.PutPointer(a_rTables, uiFences);
}

}  // namespace

// A row takes 64 bytes: 8 put here, 40 from the locators and 16 from the tables. The two helpers
// append to the same row section, so their order is the field order.
std::vector<uint8_t> WriteVeggieData(const VeggieData& a_rData)
{
  KVZWriter oWriter;
  const VariantSections oSections = BeginVariantFile(oWriter, a_rData.oDeclaredVariants.value_or(int32_t(a_rData.aRows.size())));
  KVZWriter::Section& rRows = oSections.rRows;
  KVZWriter::Section& rTables = oSections.rTables;
  for (size_t i = 0; i < a_rData.aRows.size(); i++)
  {
    const VeggieRow& rRow = a_rData.aRows[i];
    rRows.Put<float>(rRow.fDuration);
    rRows.Put<int32_t>(rRow.iLives);
    PutVeggieLocators(rRows, rTables, rRow, i == 0 ? a_rData.oBadLocatorName : std::nullopt);
    PutVeggieTables(rRows, rTables, rRow);
  }
  if (a_rData.bGameData) oWriter.AddSymbol("GameData", rRows, 0);
  AddFloats(oWriter, oSections.rMain, "ThiefAnimData", a_rData.oThiefAnimData);
  return FinishVariantFile(oWriter, oSections);
}

}  // namespace fixtures

// The one writer here that goes through a property tree. Each list of pairs becomes a block of
// float properties under its own name, and all three blocks are handed over even when their lists
// are empty.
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

namespace fixtures {

// Both records share one section, floats first, so where "Ints" starts depends on whether floats
// are given. A missing record has no symbol; with both missing, a single word fills the section.
std::vector<uint8_t> WriteCarChaseTuning(const CarChaseTuning& a_rData)
{
  KVZWriter oWriter;
  KVZWriter::Section& rMain = oWriter.AddSection();
  if (a_rData.oFloats)
  {
    const uint32_t uiAt = rMain.Size();
    for (float fValue : *a_rData.oFloats) rMain.Put<float>(fValue);
    oWriter.AddSymbol("Floats", rMain, uiAt);
  }
  if (a_rData.oInts)
  {
    const uint32_t uiAt = rMain.Size();
    for (int32_t iValue : *a_rData.oInts) rMain.Put<int32_t>(iValue);
    oWriter.AddSymbol("Ints", rMain, uiAt);
  }
  if (rMain.Size() == 0) rMain.Put<uint32_t>(0);
  return oWriter.Write();
}

// "Main" is 8 bytes, the count and a pointer to the points, which are pairs of floats in a second
// section.
std::vector<uint8_t> WriteCarChaseProfile(const CarChaseProfile& a_rData)
{
  KVZWriter oWriter;
  KVZWriter::Section& rMain = oWriter.AddSection();
  KVZWriter::Section& rPoints = oWriter.AddSection();
  for (const auto& [fParameter, fSpeed] : a_rData.aPoints)
  {
    rPoints.Put<float>(fParameter);
    rPoints.Put<float>(fSpeed);
  }
  // Without points the pointer still needs something in the section to point at.
  if (rPoints.Size() == 0) rPoints.Put<uint32_t>(0);
  rMain.Put<int32_t>(a_rData.oCount ? *a_rData.oCount : int32_t(a_rData.aPoints.size()));
  // A raw address is stored without a relocation.
  if (a_rData.oRawAddress)
    rMain.Put<uint32_t>(*a_rData.oRawAddress);
  else
    rMain.PutPointer(rPoints, 0);
  oWriter.AddSymbol("Main", rMain, 0);
  return oWriter.Write();
}

}  // namespace fixtures
// A round is 22 words, 88 bytes. The source is all floats, but word 0 is stored as an integer, cut
// towards zero, and word 8 as zero whatever the array holds; the rest go in unchanged.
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
  // The barman's dart lands where he aims, so he takes his ten plates: 110
  // and a point of bonus each. The player has 3 s to fix both swings (each
  // a sweep of 1.4 s) and earns 6 a plate when he is quicker than 2 s, less
  // after that: six quick plates of the best beat the barman. The rings
  // turn faster in the later rounds and the last counts double.
  const std::array<float, 22> aRound = {0.0f, 30.0f, -20.0f, 10.0f, 1.5f, 1.5f, 0.7f, 0.7f, 0.0f, 20.0f, 20.0f,
                                        0.1f, 0.1f,  0.2f,   0.1f,  0.2f, 0.7f, 0.5f, 0.5f, 2.0f, 1.0f, 1.0f};
  // The later rounds start as copies, so only the values that differ are changed below.
  std::array<float, 22> aSecond = aRound, aThird = aRound;
  for (int i = 1; i <= 3; i++)
  {
    // Entries 1 to 3 are the ring speeds. Scaling keeps their signs, and so the directions: 30,
    // -20 and 10 become 45, -30 and 15 in the second round and 60, -40 and 20 in the third.
    aSecond[i] *= 1.5f;
    aThird[i] *= 2.0f;
  }
  // The last entry is the multiplier, which is 1 in the other rounds.
  aThird[21] = 2.0f;
  DartsData oData;
  oData.aRounds = {aRound, aSecond, aThird};
  return oData;
}
