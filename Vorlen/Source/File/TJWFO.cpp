/*
 * Writes a container front to back and fills in sizes once they are known. Create and BeginForm
 * push the position of a form's header, and EndForm pops it, seeks back to store the size and
 * returns to the end. OpenHunk and CloseHunk do the same with a mark the caller keeps, while
 * WriteHunk knows its size beforehand and patches nothing.
 */
#include "File/TJWFO.h"

#include "File/TCompress.h"
#include "File/TFile.h"
#include "Math/TQuaternion.h"
#include "Math/TVector3.h"
#include "Math/TVector4.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

namespace {

const TUINT8 s_aZeroPad[4] = {};

}  // namespace

// These types are written as raw memory, so an added member or padding would change the file
// layout.
static_assert(sizeof(TVector3) == 12 && sizeof(TVector4) == 16 && sizeof(TQuaternion) == 16);

TJWFO::TJWFO() : m_uiNumForms(0), m_auiFormStarts() {}

TBOOL TJWFO::IsCreated() const
{
  return TVERIFY_MSG(m_pFile != TNULL, "TJWFO is not created");
}

TUINT32 TJWFO::Create(const TString8& a_rFileName, const char* a_szFormType, TUINT8 a_uiEndianess)
{
  Close();
  m_pFile = TFile::Create(a_rFileName, TFILEMODE_WRITE | TFILEMODE_CREATENEW);
  if (!m_pFile) return RESULT_CREATEFAILED;
  m_uiEndianess = a_uiEndianess == Endianess_Big ? Endianess_Big : Endianess_Little;
  // The magic is written unreversed because a reader learns the byte order from it; the 0 is
  // replaced by EndForm.
  const TUINT32 auiHeader[3] = {m_uiEndianess == Endianess_Big ? IDMAGICB : IDMAGICL, 0, TFourCC(a_szFormType)};
  m_pFile->Write(auiHeader, sizeof(auiHeader));
  m_auiFormStarts[0] = 0;
  m_uiNumForms = 1;
  return 0;
}

void TJWFO::Close()
{
  if (!m_pFile) return;
  // The size is patched through the open file, so this has to come before Destroy.
  EndForm();
  m_pFile->Destroy();
  m_pFile = TNULL;
  m_uiNumForms = 0;
}

TUINT32 TJWFO::BeginForm(const char* a_szFormType)
{
  if (!IsCreated()) return 0;
  if (!TVERIFY_MSG(m_uiNumForms < MAX_FORMS, "Too many open forms")) return 0;
  // Taken before the header is written, since EndForm finds the size field 4 bytes past this
  // position.
  m_auiFormStarts[m_uiNumForms++] = m_pFile->Tell();
  const TUINT32 auiHeader[3] = {ToFileOrder(IDFORM), 0, TFourCC(a_szFormType)};
  return m_pFile->Write(auiHeader, sizeof(auiHeader));
}

TUINT32 TJWFO::EndForm()
{
  if (m_uiNumForms == 0 || !IsCreated()) return 0;
  const TUINT32 uiStart = m_auiFormStarts[--m_uiNumForms];
  const TUINT32 uiEnd = m_pFile->Tell();
  // The size leaves out the tag and the size field but counts the form type: a form begun at 100
  // and ended at 160 stores 52. The top-level header has the same layout, so it needs no case of
  // its own.
  const TUINT32 uiSize = ToFileOrder(uiEnd - (uiStart + 8));
  m_pFile->Seek(TINT32(uiStart + 4), TSEEK_SET);
  m_pFile->Write(&uiSize, 4);
  m_pFile->Seek(TINT32(uiEnd), TSEEK_SET);
  return uiSize;
}

TBOOL TJWFO::OpenHunk(HunkMark* a_pMark, const char* a_szTag)
{
  if (!TVERIFY_TEXT(a_pMark != TNULL, "hunkMark != TNULL", "HunkMark is TNULL")) return TFALSE;
  if (!IsCreated()) return TFALSE;
  a_pMark->m_uiTag = TFourCC(a_szTag);
  a_pMark->m_uiPosition = m_pFile->Tell();
  WriteHunk(a_pMark->m_uiTag, TNULL, 0);
  return TTRUE;
}

TBOOL TJWFO::CloseHunk(HunkMark* a_pMark)
{
  if (!TVERIFY_TEXT(a_pMark != TNULL, "hunkMark != TNULL", "HunkMark is TNULL")) return TFALSE;
  if (!IsCreated()) return TFALSE;
  const TUINT32 uiEnd = m_pFile->Tell();
  // The size excludes the 8 header bytes: a hunk begun at 40 and ended at 61 holds 13 bytes, and
  // its padding then runs to 64.
  const TUINT32 auiHeader[2] = {ToFileOrder(a_pMark->m_uiTag), ToFileOrder(uiEnd - a_pMark->m_uiPosition - 8)};
  m_pFile->Seek(TINT32(a_pMark->m_uiPosition), TSEEK_SET);
  m_pFile->Write(auiHeader, sizeof(auiHeader));
  // The padding is worked out from the file position, so the file must be back at the end first.
  m_pFile->Seek(TINT32(uiEnd), TSEEK_SET);
  WriteAlignmentPad();
  return TTRUE;
}

TUINT32 TJWFO::WriteHunk(TUINT32 a_uiTag, const void* a_pData, TUINT32 a_uiSize)
{
  if (!IsCreated()) return 0;
  const TUINT32 auiHeader[2] = {ToFileOrder(a_uiTag), ToFileOrder(a_uiSize)};
  TUINT32 uiWritten = m_pFile->Write(auiHeader, sizeof(auiHeader));
  if (a_pData && a_uiSize != 0) uiWritten += m_pFile->Write(a_pData, a_uiSize);
  return uiWritten + WriteAlignmentPad();
}

TUINT32 TJWFO::WriteRaw(const void* a_pData, TUINT32 a_uiSize)
{
  if (!IsCreated()) return 0;
  return m_pFile->Write(a_pData, a_uiSize);
}

TUINT32 TJWFO::WriteCompressed(const void* a_pData, TUINT32 a_uiSize)
{
  if (!IsCreated()) return 0;
  const TUINT32 uiPacked = TCompress::Compress(m_pFile, a_pData, a_uiSize, 0, m_uiEndianess == Endianess_Big);
  WriteAlignmentPad();
  // The padding is not part of the returned size.
  return uiPacked;
}

TUINT32 TJWFO::WriteAlignmentPad()
{
  if (!IsCreated()) return 0;
  const TUINT32 uiPosition = m_pFile->Tell();
  if (uiPosition % 4 == 0) return 0;
  return m_pFile->Write(s_aZeroPad, 4 - uiPosition % 4);
}

TUINT32 TJWFO::WriteVector3(const TVector3& a_rValue)
{
  return WriteRaw(&a_rValue, sizeof(TVector3));
}

TUINT32 TJWFO::WriteVector4(const TVector4& a_rValue)
{
  return WriteRaw(&a_rValue, sizeof(TVector4));
}

TUINT32 TJWFO::WriteQuaternion(const TQuaternion& a_rValue)
{
  return WriteRaw(&a_rValue, sizeof(TQuaternion));
}

}  // namespace Vorlen
