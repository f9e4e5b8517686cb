// Reads text property files: sections headed "[Name]" whose bodies are
// property lists (assignments, nested blocks in braces, dotted paths, lists
// of values, localised-string references and includes), into trees.
//
// Errors are thrown as ErrorEvent records to the listeners of the reader's
// emitter; errors at a token are also logged as "file(line) : error : text".
// The first error ends the read.
#pragma once

#include "File/TFileLexerUTF8.h"
#include "Plugins/PPropertyParser/PProperties.h"
#include "Plugins/PPropertyParser/PPropertyBlock.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TListener.h"

namespace Vorlen {
class TFile;
}

class PPropertyReader : public Vorlen::TObject
{
  TDECLARE_CLASS(PPropertyReader, Vorlen::TObject)

public:
  typedef Vorlen::TFileLexerUTF8::Token Token;

  // A message: the token it is about (an end token with line 0 for the file
  // as a whole, or the lexer's line for a lexer error), the file name for
  // messages about the whole file (null otherwise), and the text. Valid
  // during the throw only.
  struct ErrorEvent
  {
    Token m_oToken;
    const char* m_szFileName;
    const char* m_szMessage;
  };
  typedef Vorlen::TEmitter<PPropertyReader, ErrorEvent> t_ErrorEmitter;

  // Limits that keep absurd input from exhausting the stack.
  static constexpr Vorlen::TINT32 MAX_NESTING = 200;
  static constexpr Vorlen::TINT32 MAX_INCLUDE_DEPTH = 32;

  PPropertyReader();
  ~PPropertyReader() override;

  PPropertyReader(const PPropertyReader&) = delete;
  PPropertyReader& operator=(const PPropertyReader&) = delete;

  // Opens a file the caller opened; the reader owns it from now on.
  virtual Vorlen::TBOOL Open(const Vorlen::TString8& a_rFileName, Vorlen::TFile* a_pFile, Vorlen::TINT32 a_iLookahead);
  // Opens a file for reading; "Can't open file" and false when it fails.
  virtual Vorlen::TBOOL Open(const Vorlen::TString8& a_rFileName, Vorlen::TINT32 a_iLookahead);
  void Close();

  Vorlen::TFileLexerUTF8* GetLexer() const { return m_pLexer; }
  const Vorlen::TString8& GetFileName() const { return m_oFileName; }
  t_ErrorEmitter& GetEmitter() { return m_oErrorEmitter; }

  // The registry keeps a reference until the reader dies.
  void RegisterBlock(PPropertyBlock* a_pBlock);

  // Reads sections to the end of the file; true when the end is reached.
  Vorlen::TBOOL ReadBlocks();

  // One property list into a new tree the caller owns; null at the end of
  // the file or when the list failed.
  PProperties* ParseProperties();
  Vorlen::TBOOL ParseProperties(PProperties* a_pProperties);

  // Opens a file and reads it whole as one property list into the tree.
  Vorlen::TBOOL Parse(const Vorlen::TString8& a_rFileName, PProperties* a_pProperties, Vorlen::TBOOL a_bLowerCase);

  // Pieces of the grammar, for blocks that read values of their own.
  Vorlen::TBOOL ParseValue(PPropertyValue& a_rValue);
  // Consumes one token and converts it.
  Vorlen::TBOOL ParseSimpleValue(PPropertyValue& a_rValue);
  Vorlen::TBOOL ParsePropertyName(Vorlen::TPString8& a_rName, Vorlen::TPString8& a_rSubName);

  // At a token: thrown and logged. About the file: thrown with the file name.
  void Error(const Token& a_rToken, const char* a_szMessage);
  void Error(const char* a_szMessage);
  // Thrown, not logged.
  void Warning(const Token& a_rToken, const char* a_szMessage);

  // The path an include names: relative to this reader's file, with ".ini"
  // added when it has no extension. Empty for an empty name.
  Vorlen::TString8 ResolveIncludePath(const Vorlen::TString8& a_rName) const;

private:
  struct BlockEntry
  {
    Vorlen::TPString8 oName;
    Vorlen::TObjectRef<PPropertyBlock> oBlock;
  };

  static Vorlen::TBOOL OnLexerError(PPropertyReader* a_pThis, Vorlen::TFileLexerUTF8* a_pLexer,
                                    Vorlen::TFileLexerUTF8::ErrorEvent* a_pEvent);

  void Throw(const Token& a_rToken, const char* a_szFileName, const char* a_szMessage);
  void ResetParse();
  Vorlen::TBOOL ParsePropertyList(PProperties* a_pProperties);
  Vorlen::TBOOL IncludeFile(const Vorlen::TString8& a_rPath, PProperties* a_pProperties, const Token& a_rToken);
  void SkipBlock();
  PPropertyBlock* FindBlock(const Vorlen::TPString8& a_rName) const;
  Vorlen::TBOOL EnterNesting(const Token& a_rToken);

  Token& Peek(Token& a_rToken, Vorlen::TINT32 a_iOffset = 0);
  Token& Next(Token& a_rToken);

  Vorlen::TString8 m_oFileName;
  Vorlen::TFile* m_pFile;
  Vorlen::TFileLexerUTF8* m_pLexer;
  Vorlen::TArray<BlockEntry> m_oBlocks;
  Vorlen::TArray<Vorlen::TINT32> m_oBlockLines;
  t_ErrorEmitter m_oErrorEmitter;
  Vorlen::TListener<PPropertyReader, Vorlen::TFileLexerUTF8, Vorlen::TFileLexerUTF8::ErrorEvent> m_oLexerListener;

  // The reader whose include made this one, for finding include cycles.
  const PPropertyReader* m_pIncludingReader;
  Vorlen::TINT32 m_iNesting;
};
