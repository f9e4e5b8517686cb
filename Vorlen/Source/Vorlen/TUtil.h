// The engine's kernel: brings the engine up and down, owns the log file and
// the log emitter through which every log line is published, and computes
// the engine's CRC-32.
#pragma once

#include <cstring>

#include "Core/Types.h"
#include "Vorlen/TEmitter.h"
#include "Vorlen/TSingleton.h"

namespace Vorlen {

class TLogFile;
class TPString8Pool;

class TUtil : public TSingleton<TUtil>
{
public:
  // Any 32-bit value is a LogType (callers may pass one out of range).
  enum LogType : TINT32
  {
    LogType_Info,
    LogType_Warning,
    LogType_Error,
    LogType_Critical,
    LogType_NUMOF,
  };

  static const char* const kTypeStrings[LogType_NUMOF];

  // Thrown for every logged line; the text lives only during the throw.
  struct LogEvent
  {
    TLogFile* m_pLogFile;
    LogType m_eType;
    const char* m_szString;
  };

  typedef TEmitter<TUtil, LogEvent> t_LogEmitter;

  // The engine's start-up parameters.
  struct VORLENParams
  {
    const char* szCommandLine = "";
    // Short program name: the first part of the log file's name.
    const char* szName = "vorlen";
    const char* szLogLabel1 = "Vorlen";
    // Null prints as an empty text.
    const char* szLogLabel2 = "Kernel";
    TBOOL bFlag = TTRUE;
    TINT32 iReserved1 = 0;
    TINT32 iReserved2 = 0;
  };

  // Creates the system manager, the kernel interface, the file manager, the
  // pooled-string pool slot, the log file and the CRC table.
  static TBOOL VorlenCreate(const VORLENParams& a_rParams);
  static void VorlenDestroy();
  static const VORLENParams& GetVorlenParameters() { return ms_oVorlenParams; }

  // Log lines go to the current log file and to the log emitter; without a
  // current log file they are dropped. The text is cut to 2047 characters.
  static void Log(const char* a_szFormat, ...) __attribute__((format(printf, 1, 2)));
  static void Log(LogType a_eType, const char* a_szFormat, ...) __attribute__((format(printf, 2, 3)));
  static void LogV(LogType a_eType, const char* a_szFormat, va_list a_vArgs);
  // To the debugger output and standard output only (needs a current log file).
  static void LogConsole(const char* a_szFormat, ...) __attribute__((format(printf, 1, 2)));
  // Closes the current log file and makes a_pLogFile (null: the default one)
  // current.
  static void LogSet(TLogFile* a_pLogFile);
  static void LogUp();
  static void LogDown();
  static TLogFile* GetCurrentLogFile();
  static t_LogEmitter& GetLogEmitter();
  // "UNKNOWN" outside the four levels.
  static const char* LogTypeToString(LogType a_eType);

  // "Logs\\<name>_<yyyymmdd>_<hh>_<mm>_<ss>.log" of a time in seconds since
  // 1970, taken as UTC.
  static void MakeLogFileName(char* a_pBuffer, TINT32 a_iSize, const char* a_szName, TINT64 a_iTime);
  // The local time as 'Www Mmm dd hh:mm:ss yyyy', in a static buffer.
  static const char* GetTime();
  // Lists the files matching a_szPattern (wildcards in its last component),
  // by name, and deletes the first of them until a_iKeep remain. Deletion
  // happens in the pattern's folder; folders are never deleted.
  static void TrimLog(const char* a_szPattern, TINT32 a_iKeep);

  static void CRCInitialise();
  // Table 0xEDB88320, start value 0, final inversion.
  static TUINT32 CRC32(const void* a_pBuffer, TUINT32 a_uiLength);

  static TPString8Pool* GetTPStringPool();
  // Returns the pool held before.
  static TPString8Pool* SetTPStringPool(TPString8Pool* a_pPool);

  static void* MemCopy(void* a_pDst, const void* a_pSrc, size_t a_uiSize) { return memcpy(a_pDst, a_pSrc, a_uiSize); }
  static void* MemMove(void* a_pDst, const void* a_pSrc, size_t a_uiSize) { return memmove(a_pDst, a_pSrc, a_uiSize); }
  static void MemSet(void* a_pDst, TINT32 a_iValue, size_t a_uiSize) { memset(a_pDst, a_iValue, a_uiSize); }
  static void MemClear(void* a_pDst, size_t a_uiSize) { memset(a_pDst, 0, a_uiSize); }
  static TINT32 MemCompare(const void* a_pA, const void* a_pB, size_t a_uiSize) { return memcmp(a_pA, a_pB, a_uiSize); }

protected:
  // Engine creation and destruction make and free the pool slot; protected
  // so that a test can hold the slot without the rest of the engine.
  static void CreateTPStringPool();
  static void DestroyTPStringPool();

private:
  TUtil();
  ~TUtil() = default;
  friend class TSingleton<TUtil>;

  static void Create();
  static void CreateKernelInterface();
  static void DestroyKernelInterface();
  static void LogInitialise();
  static void LogUninitialise();

  TLogFile* m_pDefaultLogFile;
  TLogFile* m_pCurrentLogFile;
  t_LogEmitter m_oLogEmitter;

  static VORLENParams ms_oVorlenParams;
  static TPString8Pool** ms_poStringPool;
  static TUINT32 s_aiCRC32LUT[256];
};

}  // namespace Vorlen
