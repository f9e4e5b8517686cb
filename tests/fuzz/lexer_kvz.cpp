// Reads pre-tokenised scripts from resource files, with the line numbers
// from a second file: every token, peeked and taken. The input holds
// "script.kvz" and optionally "script.kvl" (see FuzzSupport.h).
#include "fuzz/FuzzSupport.h"
#include "Plugins/PLexerKVZ/PLexerKVZ.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(fuzz::SplitFiles(a_pData, a_uiSize, "script.kvz"));
    PLexerKVZ oLexer;
    if (!oLexer.Open("script.kvz", "script.kvl")) return;
    TUINT32 uiSum = 0;
    PLexerKVZ::Token oToken;
    for (int i = 0; i < 100000 && oLexer.GetNextToken(oToken); i++)
    {
      uiSum += oToken.m_uiType + TUINT32(oToken.m_iLine);
      if (oToken.m_uiType == TFileLexer::TOKEN_IDENT || oToken.m_uiType >= TFileLexer::TOKEN_NUMOF)
      {
        const char* szText = oToken.GetString(oLexer.GetCustomTokenNames());
        if (szText) uiSum += TUINT8(szText[0]);
      }
      else
      {
        const char* szName = oLexer.GetTokenName(oToken.m_uiType);
        if (szName) uiSum += TUINT8(szName[0]);
      }
      uiSum += oToken.GetFloat() > 0.0f;
      PLexerKVZ::Token oNext;
      if (oLexer.PeekToken(oNext, 1)) uiSum += oNext.m_uiValue;
      uiSum += oLexer.PeekTokenType(-1);
    }
    fuzz::Keep(uiSum);
    oLexer.Close();
  });
}
