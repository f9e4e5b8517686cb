// A file read whole into memory when opened; writes are discarded.
#pragma once

#include "File/TFile.h"

namespace Vorlen {

class TMemFile : public TFile
{
public:
  explicit TMemFile(TFileSystem* a_pFileSystem);

  // The whole count or nothing: -1 for a count of 0 or one that passes the end.
  TUINT32 Read(void* a_pDst, TUINT32 a_uiSize) override;
  TUINT32 Write(const void* a_pSrc, TUINT32 a_uiSize) override { return a_uiSize; }
  // A move past the end (or before the start) goes to the start; origin 2
  // goes to the end whatever the offset.
  TBOOL Seek(TINT32 a_iOffset, TSEEK a_eOrigin = TSEEK_SET) override;
  TUINT32 Tell() override { return TUINT32(m_pPosition - m_pData); }
  TUINT32 GetSize() override { return m_uiSize; }
  TINT32 GetCChar() override;
  TWCHAR GetWChar() override { return 0xFFFF; }

  // Reads a_rFileName whole through the file manager's searched systems.
  TBOOL Open(const TString8& a_rFileName, TUINT16 a_uiMode);
  // Frees the data; the file is then empty.
  void FreeData();

  const TUINT8* GetData() const { return m_pData; }

private:
  TUINT8* m_pData;
  TUINT8* m_pPosition;
  TUINT32 m_uiSize;
};

}  // namespace Vorlen
