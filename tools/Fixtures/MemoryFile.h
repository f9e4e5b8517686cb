// An engine file over a byte vector: reads, writes anywhere (a write past the
// end fills the gap with zeros) and seeks. Reads are short at the end, like a
// native file's. It belongs to no file system: never call Destroy on it (a
// TJWFI reading it must be closed with Close(TFALSE) before it is destroyed).
//
//   fixtures::MemoryFile oFile;                     // empty, for writing
//   Vorlen::TCompress::Compress(&oFile, pData, uiSize, 0, false);
//   oFile.Seek(0);
//   Vorlen::TCompress::Header oHeader;
//   Vorlen::TCompress::GetHeader(&oFile, oHeader);
#pragma once

#include <cstdint>
#include <vector>

#include "File/TFile.h"

namespace fixtures {

class MemoryFile : public Vorlen::TFile
{
public:
  MemoryFile() : Vorlen::TFile(nullptr) {}
  explicit MemoryFile(std::vector<uint8_t> a_oData) : Vorlen::TFile(nullptr), m_oData(std::move(a_oData)) {}

  Vorlen::TUINT32 Read(void* a_pDst, Vorlen::TUINT32 a_uiSize) override;
  Vorlen::TUINT32 Write(const void* a_pSrc, Vorlen::TUINT32 a_uiSize) override;
  // A negative position is refused; any other is taken.
  Vorlen::TBOOL Seek(Vorlen::TINT32 a_iOffset, Vorlen::TSEEK a_eOrigin = Vorlen::TSEEK_SET) override;
  Vorlen::TUINT32 Tell() override { return m_uiPosition; }
  Vorlen::TUINT32 GetSize() override { return Vorlen::TUINT32(m_oData.size()); }
  Vorlen::TINT32 GetCChar() override;
  Vorlen::TWCHAR GetWChar() override;

  const std::vector<uint8_t>& Data() const { return m_oData; }
  std::vector<uint8_t>& Data() { return m_oData; }
  // Bytes handed out by Read so far, over the file's life.
  uint64_t BytesRead() const { return m_uiBytesRead; }

private:
  std::vector<uint8_t> m_oData;
  Vorlen::TUINT32 m_uiPosition = 0;
  uint64_t m_uiBytesRead = 0;
};

}  // namespace fixtures
