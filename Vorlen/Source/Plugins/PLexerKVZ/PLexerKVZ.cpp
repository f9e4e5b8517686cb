/*
 * Plays back a token stream stored in a resource file. Open loads the file, finds its header and
 * checks the whole stream; GetNextToken then walks it, while the peek methods look around the
 * position without moving it. Each token has a kind byte, but only some kinds have an entry in the
 * value array, so m_iValueIndex runs beside m_iPosition and names the last value consumed. The
 * reading methods rely on the checks made by Open. Token texts point into the loaded file, so they
 * must not be used after Close.
 */
#include "Plugins/PLexerKVZ/PLexerKVZ.h"

#include <cstring>

#include "File/TKVZRange.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// The header is read in place from the loaded file, so its fields must sit at exactly these
// offsets, with each pointer taking four bytes.
static_assert(offsetof(PLexerKVZ::MainHeader, m_uiNumCustomTokens) == 4 && offsetof(PLexerKVZ::MainHeader, m_pTokenTypes) == 8 &&
              offsetof(PLexerKVZ::MainHeader, m_pValues) == 12 && offsetof(PLexerKVZ::MainHeader, m_iNumTokens) == 16 &&
              offsetof(PLexerKVZ::MainHeader, m_ppCustomTokenNames) == 20);

TFLOAT PLexerKVZ::Token::GetFloat() const
{
  TFLOAT fValue;
  // The value holds the float's bit pattern. Copying the bytes keeps the bits unchanged and avoids
  // the aliasing trouble of a pointer cast.
  memcpy(&fValue, &m_uiValue, sizeof(fValue));
  return fValue;
}

const char* PLexerKVZ::Token::GetString(const TPtr32<const char>* a_ppCustomTokens) const
{
  const TUINT32 uiTokenType = m_uiType;
  TASSERT(uiTokenType == TFileLexer::TOKEN_IDENT || uiTokenType >= TFileLexer::TOKEN_NUMOF);
  // Custom kinds are numbered from TOKEN_NUMOF, so kind TOKEN_NUMOF + 2 gives entry 2 of the
  // table, the kind's name. Without a table a custom kind ends at the null return below.
  if (uiTokenType >= TFileLexer::TOKEN_NUMOF && a_ppCustomTokens)
  {
    TASSERT(TDebug_IsValidAddress( a_ppCustomTokens ));
    return a_ppCustomTokens[uiTokenType - TFileLexer::TOKEN_NUMOF];
  }
  const TBOOL bText = uiTokenType == TFileLexer::TOKEN_IDENT || uiTokenType == TFileLexer::TOKEN_STRING ||
                      uiTokenType == TFileLexer::TOKEN_COMMENT || uiTokenType == TFileLexer::TOKEN_INCLUDE;
  if (!bText) return TNULL;
  // For the text kinds the stored value is itself a 32-bit address of the characters.
  return reinterpret_cast<const char*>(uintptr_t(m_uiValue));
}

PLexerKVZ::PLexerKVZ() : m_pDebugDataKVZ(TNULL), m_piLineNums(TNULL), m_pMainHeader(TNULL), m_iPosition(0), m_iValueIndex(-1) {}

PLexerKVZ::~PLexerKVZ()
{
  Close();
}

TBOOL PLexerKVZ::Open(const char* a_szFileName, const char* a_szLineNumFileName)
{
  // An earlier stream is dropped first, so it is gone even when the new file fails to load.
  Close();
  if (m_oMainKVZ.Load(TString8(a_szFileName), 0) != TKVZ::LOAD_OK) return TFALSE;

  // The lookup needs the symbol table, so it must come before the table is deleted.
  m_pMainHeader = static_cast<const MainHeader*>(m_oMainKVZ.GetSymbolAddress("Main"));
  TASSERT(m_pMainHeader != TNULL);
  m_oMainKVZ.DeleteSymbolTable();
  m_oFileName = a_szFileName;
  // This text stands when the header is missing; CheckStream replaces it when it finds another
  // fault.
  const char* szReason = "the file has no symbol \"Main\"";
  if (!m_pMainHeader || !CheckStream(&szReason))
  {
    TUtil::Log(TUtil::LogType_Error, "%s : error : the token stream is damaged: %s\n", a_szFileName, szReason);
    Close();
    return TFALSE;
  }

  if (a_szLineNumFileName)
  {
    m_pDebugDataKVZ = new TKVZ;
    TASSERT(TDebug_IsValidAddress( m_pDebugDataKVZ ));
    m_pDebugDataKVZ->Load(TString8(a_szLineNumFileName), 0);
    const TINT32* piLineNums = static_cast<const TINT32*>(m_pDebugDataKVZ->GetSymbolAddress("LineNums"));
    m_pDebugDataKVZ->DeleteSymbolTable();
    // Lines that are missing or do not cover every token are not used.
    if (TKVZRange(*m_pDebugDataKVZ).ContainsRecords(piLineNums, TUINT64(m_pMainHeader->m_iNumTokens)))
      m_piLineNums = piLineNums;
    else if (m_pMainHeader->m_iNumTokens > 0)
      TUtil::Log(TUtil::LogType_Error, "%s : error : no line numbers for every token\n", a_szLineNumFileName);
  }

  m_iPosition = 0;
  // No value has been consumed yet; the first token that has one raises this to 0.
  m_iValueIndex = -1;
  return TTRUE;
}

