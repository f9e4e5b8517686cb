/*
 * Walks a hunked container while keeping three things in step: the current hunk's tag and size,
 * m_ReadPos (how much of its data has been consumed) and a stack of open forms. ReadHunk sets the
 * first and clears the second, the data readers advance it, and SkipHunk uses it to find the next
 * header from wherever reading stopped. PushForm records the span of a form whose type has just
 * been read, and PopForm seeks to its end.
 */
#include "File/TJWFI.h"

#include "File/TCompress.h"
#include "File/TFile.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

namespace {

// Reads a_uiSize bytes; returns the count read (a file's -1 counts as 0).
TUINT32 ReadCount(TFile* a_pFile, void* a_pDst, TUINT32 a_uiSize)
{
  if (a_uiSize == 0) return 0;
  const TUINT32 uiRead = a_pFile->Read(a_pDst, a_uiSize);
  return uiRead > a_uiSize ? 0 : uiRead;
}

// Works in 64 bits so that sizes near the 32-bit limit do not wrap: 13 gives 16, and 0xFFFFFFFE
// gives 0x100000000.
constexpr TUINT64 RoundUp4(TUINT64 a_uiValue)
{
  return (a_uiValue + 3) & ~TUINT64(3);
}

}  // namespace

TJWFI::TJWFI() : m_uiNumForms(0), m_aForms(), m_uiMagic(0), m_uiFormSize(0), m_uiFormType(0), m_CurrentHunk(), m_ReadPos(0) {}

TUINT32 TJWFI::Open(TFile* a_pFile)
{
  if (!a_pFile) return RESULT_NOFILE;
  m_pFile = a_pFile;
  m_uiNumForms = 0;

  TUINT32 auiHeader[2];
  if (ReadCount(m_pFile, auiHeader, sizeof(auiHeader)) != sizeof(auiHeader)) return RESULT_BADMAGIC;
  if (auiHeader[0] == IDMAGICL)
    m_uiEndianess = Endianess_Little;
  else if (auiHeader[0] == IDMAGICB)
    m_uiEndianess = Endianess_Big;
  else
    return RESULT_BADMAGIC;
  if (ReadCount(m_pFile, &m_uiFormType, 4) != 4) return RESULT_BADMAGIC;

  m_uiMagic = auiHeader[0];
  m_uiFormSize = ToFileOrder(auiHeader[1]);
  // The magic and the top-level size stand in for a hunk header, so PushForm enters this form like
  // a nested one.
  m_CurrentHunk.m_uiTag = m_uiMagic;
  m_CurrentHunk.m_uiSize = m_uiFormSize;
  m_ReadPos = 0;
  PushForm();
  return RESULT_OK;
}

TUINT32 TJWFI::Open(const TString8& a_rFileName)
{
  TFile* pFile = TFile::Create(a_rFileName, TFILEMODE_READ);
  if (!pFile) return RESULT_NOFILE;
  // A file with a rejected header stays in m_pFile, so Close(TTRUE) or the destructor still has to
  // destroy it.
  return Open(pFile);
}

void TJWFI::Close(TBOOL a_bDestroyFile)
{
  PopForm();
  if (a_bDestroyFile && m_pFile) m_pFile->Destroy();
  m_pFile = TNULL;
  m_uiNumForms = 0;
}

TUINT32 TJWFI::PushForm()
{
  const TUINT32 uiTag = m_CurrentHunk.m_uiTag;
  if (uiTag != IDFORM && uiTag != IDMAGICL && uiTag != IDMAGICB) return RESULT_NOTFORM;
  if (!TVERIFY_MSG(m_uiNumForms < MAX_FORMS, "Too many open forms")) return RESULT_NOTFORM;
  if (!m_pFile) return RESULT_NOFILE;
  // The file stands just behind the 4-byte form type, and a form's size counts from that type: at
  // position 12 the start is 8.
  m_aForms[m_uiNumForms].m_uiStart = m_pFile->Tell() - 4;
  m_aForms[m_uiNumForms].m_uiSize = m_CurrentHunk.m_uiSize;
  m_uiNumForms++;
  return RESULT_OK;
}

TUINT32 TJWFI::PopForm()
{
  if (m_uiNumForms == 0) return RESULT_NOOPENFORM;
  const Form& rForm = m_aForms[--m_uiNumForms];
  const TUINT64 uiRounded = RoundUp4(rForm.m_uiSize);
  // The form is left as a hunk read to its end, so a SkipHunk that follows moves no further. With
  // start 8 and size 13 the file goes to 8 + 16 = 24.
  m_CurrentHunk.m_uiSize = rForm.m_uiSize;
  m_ReadPos = TUINT32(uiRounded);
  if (m_pFile)
  {
    const TINT64 iTarget = TINT64(rForm.m_uiStart) + TINT64(uiRounded);
    const TINT64 iMove = iTarget - TINT64(m_pFile->Tell());
    if (iTarget <= 0x7FFFFFFF && iMove != 0) m_pFile->Seek(TINT32(iMove), TSEEK_CUR);
  }
  return RESULT_OK;
}

