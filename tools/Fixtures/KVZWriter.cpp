/*
 * Collects sections, relocations, symbols and extra hunks in any order, and lets Write turn them
 * into one container. A pointer is kept as a plain offset in its section plus a relocation naming
 * the holding and the target section by index. Write is const and changes none of this, so one
 * writer can give both the plain and the compressed file.
 */
#include "Fixtures/KVZWriter.h"

#include <stdexcept>

#include "Fixtures/RNKZStream.h"

namespace fixtures {

uint32_t KVZWriter::Section::PutPointer(const Section& a_rTarget, uint32_t a_uiTargetOffset)
{
  const uint32_t uiAt = Put<uint32_t>(a_uiTargetOffset);
  m_pOwner->m_oRelocations.push_back({m_iIndex, a_rTarget.m_iIndex, uiAt, true});
  return uiAt;
}

// A relocation the field already has is kept beside the new one, so call DropRelocation first when
// redirecting a pointer.
void KVZWriter::Section::SetPointer(uint32_t a_uiAt, const Section& a_rTarget, uint32_t a_uiTargetOffset)
{
  Set<uint32_t>(a_uiAt, a_uiTargetOffset);
  m_pOwner->m_oRelocations.push_back({m_iIndex, a_rTarget.m_iIndex, a_uiAt, true});
}

void KVZWriter::DropRelocation(int16_t a_iSection, uint32_t a_uiOffset)
{
  std::erase_if(m_oRelocations, [&](const Relocation& a_rRelocation) { return a_rRelocation.iSection == a_iSection && a_rRelocation.uiOffset == a_uiOffset; });
}

// The section's index is its place in the list, and relocations and symbols refer to it by that
// number. The limit keeps it within a positive int16_t.
KVZWriter::Section& KVZWriter::AddSection(int16_t a_iAlignment, uint32_t a_uiUserValue)
{
  if (m_oSections.size() >= 0x7FFF) throw std::length_error("KVZWriter: too many sections");
  m_oSections.push_back(Section(this, int16_t(m_oSections.size()), a_iAlignment, a_uiUserValue));
  return m_oSections.back();
}

int16_t KVZWriter::HashString(const char* a_szText)
{
  uint16_t uiHash = 0;
  // The hash is cut to 16 bits at every step and letters count as signed: "Ab" gives 65 * 31 + 98
  // = 2113, and a byte 0xE9 adds -23.
  for (const char* p = a_szText; *p; p++) uiHash = uint16_t(uiHash * 31 + int8_t(*p));
  return int16_t(uiHash);
}

std::vector<uint8_t> KVZWriter::Write(bool a_bCompressed, std::vector<JWFWriter::HunkInfo>* a_pHunks) const
{
  JWFWriter oJWF("KVZF", m_bBigEndian);
  if (!a_bCompressed)
  {
    // The whole file at once: large sections are not copied while it grows.
    size_t uiSize = 12 + 8 + 8 + 16 * m_oSections.size() + 8 + 3 + 8 + 4 + 8 * m_oRelocations.size() + 8 + 4 + 3;
    // The sum must follow the layouts below: 8 bytes for a hunk's tag and size, up to 3 of
    // padding, 16 for a section's header entry, 8 for a relocation, and 12 plus the name and its
    // end for a symbol.
    for (const Section& rSection : m_oSections) uiSize += rSection.Size();
    for (const ExtraHunk& rHunk : m_oExtraHunks) uiSize += 8 + rHunk.oData.size() + 3;
    for (const Symbol& rSymbol : m_oSymbols) uiSize += 12 + rSymbol.oName.size() + 1;
    oJWF.Reserve(uiSize);
  }

  ByteBuffer oHeader;
  if (m_bOldHeader)
  {
    oHeader.Put(uint32_t(m_oSections.size()));
    for (const Section& rSection : m_oSections)
    {
      // The old layout takes 12 bytes a section, as it has no user value, and no version stands
      // before the count.
      oHeader.Put<uint16_t>(0);
      oHeader.Put(rSection.GetAlignment());
      oHeader.Put(rSection.GetStoredSize());
      oHeader.Put<uint32_t>(0);
    }
    oJWF.Hunk("HEAD", oHeader.Bytes());
  }
  else
  {
    oHeader.Put(m_uiVersion);
    oHeader.Put(int32_t(m_oSections.size()));
    for (const Section& rSection : m_oSections)
    {
      oHeader.Put<uint16_t>(0);
      oHeader.Put(rSection.GetAlignment());
      oHeader.Put(rSection.GetStoredSize());
      oHeader.Put<uint32_t>(0);
      oHeader.Put(rSection.GetUserValue());
    }
    oJWF.Hunk("HDRX", oHeader.Bytes());
  }

  for (const ExtraHunk& rHunk : m_oExtraHunks) oJWF.Hunk(rHunk.oTag.c_str(), rHunk.oData);

  // All sections share one hunk and follow each other without padding, so only the header's sizes
  // tell where a plain section ends.
  oJWF.OpenHunk(a_bCompressed ? "SECC" : "SECT");
  for (const Section& rSection : m_oSections)
  {
    if (a_bCompressed)
    {
      // Each section is a stream of its own; the header still holds the size before compression.
      const std::vector<uint8_t> oStream = CompressRNKZ(rSection.Bytes());
      oJWF.Raw(oStream.data(), oStream.size());
    }
    else
    {
      oJWF.Raw(rSection.Bytes().data(), rSection.Bytes().size());
    }
  }
  oJWF.CloseHunk();

  // The old header has no version field and counts as version 0, whatever SetVersion was given.
  const uint32_t uiVersion = m_bOldHeader ? 0 : m_uiVersion;
  if (!m_oRelocations.empty())
  {
    ByteBuffer oRelocations;
    oRelocations.Put(uint32_t(m_oRelocations.size()));
    for (const Relocation& rEntry : m_oRelocations)
    {
      // Entries from AddRelocation are not marked as checked and pass here with any target.
      if (rEntry.bChecked && uiVersion < kTargetedVersion && rEntry.iSection != rEntry.iTarget)
        throw std::logic_error("KVZWriter: with this header version pointers stay inside their section");
      oRelocations.Put(rEntry.iSection);
      oRelocations.Put(rEntry.iTarget);
      oRelocations.Put(rEntry.uiOffset);
    }
    oJWF.Hunk("RELC", oRelocations.Bytes());
  }

  if (!m_oSymbols.empty())
  {
    ByteBuffer oTable;
    ByteBuffer oNames;
    oTable.Put(uint32_t(m_oSymbols.size()));
    for (const Symbol& rSymbol : m_oSymbols)
    {
      const uint32_t uiName = oNames.PutString(rSymbol.oName);
      // The table stores a name's start in 16 bits, so the limit applies to where a name begins,
      // not to where it ends.
      if (uiName > 0xFFFF) throw std::length_error("KVZWriter: symbol names pass 64 KiB");
      oTable.Put(rSymbol.uiSection);
      oTable.Put(uint16_t(uiName));
      oTable.Put<uint16_t>(0);
      oTable.Put(HashString(rSymbol.oName.c_str()));
      oTable.Put(rSymbol.uiOffset);
    }
    // Name offsets count from the end of the table: with two symbols the names start at byte 4 + 2
    // * 12 = 28 of the hunk.
    oTable.PutBytes(oNames.Bytes());
    oJWF.Hunk("SYMB", oTable.Bytes());
  }

  std::vector<uint8_t> oBytes = oJWF.Finish();
  if (a_pHunks) *a_pHunks = oJWF.Hunks();
  return oBytes;
}

void KVZWriter::WriteFile(const std::string& a_rPath, bool a_bCompressed) const
{
  WriteBytes(a_rPath, Write(a_bCompressed));
}

}  // namespace fixtures
