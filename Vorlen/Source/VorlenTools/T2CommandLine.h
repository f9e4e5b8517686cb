// A command line split into parameters once.
#pragma once

#include "Core/Types.h"
#include "Vorlen/T2StringParser.h"
#include "Vorlen/T2StringView.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TString8.h"

namespace Vorlen {

class T2CommandLine
{
public:
  static constexpr TINT32 MAX_COMMAND_LINE = 4096;
  static constexpr TINT32 MAX_TOKEN = 1024;

  T2CommandLine();
  T2CommandLine(T2StringView a_oCommandLine);
  // The tokeniser points into the object's own copy of the text.
  T2CommandLine(const T2CommandLine&) = delete;
  T2CommandLine& operator=(const T2CommandLine&) = delete;

  // Copies at most 4,095 characters and splits them. A null text does nothing.
  void Create(T2StringView a_oCommandLine);

  // Exact, case-sensitive match of a whole parameter; a_pIndex gets its
  // position, or -1.
  TBOOL HasParameter(const char* a_pchName, TINT32* a_pIndex = TNULL) const;
  // The parameter after a_pchName, or null.
  const char* GetNextParameter(const char* a_pchName) const;
  TString8 GetParameterValue(const char* a_pchName, const char* a_pchDefault = TNULL) const;

  TINT32 GetParameterCount() const { return m_oParameters.Size(); }
  const TString8& GetParameter(TINT32 a_iIndex) const { return m_oParameters[a_iIndex]; }
  TBOOL IsInitialised() const { return m_bInitialised; }

private:
  char m_szCommandLine[MAX_COMMAND_LINE];
  T2StringParser m_oParser;
  TArray<TString8> m_oParameters;
  TBOOL m_bInitialised;
};

}  // namespace Vorlen