// Works from the header outwards, each step resting on the one before: the counts, then the arrays
// they size, then the texts the entries point to. The reason is set only on failure.
TBOOL PLexerKVZ::CheckStream(const char** a_ppReason) const
{
  const TKVZRange oRange(m_oMainKVZ);
  const MainHeader* pHeader = m_pMainHeader;
  if (!oRange.ContainsRecords(pHeader, 1))
  {
    *a_ppReason = "the header lies outside the file";
    return TFALSE;
  }
  // Must come before the conversion to unsigned, which would turn -1 into 4294967295.
  if (pHeader->m_iNumTokens < 0)
  {
    *a_ppReason = "a negative number of tokens";
    return TFALSE;
  }
  const TUINT32 uiNumTokens = TUINT32(pHeader->m_iNumTokens);
  const TUINT8* pTypes = pHeader->m_pTokenTypes;
  if (uiNumTokens > 0 && !oRange.ContainsRecords(pTypes, uiNumTokens))
  {
    *a_ppReason = "the token kinds lie outside the file";
    return TFALSE;
  }

  const TUINT32 uiNumCustom = pHeader->m_uiNumCustomTokens;
  const TPtr32<const char>* ppNames = pHeader->m_ppCustomTokenNames;
  if (uiNumCustom > 0 && !oRange.ContainsRecords(ppNames, uiNumCustom))
  {
    *a_ppReason = "the custom kind names lie outside the file";
    return TFALSE;
  }
  for (TUINT32 i = 0; i < uiNumCustom; i++)
  {
    if (!oRange.ContainsString(ppNames[i]))
    {
      *a_ppReason = "a custom kind's name lies outside the file";
      return TFALSE;
    }
  }

  // The header has no count of values, so it is found by counting the kinds that carry one. With 3
  // custom kinds, the highest kind accepted is TOKEN_NUMOF + 2.
  TUINT32 uiNumValues = 0;
  for (TUINT32 i = 0; i < uiNumTokens; i++)
  {
    if (pTypes[i] >= TFileLexer::TOKEN_NUMOF + uiNumCustom)
    {
      *a_ppReason = "a token of an unknown kind";
      return TFALSE;
    }
    if (HasValue(pTypes[i])) uiNumValues++;
  }
  const TUINT32* pValues = pHeader->m_pValues;
  if (uiNumValues > 0 && !oRange.ContainsRecords(pValues, uiNumValues))
  {
    *a_ppReason = "the token values lie outside the file";
    return TFALSE;
  }
  // A second pass is needed because values may be read only once the array is known to hold them
  // all. uiValue advances only on tokens that have a value, which keeps it in step with the array.
  for (TUINT32 i = 0, uiValue = 0; i < uiNumTokens; i++)
  {
    if (!HasValue(pTypes[i])) continue;
    const TUINT32 uiType = pTypes[i];
    const TBOOL bText = uiType == TFileLexer::TOKEN_IDENT || uiType == TFileLexer::TOKEN_STRING || uiType == TFileLexer::TOKEN_COMMENT ||
                        uiType == TFileLexer::TOKEN_INCLUDE;
    if (bText && !oRange.ContainsString(reinterpret_cast<const char*>(uintptr_t(pValues[uiValue]))))
    {
      *a_ppReason = "a token's text lies outside the file";
      return TFALSE;
    }
    uiValue++;
  }
  return TTRUE;
}

// Also works when nothing is open, as Open and the destructor require. The header and line
// pointers lead into the loaded files, so they are cleared along with them.
void PLexerKVZ::Close()
{
  m_oMainKVZ.Close();
  m_pMainHeader = TNULL;
  m_oFileName = TString8();
  if (m_pDebugDataKVZ)
  {
    m_pDebugDataKVZ->Close();
    delete m_pDebugDataKVZ;
    m_pDebugDataKVZ = TNULL;
  }
  m_piLineNums = TNULL;
  m_iPosition = 0;
  m_iValueIndex = -1;
}

// The caller must have checked a_iIndex against the token count. a_iValueIndex is read only for a
// kind with a value, so it may be -1 before the first such token.
void PLexerKVZ::Fill(Token& a_rToken, TINT32 a_iIndex, TINT32 a_iValueIndex) const
{
  a_rToken.m_uiType = m_pMainHeader->m_pTokenTypes.Get()[a_iIndex];
  a_rToken.m_iLine = m_piLineNums ? m_piLineNums[a_iIndex] : 0;
  a_rToken.m_uiValue = HasValue(a_rToken.m_uiType) ? m_pMainHeader->m_pValues.Get()[a_iValueIndex] : 0;
}

