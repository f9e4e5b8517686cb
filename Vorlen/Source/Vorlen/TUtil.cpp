/*
 * Brings the engine up and down in a fixed order, writes the log and computes checksums. A log
 * line is formatted into a stack buffer, written to the current log file and then thrown to the
 * emitter's listeners, the last two steps under one mutex. The singleton object holds the log
 * files and the emitter, while the start-up parameters, the string pool slot and the CRC table are
 * static and do not depend on it.
 */
#include "Vorlen/TUtil.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "File/TFileManager.h"
#include "File/TLogFile.h"
#include "Thread/TMutex.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TFreeList.h"
#include "Vorlen/TKernelInterface.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TSystemManager.h"
#include "Win32/Win32Crt.h"
#include "Win32/Win32File.h"
#include "Win32/Win32Layer.h"

namespace Vorlen {

const char* const TUtil::kTypeStrings[LogType_NUMOF] = {"Info", "Warning", "Error", "Critical"};

TUtil::VORLENParams TUtil::ms_oVorlenParams;
TPString8Pool** TUtil::ms_poStringPool = TNULL;
TUINT32 TUtil::s_aiCRC32LUT[256];

namespace {

const TINT32 kLogBufferSize = 2048;
TMutex s_oLogMutex;
// Trimming comes before the new log is created, so a start with 12 old logs deletes 3 and ends
// with 10 files: these nine and the new one.
const TINT32 kKeptLogs = 9;

// A line is cut to 2047 characters; cutting is no fault here.
void FormatLine(char (&a_rText)[kLogBufferSize], const char* a_szFormat, va_list a_vArgs)
{
  // _vsnprintf can leave the text unterminated when it does not fit, so the last byte is set by
  // hand.
  _vsnprintf(a_rText, kLogBufferSize, a_szFormat, a_vArgs);
  a_rText[kLogBufferSize - 1] = '\0';
}

// A name that can stand in a file name and in a search pattern.
TBOOL IsPlainFileName(const char* a_szName)
{
  if (!a_szName || !a_szName[0]) return TFALSE;
  for (const char* p = a_szName; *p; p++)
    if (*p == '\\' || *p == '/' || *p == ':' || *p == '*' || *p == '?') return TFALSE;
  return TTRUE;
}

// The platform layers' lines about refused files go to the log.
void LogPlatformNotice(const char* a_szLine, void*)
{
  TUtil::Log(TUtil::LogType_Warning, "%s\n", a_szLine);
}

// The table is also ready before the engine is created.
const struct CRCTableInitialiser
{
  CRCTableInitialiser() { TUtil::CRCInitialise(); }
} s_oCRCTableInitialiser;

}  // namespace

TUtil::TUtil() : m_pDefaultLogFile(TNULL), m_pCurrentLogFile(TNULL), m_oLogEmitter(this) {}

TBOOL TUtil::VorlenCreate(const VORLENParams& a_rParams)
{
  // Stored first, because LogInitialise builds the log file's name from it. The copy holds
  // pointers, not text: the strings must live as long as the engine, since the labels are read
  // again for each log line.
  ms_oVorlenParams = a_rParams;
  TSystemManager::Create();
  CreateKernelInterface();
  TFileManager::Create();
  CreateTPStringPool();
  Create();
  return TTRUE;
}

void TUtil::VorlenDestroy()
{
  // The log files are closed while the file manager still exists. The scheduler goes last, so its
  // tasks are destroyed after the log and the pool slot are gone.
  TFreeList::CloseAll();
  LogUninitialise();
  DestroyTPStringPool();
  DestroyKernelInterface();
  TFileManager::Destroy();
  TSystemManager::DestroySystemTimer();
}

void TUtil::Create()
{
  // The pointer is not kept here: LogInitialise fetches the object through GetSingleton, so it
  // must exist before that call.
  new TUtil;
  LogInitialise();
  CRCInitialise();
}

void TUtil::CreateKernelInterface()
{
  new TKernelInterface;
}

void TUtil::DestroyKernelInterface()
{
  if (TKernelInterface::IsSingletonCreated()) TSingleton<TKernelInterface>::DestroySingleton();
}

void TUtil::CreateTPStringPool()
{
  // A second slot would lose the installed pool: keep the first.
  if (!TVERIFY(ms_poStringPool == TNULL)) return;
  // The slot is a heap cell that starts out holding null, so "no slot" and "slot without a pool"
  // are different states; only the first trips the checks in the getter and setter.
  ms_poStringPool = new TPString8Pool*(TNULL);
}

void TUtil::DestroyTPStringPool()
{
  // Frees the slot alone; a pool still installed in it is not deleted.
  delete ms_poStringPool;
  ms_poStringPool = TNULL;
}

TPString8Pool* TUtil::GetTPStringPool()
{
  if (!TVERIFY(ms_poStringPool != TNULL)) return TNULL;
  return *ms_poStringPool;
}

TPString8Pool* TUtil::SetTPStringPool(TPString8Pool* a_pPool)
{
  if (!TVERIFY(ms_poStringPool != TNULL)) return TNULL;
  // The old pool is handed back undeleted, so the caller can restore or free it.
  TPString8Pool* pOld = *ms_poStringPool;
  *ms_poStringPool = a_pPool;
  return pOld;
}

void TUtil::LogInitialise()
{
  TUtil* pUtil = GetSingleton();
  TLogFile* pLogFile = new TLogFile;
  pUtil->m_pDefaultLogFile = pLogFile;
  pUtil->m_pCurrentLogFile = pLogFile;

  // Only this program's own logs, in the folder the logs are written to.
  const char* szName = ms_oVorlenParams.szName;
  // A name such as "a*" would widen the pattern to other programs' logs, so trimming is skipped
  // for it.
  if (IsPlainFileName(szName))
  {
    char szPattern[256];
    // The question marks stand for the date and time digits that MakeLogFileName writes; keep the
    // two formats in step.
    if (T2String8::Format(szPattern, sizeof(szPattern), "Logs\\%s_????????_??_??_??.log", szName) > 0)
      TrimLog(szPattern, kKeptLogs);
  }

  char szFileName[256];
  MakeLogFileName(szFileName, sizeof(szFileName), szName, TINT64(time(TNULL)));
  pLogFile->Create(szFileName, "Vorlen 2.0", TFALSE);
  pLogFile->SetIndentation(TTRUE);
  pLogFile->SetShortFormat(TTRUE);
  // Installed last, because the sink writes through Log, which needs the current log file.
  Win32Layer::SetNoticeSink(&LogPlatformNotice, TNULL);
}

void TUtil::MakeLogFileName(char* a_pBuffer, TINT32 a_iSize, const char* a_szName, TINT64 a_iTime)
{
  time_t iTime = time_t(a_iTime);
  tm oUTC;
  gmtime_r(&iTime, &oUTC);
  // tm_year counts from 1900 and tm_mon from 0. Fixed-width fields with the largest unit first
  // make name order equal time order, which lets TrimLog drop the oldest logs. Time 0 with the
  // name "vorlen" gives Logs\vorlen_19700101_00_00_00.log.
  T2String8::Format(a_pBuffer, a_iSize, "Logs\\%s_%d%02d%02d_%02d_%02d_%02d.log", a_szName ? a_szName : "", oUTC.tm_year + 1900,
                    oUTC.tm_mon + 1, oUTC.tm_mday, oUTC.tm_hour, oUTC.tm_min, oUTC.tm_sec);
}

void TUtil::LogUninitialise()
{
  TUtil* pUtil = GetSingleton();
  if (!pUtil) return;
  // Removed first, so no platform notice is sent to a log file that is being closed.
  Win32Layer::SetNoticeSink(TNULL, TNULL);
  // A file installed through LogSet is closed but not deleted; the default file alone is owned
  // here. When both pointers name the same file, Close runs on it twice.
  if (pUtil->m_pCurrentLogFile) pUtil->m_pCurrentLogFile->Close();
  if (pUtil->m_pDefaultLogFile)
  {
    pUtil->m_pDefaultLogFile->Close();
    delete pUtil->m_pDefaultLogFile;
  }
  pUtil->m_pDefaultLogFile = TNULL;
  pUtil->m_pCurrentLogFile = TNULL;
  TSingleton<TUtil>::DestroySingleton();
}

void TUtil::Log(const char* a_szFormat, ...)
{
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  LogV(LogType_Info, a_szFormat, vArgs);
  va_end(vArgs);
}

void TUtil::Log(LogType a_eType, const char* a_szFormat, ...)
{
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  LogV(a_eType, a_szFormat, vArgs);
  va_end(vArgs);
}

void TUtil::LogV(LogType a_eType, const char* a_szFormat, va_list a_vArgs)
{
  TUtil* pUtil = GetSingleton();
  if (!pUtil || !pUtil->m_pCurrentLogFile) return;

  char szText[kLogBufferSize];
  FormatLine(szText, a_szFormat, a_vArgs);

  // The loader thread logs its failures too: one line at a time.
  TMutexLock oLock(&s_oLogMutex);
  TLogFile* pLogFile = pUtil->m_pCurrentLogFile;
  // The text is already formatted, so it goes through "%s"; otherwise a percent sign in it would
  // be read as a directive.
  pLogFile->Log(a_eType, ms_oVorlenParams.szLogLabel1, ms_oVorlenParams.szLogLabel2, "%s", szText);

  LogEvent oEvent = {pLogFile, a_eType, szText};
  // Listeners run with the log mutex held, so a slow one holds up logging on the other threads.
  pUtil->m_oLogEmitter.Throw(&oEvent);
}

void TUtil::LogConsole(const char* a_szFormat, ...)
{
  TUtil* pUtil = GetSingleton();
  if (!pUtil || !pUtil->m_pCurrentLogFile) return;

  char szText[kLogBufferSize];
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  FormatLine(szText, a_szFormat, vArgs);
  va_end(vArgs);

  OutputDebugStringA(szText);
  fputs(szText, stdout);
  fflush(stdout);
}

void TUtil::LogSet(TLogFile* a_pLogFile)
{
  // Logged before the switch, so the line lands in the outgoing file.
  Log(LogType_Info, "Changing log file.");
  TUtil* pUtil = GetSingleton();
  if (!pUtil) return;
  if (pUtil->m_pCurrentLogFile) pUtil->m_pCurrentLogFile->Close();
  pUtil->m_pCurrentLogFile = a_pLogFile ? a_pLogFile : pUtil->m_pDefaultLogFile;
}

void TUtil::LogUp()
{
  TUtil* pUtil = GetSingletonSafe();
  if (pUtil && pUtil->m_pCurrentLogFile) pUtil->m_pCurrentLogFile->LevelUp();
}

void TUtil::LogDown()
{
  TUtil* pUtil = GetSingletonSafe();
  if (pUtil && pUtil->m_pCurrentLogFile) pUtil->m_pCurrentLogFile->LevelDown();
}

TLogFile* TUtil::GetCurrentLogFile()
{
  TUtil* pUtil = GetSingleton();
  return pUtil ? pUtil->m_pCurrentLogFile : TNULL;
}

TUtil::t_LogEmitter& TUtil::GetLogEmitter()
{
  TUtil* pUtil = GetSingleton();
  if (pUtil) return pUtil->m_oLogEmitter;
  // Before the engine exists: an emitter that nothing throws.
  static t_LogEmitter s_oIdleEmitter;
  return s_oIdleEmitter;
}

const char* TUtil::LogTypeToString(LogType a_eType)
{
  // LogType is signed, so negative values must be turned away too before the table is indexed.
  if (a_eType < 0 || a_eType >= LogType_NUMOF) return "UNKNOWN";
  return kTypeStrings[a_eType];
}

const char* TUtil::GetTime()
{
  static char s_szTime[32];
  time_t iNow = time(TNULL);
  tm oLocal;
  localtime_r(&iNow, &oLocal);
  // %e pads a one-digit day with a space, which keeps the text at 24 characters in the C locale.
  // The next call overwrites it.
  strftime(s_szTime, sizeof(s_szTime), "%a %b %e %H:%M:%S %Y", &oLocal);
  return s_szTime;
}

void TUtil::TrimLog(const char* a_szPattern, TINT32 a_iKeep)
{
  WIN32_FIND_DATAA oData;
  HANDLE hFind = FindFirstFileA(a_szPattern, &oData);
  if (hFind == INVALID_HANDLE_VALUE) return;

  std::vector<TString8> oNames;
  do
  {
    // Entries without the archive attribute are neither counted nor deleted.
    if (oData.dwFileAttributes & FILE_ATTRIBUTE_ARCHIVE) oNames.emplace_back(oData.cFileName);
  } while (FindNextFileA(hFind, &oData));
  FindClose(hFind);

  // The listed names are those of the pattern's folder.
  TString8 strFolder(a_szPattern);
  TINT32 iSlash = strFolder.FindReverse('\\');
  TINT32 iOther = strFolder.FindReverse('/');
  if (iOther > iSlash) iSlash = iOther;
  // Keeps the separator: in "Logs\a_*.log" it is at index 4, so the five characters "Logs\"
  // remain.
  strFolder.Truncate(iSlash + 1);

  // Deletes in the order the search listed the names. With 12 names and 9 to keep, i runs over 0,
  // 1 and 2, and stops at 3 because 12 - 3 is no longer above 9. a_iKeep must not be negative, or
  // i would run past the last name.
  for (size_t i = 0; TINT32(oNames.size() - i) > a_iKeep; i++)
  {
    TString8 strPath(strFolder);
    strPath += oNames[i];
    DeleteFileA(strPath.GetString());
  }
}

void TUtil::CRCInitialise()
{
  for (TUINT32 n = 0; n < 256; n++)
  {
    TUINT32 c = n;
    // One step per bit, low bit first: entry 128 shifts down to 1 in seven steps, and the eighth
    // turns it into 0xEDB88320.
    for (TINT32 k = 0; k < 8; k++) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    s_aiCRC32LUT[n] = c;
  }
}

TUINT32 TUtil::CRC32(const void* a_pBuffer, TUINT32 a_uiLength)
{
  const TUINT8* pBytes = static_cast<const TUINT8*>(a_pBuffer);
  // The common CRC-32 starts from 0xFFFFFFFF, so results differ from other tools' values. From 0,
  // leading zero bytes change nothing, and an empty buffer gives 0xFFFFFFFF. The single byte 0x80
  // picks entry 128 and gives 0x12477CDF.
  TUINT32 c = 0;
  for (TUINT32 i = 0; i < a_uiLength; i++) c = (c >> 8) ^ s_aiCRC32LUT[(c ^ pBytes[i]) & 0xFF];
  return ~c;
}

}  // namespace Vorlen
