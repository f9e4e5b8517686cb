// Serves tokens that a tool stored in a resource file: the kinds of the file
// lexer (and custom kinds from 25 up, named by the file) with their values,
// and optionally the source line of each token from a second file.
//
// Open checks the stream against the file's memory: counts, the kinds, the
// values and every text they point to. The texts stay valid while the lexer
// is open.
#pragma once

#include "Core/TPtr32.h"
#include "File/TFileLexer.h"
#include "File/TKVZ.h"
#include "Vorlen/TString8.h"

class PLexerKVZ
{
public:
  // The data of the symbol "Main".
  struct MainHeader
  {
    Vorlen::TUINT32 m_uiUnused;
    Vorlen::TUINT32 m_uiNumCustomTokens;
    // One kind per token.
    Vorlen::TPtr32<const Vorlen::TUINT8> m_pTokenTypes;
    // One value per token of the kinds IDENT to INCLUDE, in token order.
    Vorlen::TPtr32<const Vorlen::TUINT32> m_pValues;
    Vorlen::TINT32 m_iNumTokens;
    // One text per custom kind: kind 25 + i is named by entry i.
    Vorlen::TPtr32<const Vorlen::TPtr32<const char>> m_ppCustomTokenNames;
  };

  struct Token
  {
    Vorlen::TUINT32 m_uiType;
    Vorlen::TINT32 m_iLine;
    Vorlen::TUINT32 m_uiValue;

    Vorlen::TINT32 GetInteger() const { return Vorlen::TINT32(m_uiValue); }
    Vorlen::TUINT32 GetUInteger() const { return m_uiValue; }
    Vorlen::TFLOAT GetFloat() const;
    // A custom kind's name (with a table), or the token's text; null for a
    // kind without text.
    const char* GetString(const Vorlen::TPtr32<const char>* a_ppCustomTokens) const;
  };

  PLexerKVZ();
  virtual ~PLexerKVZ();

  PLexerKVZ(const PLexerKVZ&) = delete;
  PLexerKVZ& operator=(const PLexerKVZ&) = delete;

  // Loads the token stream, and the line numbers when a second name is given.
  // False when the main file does not load or its stream is damaged.
  Vorlen::TBOOL Open(const char* a_szFileName, const char* a_szLineNumFileName);
  void Close();
  Vorlen::TBOOL IsOpen() const { return m_pMainHeader != TNULL; }

  // The kind a_iOffset tokens from the position, 0 outside the stream.
  Vorlen::TUINT32 PeekTokenType(Vorlen::TINT32 a_iOffset) const;
  Vorlen::TBOOL PeekToken(Token& a_rToken, Vorlen::TINT32 a_iOffset) const;
  Vorlen::TBOOL GetNextToken(Token& a_rToken);
  // The kind and line of the last token handed out; always false.
  Vorlen::TBOOL GetLastToken(Token& a_rToken) const;

  const char* GetTokenName(Vorlen::TUINT32 a_uiToken) const;
  const Vorlen::TPtr32<const char>* GetCustomTokenNames() const;
  Vorlen::TUINT32 GetNumCustomTokens() const { return m_pMainHeader ? m_pMainHeader->m_uiNumCustomTokens : 0; }
  Vorlen::TINT32 GetPosition() const { return m_iPosition; }
  const Vorlen::TString8& GetFileName() const { return m_oFileName; }

  // Logs "file(line) : error : message".
  void Error(const Token* a_pToken, const char* a_szMessage) const;

  static Vorlen::TBOOL HasValue(Vorlen::TUINT32 a_uiType)
  {
    return a_uiType >= Vorlen::TFileLexer::TOKEN_IDENT && a_uiType <= Vorlen::TFileLexer::TOKEN_INCLUDE;
  }

private:
  Vorlen::TBOOL CheckStream(const char** a_ppReason) const;
  void Fill(Token& a_rToken, Vorlen::TINT32 a_iIndex, Vorlen::TINT32 a_iValueIndex) const;

  Vorlen::TKVZ m_oMainKVZ;
  Vorlen::TString8 m_oFileName;
  Vorlen::TKVZ* m_pDebugDataKVZ;
  const Vorlen::TINT32* m_piLineNums;
  const MainHeader* m_pMainHeader;
  Vorlen::TINT32 m_iPosition;
  Vorlen::TINT32 m_iValueIndex;
};

static_assert(sizeof(PLexerKVZ::MainHeader) == 24);
static_assert(sizeof(PLexerKVZ::Token) == 12);
