// A file that swallows writes and fails reads.
#pragma once

#include "File/TFile.h"

namespace Vorlen {

// Stands in for a real file without storing anything: writes report full success, seeks succeed,
// and position and size stay 0. Read leaves the destination untouched and returns 0xFFFFFFFF, not
// 0.
class TNullFile : public TFile
{
public:
  explicit TNullFile(TFileSystem* a_pFileSystem) : TFile(a_pFileSystem) {}

  TUINT32 Read(void* a_pDst, TUINT32 a_uiSize) override { return TUINT32(-1); }
  TUINT32 Write(const void* a_pSrc, TUINT32 a_uiSize) override { return a_uiSize; }
  TBOOL Seek(TINT32 a_iOffset, TSEEK a_eOrigin = TSEEK_SET) override { return TTRUE; }
  TUINT32 Tell() override { return 0; }
  TUINT32 GetSize() override { return 0; }
  TINT32 GetCChar() override;
  TWCHAR GetWChar() override;
};

}  // namespace Vorlen
