/*
 * Parses text into property trees and passes files made of "[Name]" sections to the registered
 * blocks. Open puts a lexer over the file; ReadBlocks then reads each header and calls the
 * matching block's Read, which takes the body from this reader. ParsePropertyList is the core: it
 * recurses for braces, uses ParsePropertyName and ParseValue for the parts of a statement, and
 * lets IncludeFile run a second reader into the same tree. Errors are thrown as events from the
 * emitter and end the parse with a false or null result.
 */
#include "Plugins/PPropertyParser/PPropertyReader.h"

#include "File/TFile.h"
#include "T2Locale/T2Locale.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(PPropertyReader, TObject, 0, 1)

namespace {

// The smallest lookahead the grammar needs: a value peeks two tokens.
const TINT32 kMinLookahead = 2;

TBOOL IsName(const TFileLexer::Token& a_rToken)
{
  return a_rToken.GetType() == TFileLexer::TOKEN_IDENT || a_rToken.GetType() == TFileLexer::TOKEN_STRING;
}

// The lexer hands out an end token with line 0 after a scanning error; the
// real end of the input carries its line.
TBOOL IsScanError(const TFileLexer::Token& a_rToken)
{
  return a_rToken.GetType() == TFileLexer::TOKEN_EOF && a_rToken.GetLine() == 0;
}

// Returns a temporary that lives to the end of the calling expression. It can be passed straight
// to Error or Warning, but a pointer to its text must not be kept.
TString8 Message(const char* a_szFormat, const char* a_szText)
{
  TString8 oText;
  oText.Format(a_szFormat, a_szText);
  return oText;
}

// Paths compare without regard to separators, "." and ".." segments or case.
TBOOL IsSamePath(const TString8& a_rA, const TString8& a_rB)
{
  // Makes "data/../ui/Main.ini" and "ui/main.ini" equal, so that an include cycle is found however
  // the path is spelled.
  return TFile::SimplifyPath(a_rA).CompareNoCase(TFile::SimplifyPath(a_rB).GetString()) == 0;
}

}  // namespace

PPropertyReader::PPropertyReader()
    : m_pFile(TNULL), m_pLexer(TNULL), m_oBlocks(10), m_oBlockLines(10), m_oErrorEmitter(this), m_pIncludingReader(TNULL), m_iNesting(0)
{
}

PPropertyReader::~PPropertyReader()
{
  Close();
  m_oBlocks.Clear();
}

// The reader takes over a_pFile and destroys it in Close, so the caller must not. A lookahead of 0
// or 1 is raised to 2, because ParseValue peeks at offset 1.
TBOOL PPropertyReader::Open(const TString8& a_rFileName, TFile* a_pFile, TINT32 a_iLookahead)
{
  Close();
  m_oFileName = a_rFileName;
  m_pFile = a_pFile;
  m_pLexer = new TFileLexerUTF8(a_pFile, a_iLookahead < kMinLookahead ? kMinLookahead : a_iLookahead);
  m_oLexerListener.Connect(m_pLexer->GetEmitter(), this, &PPropertyReader::OnLexerError, 0);
  return TTRUE;
}

TBOOL PPropertyReader::Open(const TString8& a_rFileName, TINT32 a_iLookahead)
{
  Close();
  // Stored before the file is created, because the error below sends m_oFileName with its event.
  m_oFileName = a_rFileName;
  TFile* pFile = TFile::Create(a_rFileName, TFILEMODE_READ);
  if (!pFile)
  {
    Error("Can't open file");
    return TFALSE;
  }
  return Open(a_rFileName, pFile, a_iLookahead);
}

// Goes from user to used: the listener leaves the lexer's emitter, then the lexer goes, then the
// file it reads from. The pointers are reset, so a second call does nothing more.
void PPropertyReader::Close()
{
  m_oLexerListener.Disconnect();
  delete m_pLexer;
  m_pLexer = TNULL;
  if (m_pFile) m_pFile->Destroy();
  m_pFile = TNULL;
}

