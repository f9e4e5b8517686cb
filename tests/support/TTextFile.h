// A read-only file over bytes held in memory, for code that reads a TFile
// without a file system (lexers); it belongs to no file system, so it is
// deleted, not destroyed.
#pragma once

#include <string>

#include "File/TFile.h"

namespace testsupport {

class TTextFile : public Vorlen::TFile
{
public:
  explicit TTextFile(std::string a_oData) : Vorlen::TFile(nullptr), m_oData(std::move(a_oData)), m_uiPosition(0) {}

  Vorlen::TUINT32 Read(void* a_pDst, Vorlen::TUINT32 a_uiSize) override;
  Vorlen::TUINT32 Write(const void*, Vorlen::TUINT32) override { return 0; }
  Vorlen::TBOOL Seek(Vorlen::TINT32 a_iOffset, Vorlen::TSEEK a_eOrigin = Vorlen::TSEEK_SET) override;
  Vorlen::TUINT32 Tell() override { return Vorlen::TUINT32(m_uiPosition); }
  Vorlen::TUINT32 GetSize() override { return Vorlen::TUINT32(m_oData.size()); }
  Vorlen::TINT32 GetCChar() override;
  Vorlen::TWCHAR GetWChar() override { return 0xFFFF; }

  // How many character reads were asked for after the end.
  int ReadsPastEnd() const { return m_iReadsPastEnd; }

private:
  std::string m_oData;
  size_t m_uiPosition;
  int m_iReadsPastEnd = 0;
};

}  // namespace testsupport
