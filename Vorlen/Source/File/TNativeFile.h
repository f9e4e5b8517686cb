// A file of the operating system, with a 2048-byte read buffer holding one
// aligned block of the file and a 2048-byte write buffer gathering small
// writes (neither with TFILEMODE_NOBUFFER).
#pragma once

#include "File/TFile.h"
#include "Win32/Win32.h"

namespace Vorlen {

class TNativeFile : public TFile
{
public:
  static constexpr TUINT32 BUFFER_SIZE = 2048;

  explicit TNativeFile(TFileSystem* a_pFileSystem);
  // Shares the handle and the buffers of a_rOther.
  TNativeFile(const TNativeFile& a_rOther) = default;

  TUINT32 Read(void* a_pDst, TUINT32 a_uiSize) override;
  TUINT32 Write(const void* a_pSrc, TUINT32 a_uiSize) override;
  // Origins 0 and 1 only move the logical position (a negative one is
  // refused); origin 2 moves the system's pointer.
  TBOOL Seek(TINT32 a_iOffset, TSEEK a_eOrigin = TSEEK_SET) override;
  // Writes waiting bytes out first.
  TUINT32 Tell() override;
  void FlushBuffers() override { FlushWriteBuffer(); }
  // The size on disk: bytes still waiting in the write buffer are not in it.
  TUINT32 GetSize() override;
  TUINT64 GetDate() override;
  TINT32 GetCChar() override;
  TWCHAR GetWChar() override;

  // The name goes to the system unchanged (relative to the current folder).
  TBOOL Open(const TString8& a_rFileName, TUINT16 a_uiMode);
  // Writes waiting bytes out, closes the handle and frees the buffers. The
  // destructor does not close.
  void Close();

  HANDLE GetHandle() const { return m_hFile; }

private:
  static constexpr TUINT32 INVALID_POSITION = TUINT32(-1);

  // The write buffer out: bytes written, 0 when none or on failure (the
  // bytes are then kept).
  TUINT32 FlushWriteBuffer();
  TUINT32 ReadUnbuffered(void* a_pDst, TUINT32 a_uiSize);
  TBOOL LoadBuffer(TUINT32 a_uiBlock);
  // Moves the system's pointer; on failure its place is unknown.
  TBOOL MoveSystemPointer(TUINT32 a_uiPosition);
  TUINT32 WriteSystem(const void* a_pSrc, TUINT32 a_uiSize);
  // Drops the read block when a_uiSize bytes written at a_uiStart touch it.
  void ForgetReadBlock(TUINT32 a_uiStart, TUINT32 a_uiSize);

  HANDLE m_hFile;
  TUINT32 m_uiPosition;
  TUINT32 m_uiRealPosition;
  TUINT32 m_uiRBufferPosition;
  TUINT32 m_uiLastBufferBlockReadSize;
  char* m_RBuffer;
  char* m_WBuffer;
  TUINT32 m_WriteBufferUsed;
  TBOOL m_WriteBuffered;
};

}  // namespace Vorlen
