/*
 * Writes the shop's price list and the cook's animation names, each as a main section of numbers
 * and pointers plus a section for the texts. The Add functions create their own sections in the
 * caller's writer, so both can go into one file; WritePriceList returns a file with the price list
 * alone.
 */
#include "Fixtures/GopherShopWriter.h"

namespace fixtures {

namespace {

// An empty text becomes a plain zero word instead of a pointer, and nothing is put in the texts
// section. Either way the field takes one word, which keeps the record size fixed.
void PutOptionalText(KVZWriter::Section& a_rMain, KVZWriter::Section& a_rTexts, const std::string& a_rText)
{
  if (a_rText.empty())
    a_rMain.Put<uint32_t>(0);
  else
    a_rMain.PutPointer(a_rTexts, a_rTexts.PutString(a_rText));
}

}  // namespace

void AddPriceList(KVZWriter& a_rWriter, const std::vector<PriceListRecord>& a_rRecords, std::optional<int32_t> a_oDeclared)
{
  KVZWriter::Section& rMain = a_rWriter.AddSection();
  KVZWriter::Section& rTexts = a_rWriter.AddSection();
  // The count comes first in the section, at offset 0, so the records start at 4. A declared count
  // changes this number only, not how many records are written.
  const uint32_t uiCount = rMain.Put<int32_t>(a_oDeclared.value_or(int32_t(a_rRecords.size())));
  const uint32_t uiRecords = rMain.Size();
  for (const PriceListRecord& rRecord : a_rRecords)
  {
    // The raw value goes in without relocation, and oName is then not written at all.
    if (rRecord.oBadName)
      rMain.Put<uint32_t>(*rRecord.oBadName);
    else
      rMain.PutPointer(rTexts, rTexts.PutString(rRecord.oName));
    PutOptionalText(rMain, rTexts, rRecord.oAddModel);
    PutOptionalText(rMain, rTexts, rRecord.oSubModel);
    rMain.Put<int32_t>(rRecord.iKind);
    rMain.Put<int32_t>(rRecord.iKey);
    rMain.Put<int32_t>(rRecord.iCost);
    rMain.Put<int32_t>(rRecord.iShelf);
    rMain.Put<float>(rRecord.fScale);
    // Three zero floats hold the place between the scale at offset 28 and the quest text at 44.
    for (int i = 0; i < 3; i++) rMain.Put<float>(0.0f);
    PutOptionalText(rMain, rTexts, rRecord.oUnlockQuest);
    PutOptionalText(rMain, rTexts, rRecord.oReplacedArea);
    PutOptionalText(rMain, rTexts, rRecord.oRequirements);
    rMain.Put<int32_t>(rRecord.iStock);
  }
  a_rWriter.AddSymbol("NumberOfCostItems", rMain, uiCount);
  a_rWriter.AddSymbol("CostMapping", rMain, uiRecords);
}

std::vector<uint8_t> WritePriceList(const std::vector<PriceListRecord>& a_rRecords, std::optional<int32_t> a_oDeclared)
{
  KVZWriter oWriter;
  AddPriceList(oWriter, a_rRecords, a_oDeclared);
  return oWriter.Write();
}

void AddCookingStrings(KVZWriter& a_rWriter, const std::vector<std::string>& a_rNames, std::optional<int32_t> a_oDeclared)
{
  KVZWriter::Section& rMain = a_rWriter.AddSection();
  KVZWriter::Section& rTexts = a_rWriter.AddSection();
  const uint32_t uiCount = rMain.Put<int32_t>(a_oDeclared.value_or(int32_t(a_rNames.size())));
  const uint32_t uiTable = rMain.Size();
  // One pointer for each name, in list order. With no names the table symbol marks the end of the
  // section, right after the count.
  for (const std::string& rName : a_rNames) rMain.PutPointer(rTexts, rTexts.PutString(rName));
  a_rWriter.AddSymbol("cookingstrings_NumStrings", rMain, uiCount);
  a_rWriter.AddSymbol("cookingstrings_StringTable", rMain, uiTable);
}

}  // namespace fixtures
