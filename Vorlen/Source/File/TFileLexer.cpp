/*
 * Turns token kinds and tokens into readable text. Two tables indexed by the kind's value serve
 * this: GetTokenName reads the full one, while ToString uses the punctuation table and formats
 * kinds that carry a value itself.
 */
#include "File/TFileLexer.h"

#include "Vorlen/TDebug.h"

namespace Vorlen {

namespace {

// Entries must stay in the order of the TOKEN enum, since the kind is the index; the null at 5
// makes GetTokenName take its assert path.
const char* const s_aszTokenNames[TFileLexer::TOKEN_NUMOF] = {
  "EOF",       "SEMI",        "COLON",      "COMMA",      "DOT",        TNULL,      "DOLLAR",
  "OPENSQR",   "CLOSESQR",    "OPENBRACE",  "CLOSEBRACE", "OPENPAREN",  "CLOSEPAREN", "LESSTHAN",
  "GREATERTHAN", "EQUAL",     "EXCLAMATION", "HYPHEN",    "IDENT",      "STRING",   "INTEGER",
  "UINTEGER",  "FLOAT",       "COMMENT",    "INCLUDE",
};

// The names a token description uses: punctuation kinds only.
const char* const s_aszShortNames[TFileLexer::TOKEN_HYPHEN + 1] = {
  "EOF",     "SEMI",     "COLON",     "COMMA",      "DOT",       "ASTERISK", "DOLLAR",   "OPENSQR",  "CLOSESQR",
  "OPENBRACE", "CLOSEBRACE", "OPENPAREN", "CLOSEPAREN", "LESSTHAN", "GREATERTHAN", "EQUAL", "EXCLAMATION", "HYPHEN",
};

}  // namespace

const char* TFileLexer::GetTokenName(TUINT32 a_uiToken)
{
  if (a_uiToken < TOKEN_NUMOF && s_aszTokenNames[a_uiToken]) return s_aszTokenNames[a_uiToken];
  TASSERT(TFALSE);
  return "?????";
}

TString8 TFileLexer::Token::ToString() const
{
  TString8 oValue;
  switch (m_uiType)
  {
    case TOKEN_IDENT:
      oValue = "IDENT:";
      oValue += m_oString.GetString8();
      break;
    case TOKEN_STRING:
      oValue = "STRING:";
      oValue += m_oString.GetString8();
      break;
    case TOKEN_INCLUDE:
      oValue = "INCLUDE:";
      oValue += m_oString.GetString8();
      break;
    case TOKEN_INTEGER: oValue.Format("INTEGER:%d", m_iValue); break;
    case TOKEN_UINTEGER: oValue.Format("UINTEGER:%d", m_uiValue); break;
    case TOKEN_FLOAT: oValue.Format("FLOAT:%f", double(m_fValue)); break;
    default: oValue = m_uiType <= TOKEN_HYPHEN ? s_aszShortNames[m_uiType] : "?????"; break;
  }
  TString8 oText;
  oText.Format("Token[Line: %d, %s]", m_iLine, oValue.GetString());
  return oText;
}

}  // namespace Vorlen
