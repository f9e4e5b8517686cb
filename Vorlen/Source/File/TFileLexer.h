// Token kinds of the engine's text lexers, their names, and the token record
// the file lexer hands out.
#pragma once

#include "Vorlen/TPString8.h"
#include "Vorlen/TString8.h"

namespace Vorlen {

class TFileLexer
{
public:
  enum TOKEN : TUINT32
  {
    TOKEN_EOF = 0,
    TOKEN_SEMI = 1,
    TOKEN_COLON = 2,
    TOKEN_COMMA = 3,
    TOKEN_DOT = 4,
    TOKEN_ASTERISK = 5,
    TOKEN_DOLLAR = 6,
    TOKEN_OPENSQR = 7,
    TOKEN_CLOSESQR = 8,
    TOKEN_OPENBRACE = 9,
    TOKEN_CLOSEBRACE = 10,
    TOKEN_OPENPAREN = 11,
    TOKEN_CLOSEPAREN = 12,
    TOKEN_LESSTHAN = 13,
    TOKEN_GREATERTHAN = 14,
    TOKEN_EQUAL = 15,
    TOKEN_EXCLAMATION = 16,
    TOKEN_HYPHEN = 17,
    TOKEN_IDENT = 18,
    TOKEN_STRING = 19,
    TOKEN_INTEGER = 20,
    TOKEN_UINTEGER = 21,
    TOKEN_FLOAT = 22,
    TOKEN_COMMENT = 23,
    TOKEN_INCLUDE = 24,
    TOKEN_NUMOF = 25,
  };

  // The kind's name; kind 5 and kinds past the table assert and give "?????".
  static const char* GetTokenName(TUINT32 a_uiToken);

  // One token: its kind, the line its scanning ended on, and its value (a
  // pooled text for IDENT, STRING, COMMENT and INCLUDE, a number for the
  // numeric kinds).
  class Token
  {
  public:
    Token() : m_uiType(TOKEN_EOF), m_iLine(0), m_uiValue(0) {}
    Token(const Token& a_rOther) = default;
    Token& operator=(const Token& a_rOther) = default;
    ~Token() = default;

    TUINT32 GetType() const { return m_uiType; }
    TINT32 GetLine() const { return m_iLine; }
    const TPString8& GetString() const { return m_oString; }
    TINT32 GetInteger() const { return m_iValue; }
    TUINT32 GetUInteger() const { return m_uiValue; }
    TFLOAT GetFloat() const { return m_fValue; }

    void SetType(TUINT32 a_uiType) { m_uiType = a_uiType; }
    void SetLine(TINT32 a_iLine) { m_iLine = a_iLine; }
    void SetString(const TPString8& a_rString) { m_oString = a_rString; }
    void SetInteger(TINT32 a_iValue) { m_iValue = a_iValue; }
    void SetUInteger(TUINT32 a_uiValue) { m_uiValue = a_uiValue; }
    void SetFloat(TFLOAT a_fValue) { m_fValue = a_fValue; }

    // Kind EOF with a line and no text.
    void SetEOF(TINT32 a_iLine)
    {
      m_uiType = TOKEN_EOF;
      m_iLine = a_iLine;
      m_uiValue = 0;
      m_oString = TPString8();
    }

    // "Token[Line: %d, %s]" with the value or the kind's name.
    TString8 ToString() const;

  private:
    TUINT32 m_uiType;
    TINT32 m_iLine;
    union
    {
      TINT32 m_iValue;
      TUINT32 m_uiValue;
      TFLOAT m_fValue;
    };
    TPString8 m_oString;
  };
};

}  // namespace Vorlen
