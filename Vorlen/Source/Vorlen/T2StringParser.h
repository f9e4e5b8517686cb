// Splits a text into white-space separated tokens. Either quote character
// opens and closes a quoted stretch (the quotes are not kept); a backslash
// stays in the token and makes a following quote an ordinary character.
#pragma once

#include "Core/Types.h"

namespace Vorlen {

class T2StringParser
{
public:
  T2StringParser();
  // a_iLength -1 measures the zero-terminated text; a null text is empty.
  T2StringParser(const char* a_pchText, TINT32 a_iLength = -1);

  void Set(const char* a_pchText, TINT32 a_iLength = -1);

  // Reads the next token into a buffer of a_uiTokenMaxSize characters.
  // False when the token is incomplete (cut by the buffer, or ended inside
  // quotes) or when only white space was left; the text is still consumed.
  TBOOL ReadToken(char* a_pszToken, TUINT32 a_uiTokenMaxSize);

  TBOOL IsOver() const { return m_pchCurrent >= m_pchEnd; }
  const char* GetCurrent() const { return m_pchCurrent; }

private:
  const char* m_pchStart;
  const char* m_pchCurrent;
  const char* m_pchEnd;
  const char* m_pchReached;
  TINT32 m_iLength;
};

}  // namespace Vorlen
