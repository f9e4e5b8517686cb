/*
 * Collects tracks of commands and lays them out as one data block: a 20-byte head, track kinds,
 * track offsets, commands, strings and two lists of pointer slots. Write puts a 24-byte header in
 * front that locates both lists. Offsets count from the start of the data block, not of the file.
 */
#include "Fixtures/SSeqWriter.h"

#include <cstring>

#include "Fixtures/ByteBuffer.h"

namespace fixtures {

SSeqWriter::Operand SSeqWriter::Operand::Float(float a_fValue)
{
  uint32_t uiBits;
  memcpy(&uiBits, &a_fValue, 4);
  return {FLOAT, uiBits, {}};
}

// Sizes include the 12 bytes shared by all commands, so 28 leaves room for four operands. Types
// outside the table count as 12.
int32_t SSeqWriter::CommandSize(int32_t a_iType)
{
  static const int32_t s_aSizes[14] = {28, 20, 28, 20, 28, 24, 24, 20, 16, 16, 12, 12, 28, 0};
  return a_iType >= 0 && a_iType < 14 ? s_aSizes[a_iType] : 12;
}

int SSeqWriter::AddTrack(int32_t a_iKind)
{
  m_oTracks.push_back({a_iKind, {}});
  return int(m_oTracks.size()) - 1;
}

void SSeqWriter::Add(int a_iTrack, int32_t a_iType, uint32_t a_uiFlagMode, int32_t a_iFlag, const std::vector<Operand>& a_rOperands)
{
  m_oTracks[size_t(a_iTrack)].oCommands.push_back({a_iType, a_uiFlagMode, a_iFlag, a_rOperands});
}

// An empty argument becomes a null operand, not a pointer to an empty string.
void SSeqWriter::Named(int a_iTrack, const std::string& a_rName, const std::string& a_rFirst, const std::string& a_rSecond, const std::string& a_rThird)
{
  auto oArgument = [](const std::string& a_rText) { return a_rText.empty() ? Operand::Null() : Operand::String(a_rText); };
  Add(a_iTrack, 12, 0, 0, {S(a_rName), oArgument(a_rFirst), oArgument(a_rSecond), oArgument(a_rThird)});
}

std::vector<uint8_t> SSeqWriter::Write(Layout* a_pLayout) const
{
  ByteBuffer oData;
  // Pointer slots and the data offsets they point at.
  std::vector<std::pair<uint32_t, uint32_t>> oPointers;
  // Texts wait here until the last command is out, so that they don't split the command records.
  std::vector<std::pair<uint32_t, std::string>> oStrings;

  oData.PutZeros(20);
  // Must stay the first entry, since the name's offset is filled in by index 0.
  oPointers.push_back({0, 0});  // the name, patched below
  oData.Set<int32_t>(8, int32_t(m_oTracks.size()));
  const uint32_t uiKinds = oData.Size();
  for (const Track& rTrack : m_oTracks) oData.Put<int32_t>(rTrack.iKind);
  const uint32_t uiOffsets = oData.Size();
  oData.PutZeros(m_oTracks.size() * 4);
  oPointers.push_back({12, uiKinds});
  oPointers.push_back({16, uiOffsets});

  std::vector<uint32_t> oStarts;
  for (size_t t = 0; t < m_oTracks.size(); t++)
  {
    const Track& rTrack = m_oTracks[t];
    oStarts.push_back(oData.Size());
    // A plain offset that goes into neither pointer list.
    oData.Set<uint32_t>(uiOffsets + uint32_t(t) * 4, oData.Size());
    std::vector<Command> oCommands = rTrack.oCommands;
    // The end command joins a copy, so the stored track is unchanged and Write can be called
    // again.
    if (!rTrack.bNoEnd) oCommands.push_back({13, 0, 0, {}});
    for (const Command& rCommand : oCommands)
    {
      const uint32_t uiAt = oData.Size();
      oData.Put<int32_t>(rCommand.iType);
      oData.Put<uint32_t>(rCommand.uiFlagMode);
      oData.Put<int32_t>(rCommand.iFlag);
      // Type 13 has size 0 in the table; without the minimum of 12 the subtraction below would
      // wrap around.
      const uint32_t uiSize = uint32_t(CommandSize(rCommand.iType) > 12 ? CommandSize(rCommand.iType) : 12);
      oData.PutZeros(uiSize - 12);
      // Operands beyond the command's size are dropped and missing ones stay zero: a 20-byte
      // command keeps two.
      for (size_t w = 0; w < rCommand.oOperands.size() && 12 + w * 4 < uiSize; w++)
      {
        const Operand& rOperand = rCommand.oOperands[w];
        const uint32_t uiSlot = uiAt + 12 + uint32_t(w) * 4;
        if (rOperand.eKind == Operand::STRING)
          oStrings.push_back({uiSlot, rOperand.oText});
        else
          oData.Set<uint32_t>(uiSlot, rOperand.uiBits);
      }
    }
  }

  // Strings, then the name.
  for (const auto& rString : oStrings) oPointers.push_back({rString.first, oData.PutString(rString.second)});
  oPointers[0].second = oData.PutString(m_oName);
  oData.Align(4);

  // Pointers alternate between the lists; list B's are stored less its base.
  std::vector<uint32_t> oListA, oListB;
  for (size_t i = 0; i < oPointers.size(); i++)
  {
    // The order of oPointers picks the list: the name goes to A, the kinds to B, the offsets to A,
    // the first string to B. With a base of 16, a list B target at 100 is stored as 84.
    const bool bListB = i % 2 == 1;
    oData.Set<uint32_t>(oPointers[i].first, oPointers[i].second - (bListB ? m_uiBaseB : 0));
    (bListB ? oListB : oListA).push_back(oPointers[i].first);
  }
  const uint32_t uiFixUpA = oData.Size();
  for (uint32_t uiEntry : oListA) oData.Put<uint32_t>(uiEntry);
  const uint32_t uiFixUpB = oData.Size();
  for (uint32_t uiEntry : oListB) oData.Put<uint32_t>(uiEntry);

  ByteBuffer oFile;
  // For each list: its offset, its size in bytes and the base to add to its pointers, which is 0
  // for A.
  oFile.Put<uint32_t>(uiFixUpA);
  oFile.Put<uint32_t>(uint32_t(oListA.size() * 4));
  oFile.Put<uint32_t>(0);
  oFile.Put<uint32_t>(uiFixUpB);
  oFile.Put<uint32_t>(uint32_t(oListB.size() * 4));
  oFile.Put<uint32_t>(m_uiBaseB);
  oFile.PutBytes(oData.Bytes());
  if (a_pLayout) *a_pLayout = {uiKinds, uiOffsets, oStarts, uiFixUpA, uiFixUpB};
  return oFile.Bytes();
}

}  // namespace fixtures
