/*
 * Writes formatted log lines to a TFile that exists only between Create and Close; outside that
 * span Log and Print do nothing. Log forwards to LogV, which writes a numbered line and updates
 * the counts, while Print writes bare text and leaves them alone. LevelUp and LevelDown change the
 * level and then rebuild the tab string that both ways of writing use as a prefix.
 */
#include "File/TLogFile.h"

#include <ctime>
#include <cstring>

#include "File/TFile.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

TLogFile::TLogFile()
    : m_pFile(TNULL),
      m_iTotalLogCount(0),
      m_bIsSimpleMode(TFALSE),
      m_bAllowIndentation(TFALSE),
      m_szIndentation(),
      m_uiLevel(0),
      m_aiTypeCounts()
{
}

TLogFile::~TLogFile()
{
  TASSERT_TEXT(TNULL == m_pFile, "TNULL == m_pFile", "TFile must be NULL");
  Close();
}

TLogFile::Error TLogFile::Create(const char* a_szFileName, const char* a_szInfo, TBOOL a_bAllowAppend)
{
  TASSERT(TNULL == m_pFile);
  if (m_pFile) return Error_AlreadyCreated;

  const TUINT16 uiMode = a_bAllowAppend ? TUINT16(TFILEMODE_WRITE | TFILEMODE_NOBUFFER)
                                        : TUINT16(TFILEMODE_WRITE | TFILEMODE_CREATENEW | TFILEMODE_NOBUFFER);
  m_pFile = TFile::Create(a_szFileName, uiMode);
  if (!m_pFile) return Error_Open;
  // Without the create-new flag the old content remains, so writing has to start at its end.
  if (a_bAllowAppend) m_pFile->Seek(0, TSEEK_END);

  // Line numbers restart with each file, unlike the counts per type.
  m_iTotalLogCount = 0;
  m_szIndentation[0] = '\0';
  m_uiLevel = 0;

  m_pFile->CPrintf("Log created [%s]:[%s]: %s\n", a_szFileName, a_szInfo, TUtil::GetTime());
  m_pFile->CPrintf("Compilation: %s\n", __TIMESTAMP__);
  return Error_Ok;
}

void TLogFile::Close()
{
  if (!m_pFile) return;
  // Back to level 0 first, so that the totals are written without tabs.
  m_uiLevel = 0;
  RecalculateIndentation();
  for (TINT32 i = 0; i < 4; i++) Print("%s count = %d\n", TUtil::LogTypeToString(TUtil::LogType(i)), m_aiTypeCounts[i]);
  m_pFile->Destroy();
  m_pFile = TNULL;
}

void TLogFile::Log(TUtil::LogType a_eLogType, const char* a_szLabel1, const char* a_szLabel2, const char* a_szFormat, ...)
{
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  LogV(a_eLogType, a_szLabel1, a_szLabel2, a_szFormat, vArgs);
  va_end(vArgs);
}

void TLogFile::LogV(TUtil::LogType a_eLogType, const char* a_szLabel1, const char* a_szLabel2, const char* a_szFormat, va_list a_vArgs)
{
  if (!m_pFile) return;

  char szTime[16];
  time_t iNow = time(TNULL);
  tm oLocal;
  localtime_r(&iNow, &oLocal);
  strftime(szTime, sizeof(szTime), "%H:%M:%S", &oLocal);

  const char* szLevel = TUtil::LogTypeToString(a_eLogType);
  if (m_bIsSimpleMode)
  {
    if (m_bAllowIndentation) m_pFile->CPrintf("%d [%s]: %s", m_iTotalLogCount, szLevel, m_szIndentation);
  }
  else
  {
    m_pFile->CPrintf("%d [%s] [%s]: %s: %s: %s", m_iTotalLogCount, szLevel, szTime, a_szLabel1 ? a_szLabel1 : "",
                     a_szLabel2 ? a_szLabel2 : "", m_bAllowIndentation ? m_szIndentation : "");
  }
  m_pFile->VCPrintf(a_szFormat, a_vArgs);
  m_pFile->CPrintf("\n");

  // The type indexes a four-element array, so a value outside 0 to 3 is left out of the counts,
  // yet its line still advances the number.
  if (a_eLogType >= 0 && a_eLogType < 4) m_aiTypeCounts[a_eLogType]++;
  m_iTotalLogCount++;
}

void TLogFile::Print(const char* a_szFormat, ...)
{
  if (!m_pFile) return;
  char szText[1024];
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  T2String8::FormatV(szText, sizeof(szText), a_szFormat, vArgs);
  va_end(vArgs);
  if (m_bAllowIndentation)
    m_pFile->CPrintf("%s%s", m_szIndentation, szText);
  else
    m_pFile->CPrintf("%s", szText);
}

void TLogFile::LevelUp()
{
  m_uiLevel++;
  RecalculateIndentation();
}

void TLogFile::LevelDown()
{
  if (m_uiLevel > 0) m_uiLevel--;
  RecalculateIndentation();
}

void TLogFile::RecalculateIndentation()
{
  // The clamp is stored back, not just applied to the tabs: a LevelUp at 30 stays at 30, and the
  // next LevelDown gives 29. It also keeps the terminator within the 31-byte buffer.
  if (m_uiLevel > MAX_LEVEL) m_uiLevel = MAX_LEVEL;
  memset(m_szIndentation, '\t', m_uiLevel);
  m_szIndentation[m_uiLevel] = '\0';
}

}  // namespace Vorlen