// Keeps m_oBlocks in Comparator order, which FindBlock's binary search depends on. With A, B, B
// present, another B goes to index 3: the middle 1 is a B and moves iLow to 2, then the middle 2
// moves it to 3. Null is ignored.
void PPropertyReader::RegisterBlock(PPropertyBlock* a_pBlock)
{
  if (!a_pBlock) return;
  // After any block of the same name.
  TINT32 iLow = 0;
  TINT32 iHigh = m_oBlocks.Size();
  while (iLow < iHigh)
  {
    const TINT32 iMiddle = (iLow + iHigh) / 2;
    if (TPString8::Comparator::Compare(m_oBlocks[iMiddle].oName, a_pBlock->GetName()) <= 0)
      iLow = iMiddle + 1;
    else
      iHigh = iMiddle;
  }
  BlockEntry oEntry;
  oEntry.oName = a_pBlock->GetName();
  oEntry.oBlock = a_pBlock;
  TArray<BlockEntry>::Iterator oAt(&m_oBlocks, iLow);
  m_oBlocks.Insert(oAt, oEntry);
}

// Has to use the same comparator as RegisterBlock. It orders by pooled entry address, so a search
// by text order could miss blocks that are present.
PPropertyBlock* PPropertyReader::FindBlock(const TPString8& a_rName) const
{
  TINT32 iLow = 0;
  TINT32 iHigh = m_oBlocks.Size();
  while (iLow < iHigh)
  {
    const TINT32 iMiddle = (iLow + iHigh) / 2;
    const TINT32 iOrder = TPString8::Comparator::Compare(m_oBlocks[iMiddle].oName, a_rName);
    if (iOrder == 0) return m_oBlocks[iMiddle].oBlock;
    if (iOrder < 0)
      iLow = iMiddle + 1;
    else
      iHigh = iMiddle;
  }
  return TNULL;
}

// Tokens

PPropertyReader::Token& PPropertyReader::Peek(Token& a_rToken, TINT32 a_iOffset)
{
  if (!m_pLexer)
  {
    a_rToken.SetEOF(0);
    return a_rToken;
  }
  return m_pLexer->PeekToken(a_rToken, a_iOffset);
}

PPropertyReader::Token& PPropertyReader::Next(Token& a_rToken)
{
  if (!m_pLexer)
  {
    a_rToken.SetEOF(0);
    return a_rToken;
  }
  return m_pLexer->GetNextToken(a_rToken);
}

// Messages

void PPropertyReader::Throw(const Token& a_rToken, const char* a_szFileName, const char* a_szMessage)
{
  // The event exists only during this call and carries the caller's message pointer, so a listener
  // that needs the text later has to copy it.
  ErrorEvent oEvent;
  oEvent.m_oToken = a_rToken;
  oEvent.m_szFileName = a_szFileName;
  oEvent.m_szMessage = a_szMessage;
  m_oErrorEmitter.Throw(&oEvent);
}

// Throws the event without a file name, then logs in the form "main.ini(12) : error : text". The
// overload without a token sends the file name and does not log; Warning does not log either.
void PPropertyReader::Error(const Token& a_rToken, const char* a_szMessage)
{
  Throw(a_rToken, TNULL, a_szMessage);
  TString8 oLine;
  oLine.Format("%s(%d) : error : %s\n", m_oFileName.GetString(), a_rToken.GetLine(), a_szMessage);
  TUtil::Log(TUtil::LogType_Error, "%s", oLine.GetString());
}

void PPropertyReader::Error(const char* a_szMessage)
{
  Token oToken;
  oToken.SetEOF(0);
  Throw(oToken, m_oFileName.GetString(), a_szMessage);
}

void PPropertyReader::Warning(const Token& a_rToken, const char* a_szMessage)
{
  Throw(a_rToken, TNULL, a_szMessage);
}

