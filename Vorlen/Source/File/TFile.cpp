/*
 * Creates and releases files through the file manager, writes characters and formatted text, and
 * joins path strings. Both printf families format into a stack buffer first and turn to the heap
 * only for longer text, then hand the finished characters to Write in one call. ConcatPath picks
 * the drive and joins the parts, then passes the result through SimplifyPath, which unifies
 * slashes and resolves dot segments purely as text, without consulting the disk.
 */
#include "File/TFile.h"

#include "Core/TMemory.h"
#include "File/TFileManager.h"
#include "Vorlen/TDebug.h"
#include "Win32/Win32Crt.h"

namespace Vorlen {

namespace {

const TINT32 kPrintfBufferSize = 512;

// Length of the drive part: everything up to and including the last ':'.
TINT32 DriveLength(const TString8& a_rPath)
{
  // Relies on FindReverse giving -1 when there is no colon, so a path without a drive yields 0;
  // "C:/a" yields 2.
  return a_rPath.FindReverse(':') + 1;
}

TBOOL IsSlash(char a_c)
{
  return a_c == '/' || a_c == '\\';
}

}  // namespace

TFile* TFile::Create(const TString8& a_rFileName, TUINT16 a_uiMode)
{
  // An empty name asserts; a missing manager gives the same null result as a failed creation, so
  // callers need just one check.
  TASSERT_TEXT(a_rFileName.IsIndexValid(0), "filename.IsIndexValid( 0 )", "filename is empty");
  TFileManager* pManager = TFileManager::GetSingletonSafe();
  TFile* pFile = pManager ? pManager->CreateFile(a_rFileName, a_uiMode) : TNULL;
  if (pFile)
    TDebug_FinalPrintf("TFile::Create - Created file %s with mode %hu\n", a_rFileName.GetString(), a_uiMode);
  else
    TDebug_FinalPrintf("TFile::Create - Failed to create file %s with mode %hu\n", a_rFileName.GetString(), a_uiMode);
  return pFile;
}

void TFile::Destroy()
{
  TASSERT_TEXT(TDebug_IsValidAddress(m_pFileSystem), "TDebug_IsValidAddress( m_pFileSystem )", "TASSERT");
  if (m_pFileSystem) m_pFileSystem->DestroyFile(this);
}

TINT32 TFile::PutCChar(char a_cCharacter)
{
  if (Write(&a_cCharacter, 1) != 1) return -1;
  // The unsigned cast keeps character 0xFF (returned as 255) distinct from the failure value -1.
  return TUINT8(a_cCharacter);
}

TINT32 TFile::PutWChar(TWCHAR a_wcCharacter)
{
  if (Write(&a_wcCharacter, sizeof(a_wcCharacter)) != sizeof(a_wcCharacter)) return -1;
  return a_wcCharacter;
}

TINT32 TFile::VCPrintf(const char* a_szFormat, va_list a_vArgs)
{
  char szBuffer[kPrintfBufferSize];
  va_list vArgs;
  // Formatting consumes a va_list, so every pass works on its own copy and a_vArgs stays usable
  // for the next one.
  va_copy(vArgs, a_vArgs);
  TINT32 iLength = _vsnprintf(szBuffer, sizeof(szBuffer), a_szFormat, vArgs);
  va_end(vArgs);
  // A negative result or one of 512 and above means the text and its terminator did not fit; 511
  // characters is the longest text written from the stack.
  if (iLength >= 0 && iLength < kPrintfBufferSize) return TINT32(Write(szBuffer, TUINT32(iLength)));

  va_copy(vArgs, a_vArgs);
  // This pass only measures; the buffer then gets one extra character for the terminator, which is
  // not written to the file.
  iLength = _vsnprintf(TNULL, 0, a_szFormat, vArgs);
  va_end(vArgs);
  if (iLength < 0) return -1;
  char* pBuffer = static_cast<char*>(TMalloc(TUINT32(iLength) + 1));
  if (!pBuffer) return -1;
  va_copy(vArgs, a_vArgs);
  _vsnprintf(pBuffer, size_t(iLength) + 1, a_szFormat, vArgs);
  va_end(vArgs);
  TINT32 iWritten = TINT32(Write(pBuffer, TUINT32(iLength)));
  TFree(pBuffer);
  return iWritten;
}

TINT32 TFile::VWPrintf(const TWCHAR* a_wszFormat, va_list a_vArgs)
{
  TWCHAR wszBuffer[kPrintfBufferSize];
  va_list vArgs;
  va_copy(vArgs, a_vArgs);
  TINT32 iLength = _vsnwprintf(wszBuffer, kPrintfBufferSize, a_wszFormat, vArgs);
  va_end(vArgs);
  // Lengths count characters while Write counts bytes, hence the doubling and halving: 300
  // characters are 600 bytes and return 300.
  if (iLength >= 0 && iLength < kPrintfBufferSize) return TINT32(Write(wszBuffer, TUINT32(iLength) * 2) / 2);

  va_copy(vArgs, a_vArgs);
  iLength = _vsnwprintf(TNULL, 0, a_wszFormat, vArgs);
  va_end(vArgs);
  if (iLength < 0) return -1;
  TWCHAR* pBuffer = static_cast<TWCHAR*>(TMalloc((TUINT32(iLength) + 1) * 2));
  if (!pBuffer) return -1;
  va_copy(vArgs, a_vArgs);
  _vsnwprintf(pBuffer, size_t(iLength) + 1, a_wszFormat, vArgs);
  va_end(vArgs);
  TINT32 iWritten = TINT32(Write(pBuffer, TUINT32(iLength) * 2) / 2);
  TFree(pBuffer);
  return iWritten;
}

TINT32 TFile::CPrintf(const char* a_szFormat, ...)
{
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  TINT32 iResult = VCPrintf(a_szFormat, vArgs);
  va_end(vArgs);
  return iResult;
}

TINT32 TFile::WPrintf(const TWCHAR* a_wszFormat, ...)
{
  va_list vArgs;
  va_start(vArgs, a_wszFormat);
  TINT32 iResult = VWPrintf(a_wszFormat, vArgs);
  va_end(vArgs);
  return iResult;
}

TString8 TFile::ConcatPath(const TString8& a_rBase, const TString8& a_rPath)
{
  const TINT32 iPathDrive = DriveLength(a_rPath);
  const TINT32 iBaseDrive = DriveLength(a_rBase);

  // The path's own drive wins, yet a relative rest still follows the base's directories: "C:/x"
  // with "D:y" gives "D:/x/y".
  TString8 strResult = iPathDrive > 0 ? a_rPath.Left(iPathDrive) : a_rBase.Left(iBaseDrive);
  const char* szBaseRest = a_rBase.GetString(iBaseDrive);
  const char* szPathRest = a_rPath.GetString(iPathDrive);

  if (IsSlash(szPathRest[0]))
  {
    strResult += szPathRest;
  }
  else
  {
    strResult += szBaseRest;
    const TINT32 iBaseRestLength = a_rBase.Length() - iBaseDrive;
    if (iBaseRestLength > 0 && szPathRest[0] != '\0' && !IsSlash(szBaseRest[iBaseRestLength - 1])) strResult += "/";
    strResult += szPathRest;
  }
  return SimplifyPath(strResult);
}

TString8 TFile::SimplifyPath(const TString8& a_rPath)
{
  TString8 strPath(a_rPath);
  for (TINT32 i = 0; i < strPath.Length(); i++)
    if (strPath[i] == '\\') strPath[i] = '/';

  const TINT32 iDrive = DriveLength(strPath);
  TString8 strResult = strPath.Left(iDrive);
  TINT32 iPos = iDrive;
  if (strPath[iPos] == '/')
  {
    strResult += "/";
    iPos++;
  }
  const TINT32 iBaseLength = strResult.Length();
  // Nothing below iFloor may be removed by a ".." segment; it starts behind the drive and root and
  // grows with each ".." that has to be kept.
  TINT32 iFloor = iBaseLength;

  TString8 strWork = strPath.Right(iPos);
  // The added slash ends the last segment too, so Find always succeeds and iSegment includes the
  // slash ("../" is 3).
  strWork += "/";
  for (TINT32 iStart = 0; iStart < strWork.Length();)
  {
    const TINT32 iEnd = strWork.Find('/', iStart);
    const TINT32 iSegment = iEnd - iStart + 1;
    const char* szSegment = strWork.GetString(iStart);

    if (iSegment == 3 && szSegment[0] == '.' && szSegment[1] == '.')
    {
      // With nothing left to remove, the ".." stays: "a/../../b" becomes "", then "../", then
      // "../b".
      if (strResult.Length() == iFloor)
      {
        strResult += "../";
        iFloor += 3;
      }
      else if (strResult.Length() < 2)
      {
        strResult.Truncate(iFloor);
      }
      else
      {
        // Starting at Length() - 2 skips the trailing slash: "a/b/" finds index 1 and is cut to
        // "a/".
        const TINT32 iSlash = strResult.FindReverse('/', strResult.Length() - 2);
        strResult.Truncate(iSlash < iFloor ? iFloor : iSlash + 1);
      }
    }
    else if (!(iSegment == 2 && szSegment[0] == '.'))
    {
      strResult.Concat(szSegment, iSegment);
    }
    iStart = iEnd + 1;
  }

  // Drops the slash added above but spares a bare root: "/." adds no segment and stays "/".
  if (strResult.Length() > iBaseLength) strResult.Truncate(strResult.Length() - 1);
  return strResult;
}

}  // namespace Vorlen
