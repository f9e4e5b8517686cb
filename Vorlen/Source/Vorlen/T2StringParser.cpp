/*
 * Pulls tokens one at a time out of a text it only points at, so that text must outlive the
 * parser. Set fixes the start and end and rewinds the cursor. ReadToken then moves the cursor
 * forward and writes into the caller's buffer, resuming where the last call stopped.
 */
#include "Vorlen/T2StringParser.h"

#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

namespace {

inline TBOOL T2StringParserIsSpace(char a_cChar)
{
  return a_cChar == ' ' || (a_cChar >= '\t' && a_cChar <= '\r');
}

}  // namespace

T2StringParser::T2StringParser()
{
  Set(TNULL, 0);
}

T2StringParser::T2StringParser(const char* a_pchText, TINT32 a_iLength)
{
  Set(a_pchText, a_iLength);
}

void T2StringParser::Set(const char* a_pchText, TINT32 a_iLength)
{
  // A null text overrides any given length, so start and end coincide.
  if (!a_pchText) a_iLength = 0;
  else if (a_iLength < 0) a_iLength = TINT32(T2String8::Length(a_pchText));
  m_pchStart = a_pchText;
  m_pchCurrent = a_pchText;
  m_pchEnd = a_pchText + a_iLength;
  m_pchReached = a_pchText;
  m_iLength = a_iLength;
}

TBOOL T2StringParser::ReadToken(char* a_pszToken, TUINT32 a_uiTokenMaxSize)
{
  if (!TVERIFY(TNULL != a_pszToken)) return TFALSE;
  if (!TVERIFY(a_uiTokenMaxSize > 1)) return TFALSE;

  const char* pchPos = m_pchCurrent;
  while (pchPos < m_pchEnd && T2StringParserIsSpace(*pchPos)) pchPos++;
  // Nothing but white space was left: no token.
  if (pchPos >= m_pchEnd)
  {
    a_pszToken[0] = '\0';
    m_pchReached = m_pchCurrent = pchPos;
    return TFALSE;
  }

  TBOOL bQuoted = TFALSE;
  TBOOL bEscaped = TFALSE;
  TBOOL bComplete = TFALSE;
  TUINT32 uiStored = 0;
  // One place is kept for the terminator. A longer token comes out in pieces: "abcdef" with size 4
  // yields "abc" and false, then "def" and true.
  while (pchPos < m_pchEnd && uiStored < a_uiTokenMaxSize - 1)
  {
    char c = *pchPos;
    if ((c == '"' || c == '\'') && !bEscaped)
    {
      // An unescaped quote of either kind flips the state, so a single quote can close a double
      // one; closing ends the token even without white space after it.
      bQuoted = !bQuoted;
      if (!bQuoted)
      {
        pchPos++;
        bComplete = TTRUE;
        break;
      }
    }
    else if (!bQuoted && T2StringParserIsSpace(c))
    {
      pchPos++;
      bComplete = TTRUE;
      break;
    }
    else
    {
      a_pszToken[uiStored++] = c;
    }
    pchPos++;
    bEscaped = c == '\\';
  }
  if (!bComplete && pchPos >= m_pchEnd && !bQuoted) bComplete = TTRUE;

  a_pszToken[uiStored] = '\0';
  m_pchReached = m_pchCurrent = pchPos;
  return bComplete;
}

}  // namespace Vorlen
