/*
 * Reads and writes a system file through two positions: the logical one that callers see and the
 * system's own pointer, which is moved before a transfer when the two differ. Small writes gather
 * in the write buffer and belong at the logical position, which passes them only when they are
 * flushed; that is why reading, seeking and Tell flush first. Reads use one held block of the file
 * where they can, and a write touching that block drops it. Open must succeed before any transfer,
 * and Close must come before deletion.
 */
#include "File/TNativeFile.h"

#include <cstring>

#include "Core/TMemory.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32File.h"

namespace Vorlen {

TNativeFile::TNativeFile(TFileSystem* a_pFileSystem)
    : TFile(a_pFileSystem),
      m_hFile(INVALID_HANDLE_VALUE),
      m_uiPosition(INVALID_POSITION),
      m_uiRealPosition(INVALID_POSITION),
      m_uiRBufferPosition(INVALID_POSITION),
      m_uiLastBufferBlockReadSize(0),
      m_RBuffer(TNULL),
      m_WBuffer(TNULL),
      m_WriteBufferUsed(0),
      m_WriteBuffered(TTRUE)
{
}

TBOOL TNativeFile::Open(const TString8& a_rFileName, TUINT16 a_uiMode)
{
  TASSERT_TEXT(a_rFileName.IsIndexValid(0), "a_FileName.IsIndexValid( 0 )", "TNativeFile::Open - wrong filename");

  DWORD uiAccess = 0;
  DWORD uiShare = 0;
  DWORD uiDisposition = OPEN_EXISTING;
  if (a_uiMode & TFILEMODE_READ) uiAccess |= GENERIC_READ;
  if (a_uiMode & TFILEMODE_WRITE) uiAccess |= GENERIC_WRITE;
  if (a_uiMode & TFILEMODE_READWRITE) uiAccess |= GENERIC_READ | GENERIC_WRITE;
  if (a_uiMode & TFILEMODE_CREATENEW)
  {
    // Creating forces write access whatever the other bits say. CREATE_ALWAYS empties a file that
    // already exists, and others may read the file while it is open.
    uiAccess |= GENERIC_WRITE;
    uiShare = FILE_SHARE_READ;
    uiDisposition = CREATE_ALWAYS;
  }
  if (uiAccess == 0)
  {
    TUtil::Log(TUtil::LogType_Warning, "WARNING: File created with no access mode, assuming WRITEONLY\n");
    uiAccess = GENERIC_WRITE;
  }
  // A file opened without write access can be read by others at the same time; one opened for
  // writing without TFILEMODE_CREATENEW is shared with nobody.
  if (!(uiAccess & GENERIC_WRITE)) uiShare = FILE_SHARE_READ;
  else if (!(a_uiMode & TFILEMODE_CREATENEW)) uiShare = 0;

  m_hFile = CreateFileA(a_rFileName.GetString(), uiAccess, uiShare, TNULL, uiDisposition, 0, TNULL);
  if (m_hFile == INVALID_HANDLE_VALUE) return TFALSE;

  // A new handle points at offset 0, so both positions agree and the first transfer at the start
  // needs no move.
  m_uiPosition = 0;
  m_uiRealPosition = 0;
  m_uiLastBufferBlockReadSize = 0;
  m_uiRBufferPosition = INVALID_POSITION;
  m_WriteBufferUsed = 0;
  m_WriteBuffered = TFALSE;
  if (!(a_uiMode & TFILEMODE_NOBUFFER))
  {
    m_RBuffer = static_cast<char*>(TMalloc(BUFFER_SIZE));
    m_WBuffer = static_cast<char*>(TMalloc(BUFFER_SIZE));
    // Without memory for both buffers the file works unbuffered.
    if (m_RBuffer && m_WBuffer)
    {
      m_WriteBuffered = TTRUE;
    }
    else
    {
      TFree(m_RBuffer);
      TFree(m_WBuffer);
      m_RBuffer = TNULL;
      m_WBuffer = TNULL;
    }
  }
  return TTRUE;
}

void TNativeFile::Close()
{
  // This comes first because it needs both the open handle and m_WBuffer.
  FlushWriteBuffer();
  if (m_hFile != INVALID_HANDLE_VALUE && m_hFile != TNULL) CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
  m_uiPosition = INVALID_POSITION;
  m_uiRealPosition = INVALID_POSITION;
  m_uiRBufferPosition = INVALID_POSITION;
  m_uiLastBufferBlockReadSize = INVALID_POSITION;
  if (m_RBuffer) TFree(m_RBuffer);
  if (m_WBuffer) TFree(m_WBuffer);
  m_RBuffer = TNULL;
  m_WBuffer = TNULL;
  m_WriteBufferUsed = 0;
}

TBOOL TNativeFile::MoveSystemPointer(TUINT32 a_uiPosition)
{
  // With the high half passed, the low half counts as unsigned; without it a position of 2 GiB or
  // more would be taken as a negative distance.
  LONG iHigh = 0;
  DWORD uiResult = SetFilePointer(m_hFile, LONG(a_uiPosition), &iHigh, FILE_BEGIN);
  if (uiResult != a_uiPosition || iHigh != 0 || (uiResult == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS))
  {
    // The marker differs from the logical position of an open file, so the next transfer moves the
    // pointer again.
    m_uiRealPosition = INVALID_POSITION;
    return TFALSE;
  }
  m_uiRealPosition = a_uiPosition;
  return TTRUE;
}

void TNativeFile::ForgetReadBlock(TUINT32 a_uiStart, TUINT32 a_uiSize)
{
  if (m_uiRBufferPosition == INVALID_POSITION || a_uiSize == 0) return;
  const TUINT64 uiEnd = TUINT64(a_uiStart) + a_uiSize;
  // The test covers the full 2048 bytes, not just those held: if the block at 2048 holds 100
  // bytes, an append at 2148 must drop it too, or later reads would still see the old end. The
  // 64-bit sums cannot wrap.
  if (uiEnd > m_uiRBufferPosition && a_uiStart < TUINT64(m_uiRBufferPosition) + BUFFER_SIZE)
  {
    m_uiRBufferPosition = INVALID_POSITION;
    m_uiLastBufferBlockReadSize = 0;
  }
}

// Writes at the system's pointer, so the caller must first bring it to the logical position. On
// success both positions end up behind the written bytes.
TUINT32 TNativeFile::WriteSystem(const void* a_pSrc, TUINT32 a_uiSize)
{
  DWORD uiWritten = 0;
  if (!WriteFile(m_hFile, a_pSrc, a_uiSize, &uiWritten, TNULL))
  {
    // Part of the data may be on disk: the logical position stays, and the
    // next write goes there again.
    if (uiWritten) ForgetReadBlock(m_uiRealPosition, uiWritten);
    m_uiRealPosition = INVALID_POSITION;
    return 0;
  }
  ForgetReadBlock(m_uiRealPosition, uiWritten);
  m_uiRealPosition += uiWritten;
  m_uiPosition = m_uiRealPosition;
  return uiWritten;
}

TUINT32 TNativeFile::FlushWriteBuffer()
{
  if (m_WriteBufferUsed == 0) return 0;
  if (m_uiRealPosition != m_uiPosition)
  {
    // Only GetSize leaves the pointer elsewhere while bytes wait.
    TASSERT_TEXT(m_uiRealPosition == INVALID_POSITION || TFALSE == m_WriteBuffered || m_WriteBufferUsed == 0,
                 "TFALSE == m_WriteBuffered || m_WriteBufferUsed == 0", "TASSERT");
    if (!MoveSystemPointer(m_uiPosition)) return 0;
  }
  TUINT32 uiWritten = WriteSystem(m_WBuffer, m_WriteBufferUsed);
  if (uiWritten == 0) return 0;
  m_WriteBufferUsed = 0;
  return uiWritten;
}

TUINT32 TNativeFile::ReadUnbuffered(void* a_pDst, TUINT32 a_uiSize)
{
  FlushWriteBuffer();
  if (m_uiRealPosition != m_uiPosition && !MoveSystemPointer(m_uiPosition)) return 0;
  DWORD uiRead = 0;
  if (!ReadFile(m_hFile, a_pDst, a_uiSize, &uiRead, TNULL))
  {
    m_uiRealPosition = INVALID_POSITION;
    return 0;
  }
  // At the end of the file ReadFile succeeds with 0 bytes, so the caller gets a short count and
  // both positions still agree.
  m_uiRealPosition += uiRead;
  m_uiPosition = m_uiRealPosition;
  return uiRead;
}

// Makes m_RBuffer hold the block that starts at a_uiBlock, a multiple of BUFFER_SIZE. A block
// already held costs no system call. The logical position stays where it is; Read advances it by
// what it copies.
TBOOL TNativeFile::LoadBuffer(TUINT32 a_uiBlock)
{
  if (m_uiRBufferPosition == a_uiBlock) return TTRUE;
  if (m_uiRealPosition != a_uiBlock && !MoveSystemPointer(a_uiBlock)) return TFALSE;
  DWORD uiRead = 0;
  if (!ReadFile(m_hFile, m_RBuffer, BUFFER_SIZE, &uiRead, TNULL))
  {
    m_uiRealPosition = INVALID_POSITION;
    return TFALSE;
  }
  m_uiRealPosition += uiRead;
  m_uiRBufferPosition = a_uiBlock;
  // Below 2048 when the file ends inside the block, so offsets have to be checked against this
  // count and not against BUFFER_SIZE.
  m_uiLastBufferBlockReadSize = uiRead;
  return TTRUE;
}

TUINT32 TNativeFile::Read(void* a_pDst, TUINT32 a_uiSize)
{
  FlushWriteBuffer();
  if (a_uiSize == 0) return 0;
  if (!m_RBuffer) return ReadUnbuffered(a_pDst, a_uiSize);
  // No position wraps past 4 GiB.
  if (a_uiSize > INVALID_POSITION - m_uiPosition) a_uiSize = INVALID_POSITION - m_uiPosition;
  if (a_uiSize == 0) return 0;

  char* pDst = static_cast<char*>(a_pDst);
  TUINT32 uiDone = 0;
  // Reading 3000 bytes at position 1000 gives first block 0 and last block 2048. The 1048 bytes up
  // to 2048 come from the held block or straight from the file, and the other 1952 from the newly
  // loaded block 2048.
  const TUINT32 uiFirstBlock = m_uiPosition & ~(BUFFER_SIZE - 1);
  const TUINT32 uiLastBlock = (m_uiPosition + a_uiSize) & ~(BUFFER_SIZE - 1);

  if (uiFirstBlock != uiLastBlock)
  {
    if (uiFirstBlock == m_uiRBufferPosition && m_uiLastBufferBlockReadSize > m_uiPosition - uiFirstBlock)
    {
      TUINT32 uiHeld = m_uiLastBufferBlockReadSize - (m_uiPosition - uiFirstBlock);
      memcpy(pDst, m_RBuffer + (m_uiPosition - uiFirstBlock), uiHeld);
      m_uiPosition += uiHeld;
      pDst += uiHeld;
      uiDone += uiHeld;
    }
    if (m_uiPosition < uiLastBlock)
    {
      TUINT32 uiWanted = uiLastBlock - m_uiPosition;
      TUINT32 uiRead = ReadUnbuffered(pDst, uiWanted);
      pDst += uiRead;
      uiDone += uiRead;
      if (uiRead < uiWanted) return uiDone;
    }
  }

  // A read ending exactly on a block boundary is complete here: 2048 bytes from position 0 have
  // last block 2048, which need not be loaded.
  if (uiDone == a_uiSize) return uiDone;
  if (!LoadBuffer(uiLastBlock)) return uiDone;

  const TUINT32 uiOffset = m_uiPosition - m_uiRBufferPosition;
  // A position beyond the end of the file gives 0 instead of wrapping: with 100 bytes held and
  // offset 500 nothing is copied.
  TUINT32 uiHeld = m_uiLastBufferBlockReadSize > uiOffset ? m_uiLastBufferBlockReadSize - uiOffset : 0;
  TUINT32 uiCopy = uiHeld < a_uiSize - uiDone ? uiHeld : a_uiSize - uiDone;
  memcpy(pDst, m_RBuffer + uiOffset, uiCopy);
  m_uiPosition += uiCopy;
  return uiDone + uiCopy;
}

TUINT32 TNativeFile::Write(const void* a_pSrc, TUINT32 a_uiSize)
{
  if (m_uiRealPosition != m_uiPosition)
  {
    TASSERT_TEXT(m_uiRealPosition == INVALID_POSITION || TFALSE == m_WriteBuffered || m_WriteBufferUsed == 0,
                 "TFALSE == m_WriteBuffered || m_WriteBufferUsed == 0", "TASSERT");
    if (!MoveSystemPointer(m_uiPosition)) return 0;
  }

  if (m_WriteBuffered && m_WBuffer)
  {
    // The buffer never fills completely: with 2000 bytes waiting, 47 more are added, while 48 more
    // reach 2048 and flush the 2000 first.
    if (m_WriteBufferUsed + a_uiSize >= BUFFER_SIZE)
    {
      FlushWriteBuffer();
      // The waiting bytes could not be written: there is no room for more.
      if (m_WriteBufferUsed != 0) return 0;
    }
    if (a_uiSize < BUFFER_SIZE)
    {
      memcpy(m_WBuffer + m_WriteBufferUsed, a_pSrc, a_uiSize);
      m_WriteBufferUsed += a_uiSize;
      return a_uiSize;
    }
    if (m_uiRealPosition != m_uiPosition && !MoveSystemPointer(m_uiPosition)) return 0;
  }
  // Reached by unbuffered files and by pieces of 2048 bytes or more, which follow the bytes just
  // flushed.
  return WriteSystem(a_pSrc, a_uiSize);
}

TBOOL TNativeFile::Seek(TINT32 a_iOffset, TSEEK a_eOrigin)
{
  // Waiting bytes belong at the old position, so they must go out before it changes.
  FlushWriteBuffer();
  switch (a_eOrigin)
  {
  case TSEEK_SET:
    if (a_iOffset < 0) return TFALSE;
    m_uiPosition = TUINT32(a_iOffset);
    break;
  case TSEEK_CUR:
    // Widened to 64 bits because the lowest 32-bit value has no positive counterpart. From
    // position 100 an offset of -101 is refused.
    if (a_iOffset < 0 && TUINT32(-TINT64(a_iOffset)) > m_uiPosition) return TFALSE;
    // A negative offset works through unsigned wrap-around: 100 plus TUINT32(-30) is 70.
    m_uiPosition += TUINT32(a_iOffset);
    break;
  case TSEEK_END:
  {
    DWORD uiResult = SetFilePointer(m_hFile, a_iOffset, TNULL, FILE_END);
    if (uiResult == INVALID_SET_FILE_POINTER)
    {
      m_uiRealPosition = INVALID_POSITION;
      return TFALSE;
    }
    m_uiRealPosition = uiResult;
    m_uiPosition = uiResult;
    break;
  }
  default:
    break;
  }
  return TTRUE;
}

TUINT32 TNativeFile::Tell()
{
  // The logical position does not count waiting bytes: after 10 bytes buffered at 100 it is still
  // 100, and the flush makes it 110.
  FlushWriteBuffer();
  return m_uiPosition;
}

TUINT32 TNativeFile::GetSize()
{
  // Asking for the end moves the system's pointer there. The logical position is kept, and the
  // recorded pointer lets the next transfer see the difference and move back.
  DWORD uiResult = SetFilePointer(m_hFile, 0, TNULL, FILE_END);
  if (uiResult == INVALID_SET_FILE_POINTER)
  {
    m_uiRealPosition = INVALID_POSITION;
    return 0;
  }
  m_uiRealPosition = uiResult;
  return uiResult;
}

TUINT64 TNativeFile::GetDate()
{
  if (m_hFile == TNULL || m_hFile == INVALID_HANDLE_VALUE) return 0;
  FILETIME oWriteTime;
  if (!GetFileTime(m_hFile, TNULL, TNULL, &oWriteTime)) return 0;
  // The last write time as one number, in FILETIME units of 100 nanoseconds since 1601; 0 stands
  // for no handle or a failed query.
  return (TUINT64(oWriteTime.dwHighDateTime) << 32) | oWriteTime.dwLowDateTime;
}

TINT32 TNativeFile::GetCChar()
{
  FlushWriteBuffer();
  if (m_RBuffer && m_uiRBufferPosition != INVALID_POSITION && m_uiPosition >= m_uiRBufferPosition &&
      m_uiPosition - m_uiRBufferPosition < m_uiLastBufferBlockReadSize)
  {
    // Only the logical position advances. The cast to TUINT8 keeps a byte 0xFF as 255, distinct
    // from the -1 that reports the end.
    return TUINT8(m_RBuffer[m_uiPosition++ - m_uiRBufferPosition]);
  }
  TUINT8 uiChar;
  if (Read(&uiChar, 1) != 1) return -1;
  return uiChar;
}

TWCHAR TNativeFile::GetWChar()
{
  FlushWriteBuffer();
  TWCHAR wcChar;
  // The + 1 asks for a second byte in the held block as well. A character split between two
  // blocks, such as one at position 2047, goes through Read, which joins the parts.
  if (m_RBuffer && m_uiRBufferPosition != INVALID_POSITION && m_uiPosition >= m_uiRBufferPosition &&
      m_uiPosition - m_uiRBufferPosition + 1 < m_uiLastBufferBlockReadSize)
  {
    memcpy(&wcChar, m_RBuffer + (m_uiPosition - m_uiRBufferPosition), sizeof(wcChar));
    m_uiPosition += sizeof(wcChar);
    return wcChar;
  }
  // A stored character 0xFFFF looks the same to the caller as a failed read.
  if (Read(&wcChar, sizeof(wcChar)) != sizeof(wcChar)) return 0xFFFF;
  return wcChar;
}

}  // namespace Vorlen