TUINT32 TJWFI::ReadHunk()
{
  TUINT32 auiHeader[2];
  m_ReadPos = 0;
  if (!m_pFile || ReadCount(m_pFile, auiHeader, sizeof(auiHeader)) != sizeof(auiHeader))
  {
    m_CurrentHunk.m_uiTag = 0;
    m_CurrentHunk.m_uiSize = 0;
    return RESULT_SHORTREAD;
  }
  m_CurrentHunk.m_uiTag = ToFileOrder(auiHeader[0]);
  m_CurrentHunk.m_uiSize = ToFileOrder(auiHeader[1]);
  return RESULT_OK;
}

TUINT32 TJWFI::SkipHunk()
{
  if (!m_pFile) return RESULT_NOFILE;
  const TUINT64 uiRounded = RoundUp4(m_CurrentHunk.m_uiSize);
  const TINT64 iPosition = m_pFile->Tell();
  // Subtracting m_ReadPos leads back to the start of the data. With data at 100, size 13 and 5
  // bytes read, the position is 105, the data ends at 113 and the next header is at 116.
  const TINT64 iDataEnd = iPosition - m_ReadPos + m_CurrentHunk.m_uiSize;
  TINT64 iTarget = iPosition + TINT64(uiRounded) - TINT64(m_ReadPos);
  m_ReadPos = TUINT32(uiRounded);
  // The hunk's data must lie inside the file; a last hunk may lack its padding.
  const TINT64 iFileSize = m_pFile->GetSize();
  if (iTarget < 0 || iDataEnd > iFileSize) return RESULT_SHORTREAD;
  if (iTarget > iFileSize) iTarget = iFileSize;
  if (iTarget > 0x7FFFFFFF || !m_pFile->Seek(TINT32(iTarget), TSEEK_SET) || m_pFile->Tell() != TUINT32(iTarget)) return RESULT_SHORTREAD;
  return RESULT_OK;
}

TUINT32 TJWFI::ReadFORM(TFORM* a_pForm)
{
  if (m_CurrentHunk.m_uiTag != IDFORM) return RESULT_NOTFORM;
  if (!m_pFile || ReadCount(m_pFile, &a_pForm->m_uiFormType, 4) != 4) return RESULT_SHORTREAD;
  // The form type is part of the hunk's data; counting it lets SkipHunk still pass over the whole
  // form.
  m_ReadPos += 4;
  return RESULT_OK;
}

TUINT32 TJWFI::ReadHunkData(void* a_pDestination)
{
  if (m_CurrentHunk.m_uiTag == IDFORM) return RESULT_ISFORM;
  // The full hunk size is read from the current position, so this must be the first read after
  // ReadHunk, and the destination must hold m_uiSize bytes.
  TASSERT_MSG(m_ReadPos == 0, "m_ReadPos should be zero");
  if (!m_pFile) return RESULT_NOFILE;
  const TUINT32 uiSize = m_CurrentHunk.m_uiSize;
  const TUINT32 uiRead = ReadCount(m_pFile, a_pDestination, uiSize);
  m_ReadPos += uiRead;
  if (uiRead != uiSize) return RESULT_SHORTREAD;
  m_ReadPos += ReadAlignmentPad();
  return RESULT_OK;
}

TUINT32 TJWFI::ReadRaw(void* a_pDestination, TUINT32 a_uiSize)
{
  if (!m_pFile) return 0;
  const TUINT32 uiRead = ReadCount(m_pFile, a_pDestination, a_uiSize);
  m_ReadPos += uiRead;
  return uiRead;
}

TINT32 TJWFI::ReadCompressed(void* a_pDestination, TUINT32 a_uiCapacity)
{
  if (!m_pFile) return TCompress::ERROR_SHORTREAD;
  TCompress::Header oHeader;
  const TINT8 iResult = TCompress::GetHeader(m_pFile, oHeader);
  if (iResult != 0) return iResult;

  const TUINT32 uiHeaderSize = oHeader.Version == TCompress::VERSION_13 ? TCompress::HEADER_SIZE_13 : TCompress::HEADER_SIZE_12;
  // Tested before unpacking, in 64 bits, so that a corrupt packed size cannot carry the read into
  // the next hunk.
  if (TUINT64(m_ReadPos) + uiHeaderSize + oHeader.CompressedSize > m_CurrentHunk.m_uiSize)
  {
    m_ReadPos += uiHeaderSize;
    return TCompress::ERROR_CORRUPT;
  }
  const TUINT32 uiResult = TCompress::Decompress(m_pFile, &oHeader, a_pDestination, a_uiCapacity);
  m_ReadPos += uiHeaderSize + oHeader.CompressedSize;
  if (TINT32(uiResult) < 0) return TINT32(uiResult);
  if (uiResult != oHeader.Size) return TCompress::ERROR_CORRUPT;
  return TINT32(uiResult);
}

TUINT32 TJWFI::ReadAlignmentPad()
{
  if (!TVERIFY_MSG(m_pFile != TNULL, "File is TNULL")) return 0;
  const TUINT32 uiPosition = m_pFile->Tell();
  // Padding depends on the file position, not on the hunk size: at 13, three bytes are read to
  // reach 16.
  if (uiPosition % 4 == 0) return 0;
  TUINT8 aScratch[4];
  return ReadCount(m_pFile, aScratch, 4 - uiPosition % 4);
}

TUINT32 TJWFI::CompressSection(TFile* a_pFile, const void* a_pData, TUINT32 a_uiSize, TUINT32 a_uiUnused)
{
  return TCompress::Compress(a_pFile, a_pData, a_uiSize, a_uiUnused, m_uiEndianess != Endianess_Little);
}

}  // namespace Vorlen
