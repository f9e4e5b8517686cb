/*
 * Turns the characters of a file into tokens, dropping whitespace, comments and text under false
 * conditions on the way. GetNextToken and PeekToken run SkipToToken, which also carries out
 * directives, and then ScanToken, which picks a scanner by the first character. Both stages read
 * through a small ring of characters in which -1 stands for the end of the input, and the scanners
 * share one text buffer that is reset for each token. Tokens scanned ahead wait in a second ring
 * until GetNextToken takes them. A file must be set before there is anything to read.
 */
#include "File/TFileLexerUTF8.h"

#include <cmath>
#include <cstdlib>

#include "File/TFile.h"
#include "Vorlen/T2String8.h"

namespace Vorlen {

TDEFINE_CLASS(TFileLexerUTF8, TObject, 0, 1)

namespace {

// ASCII classes; negative characters (bytes 0x80 to 0xFF) belong to none.
bool FileLexerUTF8IsSpace(TINT32 a_iChar)
{
  // The range from '\t' to '\r' is codes 9 to 13, so newlines count as space too. A caller that
  // skips space and tracks lines has to look for '\n' itself.
  return a_iChar == ' ' || (a_iChar >= '\t' && a_iChar <= '\r');
}

bool IsDigit(TINT32 a_iChar)
{
  return a_iChar >= '0' && a_iChar <= '9';
}

bool IsAlpha(TINT32 a_iChar)
{
  return (a_iChar >= 'a' && a_iChar <= 'z') || (a_iChar >= 'A' && a_iChar <= 'Z');
}

bool IsXDigit(TINT32 a_iChar)
{
  return IsDigit(a_iChar) || (a_iChar >= 'a' && a_iChar <= 'f') || (a_iChar >= 'A' && a_iChar <= 'F');
}

bool StartsWithNoCase(const char* a_szText, const char* a_szPrefix)
{
  // Only as many characters as the prefix has are compared, so text after the prefix does not
  // matter.
  return T2String8::CompareNoCase(a_szText, a_szPrefix, T2String8::Length(a_szPrefix)) == 0;
}

// A float from the number text: the printed forms of infinities and NaNs
// (a digit, a point, '#' and letters: "1.#INF", "-1.#IND", "1.#QNAN") give
// those values; anything else reads as a decimal float.
TFLOAT ReadFloat(const char* a_szText)
{
  const char* pHash = T2String8::FindChar(a_szText, '#');
  if (pHash)
  {
    // The sign stands at the front of the text, while the kind is read from behind the '#', so the
    // two are looked up separately.
    const bool bNegative = a_szText[0] == '-';
    const char* szKind = pHash + 1;
    if (StartsWithNoCase(szKind, "INF")) return bNegative ? -INFINITY : INFINITY;
    if (StartsWithNoCase(szKind, "IND") || StartsWithNoCase(szKind, "QNAN") || StartsWithNoCase(szKind, "SNAN") ||
        StartsWithNoCase(szKind, "NAN"))
      return bNegative ? -NAN : NAN;
  }
  // strtof stops at the first character it cannot use, so a '#' with an unknown kind still yields
  // the number before it: "1.#ABC" reads as 1.
  return std::strtof(a_szText, TNULL);
}

TUINT32 ReadUnsigned(const char* a_szText, int a_iBase)
{
  // The text is read in 64 bits and cut to the low 32. "4294967297" gives 1, and "-5" gives
  // 4294967291, because strtoull negates after reading the digits.
  return TUINT32(std::strtoull(a_szText, TNULL, a_iBase));
}

// The token ring wraps its indices with a mask, which works only for a power of two. A size of 5
// becomes 8, and zero or a negative size becomes 1. The bound in the loop stops the shift at
// 0x40000000, before it could reach the sign bit.
TINT32 RoundUpToPowerOfTwo(TINT32 a_iValue)
{
  TINT32 iSize = 1;
  while (iSize < a_iValue && iSize < 0x40000000) iSize <<= 1;
  return iSize;
}

}  // namespace

// Leaves a usable lexer without a file: the ring holds one token, and until SetFile is called the
// input reads as ended.
TFileLexerUTF8::TFileLexerUTF8()
    : m_pFile(TNULL),
      m_uiUserByte(0),
      m_uiBackslashMode(0),
      m_iCharLookaheadSize(0),
      m_iCharMask(0),
      m_piCharLookahead(TNULL),
      m_iCharRead(0),
      m_iCharFill(0),
      m_iLine(1),
      m_iTokenCapacity(0),
      m_iTokenMask(0),
      m_pTokenRing(TNULL),
      m_iTokensWaiting(0),
      m_iTokenRead(0),
      m_iTokenWrite(0),
      m_iConditionCount(0),
      m_oDefines(10),
      m_uiFlags(FLAG_LIVE),
      m_bIncludeSeen(TFALSE),
      m_iTextLength(0),
      m_bTextOverflow(TFALSE),
      m_oErrorEmitter(this)
{
  // The entries above the base stay unset here; each is written when its condition is pushed.
  m_aiConditions[0] = 1;
  m_szText[0] = '\0';
  InitialiseTokens(1);
  Define("VORLEN_SKU_WINDOWS");
}

// The delegated constructor has already made a ring of one token, which InitialiseTokens frees and
// replaces with one of the requested size.
TFileLexerUTF8::TFileLexerUTF8(TFile* a_pFile, TINT32 a_iLookaheadSize) : TFileLexerUTF8()
{
  InitialiseTokens(a_iLookaheadSize);
  SetFile(a_pFile);
}

// Frees the two rings only. The file belongs to the caller and is not closed here.
TFileLexerUTF8::~TFileLexerUTF8()
{
  delete[] m_piCharLookahead;
  delete[] m_pTokenRing;
}

// Replaces the token ring and forgets all tokens waiting in it, so characters already scanned into
// those tokens are not read again.
void TFileLexerUTF8::InitialiseTokens(TINT32 a_iLookaheadSize)
{
  delete[] m_pTokenRing;
  m_iTokenCapacity = RoundUpToPowerOfTwo(a_iLookaheadSize);
  m_iTokenMask = m_iTokenCapacity - 1;
  m_pTokenRing = new (std::nothrow) Token[m_iTokenCapacity];
  if (!m_pTokenRing)
  {
    // With the ring missing, LacksMemory turns true and the token calls stay away from the null
    // pointer.
    m_iTokenCapacity = 0;
    m_iTokenMask = 0;
  }
  m_iTokensWaiting = 0;
  m_iTokenRead = 0;
  m_iTokenWrite = 0;
}

void TFileLexerUTF8::SetFile(TFile* a_pFile)
{
  // Defines, peeked tokens and the flags other than FLAG_LIVE are left as they are. The file has
  // to outlive the reading, since characters are fetched from it as the lexer advances.
  m_pFile = a_pFile;
  TASSERT(m_pFile != TNULL);
  TASSERT(m_piCharLookahead == TNULL);
  m_iLine = 1;
  m_iConditionCount = 0;
  m_aiConditions[0] = 1;
  m_uiFlags |= FLAG_LIVE;
  m_bIncludeSeen = TFALSE;
  FillCharLookahead();
}

void TFileLexerUTF8::FillCharLookahead()
{
  // A second file reuses the ring. Without one the lexer reads nothing and
  // its first token reports the failure.
  if (!m_piCharLookahead)
  {
    m_piCharLookahead = new (std::nothrow) TINT32[CHAR_LOOKAHEAD];
    if (!m_piCharLookahead) return;
    m_iCharLookaheadSize = CHAR_LOOKAHEAD;
    m_iCharMask = CHAR_LOOKAHEAD - 1;
  }
  // The ring is filled completely before the first look at it, because CurChar and PeekChar do no
  // check of how much has been read.
  m_iCharRead = 0;
  m_iCharFill = 0;
  for (TINT32 i = 0; i < m_iCharLookaheadSize; i++) m_piCharLookahead[i] = ReadFileChar();

  // A UTF-8 byte-order mark is not text.
  if (CurChar() == -17 && PeekChar(1) == -69 && PeekChar(2) == -65)
  {
    // Each Advance also fetches a new character, so the ring is full again after the three bytes
    // are dropped.
    Advance();
    Advance();
    Advance();
  }
}

TINT32 TFileLexerUTF8::ReadFileChar()
{
  if (!m_pFile || (m_uiFlags & FLAG_STOPPED)) return -1;
  // The cast to a signed byte makes 0x80 to 0xFF negative whether or not plain char is signed. The
  // byte 0xEF arrives as -17, which is the form the byte-order mark test expects.
  return TINT32(TINT8(m_pFile->GetCChar()));
}

// Puts the new character into the slot of the one being left and then moves on, so that slot
// becomes the farthest lookahead. With four slots and the read index at 3, slot 3 is refilled and
// the index wraps to 0.
void TFileLexerUTF8::Advance()
{
  if (!m_piCharLookahead) return;
  m_piCharLookahead[m_iCharRead] = ReadFileChar();
  m_iCharFill = m_iCharRead;
  m_iCharRead = (m_iCharRead + 1) & m_iCharMask;
}

void TFileLexerUTF8::AppendText(TINT32 a_iChar)
{
  // Characters over the limit are dropped but the scanners keep consuming, so an overlong token is
  // passed as a whole and reported once at its end. The buffer has one byte more than the limit,
  // which Text needs for the terminator.
  if (m_iTextLength >= MAX_TOKEN_LENGTH)
  {
    m_bTextOverflow = TTRUE;
    return;
  }
  m_szText[m_iTextLength++] = char(a_iChar);
}

// The result points into the shared buffer and holds only until the next ResetText or AppendText.
const char* TFileLexerUTF8::Text()
{
  m_szText[m_iTextLength] = '\0';
  return m_szText;
}

void TFileLexerUTF8::ReportError(const char* a_szMessage)
{
  ReportError(m_iLine, a_szMessage);
}

void TFileLexerUTF8::ReportError(TINT32 a_iLine, const char* a_szMessage)
{
  // The event lives on the stack, so a listener that wants the message later has to copy it.
  ErrorEvent oEvent = {a_iLine, a_szMessage};
  m_oErrorEmitter.Throw(&oEvent);
}

// Any character but a newline clears the line start, spaces and tabs included. An indented '#' is
// therefore not taken as a directive.
void TFileLexerUTF8::ConsumeNewline(TBOOL& a_rbLineStart, TINT32 a_iChar)
{
  if (a_iChar == '\n')
  {
    m_iLine++;
    a_rbLineStart = TTRUE;
  }
  else
  {
    a_rbLineStart = TFALSE;
  }
}

// Stops in front of the newline and leaves it unread, so that SkipToToken counts the line and sees
// the line start that a directive on the next line needs.
void TFileLexerUTF8::SkipRestOfLine()
{
  while (CurChar() != '\n' && CurChar() != -1) Advance();
}

// Works the flag out afresh from all open conditions: with entries 1 and 0 the text is dead, and
// an #else that flips the second to 1 revives it. Conditions beyond the storage make it dead until
// enough #endif lines bring the count back. SetFlags replaces the whole word, so a caller adding a
// flag has to keep this bit.
void TFileLexerUTF8::UpdateLive()
{
  TBOOL bLive = m_iConditionCount < MAX_CONDITIONS;
  for (TINT32 i = 1; bLive && i <= m_iConditionCount; i++) bLive = m_aiConditions[i] != 0;
  if (bLive)
    m_uiFlags |= FLAG_LIVE;
  else
    m_uiFlags &= ~TUINT32(FLAG_LIVE);
}

void TFileLexerUTF8::SkipToToken()
{
  for (;;)
  {
    // Starts false in each pass, so only a newline consumed in this pass can make a '#' into a
    // directive.
    TBOOL bLineStart = TFALSE;
    while (FileLexerUTF8IsSpace(CurChar()))
    {
      ConsumeNewline(bLineStart, CurChar());
      Advance();
    }

    if (!(m_uiFlags & FLAG_LIVE))
    {
      // Dead text: only a directive at the start of a line matters.
      for (;;)
      {
        const TINT32 iChar = CurChar();
        // An open condition at the end of the input is not reported; ScanToken simply finds the
        // end.
        if (iChar == -1) return;
        if (iChar == '#' && bLineStart) break;
        ConsumeNewline(bLineStart, iChar);
        Advance();
      }
    }

    if (CurChar() == '#' && bLineStart)
    {
      // On false the loop goes round again, since the directive may have switched the text between
      // live and dead.
      if (ProcessDirective()) return;
      continue;
    }

    // With comments returned, the '/' is left in place for ScanComment.
    if ((m_uiFlags & FLAG_RETURN_COMMENTS) || CurChar() != '/') return;

    if (PeekChar(1) == '/')
    {
      SkipRestOfLine();
      continue;
    }
    if (PeekChar(1) != '*') return;

    Advance();
    Advance();
    TINT32 iDepth = 1;
    while (iDepth > 0)
    {
      const TINT32 iChar = CurChar();
      if (iChar == -1)
      {
        ReportError("Unterminated block comment /* ... */");
        return;
      }
      if (iChar == '/' && PeekChar(1) == '*')
      {
        iDepth++;
        Advance();
        Advance();
      }
      else if (iChar == '*' && PeekChar(1) == '/')
      {
        iDepth--;
        Advance();
        Advance();
      }
      else
      {
        // Newlines inside a comment have to be counted here, as the whitespace loop never sees
        // them.
        if (iChar == '\n') m_iLine++;
        Advance();
      }
    }
  }
}

// Handles the directive at the current '#'. True when skipping must return
// (the input stopped, or an include follows).
TBOOL TFileLexerUTF8::ProcessDirective()
{
  Advance();
  ResetText();
  while (CurChar() != -1 && !FileLexerUTF8IsSpace(CurChar()))
  {
    AppendText(CurChar());
    Advance();
  }
  // The word is taken out of the text buffer because the name of a condition is read into the same
  // buffer next.
  const TString8 oWord(Text());
  const TBOOL bLive = (m_uiFlags & FLAG_LIVE) != 0;

  if (oWord == "ifdef" || oWord == "ifndef")
  {
    while (CurChar() == ' ' || CurChar() == '\t') Advance();
    ResetText();
    while (CurChar() != -1 && !FileLexerUTF8IsSpace(CurChar()))
    {
      AppendText(CurChar());
      Advance();
    }
    // A name needs some whitespace after it. One that runs into the end of the input is an error
    // and pushes no condition.
    if (CurChar() == -1)
    {
      ReportError("Unexpected EOF while processing preprocessor directive");
      return TFALSE;
    }
    TBOOL bResult = IsDefined(Text());
    if (oWord == "ifndef") bResult = !bResult;
    // The condition is pushed in dead text as well, so that its #endif does not close an outer
    // one. Entries 1 to 31 are stored; the 32nd open condition is reported once and only counted,
    // like deeper ones.
    m_iConditionCount++;
    if (m_iConditionCount < MAX_CONDITIONS)
      m_aiConditions[m_iConditionCount] = bResult ? 1 : 0;
    else if (m_iConditionCount == MAX_CONDITIONS)
      ReportError("Preprocessor conditions nested too deeply");
  }
  else if (oWord == "else")
  {
    if (m_iConditionCount == 0)
    {
      ReportError("Unexpected #else directive");
      return TFALSE;
    }
    // Only the innermost entry is flipped. An outer false condition keeps the text dead in both
    // branches, because UpdateLive looks at all of them.
    if (m_iConditionCount < MAX_CONDITIONS) m_aiConditions[m_iConditionCount] = !m_aiConditions[m_iConditionCount];
  }
  else if (oWord == "endif")
  {
    if (m_iConditionCount == 0)
    {
      ReportError("Unexpected #endif directive");
      return TFALSE;
    }
    m_iConditionCount--;
  }
  else if (oWord == "stop")
  {
    if (!bLive) return TFALSE;
    // The input ends here; tokens already scanned came before it and stay.
    m_uiFlags |= FLAG_STOPPED;
    // The flag alone stops later reads, but the ring still holds characters fetched before it was
    // set. Overwriting them makes CurChar return -1 at once.
    for (TINT32 i = 0; i < m_iCharLookaheadSize; i++) m_piCharLookahead[i] = -1;
    return TTRUE;
  }
  else if (oWord == "include")
  {
    // An include inside a false condition is skipped with its text.
    if (!bLive)
    {
      SkipRestOfLine();
      return TFALSE;
    }
    while (CurChar() == ' ' || CurChar() == '\t') Advance();
    // The rest of the line is not skipped: the next character should be the opening quote, and
    // this mark tells ScanToken to read it as a file name.
    m_bIncludeSeen = TTRUE;
    return TTRUE;
  }
  else
  {
    char szMessage[TEXT_BUFFER_SIZE + 64];
    T2String8::Format(szMessage, sizeof(szMessage), "Unknown preprocessor command '#%s'", oWord.GetString());
    ReportError(szMessage);
    return TFALSE;
  }

  UpdateLive();
  SkipRestOfLine();
  return TFALSE;
}

void TFileLexerUTF8::ScanError(Token& a_rToken, const char* a_szMessage)
{
  ReportError(a_szMessage);
  a_rToken.SetEOF(0);
}

TBOOL TFileLexerUTF8::LacksMemory() const
{
  // A missing character ring counts only once a file is set, since before that none has been asked
  // for.
  return !m_pTokenRing || (m_pFile && !m_piCharLookahead);
}

void TFileLexerUTF8::ScanWithoutMemory(Token& a_rToken)
{
  // Reported once; the input has ended from then on.
  if (m_uiFlags & FLAG_STOPPED)
  {
    a_rToken.SetEOF(m_iLine);
    return;
  }
  // The flag is set before the error is thrown, so a listener that asks for another token gets a
  // plain end instead of a second report.
  m_uiFlags |= FLAG_STOPPED;
  ScanError(a_rToken, "Out of memory for the lookahead");
}

void TFileLexerUTF8::ScanToken(Token& a_rToken)
{
  // Tokens are reused, both the caller's and those in the ring, so the old string and number are
  // cleared before a scanner fills in its own.
  a_rToken.SetString(TPString8());
  a_rToken.SetUInteger(0);

  const TINT32 iChar = CurChar();
  if ((m_uiFlags & FLAG_STOPPED) || iChar == -1)
  {
    m_bIncludeSeen = TFALSE;
    a_rToken.SetEOF(m_iLine);
    return;
  }

  if (m_bIncludeSeen)
  {
    m_bIncludeSeen = TFALSE;
    if (iChar != '"')
    {
      // The offending character is not consumed. With the include mark already cleared, the next
      // call scans it as an ordinary token.
      ScanError(a_rToken, "Have #include without quoted file name");
      return;
    }
    ScanString(a_rToken, TFileLexer::TOKEN_INCLUDE);
    return;
  }

  if ((m_uiFlags & FLAG_RETURN_COMMENTS) && iChar == '/' && (PeekChar(1) == '/' || PeekChar(1) == '*'))
  {
    ScanComment(a_rToken);
    return;
  }

  if (IsAlpha(iChar) || iChar == '_')
  {
    ScanIdentifier(a_rToken);
    return;
  }

  // A '-' goes to ScanNumber, which turns it into a HYPHEN token if no digits follow. A '.' goes
  // there only with a digit behind it and is a DOT token otherwise.
  if (IsDigit(iChar) || iChar == '-' || (iChar == '.' && IsDigit(PeekChar(1))))
  {
    ScanNumber(a_rToken);
    return;
  }

  if (iChar == '"')
  {
    ScanString(a_rToken, TFileLexer::TOKEN_STRING);
    return;
  }

  TUINT32 uiType;
  switch (iChar)
  {
    case ';': uiType = TFileLexer::TOKEN_SEMI; break;
    case ':': uiType = TFileLexer::TOKEN_COLON; break;
    case ',': uiType = TFileLexer::TOKEN_COMMA; break;
    case '.': uiType = TFileLexer::TOKEN_DOT; break;
    case '*': uiType = TFileLexer::TOKEN_ASTERISK; break;
    case '$': uiType = TFileLexer::TOKEN_DOLLAR; break;
    case '[': uiType = TFileLexer::TOKEN_OPENSQR; break;
    case ']': uiType = TFileLexer::TOKEN_CLOSESQR; break;
    case '{': uiType = TFileLexer::TOKEN_OPENBRACE; break;
    case '}': uiType = TFileLexer::TOKEN_CLOSEBRACE; break;
    case '(': uiType = TFileLexer::TOKEN_OPENPAREN; break;
    case ')': uiType = TFileLexer::TOKEN_CLOSEPAREN; break;
    case '<': uiType = TFileLexer::TOKEN_LESSTHAN; break;
    case '>': uiType = TFileLexer::TOKEN_GREATERTHAN; break;
    case '=': uiType = TFileLexer::TOKEN_EQUAL; break;
    case '!': uiType = TFileLexer::TOKEN_EXCLAMATION; break;
    case '#':
      Advance();
      ScanError(a_rToken, "Found '#' in wrong place.  '#ifdef' statements must be at the start of a new line.");
      return;
    default:
    {
      char szMessage[128];
      T2String8::Format(szMessage, sizeof(szMessage), "Invalid character 0x%04x '%c'", iChar, iChar);
      // The character is consumed before the error, so the next call gets past it. Bytes from 0x80
      // up end here too unless they stand inside a string or comment.
      Advance();
      ScanError(a_rToken, szMessage);
      return;
    }
  }
  Advance();
  a_rToken.SetType(uiType);
  a_rToken.SetLine(m_iLine);
}

void TFileLexerUTF8::ScanIdentifier(Token& a_rToken)
{
  ResetText();
  const TBOOL bLower = (m_uiFlags & FLAG_LOWERCASE) != 0;
  for (TINT32 iChar = CurChar(); IsAlpha(iChar) || IsDigit(iChar) || iChar == '_'; iChar = CurChar())
  {
    // Only the local copy changes; the loop fetches the next character from the ring after
    // Advance.
    if (bLower && iChar >= 'A' && iChar <= 'Z') iChar += 'a' - 'A';
    AppendText(iChar);
    Advance();
  }
  if (m_bTextOverflow)
  {
    ScanError(a_rToken, "Token longer than 1999 characters");
    return;
  }
  a_rToken.SetType(TFileLexer::TOKEN_IDENT);
  a_rToken.SetString(TPString8(Text()));
  a_rToken.SetLine(m_iLine);
}

// Reads from the opening quote to the closing one. Newlines are allowed inside, and the token gets
// the line on which the string ends.
void TFileLexerUTF8::ScanString(Token& a_rToken, TUINT32 a_uiType)
{
  ResetText();
  Advance();
  for (;;)
  {
    TINT32 iChar = CurChar();
    if (iChar == -1)
    {
      ScanError(a_rToken, "Unterminated string");
      return;
    }
    Advance();
    if (iChar == '"') break;
    if (iChar == '\\' && m_uiBackslashMode == 0)
    {
      iChar = CurChar();
      if (iChar == -1)
      {
        ScanError(a_rToken, "Unterminated string");
        return;
      }
      Advance();
      if (iChar == '\n')
        m_iLine++;
      else if (iChar == 'n')
        iChar = '\n';
    }
    else if (iChar == '\n')
    {
      m_iLine++;
    }
    AppendText(iChar);
  }
  if (m_bTextOverflow)
  {
    ScanError(a_rToken, "Token longer than 1999 characters");
    return;
  }
  a_rToken.SetType(a_uiType);
  a_rToken.SetString(TPString8(Text()));
  a_rToken.SetLine(m_iLine);
}

void TFileLexerUTF8::ScanComment(Token& a_rToken)
{
  ResetText();
  if (PeekChar(1) == '/')
  {
    Advance();
    Advance();
    // Stopping at '\r' as well keeps it out of the text when lines end in "\r\n".
    while (CurChar() != -1 && CurChar() != '\n' && CurChar() != '\r')
    {
      AppendText(CurChar());
      Advance();
    }
  }
  else
  {
    Advance();
    Advance();
    TINT32 iDepth = 1;
    while (iDepth > 0)
    {
      const TINT32 iChar = CurChar();
      if (iChar == -1)
      {
        ScanError(a_rToken, "Unterminated block comment /* ... */");
        return;
      }
      if (iChar == '/' && PeekChar(1) == '*')
      {
        iDepth++;
        // The outer marks are not part of the text, but an inner opening mark is kept.
        AppendText('/');
        AppendText('*');
        Advance();
        Advance();
      }
      else if (iChar == '*' && PeekChar(1) == '/')
      {
        iDepth--;
        Advance();
        Advance();
      }
      else
      {
        if (iChar == '\n') m_iLine++;
        AppendText(iChar);
        Advance();
      }
    }
  }
  if (m_bTextOverflow)
  {
    ScanError(a_rToken, "Token longer than 1999 characters");
    return;
  }
  a_rToken.SetType(TFileLexer::TOKEN_COMMENT);
  a_rToken.SetString(TPString8(Text()));
  a_rToken.SetLine(m_iLine);
}

// Collects the characters of a number while noting its form in flags, and converts only at the
// end. The prefix, the suffixes 'f' and 'u' and the like are consumed without being stored, so the
// text suits the conversion.
void TFileLexerUTF8::ScanNumber(Token& a_rToken)
{
  ResetText();
  const TINT32 iFirst = CurChar();
  TBOOL bDigits = !(iFirst == '-' || iFirst == '.');
  TBOOL bHex = TFALSE;
  TBOOL bFloat = TFALSE;
  TBOOL bUnsigned = TFALSE;
  TBOOL bPoint = TFALSE;

  if (iFirst == '.')
  {
    // Gives the text a leading zero: ".5" is stored as "0.5".
    AppendText('0');
    bFloat = TTRUE;
    bPoint = TTRUE;
  }
  AppendText(iFirst);
  Advance();

  if (CurChar() == 'x' || CurChar() == 'X')
  {
    // Drops the character before the 'x', so "0x1F" leaves "1F", which reads as 31 in base 16.
    // Without a hex digit after it the 'x' stays unread: "-x" becomes a HYPHEN token, and the
    // identifier follows.
    ResetText();
    bHex = TTRUE;
    if (IsXDigit(PeekChar(1)))
    {
      Advance();
      while (IsXDigit(CurChar()))
      {
        AppendText(CurChar());
        Advance();
      }
      bDigits = TTRUE;
      if (CurChar() == 'u')
      {
        Advance();
        bUnsigned = TTRUE;
      }
    }
  }
  else
  {
    while (IsDigit(CurChar()) || CurChar() == '.')
    {
      if (CurChar() == '.')
      {
        if (bPoint)
        {
          Advance();
          ScanError(a_rToken, "Floating point number has multiple decimal places");
          return;
        }
        bPoint = TTRUE;
        bFloat = TTRUE;
      }
      else
      {
        bDigits = TTRUE;
      }
      AppendText(CurChar());
      Advance();
    }

    if (bDigits)
    {
      if (CurChar() == 'f')
      {
        Advance();
        bFloat = TTRUE;
      }
      else if (CurChar() == 'u')
      {
        Advance();
        bUnsigned = TTRUE;
      }
      else if (CurChar() == 'e' || CurChar() == 'E')
      {
        AppendText(CurChar());
        Advance();
        // The sign is required: "1e+3" reads as 1000, while "1e3" is an error.
        if (CurChar() != '+' && CurChar() != '-')
        {
          ScanError(a_rToken, "Exponential number not of form e+ or e-");
          return;
        }
        AppendText(CurChar());
        Advance();
        while (IsDigit(CurChar()))
        {
          AppendText(CurChar());
          Advance();
        }
        bFloat = TTRUE;
        if (CurChar() == 'f') Advance();
      }
    }

    // Takes the printed infinities and NaNs, such as "1.#INF". The letters are stored with the '#'
    // because ReadFloat picks the value by them.
    if (CurChar() == '#')
    {
      AppendText('#');
      Advance();
      while (IsAlpha(CurChar()))
      {
        AppendText(CurChar());
        Advance();
      }
      bFloat = TTRUE;
    }
  }

  if (m_bTextOverflow)
  {
    ScanError(a_rToken, "Token longer than 1999 characters");
    return;
  }

  const char* szText = Text();
  if (!bDigits)
  {
    a_rToken.SetType(TFileLexer::TOKEN_HYPHEN);
  }
  else if (bUnsigned)
  {
    a_rToken.SetType(TFileLexer::TOKEN_UINTEGER);
    a_rToken.SetUInteger(ReadUnsigned(szText, bHex ? 16 : 10));
  }
  else if (bHex)
  {
    a_rToken.SetType(TFileLexer::TOKEN_INTEGER);
    // The bits are kept and seen as signed, so "0xFFFFFFFF" gives -1.
    a_rToken.SetInteger(TINT32(ReadUnsigned(szText, 16)));
  }
  else if (bFloat)
  {
    a_rToken.SetType(TFileLexer::TOKEN_FLOAT);
    a_rToken.SetFloat(ReadFloat(szText));
  }
  else
  {
    // 32-bit accumulation: out-of-range values wrap.
    const TBOOL bNegative = szText[0] == '-';
    TUINT32 uiValue = 0;
    for (const char* p = szText + (bNegative ? 1 : 0); IsDigit(*p); p++) uiValue = uiValue * 10u + TUINT32(*p - '0');
    a_rToken.SetType(TFileLexer::TOKEN_INTEGER);
    // Negating in unsigned arithmetic avoids signed overflow at the lowest value: "-2147483648"
    // collects 2147483648, and 0u minus that has the same bits, which are the wanted integer.
    a_rToken.SetInteger(TINT32(bNegative ? 0u - uiValue : uiValue));
  }
  a_rToken.SetLine(m_iLine);
}

// Serves peeked tokens first to keep the order of the input. With none waiting it scans straight
// into the caller's token and leaves the ring alone.
TFileLexerUTF8::Token& TFileLexerUTF8::GetNextToken(Token& a_rToken)
{
  if (LacksMemory())
    ScanWithoutMemory(a_rToken);
  else if (m_iTokensWaiting > 0)
  {
    a_rToken = m_pTokenRing[m_iTokenRead];
    m_iTokenRead = (m_iTokenRead + 1) & m_iTokenMask;
    m_iTokensWaiting--;
  }
  else
  {
    SkipToToken();
    ScanToken(a_rToken);
  }
  m_oCurrentToken = a_rToken;
  return a_rToken;
}

// Scans until enough tokens wait and copies one out, leaving all of them in the ring. The peeked
// token also becomes the current one, and GetLine may already be ahead of it, so the token's own
// line is the one to use.
TFileLexerUTF8::Token& TFileLexerUTF8::PeekToken(Token& a_rToken, TINT32 a_iOffset)
{
  if (LacksMemory())
  {
    ScanWithoutMemory(a_rToken);
    m_oCurrentToken = a_rToken;
    return a_rToken;
  }
  // Offsets below the capacity never make the loop overwrite an unread token, since at most
  // a_iOffset + 1 tokens then need to wait.
  if (!TVERIFY(a_iOffset >= 0 && a_iOffset < m_iTokenCapacity))
  {
    a_rToken.SetEOF(0);
    return a_rToken;
  }
  while (m_iTokensWaiting <= a_iOffset)
  {
    SkipToToken();
    ScanToken(m_pTokenRing[m_iTokenWrite]);
    m_iTokenWrite = (m_iTokenWrite + 1) & m_iTokenMask;
    m_iTokensWaiting++;
  }
  // With a capacity of 4, a read index of 3 and an offset of 2, the slot is 5 & 3, which is 1.
  a_rToken = m_pTokenRing[(m_iTokenRead + a_iOffset) & m_iTokenMask];
  m_oCurrentToken = a_rToken;
  return a_rToken;
}

// The token is consumed even when its type differs. A caller that wants to try another type has to
// peek instead.
TBOOL TFileLexerUTF8::Expect(TUINT32 a_uiType)
{
  Token oToken;
  return GetNextToken(oToken).GetType() == a_uiType;
}

TBOOL TFileLexerUTF8::Expect(TUINT32 a_uiType, Token& a_rToken)
{
  return GetNextToken(a_rToken).GetType() == a_uiType;
}

// Keeps the array sorted and free of duplicates: a name already there ends the search, and
// otherwise iLow stops at the place where the new one belongs.
void TFileLexerUTF8::Define(const TPString8& a_rName)
{
  // Binary search on the pooled entries' identities.
  TINT32 iLow = 0;
  TINT32 iHigh = m_oDefines.Size();
  while (iLow < iHigh)
  {
    const TINT32 iMiddle = (iLow + iHigh) / 2;
    const TINT32 iOrder = TPString8::Comparator::Compare(m_oDefines[iMiddle], a_rName);
    if (iOrder == 0) return;
    if (iOrder < 0)
      iLow = iMiddle + 1;
    else
      iHigh = iMiddle;
  }
  TArray<TPString8>::Iterator oAt(&m_oDefines, iLow);
  m_oDefines.Insert(oAt, a_rName);
}

void TFileLexerUTF8::Undefine(const TPString8& a_rName)
{
  for (TINT32 i = 0; i < m_oDefines.Size(); i++)
  {
    if (m_oDefines[i] != a_rName) continue;
    // Closes the gap by shifting rather than swapping in the last entry, because Define's binary
    // search needs the order kept. Removing B from A, B, C gives A, C, C before the last place is
    // popped.
    for (TINT32 j = i; j + 1 < m_oDefines.Size(); j++) m_oDefines[j] = m_oDefines[j + 1];
    // The last place leaves the array holding nothing.
    *m_oDefines.Pop() = TPString8();
    return;
  }
}

TBOOL TFileLexerUTF8::IsDefined(const char* a_szName) const
{
  if (!a_szName) a_szName = "";
  // Compares the text of each entry in turn, so a plain string can be looked up although the array
  // is ordered by Comparator and not by this comparison.
  for (TINT32 i = 0; i < m_oDefines.Size(); i++)
    if (T2String8::Compare(m_oDefines[i].GetString(), a_szName) == 0) return TTRUE;
  return TFALSE;
}

}  // namespace Vorlen