TBOOL PPropertyReader::OnLexerError(PPropertyReader* a_pThis, TFileLexerUTF8*, TFileLexerUTF8::ErrorEvent* a_pEvent)
{
  Token oToken;
  oToken.SetEOF(a_pEvent->m_iLine);
  a_pThis->Throw(oToken, TNULL, a_pEvent->m_szMessage);
  return TTRUE;
}

// Sections

TBOOL PPropertyReader::ReadBlocks()
{
  for (;;)
  {
    Token oToken;
    Peek(oToken);
    if (oToken.GetType() == TFileLexer::TOKEN_EOF) return !IsScanError(oToken);

    Token oOpen;
    if (!m_pLexer->Expect(TFileLexer::TOKEN_OPENSQR, oOpen))
    {
      Error(oOpen, "Block header not found (expected '[')");
      return TFALSE;
    }
    Token oName;
    if (!m_pLexer->Expect(TFileLexer::TOKEN_IDENT, oName))
    {
      Error(oName, "Block header not found (expected identifier)");
      return TFALSE;
    }
    Token oClose;
    if (!m_pLexer->Expect(TFileLexer::TOKEN_CLOSESQR, oClose))
    {
      Error(oClose, "Block header not found (expected ']')");
      return TFALSE;
    }

    // The reference keeps the block alive while its Read runs.
    TObjectRef<PPropertyBlock> oBlock(FindBlock(oName.GetString()));
    if (!oBlock)
    {
      Warning(oOpen, Message("Unknown block labelled '%s' found -- skipping", oName.GetString().GetString()));
      SkipBlock();
      continue;
    }
    // The block has to stop at the next '[' or at the end of the file. Any other token left over
    // fails the header check in the next round.
    oBlock->Read(this);
  }
}

void PPropertyReader::SkipBlock()
{
  TINT32 iDepth = 0;
  for (;;)
  {
    Token oToken;
    Peek(oToken);
    // Tested only between statements, because a '[' inside one may belong to a sub-name, as in
    // "x[1] = 2;".
    if (oToken.GetType() == TFileLexer::TOKEN_OPENSQR || oToken.GetType() == TFileLexer::TOKEN_EOF) return;
    // One statement: up to a semicolon outside braces.
    for (;;)
    {
      Next(oToken);
      const TUINT32 uiType = oToken.GetType();
      if (uiType == TFileLexer::TOKEN_EOF) break;
      // The depth keeps inner semicolons from ending the statement: the one in "a { b = 1; }" is
      // at depth 1.
      if (uiType == TFileLexer::TOKEN_OPENBRACE) iDepth++;
      if (uiType == TFileLexer::TOKEN_CLOSEBRACE) iDepth--;
      if (uiType == TFileLexer::TOKEN_SEMI && iDepth <= 0) break;
    }
  }
}

// Property lists

void PPropertyReader::ResetParse()
{
  // A failed parse can leave open block lines and a raised nesting count. Kept, they would make
  // the next parse report an unclosed block that is not there, or reach the nesting limit early.
  m_oBlockLines.Clear();
  m_iNesting = 0;
}

// The caller gets a new tree, or null when the input is at its end, memory runs out or the parse
// fails. A partly filled tree is deleted.
PProperties* PPropertyReader::ParseProperties()
{
  Token oToken;
  if (Peek(oToken).GetType() == TFileLexer::TOKEN_EOF) return TNULL;
  ResetParse();
  PProperties* pProperties = new PProperties;
  if (!pProperties) return TNULL;
  if (!ParsePropertyList(pProperties))
  {
    delete pProperties;
    return TNULL;
  }
  return pProperties;
}

// Fills the caller's tree as it reads, so after a failure the properties added before it are still
// there. Input that is already at its end counts as a failure.
TBOOL PPropertyReader::ParseProperties(PProperties* a_pProperties)
{
  Token oToken;
  if (!a_pProperties || Peek(oToken).GetType() == TFileLexer::TOKEN_EOF) return TFALSE;
  ResetParse();
  return ParsePropertyList(a_pProperties);
}

