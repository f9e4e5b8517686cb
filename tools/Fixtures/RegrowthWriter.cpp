/*
 * Lays out the regrowth tables in a single KVZ section. Tables of known size are reserved first as
 * zeros, then rows are filled by offset while texts and crate items are appended behind them.
 * Symbols added at the end tell a reader where each table starts.
 */
#include "Fixtures/RegrowthWriter.h"

namespace fixtures {

namespace {

// An absent text leaves the reserved field at zero, whereas an empty one still gets a pointer to
// an empty string.
void RegrowthPointTo(KVZWriter::Section& a_rSection, uint32_t a_uiField, const std::optional<std::string>& a_rText)
{
  if (a_rText) a_rSection.SetPointer(a_uiField, a_rSection, a_rSection.PutString(*a_rText));
}

}  // namespace

void AddRegrowth(KVZWriter& a_rWriter, const RegrowthFile& a_rFile)
{
  KVZWriter::Section& rMain = a_rWriter.AddSection();
  const uint32_t uiNumTypes = uint32_t(a_rFile.oTypes.size());
  const uint32_t uiMappings = rMain.PutZeros(40 * size_t(uiNumTypes));
  // One slot more than there are types stays zero and ends the list: two types take 12 bytes.
  const uint32_t uiEnumNames = rMain.PutZeros(4 * (size_t(uiNumTypes) + 1));
  const uint32_t uiBoneNames = rMain.PutZeros(4 * size_t(uiNumTypes));
  const uint32_t uiNumModels = rMain.Put<int32_t>(int32_t(a_rFile.oModels.size()));
  const uint32_t uiModelNames = rMain.PutZeros(4 * a_rFile.oModels.size());
  // No schema count is written; a zero row is left after the last one.
  const uint32_t uiSchemas = rMain.PutZeros(8 * (a_rFile.oSchemas.size() + 1));
  for (uint32_t t = 0; t < uiNumTypes; t++)
  {
    const RegrowthType& rType = a_rFile.oTypes[t];
    // Row t starts 40 * t bytes into the table. The single-byte fields end at +36, and the last
    // three bytes stay zero.
    const uint32_t uiAt = uiMappings + 40 * t;
    rMain.Set<float>(uiAt, rType.fGrowRate);
    rMain.Set<int32_t>(uiAt + 4, rType.iNumStages);
    rMain.Set<int32_t>(uiAt + 8, rType.iScreenNameId);
    RegrowthPointTo(rMain, uiAt + 12, rType.oUnitType);
    RegrowthPointTo(rMain, uiAt + 16, rType.oInteraction);
    RegrowthPointTo(rMain, uiAt + 20, rType.oKnockEffect1);
    RegrowthPointTo(rMain, uiAt + 24, rType.oKnockEffect2);
    rMain.Set<int32_t>(uiAt + 28, rType.iKnockSoundCue);
    rMain.Set<uint8_t>(uiAt + 32, rType.uiFirstModel);
    rMain.Set<uint8_t>(uiAt + 33, rType.uiGrowMode);
    rMain.Set<uint8_t>(uiAt + 34, rType.uiTypeFlags);
    rMain.Set<uint8_t>(uiAt + 35, rType.uiNumFruits);
    rMain.Set<uint8_t>(uiAt + 36, rType.uiNumRegrow);
    RegrowthPointTo(rMain, uiEnumNames + 4 * t, rType.oName);
    RegrowthPointTo(rMain, uiBoneNames + 4 * t, rType.oBonePrefix);
  }
  for (uint32_t m = 0; m < a_rFile.oModels.size(); m++) RegrowthPointTo(rMain, uiModelNames + 4 * m, a_rFile.oModels[m]);
  for (uint32_t s = 0; s < a_rFile.oSchemas.size(); s++)
  {
    const RegrowthCrateSchema& rSchema = a_rFile.oSchemas[s];
    RegrowthPointTo(rMain, uiSchemas + 8 * s, rSchema.oPattern);
    // The pattern text may end at any offset, while the item rows hold 4-byte fields.
    rMain.Align(4);
    // As with the schemas, a zero row follows the last item, so a schema without items still
    // points at one.
    const uint32_t uiItems = rMain.PutZeros(12 * (rSchema.oItems.size() + 1));
    rMain.SetPointer(uiSchemas + 8 * s + 4, rMain, uiItems);
    for (uint32_t i = 0; i < rSchema.oItems.size(); i++)
    {
      RegrowthPointTo(rMain, uiItems + 12 * i, rSchema.oItems[i].oName);
      rMain.Set<int32_t>(uiItems + 12 * i + 4, rSchema.oItems[i].iCount);
      rMain.Set<float>(uiItems + 12 * i + 8, rSchema.oItems[i].fWeight);
    }
  }
  // Leaving out a symbol removes only the name; the table stays in the section.
  if (a_rFile.bGrowthMapping) a_rWriter.AddSymbol("GrowthMapping", rMain, uiMappings);
  if (a_rFile.bEnumNames) a_rWriter.AddSymbol("EnumNames", rMain, uiEnumNames);
  a_rWriter.AddSymbol("BoneNames", rMain, uiBoneNames);
  a_rWriter.AddSymbol("NumberModels", rMain, uiNumModels);
  a_rWriter.AddSymbol("ModelNames", rMain, uiModelNames);
  a_rWriter.AddSymbol("CrateSchema", rMain, uiSchemas);
}

std::vector<uint8_t> WriteRegrowth(const RegrowthFile& a_rFile)
{
  KVZWriter oWriter;
  AddRegrowth(oWriter, a_rFile);
  return oWriter.Write();
}

}  // namespace fixtures
