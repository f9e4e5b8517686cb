// The file lexer: turns a text file into tokens, with a small preprocessor
// (conditional blocks on defined names, include markers, an early stop) and
// line counting. Errors are thrown to the listeners of its emitter; the token
// that follows a scanning error is an end token with line 0.
#pragma once

#include "File/TFileLexer.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TEmitter.h"
#include "Vorlen/TObject.h"

namespace Vorlen {

class TFile;

class TFileLexerUTF8 : public TObject
{
  TDECLARE_CLASS(TFileLexerUTF8, TObject)

public:
  typedef TFileLexer::Token Token;

  // What the error emitter throws: the line and the message (valid during
  // the throw only).
  struct ErrorEvent
  {
    TINT32 m_iLine;
    const char* m_szMessage;
  };
  typedef TEmitter<TFileLexerUTF8, ErrorEvent> t_ErrorEmitter;

  enum FLAGS : TUINT32
  {
    // Comments are handed out as COMMENT tokens instead of being skipped.
    FLAG_RETURN_COMMENTS = 1,
    // Every open condition is true.
    FLAG_LIVE = 2,
    // The stop directive ended the input.
    FLAG_STOPPED = 4,
    // Identifiers are turned to lower case.
    FLAG_LOWERCASE = 8,
  };

  // The longest token text.
  static constexpr TINT32 MAX_TOKEN_LENGTH = 1999;
  static constexpr TINT32 MAX_CONDITIONS = 32;

  TFileLexerUTF8();
  TFileLexerUTF8(TFile* a_pFile, TINT32 a_iLookaheadSize);
  ~TFileLexerUTF8();

  TFileLexerUTF8(const TFileLexerUTF8&) = delete;
  TFileLexerUTF8& operator=(const TFileLexerUTF8&) = delete;

  // Once per lexer: line 1, conditions reset, character lookahead filled.
  void SetFile(TFile* a_pFile);
  TFile* GetFile() const { return m_pFile; }

  // The next token (the oldest peeked one first); it becomes the current one.
  Token& GetNextToken(Token& a_rToken);
  // The token a_iOffset places ahead (0: the next) without consuming it.
  Token& PeekToken(Token& a_rToken, TINT32 a_iOffset);
  const Token& GetCurrentToken() const { return m_oCurrentToken; }

  // Consumes the next token; true when it is of the kind given.
  TBOOL Expect(TUINT32 a_uiType);
  TBOOL Expect(TUINT32 a_uiType, Token& a_rToken);

  void Define(const TPString8& a_rName);
  void Define(const char* a_szName) { Define(TPString8(a_szName)); }
  void Undefine(const TPString8& a_rName);
  void Undefine(const char* a_szName) { Undefine(TPString8(a_szName)); }
  TBOOL IsDefined(const char* a_szName) const;
  TBOOL IsDefined(const TPString8& a_rName) const { return IsDefined(a_rName.GetString()); }

  TUINT32 GetFlags() const { return m_uiFlags; }
  void SetFlags(TUINT32 a_uiFlags) { m_uiFlags = a_uiFlags; }

  TINT32 GetLine() const { return m_iLine; }
  TINT32 GetLookaheadSize() const { return m_iTokenCapacity; }

  // A byte the owner may keep here; the lexer never reads it.
  TUINT8 GetUserByte() const { return m_uiUserByte; }
  void SetUserByte(TUINT8 a_uiValue) { m_uiUserByte = a_uiValue; }

  t_ErrorEmitter& GetEmitter() { return m_oErrorEmitter; }

private:
  static constexpr TINT32 CHAR_LOOKAHEAD = 4;
  static constexpr TINT32 TEXT_BUFFER_SIZE = MAX_TOKEN_LENGTH + 1;

  void InitialiseTokens(TINT32 a_iLookaheadSize);

  // Characters: the current one and up to three ahead.
  TINT32 ReadFileChar();
  TINT32 CurChar() const { return m_piCharLookahead ? m_piCharLookahead[m_iCharRead] : -1; }
  TINT32 PeekChar(TINT32 a_iOffset) const
  {
    return m_piCharLookahead ? m_piCharLookahead[(m_iCharRead + a_iOffset) & m_iCharMask] : -1;
  }
  void Advance();
  void FillCharLookahead();

  // The token text buffer.
  void ResetText() { m_iTextLength = 0; m_bTextOverflow = TFALSE; }
  void AppendText(TINT32 a_iChar);
  const char* Text();

  void ReportError(const char* a_szMessage);
  void ReportError(TINT32 a_iLine, const char* a_szMessage);

  // Skips whitespace, comments and preprocessor lines before a token.
  void SkipToToken();
  TBOOL ProcessDirective();
  void SkipRestOfLine();
  void UpdateLive();
  void ConsumeNewline(TBOOL& a_rbLineStart, TINT32 a_iChar);

  void ScanToken(Token& a_rToken);
  void ScanIdentifier(Token& a_rToken);
  void ScanString(Token& a_rToken, TUINT32 a_uiType);
  void ScanComment(Token& a_rToken);
  void ScanNumber(Token& a_rToken);
  void ScanError(Token& a_rToken, const char* a_szMessage);
  // A lookahead ring that could not be allocated: the first token reports
  // it, as a scanning error, and the input ends.
  TBOOL LacksMemory() const;
  void ScanWithoutMemory(Token& a_rToken);

  TFile* m_pFile;
  TUINT8 m_uiUserByte;
  TUINT32 m_uiBackslashMode;

  TINT32 m_iCharLookaheadSize;
  TINT32 m_iCharMask;
  TINT32* m_piCharLookahead;
  TINT32 m_iCharRead;
  TINT32 m_iCharFill;

  TINT32 m_iLine;

  TINT32 m_iTokenCapacity;
  TINT32 m_iTokenMask;
  Token m_oCurrentToken;
  Token* m_pTokenRing;
  TINT32 m_iTokensWaiting;
  TINT32 m_iTokenRead;
  TINT32 m_iTokenWrite;

  // Entry 0 is the base (true); pushed conditions follow. Past the storage
  // they are counted only.
  TINT32 m_iConditionCount;
  TINT32 m_aiConditions[MAX_CONDITIONS];

  TArray<TPString8> m_oDefines;
  TUINT32 m_uiFlags;
  TBOOL m_bIncludeSeen;

  char m_szText[TEXT_BUFFER_SIZE];
  TINT32 m_iTextLength;
  TBOOL m_bTextOverflow;

  t_ErrorEmitter m_oErrorEmitter;
};

}  // namespace Vorlen