// Needs the list to reach the real end of the file. Failures close the reader, while success
// leaves it open until the next Open, Close or the destructor. An empty file is a failure, so
// including one fails as well.
TBOOL PPropertyReader::Parse(const TString8& a_rFileName, PProperties* a_pProperties, TBOOL a_bLowerCase)
{
  if (!Open(a_rFileName, kMinLookahead)) return TFALSE;
  // Set before the first Peek here, so that it applies to the parse from its first token.
  if (a_bLowerCase) m_pLexer->SetFlags(m_pLexer->GetFlags() | TFileLexerUTF8::FLAG_LOWERCASE);
  Token oToken;
  if (!a_pProperties || Peek(oToken).GetType() == TFileLexer::TOKEN_EOF)
  {
    Close();
    return TFALSE;
  }
  ResetParse();
  if (!ParsePropertyList(a_pProperties))
  {
    Close();
    return TFALSE;
  }
  // ParsePropertyList also returns true at a token that cannot start a name, so leftover input is
  // caught here. A scanning error was reported by the lexer and gets no second message.
  if (Peek(oToken).GetType() != TFileLexer::TOKEN_EOF || IsScanError(oToken))
  {
    if (!IsScanError(oToken)) Error("Unexpected data at end of file!");
    Close();
    return TFALSE;
  }
  return TTRUE;
}

// Blocks and value lists share one count, which bounds the recursion: "a { b = {{1}}; }" reaches
// 3. Callers lower it only on success; after a failure ResetParse clears it.
TBOOL PPropertyReader::EnterNesting(const Token& a_rToken)
{
  if (m_iNesting >= MAX_NESTING)
  {
    Error(a_rToken, "Property data nested too deeply");
    return TFALSE;
  }
  m_iNesting++;
  return TTRUE;
}

