// A text log written line by line: each line carries its number, the level
// name and, in the full form, the time and two labels; lines are indented by
// tabs. Counts per level are written when the log is closed.
#pragma once

#include <cstdarg>

#include "Vorlen/TUtil.h"

namespace Vorlen {

class TFile;

class TLogFile
{
public:
  enum Error
  {
    Error_Ok = 0,
    Error_Open = 1,
    Error_AlreadyCreated = 2,
  };

  static constexpr TUINT32 MAX_LEVEL = 30;

  TLogFile();
  ~TLogFile();
  TLogFile(const TLogFile&) = delete;
  TLogFile& operator=(const TLogFile&) = delete;

  // Opens the file unbuffered (appending to an existing one, or replacing
  // it) and writes the head lines. Counts carry over from an earlier file.
  Error Create(const char* a_szFileName, const char* a_szInfo, TBOOL a_bAllowAppend);
  // Writes the counts and closes the file.
  void Close();

  void Log(TUtil::LogType a_eLogType, const char* a_szLabel1, const char* a_szLabel2, const char* a_szFormat, ...)
      __attribute__((format(printf, 5, 6)));
  void LogV(TUtil::LogType a_eLogType, const char* a_szLabel1, const char* a_szLabel2, const char* a_szFormat, va_list a_vArgs);
  // Text without line number or line feed, cut to 1023 characters.
  void Print(const char* a_szFormat, ...) __attribute__((format(printf, 2, 3)));

  // The level stays between 0 and 30.
  void LevelUp();
  void LevelDown();
  void SetIndentation(TBOOL a_bAllowIndentation) { m_bAllowIndentation = a_bAllowIndentation; }
  void SetShortFormat(TBOOL a_bIsSimpleMode) { m_bIsSimpleMode = a_bIsSimpleMode; }

  TBOOL IsOpen() const { return m_pFile != TNULL; }
  TUINT32 GetLevel() const { return m_uiLevel; }
  const char* GetIndentation() const { return m_szIndentation; }
  TINT32 GetTypeCount(TINT32 a_iType) const { return (a_iType >= 0 && a_iType < 4) ? m_aiTypeCounts[a_iType] : 0; }
  TINT32 GetLineCount() const { return m_iTotalLogCount; }

private:
  void RecalculateIndentation();

  TFile* m_pFile;
  TINT32 m_iTotalLogCount;
  TBOOL m_bIsSimpleMode;
  TBOOL m_bAllowIndentation;
  char m_szIndentation[MAX_LEVEL + 1];
  TUINT32 m_uiLevel;
  TINT32 m_aiTypeCounts[4];
};

}  // namespace Vorlen
