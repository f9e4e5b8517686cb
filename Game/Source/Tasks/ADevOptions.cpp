/*
 * Turns a command line into a table of slices and answers lookups on it. Parse joins both texts in
 * one owned buffer and records where each option starts and ends. Has, GetValue and
 * HasDeveloperOption walk that table in line order, and the pointers they give out last only until
 * the next Parse or Clear.
 */
#include "Tasks/ADevOptions.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

using namespace Vorlen;

namespace {

TBOOL EndsName(char a_cChar)
{
  return a_cChar == 0 || a_cChar == ' ' || a_cChar == '"';
}

}  // namespace

ADevOptions::~ADevOptions()
{
  Clear();
}

void ADevOptions::Clear()
{
  free(m_szLine);
  m_szLine = TNULL;
  m_iCount = 0;
}

void ADevOptions::Parse(const char* a_szLine, const char* a_szExtra)
{
  // Frees the old line first, so neither argument may point into it.
  Clear();
  if (!a_szLine) a_szLine = "";
  if (!a_szExtra) a_szExtra = "";
  const size_t uiLine = strlen(a_szLine);
  const size_t uiExtra = strlen(a_szExtra);
  m_szLine = static_cast<char*>(malloc(uiLine + uiExtra + 1));
  // Leaves an empty record: no line and a count of zero.
  if (!m_szLine) return;
  memcpy(m_szLine, a_szLine, uiLine);
  memcpy(m_szLine + uiLine, a_szExtra, uiExtra + 1);

  for (const char* szAt = m_szLine; *szAt && m_iCount < MAX_OPTIONS; szAt++)
  {
    if (*szAt != '-' || !isalpha(static_cast<unsigned char>(szAt[1]))) continue;
    if (szAt != m_szLine && szAt[-1] != ' ' && szAt[-1] != '"') continue;
    const char* szEnd = szAt + 1;
    while (!EndsName(*szEnd)) szEnd++;
    // The dash counts as part of the name: "-map town" gives length 4 and " town" as the text
    // after.
    m_aOptions[m_iCount++] = {szAt, TUINT32(szEnd - szAt), szEnd};
    szAt = szEnd - 1;
  }
}

TBOOL ADevOptions::IsNamed(const Option& a_rOption, const char* a_szName)
{
  return strlen(a_szName) == a_rOption.m_uiNameLength && strncmp(a_rOption.m_szName, a_szName, a_rOption.m_uiNameLength) == 0;
}

TBOOL ADevOptions::Has(const char* a_szName, const char** a_ppAfter) const
{
  if (!a_szName || !a_szName[0]) return TFALSE;
  for (TINT32 i = 0; i < m_iCount; i++)
    if (IsNamed(m_aOptions[i], a_szName))
    {
      if (a_ppAfter) *a_ppAfter = m_aOptions[i].m_szAfter;
      return TTRUE;
    }
  return TFALSE;
}

const char* ADevOptions::GetValue(const char* a_szName, TINT32 a_iNth) const
{
  if (!a_szName || !a_szName[0]) return TNULL;
  // Only a match followed by a blank uses up a_iNth. The result runs on to the line's end, past
  // later options.
  for (TINT32 i = 0; i < m_iCount; i++)
    if (m_aOptions[i].m_szAfter[0] == ' ' && IsNamed(m_aOptions[i], a_szName) && a_iNth-- == 0) return m_aOptions[i].m_szAfter + 1;
  return TNULL;
}

TBOOL ADevOptions::HasDeveloperOption() const
{
  for (TINT32 i = 0; i < m_iCount; i++)
  {
    const Option& rOption = m_aOptions[i];
    if ((rOption.m_uiNameLength >= 4 && strncmp(rOption.m_szName, "-dev", 4) == 0) || IsNamed(rOption, "-minigame") || IsNamed(rOption, "-simstate"))
      return TTRUE;
  }
  return TFALSE;
}