// Reads statements until a closing brace, the end, or a token that cannot start a name. pCurrent
// is the tree that the running statement applies to. In "a.b = 1; c = 2;" the dot moves it into a,
// b is added there, and the end of the statement moves it back, so c goes to a_pProperties.
TBOOL PPropertyReader::ParsePropertyList(PProperties* a_pProperties)
{
  PProperties* pCurrent = a_pProperties;
  for (;;)
  {
    Token oToken;
    Peek(oToken);
    const TUINT32 uiType = oToken.GetType();

    if (uiType == TFileLexer::TOKEN_CLOSEBRACE)
    {
      if (m_oBlockLines.Size() > 0) m_oBlockLines.Pop();
      Next(oToken);
      return TTRUE;
    }
    // Has to come before the end-of-file test: a scanning error is an end token too, and would be
    // reported again as an unclosed block.
    if (IsScanError(oToken)) return TFALSE;
    if (uiType == TFileLexer::TOKEN_EOF && m_oBlockLines.Size() > 0)
    {
      TString8 oText;
      // The last entry belongs to the innermost open block, so its line is the one reported.
      oText.Format("Unexpected end of file in middle of property block (started at line %d)", m_oBlockLines[m_oBlockLines.Size() - 1]);
      Error(oToken, oText);
      m_oBlockLines.Pop();
      return TFALSE;
    }
    if (uiType == TFileLexer::TOKEN_INCLUDE)
    {
      const TString8 oPath = ResolveIncludePath(oToken.GetString().GetString8());
      if (oPath.IsEmpty())
      {
        Error(oToken, Message("Invalid #include filename '%s'", oToken.GetString().GetString()));
        return TFALSE;
      }
      // The included properties go into the list being filled, at this point in its order, so an
      // #include within braces adds to that block.
      if (!IncludeFile(oPath, a_pProperties, oToken)) return TFALSE;
      Next(oToken);
      continue;
    }
    // The token is left unread for the caller. This is how a section body ends at the '[' of the
    // next header.
    if (!IsName(oToken)) return TTRUE;

    TPString8 oName;
    TPString8 oSubName;
    if (!ParsePropertyName(oName, oSubName)) return TFALSE;
    const PProperties::PPropertyName oPropertyName(oName, oSubName);

    Token oOperator;
    Next(oOperator);
    switch (oOperator.GetType())
    {
      case TFileLexer::TOKEN_SEMI:
        // A bare "name;" is stored with a default value, so FindProperty can tell that it was
        // given.
        pCurrent->AddProperty(oPropertyName, PPropertyValue());
        pCurrent = a_pProperties;
        break;

      case TFileLexer::TOKEN_DOT:
      {
        // A path: the rest of the statement applies inside the named tree.
        PPropertyValue* pValue = pCurrent->FindProperty(oPropertyName);
        // An existing tree is reused, so "a.x = 1; a.y = 2;" builds a single a. Paths are followed
        // by this loop and not by recursion, so they do not count as nesting.
        if (pValue)
        {
          if (!pValue->GetProperties())
          {
            Error(oOperator, Message("Property '%s' is not a block", oPropertyName.GetString().GetString()));
            return TFALSE;
          }
          pCurrent = pValue->GetProperties();
        }
        else
        {
          PProperties* pTree = new PProperties(pCurrent);
          if (!pTree) return TFALSE;
          pCurrent->AddProperty(oPropertyName, PPropertyValue(pTree));
          pCurrent = pTree;
        }
        break;
      }

      case TFileLexer::TOKEN_OPENBRACE:
      {
        if (!EnterNesting(oOperator)) return TFALSE;
        m_oBlockLines.Push(oOperator.GetLine());
        PProperties* pTree = new PProperties(pCurrent);
        if (!pTree) return TFALSE;
        // Adds a new property each time, unlike a dot path, so two "a { }" blocks stay two
        // properties. The tree is attached before it is filled, so after a failure it still
        // belongs to its parent and is released with it.
        pCurrent->AddProperty(oPropertyName, PPropertyValue(pTree));
        if (!ParsePropertyList(pTree)) return TFALSE;
        m_iNesting--;
        pCurrent = a_pProperties;
        break;
      }

      case TFileLexer::TOKEN_EQUAL:
      {
        PPropertyValue oValue;
        if (!ParseValue(oValue)) return TFALSE;
        pCurrent->AddProperty(oPropertyName, oValue);
        Token oEnd;
        if (!m_pLexer->Expect(TFileLexer::TOKEN_SEMI, oEnd))
        {
          Error(oEnd, "Expected semicolon at end of property assignment");
          return TFALSE;
        }
        pCurrent = a_pProperties;
        break;
      }

      default:
        Error(oOperator, Message("Unexpected operator after property '%s'", oPropertyName.GetString().GetString()));
        return TFALSE;
    }
  }
}

TBOOL PPropertyReader::ParsePropertyName(TPString8& a_rName, TPString8& a_rSubName)
{
  Token oName;
  Next(oName);
  Token oAfter;
  Peek(oAfter);
  if (!IsName(oName))
  {
    Error(oName, "Expecting property name to be identifer");
    return TFALSE;
  }
  a_rName = oName.GetString();
  a_rSubName = TPString8();
  if (oAfter.GetType() != TFileLexer::TOKEN_OPENSQR) return TTRUE;

  Next(oAfter);
  Token oSubName;
  // Held until the ']' has been checked, so a missing bracket is reported ahead of a sub-name of
  // the wrong kind.
  Next(oSubName);
  Token oClose;
  if (!m_pLexer->Expect(TFileLexer::TOKEN_CLOSESQR, oClose))
  {
    Error(oClose, "Expected close bracket after property sub-name");
    return TFALSE;
  }
  if (IsName(oSubName))
  {
    a_rSubName = oSubName.GetString();
    return TTRUE;
  }
  if (oSubName.GetType() == TFileLexer::TOKEN_INTEGER)
  {
    TString8 oText;
    // Sub-names are kept as text, so item[3] is stored with "3". FindProperty prints an index
    // argument to the same text and so finds it.
    oText.Format("%d", oSubName.GetInteger());
    a_rSubName = TPString8(oText.GetString());
    return TTRUE;
  }
  Error(oSubName, "Expecting property subname to be identifier or integer");
  return TFALSE;
}

