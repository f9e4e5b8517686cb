// The engine's abstract file. Files are created by name through the file
// manager and released with Destroy, which hands them back to the file
// system that made them.
#pragma once

#include <cstdarg>

#include "Vorlen/TString8.h"

namespace Vorlen {

class TFileSystem;

// Open modes: a flag set.
enum TFILEMODE : TUINT16
{
  TFILEMODE_READ = 0x01,
  TFILEMODE_WRITE = 0x02,
  TFILEMODE_READWRITE = 0x04,
  // Creates the file, replacing an existing one.
  TFILEMODE_CREATENEW = 0x08,
  TFILEMODE_NOBUFFER = 0x10,
};

enum TSEEK : TINT32
{
  TSEEK_SET = 0,
  TSEEK_CUR = 1,
  TSEEK_END = 2,
};

class TFile
{
public:
  explicit TFile(TFileSystem* a_pFileSystem) : m_pFileSystem(a_pFileSystem) {}
  TFile(const TFile& a_rOther) : m_pFileSystem(a_rOther.m_pFileSystem) {}
  TFile& operator=(const TFile& a_rOther)
  {
    m_pFileSystem = a_rOther.m_pFileSystem;
    return *this;
  }

  virtual TUINT32 Read(void* a_pDst, TUINT32 a_uiSize) = 0;
  virtual TUINT32 Write(const void* a_pSrc, TUINT32 a_uiSize) = 0;
  virtual TBOOL Seek(TINT32 a_iOffset, TSEEK a_eOrigin = TSEEK_SET) = 0;
  virtual TUINT32 Tell() = 0;
  virtual void FlushBuffers() {}
  virtual TUINT32 GetSize() = 0;
  // Last write time in 100 ns steps since 1601; 0 when unknown.
  virtual TUINT64 GetDate() { return 0; }
  // The next byte (0 to 255), or -1.
  virtual TINT32 GetCChar() = 0;
  // The next 16-bit character, or 0xFFFF.
  virtual TWCHAR GetWChar() = 0;
  // The character as an unsigned value, or -1 when it was not written.
  virtual TINT32 PutCChar(char a_cCharacter);
  virtual TINT32 PutWChar(TWCHAR a_wcCharacter);
  // Format and write. Short texts are formatted on the stack, longer ones
  // in a heap buffer of their size: nothing is cut.
  virtual TINT32 VCPrintf(const char* a_szFormat, va_list a_vArgs);
  // The result counts 16-bit characters.
  virtual TINT32 VWPrintf(const TWCHAR* a_wszFormat, va_list a_vArgs);
  virtual ~TFile() = default;

  // Opens a_rFileName through the file manager; null when no file system
  // opens it.
  static TFile* Create(const TString8& a_rFileName, TUINT16 a_uiMode);
  // Closes and frees the file through its file system.
  void Destroy();

  TINT32 CPrintf(const char* a_szFormat, ...) __attribute__((format(printf, 2, 3)));
  TINT32 WPrintf(const TWCHAR* a_wszFormat, ...);

  TFileSystem* GetFileSystem() const { return m_pFileSystem; }

  // Joins a_rPath to a_rBase (a path with its own root or drive wins) and
  // simplifies the result.
  static TString8 ConcatPath(const TString8& a_rBase, const TString8& a_rPath);
  // '\\' becomes '/', "./" segments go, "../" removes the segment before it
  // (a relative path keeps climbing).
  static TString8 SimplifyPath(const TString8& a_rPath);

protected:
  TFileSystem* m_pFileSystem;
};

}  // namespace Vorlen