TUINT32 PLexerKVZ::PeekTokenType(TINT32 a_iOffset) const
{
  if (!TVERIFY(TDebug_IsValidAddress( m_pMainHeader ))) return 0;
  // Offset 0 is the token GetNextToken would return. The sum is made in 64 bits so that an extreme
  // offset cannot overflow before the range test.
  const TINT64 iIndex = TINT64(m_iPosition) + a_iOffset;
  if (iIndex < 0 || iIndex >= m_pMainHeader->m_iNumTokens) return 0;
  return m_pMainHeader->m_pTokenTypes.Get()[iIndex];
}

TBOOL PLexerKVZ::PeekToken(Token& a_rToken, TINT32 a_iOffset) const
{
  a_rToken.m_uiType = TFileLexer::TOKEN_EOF;
  a_rToken.m_iLine = 0;
  a_rToken.m_uiValue = 0;
  if (!TVERIFY(TDebug_IsValidAddress( m_pMainHeader ))) return TFALSE;
  const TINT64 iIndex = TINT64(m_iPosition) + a_iOffset;
  if (iIndex < 0 || iIndex >= m_pMainHeader->m_iNumTokens) return TFALSE;

  // The value of token p is entry (value-bearing tokens before p): count
  // from the position, whose next value is m_iValueIndex + 1.
  const TUINT8* pTypes = m_pMainHeader->m_pTokenTypes;
  // Suppose tokens 0, 2 and 3 have values and the position is 2, so m_iValueIndex is 0 and the
  // count starts at 1. Offset 1 passes token 2 and gives entry 2; offset -2 steps back over token
  // 0 and gives entry 0.
  TINT32 iValueIndex = m_iValueIndex + 1;
  if (iIndex >= m_iPosition)
  {
    for (TINT64 i = m_iPosition; i < iIndex; i++)
      if (HasValue(pTypes[i])) iValueIndex++;
  }
  else
  {
    for (TINT64 i = iIndex; i < m_iPosition; i++)
      if (HasValue(pTypes[i])) iValueIndex--;
  }
  Fill(a_rToken, TINT32(iIndex), iValueIndex);
  return TTRUE;
}

TBOOL PLexerKVZ::GetNextToken(Token& a_rToken)
{
  // Set first, so that a call that fails leaves an end-of-file token behind.
  a_rToken.m_uiType = TFileLexer::TOKEN_EOF;
  a_rToken.m_iLine = 0;
  a_rToken.m_uiValue = 0;
  if (!TVERIFY(TDebug_IsValidAddress( m_pMainHeader ))) return TFALSE;
  if (m_iPosition >= m_pMainHeader->m_iNumTokens) return TFALSE;
  // Advanced before Fill, so that the index names this token's own value; a token without one
  // leaves it alone.
  if (HasValue(m_pMainHeader->m_pTokenTypes.Get()[m_iPosition])) m_iValueIndex++;
  Fill(a_rToken, m_iPosition, m_iValueIndex);
  m_iPosition++;
  return TTRUE;
}

TBOOL PLexerKVZ::GetLastToken(Token& a_rToken) const
{
  a_rToken.m_uiType = TFileLexer::TOKEN_EOF;
  a_rToken.m_iLine = 0;
  a_rToken.m_uiValue = 0;
  if (!TVERIFY(TDebug_IsValidAddress( m_pMainHeader ))) return TFALSE;
  const TINT32 iIndex = m_iPosition - 1;
  if (iIndex < 0 || iIndex >= m_pMainHeader->m_iNumTokens) return TFALSE;
  a_rToken.m_uiType = m_pMainHeader->m_pTokenTypes.Get()[iIndex];
  a_rToken.m_iLine = m_piLineNums ? m_piLineNums[iIndex] : 0;
  return TFALSE;
}

const TPtr32<const char>* PLexerKVZ::GetCustomTokenNames() const
{
  return m_pMainHeader ? m_pMainHeader->m_ppCustomTokenNames.Get() : TNULL;
}

const char* PLexerKVZ::GetTokenName(TUINT32 a_uiToken) const
{
  // The lower bound is tested first, so the unsigned subtraction cannot wrap. A custom kind
  // outside the table, or asked for with no stream open, ends at the question marks.
  if (m_pMainHeader && a_uiToken >= TFileLexer::TOKEN_NUMOF &&
      a_uiToken - TFileLexer::TOKEN_NUMOF < m_pMainHeader->m_uiNumCustomTokens)
    return m_pMainHeader->m_ppCustomTokenNames.Get()[a_uiToken - TFileLexer::TOKEN_NUMOF];
  if (!TVERIFY(a_uiToken < TFileLexer::TOKEN_NUMOF)) return "?????";
  return TFileLexer::GetTokenName(a_uiToken);
}

void PLexerKVZ::Error(const Token* a_pToken, const char* a_szMessage) const
{
  if (!TVERIFY(TDebug_IsValidAddress( a_pToken ))) return;
  // A null message is logged as an empty text, since %s needs a valid string.
  TUtil::Log(TUtil::LogType_Error, "%s(%d) : error : %s\n", m_oFileName.GetString(), a_pToken->m_iLine, a_szMessage ? a_szMessage : "");
}