// The first token selects a list or a localised string, the second a property name; what remains
// is a single literal. On failure the caller must drop the value.
TBOOL PPropertyReader::ParseValue(PPropertyValue& a_rValue)
{
  Token oToken;
  Peek(oToken);

  if (oToken.GetType() == TFileLexer::TOKEN_OPENBRACE)
  {
    if (!EnterNesting(oToken)) return TFALSE;
    PProperties::PPropertyValueArray* pArray = new (std::nothrow) PProperties::PPropertyValueArray(3);
    if (!pArray) return TFALSE;
    Next(oToken);
    for (;;)
    {
      Token oNext;
      // Tested ahead of each element, so "{}" gives an empty array and "{1, 2,}" gives two
      // elements.
      if (Peek(oNext).GetType() == TFileLexer::TOKEN_CLOSEBRACE)
      {
        Next(oNext);
        break;
      }
      // The slot is added first and parsed in place. The pointer stays good because a nested list
      // pushes into its own array and not into this one.
      PPropertyValue* pElement = pArray->PushBack(PPropertyValue());
      if (!pElement || !ParseValue(*pElement))
      {
        delete pArray;
        return TFALSE;
      }
      Token oSeparator;
      Next(oSeparator);
      if (oSeparator.GetType() == TFileLexer::TOKEN_COMMA) continue;
      if (oSeparator.GetType() == TFileLexer::TOKEN_CLOSEBRACE) break;
      Error(oSeparator, "Expected a comma or close brace inside a list");
      delete pArray;
      return TFALSE;
    }
    m_iNesting--;
    // The array passes to the value here. Until then it belongs to this function, which is why the
    // failure paths above delete it.
    a_rValue.SetArray(pArray);
    return TTRUE;
  }

  if (oToken.GetType() == TFileLexer::TOKEN_DOLLAR)
  {
    Next(oToken);
    Token oID;
    Next(oID);
    if (oID.GetType() == TFileLexer::TOKEN_IDENT) return TTRUE;
    if (oID.GetType() == TFileLexer::TOKEN_INTEGER)
    {
      T2Locale* pLocale = T2Locale::GetSingleton();
      const TINT32 iID = oID.GetInteger();
      // With 10 strings the valid numbers are 0 to 9. A number outside the range, or no locale,
      // leaves the value as it was and is not a parse error.
      if (pLocale && iID >= 0 && iID < pLocale->GetNumStrings())
      {
        const TWCHAR* wszText = pLocale->GetString(iID);
        if (wszText) a_rValue.SetString(wszText);
      }
      return TTRUE;
    }
    Error(oID, "Expected identifier after '$' for localised string name");
    return TFALSE;
  }

  Token oAfter;
  // Offset 1 is the token after the value's first one. "x = item[3];" stores the name item[3]
  // itself; the property is not looked up here.
  if (Peek(oAfter, 1).GetType() == TFileLexer::TOKEN_OPENSQR)
  {
    TPString8 oName;
    TPString8 oSubName;
    if (!ParsePropertyName(oName, oSubName)) return TFALSE;
    a_rValue.SetPropertyName(PProperties::PPropertyName(oName, oSubName));
    return TTRUE;
  }

  return ParseSimpleValue(a_rValue);
}

