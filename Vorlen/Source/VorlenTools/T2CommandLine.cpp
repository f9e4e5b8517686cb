/*
 * Splits a command line into a list of tokens and answers lookups by scanning that list. Create
 * copies the text into the object and runs the parser over the copy, so the caller's text may go
 * away afterwards. Lookups must follow a Create with a non-null text, which the asserts check.
 */
#include "VorlenTools/T2CommandLine.h"

#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

T2CommandLine::T2CommandLine() : m_oParameters(10, 0), m_bInitialised(TFALSE)
{
  m_szCommandLine[0] = '\0';
}

T2CommandLine::T2CommandLine(T2StringView a_oCommandLine) : T2CommandLine()
{
  Create(a_oCommandLine);
}

void T2CommandLine::Create(T2StringView a_oCommandLine)
{
  // A null view leaves earlier tokens and the initialised state as they were.
  if (a_oCommandLine.IsNull()) return;

  T2String8::CopySafe(m_szCommandLine, a_oCommandLine.Get(), MAX_COMMAND_LINE);
  m_bInitialised = TTRUE;
  m_oParser.Set(m_szCommandLine);
  m_oParameters.Clear();

  char szToken[MAX_TOKEN];
  while (!m_oParser.IsOver())
  {
    if (m_oParser.ReadToken(szToken, MAX_TOKEN)) m_oParameters.Push(TString8(szToken));
  }
}

TBOOL T2CommandLine::HasParameter(const char* a_pchName, TINT32* a_pIndex) const
{
  TASSERT(m_bInitialised);
  if (a_pIndex) *a_pIndex = -1;
  if (!a_pchName) return TFALSE;
  for (TINT32 i = 0; i < m_oParameters.Size(); i++)
  {
    // The whole token must match, prefix characters included, and the first match wins.
    if (T2String8::Compare(m_oParameters[i].GetString(), a_pchName) == 0)
    {
      if (a_pIndex) *a_pIndex = i;
      return TTRUE;
    }
  }
  return TFALSE;
}

const char* T2CommandLine::GetNextParameter(const char* a_pchName) const
{
  TINT32 iIndex;
  // The value is simply the following token: in "-w 800 -full", "-w" yields "800" and "-full"
  // yields null. The pointer belongs to the list, so a later Create invalidates it.
  if (!HasParameter(a_pchName, &iIndex) || iIndex + 1 >= m_oParameters.Size()) return TNULL;
  return m_oParameters[iIndex + 1].GetString();
}

TString8 T2CommandLine::GetParameterValue(const char* a_pchName, const char* a_pchDefault) const
{
  TASSERT(m_bInitialised);
  const char* pchValue = GetNextParameter(a_pchName);
  return TString8(pchValue ? pchValue : a_pchDefault);
}

}  // namespace Vorlen
