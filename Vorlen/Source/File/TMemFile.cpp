/*
 * Open copies a whole file into one heap block and destroys the source file at once; Read, Seek
 * and GetCChar then only move a pointer through that block. The position stays between the block's
 * start and its end, which the size arithmetic relies on.
 */
#include "File/TMemFile.h"

#include <cstring>

#include "Core/TMemory.h"
#include "File/TFileManager.h"
#include "Vorlen/TUtil.h"

namespace Vorlen {

TMemFile::TMemFile(TFileSystem* a_pFileSystem) : TFile(a_pFileSystem), m_pData(TNULL), m_pPosition(TNULL), m_uiSize(0) {}

TBOOL TMemFile::Open(const TString8& a_rFileName, TUINT16 a_uiMode)
{
  TFileManager* pManager = TFileManager::GetSingletonSafe();
  TFile* pFile = pManager ? pManager->CreateFile(a_rFileName, a_uiMode) : TNULL;
  if (!pFile) return TFALSE;

  const TUINT32 uiSize = pFile->GetSize();
  // An empty file opens successfully with no block and size 0.
  if (uiSize >= 1)
  {
    // A file the heap cannot hold is refused, as a missing one.
    m_pData = static_cast<TUINT8*>(TTryMemalign(uiSize, 64));
    m_pPosition = m_pData;
    if (!m_pData) TUtil::Log(TUtil::LogType_Error, "%s: %u bytes are more than the memory can hold, not read\n", a_rFileName.GetString(), uiSize);
    // A short read counts as failure, and the partial block is freed.
    if (!m_pData || pFile->Read(m_pData, uiSize) != uiSize)
    {
      FreeData();
      pFile->Destroy();
      return TFALSE;
    }
  }
  m_uiSize = uiSize;
  pFile->Destroy();
  return TTRUE;
}

void TMemFile::FreeData()
{
  if (m_pData) TFree(m_pData);
  m_pData = TNULL;
  m_pPosition = TNULL;
  m_uiSize = 0;
}

TUINT32 TMemFile::Read(void* a_pDst, TUINT32 a_uiSize)
{
  const TUINT32 uiOffset = Tell();
  // The signed cast also refuses counts from 0x80000000 up.
  if (TINT32(a_uiSize) <= 0 || a_uiSize > m_uiSize - uiOffset) return TUINT32(-1);
  memcpy(a_pDst, m_pPosition, a_uiSize);
  m_pPosition += a_uiSize;
  return a_uiSize;
}

TBOOL TMemFile::Seek(TINT32 a_iOffset, TSEEK a_eOrigin)
{
  switch (a_eOrigin)
  {
  case TSEEK_SET:
    // A negative offset turns into a huge unsigned value and so goes to the start.
    m_pPosition = TUINT32(a_iOffset) > m_uiSize ? m_pData : m_pData + a_iOffset;
    break;
  case TSEEK_CUR:
  {
    // 64 bits keep the sum from overflowing. With size 100 and position 90, +10 reaches the end
    // and +20 returns to the start.
    const TINT64 iTarget = TINT64(Tell()) + a_iOffset;
    m_pPosition = (iTarget < 0 || iTarget > TINT64(m_uiSize)) ? m_pData : m_pData + iTarget;
    break;
  }
  case TSEEK_END:
    m_pPosition = m_pData + m_uiSize;
    break;
  default:
    break;
  }
  return TTRUE;
}

TINT32 TMemFile::GetCChar()
{
  if (Tell() >= m_uiSize) return -1;
  return *m_pPosition++;
}

}  // namespace Vorlen