TBOOL PPropertyReader::ParseSimpleValue(PPropertyValue& a_rValue)
{
  Token oToken;
  Next(oToken);
  switch (oToken.GetType())
  {
    // Only unquoted words become booleans. A quoted "true" arrives as a string token and stays
    // text.
    case TFileLexer::TOKEN_IDENT:
    {
      const TString8& rText = oToken.GetString().GetString8();
      if (rText == "true")
        a_rValue.SetBoolean(TTRUE);
      else if (rText == "false")
        a_rValue.SetBoolean(TFALSE);
      else
        a_rValue.SetTPString8(oToken.GetString());
      return TTRUE;
    }
    case TFileLexer::TOKEN_STRING: a_rValue.SetTPString8(oToken.GetString()); return TTRUE;
    case TFileLexer::TOKEN_INTEGER: a_rValue.SetInteger(oToken.GetInteger()); return TTRUE;
    case TFileLexer::TOKEN_UINTEGER: a_rValue.SetUINT32(oToken.GetUInteger()); return TTRUE;
    case TFileLexer::TOKEN_FLOAT: a_rValue.SetFloat(oToken.GetFloat()); return TTRUE;
    default: Error(oToken, "Expected a value"); return TFALSE;
  }
}

// Includes

TString8 PPropertyReader::ResolveIncludePath(const TString8& a_rName) const
{
  const TINT32 iLength = a_rName.Length();
  // The empty result tells ParsePropertyList that the file name is invalid.
  if (iLength == 0) return TString8();
  const TBOOL bAbsolute = iLength > 4 && a_rName[1] == ':';
  // Only a dot followed by three characters counts as an extension: "base.ini" has one,
  // "base.conf" does not.
  const TBOOL bExtension = iLength > 4 && a_rName[iLength - 4] == '.';

  const TINT32 iSlash = m_oFileName.FindReverse('/');
  const TINT32 iBackslash = m_oFileName.FindReverse('\\');
  const TINT32 iSeparator = iSlash > iBackslash ? iSlash : iBackslash;
  // The name is returned unchanged, with no ".ini" added, when it is absolute or when this
  // reader's own file name has no directory part.
  if (iSeparator < 0 || bAbsolute) return a_rName;

  // From "data/ui/main.ini" the separator is at 7, so the first 8 characters are kept and "base"
  // becomes "data/ui/base.ini".
  TString8 oPath = m_oFileName.Left(iSeparator + 1);
  oPath += a_rName;
  if (!bExtension) oPath += ".ini";
  return oPath;
}

TBOOL PPropertyReader::IncludeFile(const TString8& a_rPath, PProperties* a_pProperties, const Token& a_rToken)
{
  // A file that is already being read, by this reader or one that included
  // it, would include itself without end.
  TINT32 iDepth = 0;
  // Walks from this reader out to the first one, comparing file names, and counts the readers on
  // the way. The top file alone gives a depth of 1.
  for (const PPropertyReader* pReader = this; pReader; pReader = pReader->m_pIncludingReader, iDepth++)
  {
    if (a_rPath == pReader->m_oFileName || IsSamePath(a_rPath, pReader->m_oFileName))
    {
      Error(a_rToken, Message("Trying to nested include file '%s' inside itself", a_rPath.GetString()));
      return TFALSE;
    }
  }
  // Allows MAX_INCLUDE_DEPTH levels of includes below the top file. This also bounds the recursion
  // through Parse.
  if (iDepth > MAX_INCLUDE_DEPTH)
  {
    Error(a_rToken, Message("Include files nested too deeply at '%s'", a_rPath.GetString()));
    return TFALSE;
  }

  // The separate reader has its own lexer, block lines and nesting count, so this reader's
  // position is kept and braces have to balance within the included file.
  PPropertyReader* pReader = new (std::nothrow) PPropertyReader;
  if (!pReader) return TFALSE;
  // Set before Parse, because an #include in the new file walks this chain to find cycles.
  pReader->m_pIncludingReader = this;
  const TBOOL bRead = pReader->Parse(a_rPath, a_pProperties, TFALSE);
  delete pReader;
  if (!bRead)
  {
    // The inner reader throws its events from its own emitter. This error ties the failure to the
    // #include token in the outer file.
    Error(a_rToken, Message("Failed to parse nested include file '%s'", a_rPath.GetString()));
    return TFALSE;
  }
  return TTRUE;
}
