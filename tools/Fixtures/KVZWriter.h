// Builds resource files (a "KVZF" container): sections, the pointers between
// them, symbols, and the sections plain ("SECT") or compressed with the
// engine's own compressor ("SECC").
//
//   fixtures::KVZWriter oWriter;
//   auto& rMain = oWriter.AddSection();            // alignment 0 (16), user value 0
//   auto& rNames = oWriter.AddSection();
//   rMain.Put<uint32_t>(7);                        // plain values, as they lie in memory
//   rMain.PutPointer(rNames, rNames.PutString("barn"));   // becomes the address of "barn"
//   rMain.PutPointer(rMain, 0);                    // points at rMain's own start
//   oWriter.AddSymbol("Main", rMain, 0);
//   std::vector<uint8_t> oBytes = oWriter.Write(/*compressed*/ false);
//   oWriter.WriteFile("Data/test.kvz");            // or to a file
//
// The file carries, in this order: the header ("HDRX", version 0x10000 by
// default; "HEAD" with UseOldHeader), hunks added with AddHunk, "SECT" or
// "SECC", "RELC" (when there are relocations) and "SYMB" (when there are
// symbols). With a header version below 0x10000 the loader relocates against
// the holding section, so PutPointer may then only point into its own
// section (Write throws otherwise).
//
// Damaged files: AddRelocation and AddSymbol take raw indices, SetStoredSize
// puts another size into the header, and Write reports where each hunk lies.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "Fixtures/ByteBuffer.h"
#include "Fixtures/JWFWriter.h"

namespace fixtures {

class KVZWriter
{
public:
  static constexpr uint32_t kTargetedVersion = 0x10000;

  class Section : public ByteBuffer
  {
  public:
    // Appends a 32-bit field holding a_uiTargetOffset and a relocation that
    // adds a_rTarget's address to it; returns the field's offset.
    uint32_t PutPointer(const Section& a_rTarget, uint32_t a_uiTargetOffset = 0);
    // The same for a field already in the section.
    void SetPointer(uint32_t a_uiAt, const Section& a_rTarget, uint32_t a_uiTargetOffset = 0);

    int16_t Index() const { return m_iIndex; }
    Section& SetAlignment(int16_t a_iAlignment)
    {
      m_iAlignment = a_iAlignment;
      return *this;
    }
    Section& SetUserValue(uint32_t a_uiUserValue)
    {
      m_uiUserValue = a_uiUserValue;
      return *this;
    }
    // The size written into the header, in place of the bytes' count.
    Section& SetStoredSize(uint32_t a_uiSize)
    {
      m_oStoredSize = a_uiSize;
      return *this;
    }
    int16_t GetAlignment() const { return m_iAlignment; }
    uint32_t GetUserValue() const { return m_uiUserValue; }
    uint32_t GetStoredSize() const { return m_oStoredSize ? *m_oStoredSize : Size(); }

  private:
    friend class KVZWriter;
    Section(KVZWriter* a_pOwner, int16_t a_iIndex, int16_t a_iAlignment, uint32_t a_uiUserValue)
        : m_pOwner(a_pOwner), m_iIndex(a_iIndex), m_iAlignment(a_iAlignment), m_uiUserValue(a_uiUserValue)
    {
    }

    KVZWriter* m_pOwner;
    int16_t m_iIndex;
    int16_t m_iAlignment;
    uint32_t m_uiUserValue;
    std::optional<uint32_t> m_oStoredSize;
  };

  struct Relocation
  {
    int16_t iSection;
    int16_t iTarget;
    uint32_t uiOffset;
    bool bChecked;  // made by PutPointer or SetPointer
  };

  struct Symbol
  {
    std::string oName;
    uint16_t uiSection;
    uint32_t uiOffset;
  };

  KVZWriter() = default;
  KVZWriter(const KVZWriter&) = delete;
  KVZWriter& operator=(const KVZWriter&) = delete;

  // Sections keep their place: the references stay valid.
  Section& AddSection(int16_t a_iAlignment = 0, uint32_t a_uiUserValue = 0);
  Section& GetSection(size_t a_uiIndex) { return m_oSections.at(a_uiIndex); }
  size_t NumSections() const { return m_oSections.size(); }

  void AddSymbol(const std::string& a_rName, const Section& a_rSection, uint32_t a_uiOffset) { AddSymbol(a_rName, uint16_t(a_rSection.Index()), a_uiOffset); }
  void AddSymbol(const std::string& a_rName, uint16_t a_uiSection, uint32_t a_uiOffset) { m_oSymbols.push_back({a_rName, a_uiSection, a_uiOffset}); }
  // A raw relocation entry; nothing is checked.
  void AddRelocation(int16_t a_iSection, int16_t a_iTarget, uint32_t a_uiOffset) { m_oRelocations.push_back({a_iSection, a_iTarget, a_uiOffset, false}); }
  const std::vector<Relocation>& Relocations() const { return m_oRelocations; }
  // Forgets the relocations of the field at a_uiOffset of a section: it keeps
  // the raw offset it holds.
  void DropRelocation(int16_t a_iSection, uint32_t a_uiOffset);

  void SetVersion(uint32_t a_uiVersion) { m_uiVersion = a_uiVersion; }
  // "HEAD" (version 0, no user values) in place of "HDRX".
  void UseOldHeader(bool a_bOld = true) { m_bOldHeader = a_bOld; }
  void SetBigEndianContainer(bool a_bBigEndian = true) { m_bBigEndian = a_bBigEndian; }
  // An extra hunk, written right behind the header.
  void AddHunk(const char* a_szTag, std::vector<uint8_t> a_oData) { m_oExtraHunks.push_back({a_szTag, std::move(a_oData)}); }

  // The whole file; a_pHunks (optional) receives where each hunk lies.
  std::vector<uint8_t> Write(bool a_bCompressed = false, std::vector<JWFWriter::HunkInfo>* a_pHunks = nullptr) const;
  void WriteFile(const std::string& a_rPath, bool a_bCompressed = false) const;

  // The loader's symbol hash.
  static int16_t HashString(const char* a_szText);

private:
  struct ExtraHunk
  {
    std::string oTag;
    std::vector<uint8_t> oData;
  };

  std::deque<Section> m_oSections;
  std::vector<Relocation> m_oRelocations;
  std::vector<Symbol> m_oSymbols;
  std::vector<ExtraHunk> m_oExtraHunks;
  uint32_t m_uiVersion = kTargetedVersion;
  bool m_bOldHeader = false;
  bool m_bBigEndian = false;
};

}  // namespace fixtures
