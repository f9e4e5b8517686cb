/*
 * Feeds short texts to the UTF-8 lexer and compares the tokens, line numbers and error messages
 * that come out. A Lexing ties together the text file, the lexer and a listener, so a test gets a
 * fresh lexer for each text. Next and All pull tokens, and while they do, the lexer's emitter
 * calls OnError, which collects the messages. Errors therefore arrive beside the tokens and not in
 * them: a test that expects none has to check Errors() itself. Many tests turn the stream into
 * words such as "IDENT:a" and compare whole vectors, which fixes the count and the order of the
 * tokens as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "File/TFileLexerUTF8.h"
#include "Vorlen/TListener.h"
#include "support/TAssertCounter.h"
#include "support/TFullHeapScope.h"
#include "support/TStringPoolScope.h"
#include "support/TTextFile.h"

using namespace Vorlen;
using testsupport::TTextFile;

namespace {

typedef TFileLexer::Token Token;

// One call of OnError. The message is copied into a std::string, so it stays readable after the
// event is gone.
struct Error
{
  int iLine;
  std::string oMessage;
};

// A lexer over a text with its errors recorded.
class Lexing
{
public:
  // The listener is connected last, so an error is recorded only if it is reported after
  // construction. The test with the huge lookahead depends on this: its failure has to be reported
  // at the first read.
  explicit Lexing(const std::string& a_rText, TUINT32 a_uiExtraFlags = 0, TINT32 a_iLookahead = 2)
      : m_oFile(a_rText), m_oLexer(&m_oFile, a_iLookahead)
  {
    // The flags are added to those the lexer starts with. A new lexer has FLAG_LIVE set, as the
    // test Defines checks, and a plain assignment would clear it.
    m_oLexer.SetFlags(m_oLexer.GetFlags() | a_uiExtraFlags);
    m_oListener.Connect(m_oLexer.GetEmitter(), this, &Lexing::OnError, 0);
  }
  // The lexer without its file until SetFile.
  struct NoFileYet
  {
  };
  // The lexer is default-built here, so its lookahead is 1 and not the 2 of the other constructor.
  // The listener is connected before SetFile, so errors reported while the file is attached would
  // be recorded too.
  Lexing(const std::string& a_rText, NoFileYet) : m_oFile(a_rText) { m_oListener.Connect(m_oLexer.GetEmitter(), this, &Lexing::OnError, 0); }
  void SetFile() { m_oLexer.SetFile(&m_oFile); }

  Token Next()
  {
    Token oToken;
    m_oLexer.GetNextToken(oToken);
    return oToken;
  }

  // Every token up to and with the first EOF.
  std::vector<Token> All()
  {
    // The cap of 10000 keeps a lexer that never reaches its end from hanging the test; the last
    // token is then no EOF and the comparisons fail. The result is never empty, so callers may use
    // back().
    std::vector<Token> oTokens;
    for (int i = 0; i < 10000; i++)
    {
      oTokens.push_back(Next());
      if (oTokens.back().GetType() == TFileLexer::TOKEN_EOF) break;
    }
    return oTokens;
  }

  // The kinds and texts of the tokens, one word each: "IDENT:a", "EQUAL",
  // "INTEGER:12"...
  std::vector<std::string> Words()
  {
    // Reading starts where the lexer stands: tokens already taken with Next() are missing, tokens
    // that were merely peeked are included.
    std::vector<std::string> oWords;
    for (const Token& rToken : All()) oWords.push_back(Word(rToken));
    return oWords;
  }

  // A float gives just "FLOAT" without its value, so tests that care about the number read
  // GetFloat() themselves. Kinds without a payload give their bare name.
  static std::string Word(const Token& a_rToken)
  {
    std::string oWord = TFileLexer::GetTokenName(a_rToken.GetType());
    switch (a_rToken.GetType())
    {
      case TFileLexer::TOKEN_IDENT:
      case TFileLexer::TOKEN_STRING:
      case TFileLexer::TOKEN_COMMENT:
      case TFileLexer::TOKEN_INCLUDE: oWord += std::string(":") + a_rToken.GetString().GetString(); break;
      case TFileLexer::TOKEN_INTEGER: oWord.append(":").append(std::to_string(a_rToken.GetInteger())); break;
      case TFileLexer::TOKEN_UINTEGER: oWord.append(":").append(std::to_string(a_rToken.GetUInteger())); break;
      default: break;
    }
    return oWord;
  }

  TFileLexerUTF8& Lexer() { return m_oLexer; }
  TTextFile& File() { return m_oFile; }
  const std::vector<Error>& Errors() const { return m_oErrors; }
  // Gives "" when nothing was reported, so comparing with an expected message fails cleanly
  // instead of indexing an empty vector.
  std::string FirstError() const { return m_oErrors.empty() ? "" : m_oErrors[0].oMessage; }

private:
  // Static, with the object that was given to Connect coming back as a_pThis.
  static TBOOL OnError(Lexing* a_pThis, TFileLexerUTF8*, TFileLexerUTF8::ErrorEvent* a_pEvent)
  {
    a_pThis->m_oErrors.push_back(Error{a_pEvent->m_iLine, a_pEvent->m_szMessage});
    return TTRUE;
  }

  // The order of these members matters. The lexer's constructor is given the address of m_oFile,
  // so the file has to be built first. Destruction runs backwards: the listener goes before the
  // lexer whose emitter it is connected to, and the lexer before its file.
  TTextFile m_oFile;
  TFileLexerUTF8 m_oLexer;
  TListener<Lexing, TFileLexerUTF8, TFileLexerUTF8::ErrorEvent> m_oListener;
  std::vector<Error> m_oErrors;
};

class TFileLexerTest : public testing::Test
{
protected:
  // As a fixture member the pool scope is built before the test body runs and destroyed after it,
  // so it outlives the lexers and tokens that are locals of the body.
  testsupport::TStringPoolScope m_oPool;
};

// Expected for a '#' in the middle of a line, after indentation, and as the very first character
// of a text.
const char* const kWrongHash = "Found '#' in wrong place.  '#ifdef' statements must be at the start of a new line.";

}  // namespace

TEST_F(TFileLexerTest, TokensCarryTheLineTheirScanningEndedOn)
{
  Lexing oLexing("\n\na = 12;");
  const std::vector<Token> oTokens = oLexing.All();
  ASSERT_EQ(oTokens.size(), 5u);
  const TUINT32 aTypes[] = {TFileLexer::TOKEN_IDENT, TFileLexer::TOKEN_EQUAL, TFileLexer::TOKEN_INTEGER, TFileLexer::TOKEN_SEMI,
                            TFileLexer::TOKEN_EOF};
  for (size_t i = 0; i < oTokens.size(); i++)
  {
    EXPECT_EQ(oTokens[i].GetType(), aTypes[i]) << i;
    EXPECT_EQ(oTokens[i].GetLine(), 3) << i;
  }
  EXPECT_STREQ(oTokens[0].GetString().GetString(), "a");
  EXPECT_EQ(oTokens[2].GetInteger(), 12);
  // Once ended, the input stays ended.
  EXPECT_EQ(oLexing.Next().GetType(), TFileLexer::TOKEN_EOF);
  EXPECT_TRUE(oLexing.Errors().empty());

  // A string's newlines count; the token has the line where it closed.
  Lexing oString("\"a\nb\" x");
  EXPECT_EQ(oString.Next().GetLine(), 2);
  EXPECT_EQ(oString.Next().GetLine(), 2);
}

TEST_F(TFileLexerTest, PunctuationAndIdentifiers)
{
  Lexing oLexing("; : , . * $ [ ] { } ( ) < > = ! - _x9 Ab_c");
  std::vector<TUINT32> oTypes;
  for (const Token& rToken : oLexing.All()) oTypes.push_back(rToken.GetType());
  std::vector<TUINT32> oExpected;
  // The 17 marks in the text stand in the order of their token values, from 1 for ';' up to
  // TOKEN_HYPHEN, so counting up builds the expected list. Whoever adds or reorders a mark in the
  // enum has to change the text to match.
  for (TUINT32 i = 1; i <= TFileLexer::TOKEN_HYPHEN; i++) oExpected.push_back(i);
  oExpected.push_back(TFileLexer::TOKEN_IDENT);
  oExpected.push_back(TFileLexer::TOKEN_IDENT);
  oExpected.push_back(TFileLexer::TOKEN_EOF);
  EXPECT_EQ(oTypes, oExpected);

  Lexing oLower("MyName x", TFileLexerUTF8::FLAG_LOWERCASE);
  EXPECT_EQ(oLower.Words(), (std::vector<std::string>{"IDENT:myname", "IDENT:x", "EOF"}));
  Lexing oKept("MyName");
  EXPECT_EQ(oKept.Words(), (std::vector<std::string>{"IDENT:MyName", "EOF"}));
}

TEST_F(TFileLexerTest, Numbers)
{
  // A double holds each signed and unsigned 32-bit value exactly, so one column serves the three
  // number kinds.
  struct Case
  {
    const char* szText;
    TUINT32 uiType;
    double dValue;
  };
  // The suffix decides the kind: "31u" is unsigned, "3f" is a float although it has no dot. Hex
  // without 'u' stays signed and keeps its bits, so 0xFFFFFFFF reads as -1. In the wrapping row
  // 4294967297 is 2^32 + 1, which leaves 1.
  const Case aCases[] = {
    {"-5", TFileLexer::TOKEN_INTEGER, -5},
    {"0x1F", TFileLexer::TOKEN_INTEGER, 31},
    {"0XfF", TFileLexer::TOKEN_INTEGER, 255},
    {"0xFFFFFFFF", TFileLexer::TOKEN_INTEGER, -1},
    {"0x1Fu", TFileLexer::TOKEN_UINTEGER, 31},
    {"31u", TFileLexer::TOKEN_UINTEGER, 31},
    {"4294967295u", TFileLexer::TOKEN_UINTEGER, 4294967295.0},
    {".5", TFileLexer::TOKEN_FLOAT, 0.5},
    {"0.5f", TFileLexer::TOKEN_FLOAT, 0.5},
    {"3f", TFileLexer::TOKEN_FLOAT, 3},
    {"-.25", TFileLexer::TOKEN_FLOAT, -0.25},
    {"1.", TFileLexer::TOKEN_FLOAT, 1},
    {"1e+2", TFileLexer::TOKEN_FLOAT, 100},
    {"2.5E-1f", TFileLexer::TOKEN_FLOAT, 0.25},
    {"2147483647", TFileLexer::TOKEN_INTEGER, 2147483647},
    {"-2147483648", TFileLexer::TOKEN_INTEGER, -2147483648.0},
    // 32-bit accumulation wraps.
    {"4294967297", TFileLexer::TOKEN_INTEGER, 1},
    {"0", TFileLexer::TOKEN_INTEGER, 0},
  };
  for (const Case& rCase : aCases)
  {
    Lexing oLexing(rCase.szText);
    const Token oToken = oLexing.Next();
    EXPECT_EQ(oToken.GetType(), rCase.uiType) << rCase.szText;
    if (rCase.uiType == TFileLexer::TOKEN_INTEGER)
    {
      EXPECT_EQ(oToken.GetInteger(), TINT32(rCase.dValue)) << rCase.szText;
    }
    if (rCase.uiType == TFileLexer::TOKEN_UINTEGER)
    {
      EXPECT_EQ(oToken.GetUInteger(), TUINT32(rCase.dValue)) << rCase.szText;
    }
    if (rCase.uiType == TFileLexer::TOKEN_FLOAT)
    {
      // Exact comparison works because the float values in the table, such as 0.25 and 100, have
      // exact binary forms. A row like 0.1 would also depend on how the lexer rounds.
      EXPECT_EQ(oToken.GetFloat(), TFLOAT(rCase.dValue)) << rCase.szText;
    }
    // An end token straight after the number shows that the whole text was consumed; a suffix left
    // behind would come out as an identifier.
    EXPECT_EQ(oLexing.Next().GetType(), TFileLexer::TOKEN_EOF) << rCase.szText;
    EXPECT_TRUE(oLexing.Errors().empty()) << rCase.szText;
  }

  // A minus that starts no number, and an 'x' without digits, stay tokens.
  Lexing oHyphen("- 5 -a 7x");
  EXPECT_EQ(oHyphen.Words(), (std::vector<std::string>{"HYPHEN", "INTEGER:5", "HYPHEN", "IDENT:a", "INTEGER:0", "IDENT:x", "EOF"}));
  Lexing oDot("a.b .5");
  // A dot begins a number only when a digit follows it, so "a.b" gives a DOT and ".5" a FLOAT.
  EXPECT_EQ(oDot.Words(), (std::vector<std::string>{"IDENT:a", "DOT", "IDENT:b", "FLOAT", "EOF"}));
}

TEST_F(TFileLexerTest, PrintedInfinitiesAndNaNsReadAsThoseValues)
{
  // A row is either a NaN or an infinity, so bNaN = false means that an infinity is expected.
  struct Case
  {
    const char* szText;
    bool bNaN;
    bool bNegative;
  };
  const Case aCases[] = {
    {"1.#INF", false, false}, {"-1.#INF", false, true}, {"1.#INFf", false, false}, {"1.#QNAN", true, false},
    {"-1.#IND", true, true},  {"1.#SNAN", true, false}, {"1#nan", true, false},
  };
  for (const Case& rCase : aCases)
  {
    Lexing oLexing(rCase.szText);
    const Token oToken = oLexing.Next();
    ASSERT_EQ(oToken.GetType(), TFileLexer::TOKEN_FLOAT) << rCase.szText;
    EXPECT_EQ(std::isnan(oToken.GetFloat()), rCase.bNaN) << rCase.szText;
    EXPECT_EQ(std::isinf(oToken.GetFloat()), !rCase.bNaN) << rCase.szText;
    // The sign is read with signbit because a NaN compares false with everything, so "< 0" could
    // not tell "-1.#IND" from a positive NaN.
    EXPECT_EQ(std::signbit(oToken.GetFloat()), rCase.bNegative) << rCase.szText;
    EXPECT_EQ(oLexing.Next().GetType(), TFileLexer::TOKEN_EOF) << rCase.szText;
  }
  // Other letters after '#' read the digits only.
  Lexing oOther("2.5#abc");
  EXPECT_EQ(oOther.Next().GetFloat(), 2.5f);
}

TEST_F(TFileLexerTest, ScanningErrorsGiveAnEndTokenWithLineZero)
{
  struct Case
  {
    const char* szText;
    const char* szMessage;
  };
  // A directive is accepted only when its '#' directly follows a newline, which is why the texts
  // of the condition tests start with "\n" or with a first line. In the \xC3 row the byte is
  // widened as a signed char: 0xC3 is -61, which prints as 0xffffffc3, while '@' prints as 0x0040.
  const Case aCases[] = {
    {"1e2", "Exponential number not of form e+ or e-"},
    {"1.2.3", "Floating point number has multiple decimal places"},
    {"\n x #", kWrongHash},
    {"#ifdef A\n", kWrongHash},
    {"\n  #ifdef A\n", kWrongHash},
    {"\xC3", "Invalid character 0xffffffc3 '\xC3'"},
    {"@", "Invalid character 0x0040 '@'"},
    {"\"abc", "Unterminated string"},
    {"\"abc\\", "Unterminated string"},
  };
  for (const Case& rCase : aCases)
  {
    Lexing oLexing(rCase.szText);
    std::vector<Token> oTokens = oLexing.All();
    ASSERT_FALSE(oTokens.empty());
    EXPECT_EQ(oTokens.back().GetType(), TFileLexer::TOKEN_EOF) << rCase.szText;
    EXPECT_EQ(oTokens.back().GetLine(), 0) << rCase.szText;
    ASSERT_EQ(oLexing.Errors().size(), 1u) << rCase.szText;
    EXPECT_EQ(oLexing.FirstError(), rCase.szMessage) << rCase.szText;
  }
}

TEST_F(TFileLexerTest, Strings)
{
  // a, backslash, quote, b, backslash, n
  Lexing oLexing("\"a\\\"b\\n\" \"x\\\\y\" \"\"");
  const std::vector<Token> oTokens = oLexing.All();
  ASSERT_EQ(oTokens.size(), 4u);
  EXPECT_EQ(oTokens[0].GetType(), TFileLexer::TOKEN_STRING);
  EXPECT_STREQ(oTokens[0].GetString().GetString(), "a\"b\n");
  EXPECT_STREQ(oTokens[1].GetString().GetString(), "x\\y");
  // An empty literal is a token of its own and is not skipped, which makes three strings and the
  // end token.
  EXPECT_EQ(oTokens[2].GetType(), TFileLexer::TOKEN_STRING);
  EXPECT_TRUE(oTokens[2].GetString().IsEmpty());
}

TEST_F(TFileLexerTest, TextLongerThanTheBufferIsReportedNotOverrun)
{
  // 2500 characters exceed the limit of 1999 as an identifier, as a string and as a number. oLater
  // puts the long name behind a newline and before another token, so the limit is also met away
  // from the edges of the text.
  const std::string oLong(2500, 'a');
  std::string oQuoted = oLong;
  oQuoted.insert(oQuoted.begin(), '"');
  oQuoted.push_back('"');
  std::string oLater = oLong;
  oLater.insert(oLater.begin(), '\n');
  oLater.append(" x");
  for (const std::string& rText : {oLong, oQuoted, std::string(2500, '7'), oLater})
  {
    Lexing oLexing(rText);
    const Token oToken = oLexing.Next();
    EXPECT_EQ(oToken.GetType(), TFileLexer::TOKEN_EOF);
    EXPECT_EQ(oLexing.FirstError(), "Token longer than 1999 characters");
  }
  // The longest text that still fits: 1999 characters come back whole, with none cut off.
  Lexing oLongest(std::string(1999, 'b'));
  EXPECT_EQ(oLongest.Next().GetString().GetString8().Length(), 1999);
}

TEST_F(TFileLexerTest, Comments)
{
  Lexing oSkipped("a // one\n/* two /* three */ still */ b /**/c");
  // Block comments nest. In the second comment the depth goes 1, 2, 1, 0, so "still" remains
  // inside it and b is the next token.
  EXPECT_EQ(oSkipped.Words(), (std::vector<std::string>{"IDENT:a", "IDENT:b", "IDENT:c", "EOF"}));
  EXPECT_TRUE(oSkipped.Errors().empty());

  Lexing oReturned("a // one\r\n/* two /* x */ y */", TFileLexerUTF8::FLAG_RETURN_COMMENTS);
  EXPECT_EQ(oReturned.Words(), (std::vector<std::string>{"IDENT:a", "COMMENT: one", "COMMENT: two /* x  y ", "EOF"}));

  Lexing oOpen("a /* /* */");
  EXPECT_EQ(oOpen.Words(), (std::vector<std::string>{"IDENT:a", "EOF"}));
  EXPECT_EQ(oOpen.FirstError(), "Unterminated block comment /* ... */");

  Lexing oOpenReturned("/* x", TFileLexerUTF8::FLAG_RETURN_COMMENTS);
  // An unfinished comment is not handed out in part, even with the flag set: the error's end token
  // comes instead.
  EXPECT_EQ(oOpenReturned.Next().GetLine(), 0);
  EXPECT_EQ(oOpenReturned.FirstError(), "Unterminated block comment /* ... */");

  // Lines inside block comments count.
  Lexing oLines("/*\n\n*/ x");
  EXPECT_EQ(oLines.Next().GetLine(), 3);
}

TEST_F(TFileLexerTest, ConditionsOnDefinedNames)
{
  // VORLEN_SKU_WINDOWS is defined in a new lexer without a call of Define, so this condition is
  // true and the #else part is dropped.
  Lexing oDefined("\n#ifdef VORLEN_SKU_WINDOWS\na\n#else\nb\n#endif\nc");
  EXPECT_EQ(oDefined.Words(), (std::vector<std::string>{"IDENT:a", "IDENT:c", "EOF"}));

  // Dead text is not tokenised. The lone '#', the '@' and the open quote would each be an error in
  // live text, yet none is reported here.
  Lexing oNot("\n#ifndef VORLEN_SKU_WINDOWS\na # @ \"\n#else\nb\n#endif\nc");
  EXPECT_EQ(oNot.Words(), (std::vector<std::string>{"IDENT:b", "IDENT:c", "EOF"}));
  EXPECT_TRUE(oNot.Errors().empty());

  // Nesting: an inner true condition inside a false one stays dead.
  Lexing oNested("\n#ifdef NOPE\n#ifdef VORLEN_SKU_WINDOWS\na\n#endif\nb\n#else\nc\n#endif\nd");
  // The inner #endif closes just the inner condition, so b is still dead; #else then turns the
  // outer one round and c is live.
  EXPECT_EQ(oNested.Words(), (std::vector<std::string>{"IDENT:c", "IDENT:d", "EOF"}));

  // The rest of a directive's line is dropped; lines are still counted.
  Lexing oLines("\n#ifdef VORLEN_SKU_WINDOWS trailing words\n\nx\n#endif");
  const Token oToken = oLines.Next();
  EXPECT_STREQ(oToken.GetString().GetString(), "x");
  EXPECT_EQ(oToken.GetLine(), 4);

  Lexing oOwn("\n#ifdef MINE\na\n#endif\nb");
  // Defining the name after construction is early enough, because the condition is judged when the
  // scanner reaches it and not when the file is attached.
  oOwn.Lexer().Define("MINE");
  EXPECT_EQ(oOwn.Words(), (std::vector<std::string>{"IDENT:a", "IDENT:b", "EOF"}));
}

TEST_F(TFileLexerTest, PreprocessorErrors)
{
  Lexing oElse("x\n#else\ny");
  // Unlike a scanning error, a stray directive is reported and reading goes on, so y still
  // arrives. The same holds for #endif and for an unknown command.
  EXPECT_EQ(oElse.Words(), (std::vector<std::string>{"IDENT:x", "IDENT:y", "EOF"}));
  EXPECT_EQ(oElse.FirstError(), "Unexpected #else directive");

  Lexing oEndif("x\n#endif\ny");
  EXPECT_EQ(oEndif.Words(), (std::vector<std::string>{"IDENT:x", "IDENT:y", "EOF"}));
  EXPECT_EQ(oEndif.FirstError(), "Unexpected #endif directive");

  Lexing oUnknown("x\n#pragma once\n");
  // For an unknown command just the command word is dropped. The rest of its line is scanned as
  // ordinary text, so "once" becomes an identifier.
  EXPECT_EQ(oUnknown.Words(), (std::vector<std::string>{"IDENT:x", "IDENT:once", "EOF"}));
  EXPECT_EQ(oUnknown.FirstError(), "Unknown preprocessor command '#pragma'");

  Lexing oEOF("x\n#ifdef A");
  EXPECT_EQ(oEOF.Words(), (std::vector<std::string>{"IDENT:x", "EOF"}));
  EXPECT_EQ(oEOF.FirstError(), "Unexpected EOF while processing preprocessor directive");
  EXPECT_EQ(oEOF.Errors()[0].iLine, 2);
}

TEST_F(TFileLexerTest, DeepConditionsStayInsideTheStack)
{
  // The leading x puts a newline before the first #ifdef, as a directive needs.
  std::string oText = "x";
  for (int i = 0; i < 40; i++) oText += "\n#ifdef VORLEN_SKU_WINDOWS";
  oText += "\ninner";
  for (int i = 0; i < 40; i++) oText += "\n#endif";
  oText += "\nafter\n";
  Lexing oLexing(oText);
  EXPECT_EQ(oLexing.Words(), (std::vector<std::string>{"IDENT:x", "IDENT:after", "EOF"}));
  // The name is defined, so "inner" would be live at a smaller depth; past the limit it is
  // dropped. The 40 #endif lines still balance the 40 conditions, and "after" is read again.
  EXPECT_EQ(oLexing.FirstError(), "Preprocessor conditions nested too deeply");
}

TEST_F(TFileLexerTest, StopEndsTheInput)
{
  Lexing oLexing("a\n#stop\nb c");
  EXPECT_EQ(oLexing.Words(), (std::vector<std::string>{"IDENT:a", "EOF"}));
  // The stop is remembered in the lexer's flags, so later reads keep giving end tokens and "b c"
  // is never scanned.
  EXPECT_NE(oLexing.Lexer().GetFlags() & TFileLexerUTF8::FLAG_STOPPED, 0u);
  EXPECT_EQ(oLexing.Next().GetType(), TFileLexer::TOKEN_EOF);

  // Ignored in dead text.
  Lexing oDead("a\n#ifdef NOPE\n#stop\n#endif\nb");
  EXPECT_EQ(oDead.Words(), (std::vector<std::string>{"IDENT:a", "IDENT:b", "EOF"}));

  // Tokens peeked before the directive are kept.
  Lexing oPeeked("a b\n#stop\nc", 0, 4);
  Token oToken;
  // Offset 2 makes the scanner run past a and b and meet #stop before a token has been taken. The
  // lookahead of 4 is needed, since an offset has to be below the capacity.
  oPeeked.Lexer().PeekToken(oToken, 2);
  EXPECT_EQ(oPeeked.Words(), (std::vector<std::string>{"IDENT:a", "IDENT:b", "EOF"}));
}

TEST_F(TFileLexerTest, Includes)
{
  Lexing oLexing("a\n#include \"common.ini\"\nb");
  // The lexer hands the file name to its caller as a token and goes on with the same text.
  EXPECT_EQ(oLexing.Words(), (std::vector<std::string>{"IDENT:a", "INCLUDE:common.ini", "IDENT:b", "EOF"}));

  Lexing oUnquoted("a\n#include common\n");
  const std::vector<Token> oTokens = oUnquoted.All();
  // The error ends the input, so "common" does not appear as an identifier.
  ASSERT_EQ(oTokens.size(), 2u);
  EXPECT_EQ(oTokens[1].GetLine(), 0);
  EXPECT_EQ(oUnquoted.FirstError(), "Have #include without quoted file name");

  // An include inside a false condition goes with its text.
  Lexing oDead("a\n#ifdef NOPE\n#include \"x\"\n#endif\nb");
  EXPECT_EQ(oDead.Words(), (std::vector<std::string>{"IDENT:a", "IDENT:b", "EOF"}));
}

TEST_F(TFileLexerTest, PeekingKeepsTheOrder)
{
  Lexing oLexing("a b c d");
  Token oToken;
  EXPECT_STREQ(oLexing.Lexer().PeekToken(oToken, 1).GetString().GetString(), "b");
  // After a peek the current token is the one last peeked, here b, although a is still the next to
  // be taken.
  EXPECT_STREQ(oLexing.Lexer().GetCurrentToken().GetString().GetString(), "b");
  EXPECT_STREQ(oLexing.Lexer().PeekToken(oToken, 0).GetString().GetString(), "a");
  EXPECT_EQ(oLexing.Words(), (std::vector<std::string>{"IDENT:a", "IDENT:b", "IDENT:c", "IDENT:d", "EOF"}));

  // The capacity is rounded up to a power of two; offsets past it are refused.
  Lexing oSmall("a b c d e", 0, 3);
  // A request for 3 gives 4, so offsets 0 to 3 are valid and 4 is the first refused.
  EXPECT_EQ(oSmall.Lexer().GetLookaheadSize(), 4);
  testsupport::TAssertCounter oCounter;
  EXPECT_EQ(oSmall.Lexer().PeekToken(oToken, 4).GetType(), TFileLexer::TOKEN_EOF);
  EXPECT_EQ(oCounter.Count(), 1);
  // The refused peek leaves the ring as it was: a to d can still be peeked and taken in order.
  EXPECT_STREQ(oSmall.Lexer().PeekToken(oToken, 3).GetString().GetString(), "d");
  EXPECT_TRUE(oSmall.Lexer().Expect(TFileLexer::TOKEN_IDENT, oToken));
  EXPECT_STREQ(oToken.GetString().GetString(), "a");
  // The next token is b and not a semicolon, so the answer is false.
  EXPECT_FALSE(oSmall.Lexer().Expect(TFileLexer::TOKEN_SEMI));
}

TEST_F(TFileLexerTest, WithoutMemoryForALookaheadTheReadFailsOnce)
{
  testsupport::TAssertCounter oCounter;
  // The token ring: a lookahead no heap can hold.
  Lexing oHuge("a b", 0, 0x40000000);
  // A size of 0 shows that the allocation failed; the error itself is held back until the first
  // read.
  EXPECT_EQ(oHuge.Lexer().GetLookaheadSize(), 0);
  Token oToken;
  EXPECT_EQ(oHuge.Lexer().PeekToken(oToken, 0).GetType(), TFileLexer::TOKEN_EOF);
  EXPECT_EQ(oToken.GetLine(), 0);
  EXPECT_EQ(oHuge.Words(), (std::vector<std::string>{"EOF"}));
  // The peek and the reads in Words() all fail, but the message is sent once.
  ASSERT_EQ(oHuge.Errors().size(), 1u);
  EXPECT_EQ(oHuge.FirstError(), "Out of memory for the lookahead");

  // The character ring: the heap is full when the file comes.
  Lexing oLate("a = 1;", Lexing::NoFileYet{});
  bool bFull = false;
  {
    // The lexer was built before the heap filled up, so SetFile is the one lexer call that meets
    // the shortage. The flag is copied out and checked after the block, when gtest can allocate
    // again.
    testsupport::TFullHeapScope oFullHeap;
    bFull = oFullHeap.IsFull();
    oLate.SetFile();
  }
  // If the heap was not really full, the checks below would prove nothing.
  ASSERT_TRUE(bFull);
  const std::vector<Token> oTokens = oLate.All();
  ASSERT_EQ(oTokens.size(), 1u);
  EXPECT_EQ(oTokens[0].GetLine(), 0);
  EXPECT_EQ(oLate.Next().GetType(), TFileLexer::TOKEN_EOF);
  ASSERT_EQ(oLate.Errors().size(), 1u);
  EXPECT_EQ(oLate.FirstError(), "Out of memory for the lookahead");
  // The counter covers the whole test: running out of memory is reported through the listener and
  // raises no assert.
  EXPECT_EQ(oCounter.Count(), 0) << oCounter.Describe();
}

TEST_F(TFileLexerTest, Defines)
{
  TFileLexerUTF8 oLexer;
  EXPECT_TRUE(oLexer.IsDefined("VORLEN_SKU_WINDOWS"));
  EXPECT_FALSE(oLexer.IsDefined("vorlen_sku_windows"));
  EXPECT_EQ(oLexer.GetFlags(), TUINT32(TFileLexerUTF8::FLAG_LIVE));
  EXPECT_EQ(oLexer.GetLookaheadSize(), 1);
  // Unsorted and with "A" twice, so the order of definition must not matter for the lookup. One
  // Undefine then has to remove "A" completely, and undefining the unknown "Z" must leave the rest
  // in place.
  const char* const aszNames[] = {"B", "A", "C", "A", "D"};
  for (const char* szName : aszNames) oLexer.Define(szName);
  for (const char* szName : aszNames) EXPECT_TRUE(oLexer.IsDefined(szName));
  oLexer.Undefine("A");
  oLexer.Undefine("Z");
  EXPECT_FALSE(oLexer.IsDefined("A"));
  EXPECT_TRUE(oLexer.IsDefined("B"));
  EXPECT_TRUE(oLexer.IsDefined("D"));
  EXPECT_TRUE(oLexer.IsDefined("VORLEN_SKU_WINDOWS"));

  // A lexer without a file gives end tokens.
  Token oToken;
  EXPECT_EQ(oLexer.GetNextToken(oToken).GetType(), TFileLexer::TOKEN_EOF);
}

TEST_F(TFileLexerTest, ByteOrderMarkAndHighBytes)
{
  Lexing oMark("\xEF\xBB\xBFname");
  // The three mark bytes are skipped at the start of the text. Read as characters they would be
  // reported as invalid, like the \xC3 in the error table.
  EXPECT_EQ(oMark.Words(), (std::vector<std::string>{"IDENT:name", "EOF"}));
  EXPECT_TRUE(oMark.Errors().empty());
  // Bytes above 0x7F are kept inside strings; 0xFF reads as the end.
  Lexing oHigh("\"caf\xC3\xA9\" x \xFF y");
  EXPECT_EQ(oHigh.Words(), (std::vector<std::string>{"STRING:caf\xC3\xA9", "IDENT:x", "EOF"}));
}

TEST_F(TFileLexerTest, NamesAndDescriptions)
{
  EXPECT_STREQ(TFileLexer::GetTokenName(TFileLexer::TOKEN_EOF), "EOF");
  EXPECT_STREQ(TFileLexer::GetTokenName(TFileLexer::TOKEN_HYPHEN), "HYPHEN");
  EXPECT_STREQ(TFileLexer::GetTokenName(TFileLexer::TOKEN_INCLUDE), "INCLUDE");
  {
    testsupport::TAssertCounter oCounter;
    // 5 is the value that the punctuation test expects for '*', a token without a name. A value
    // without a name gives the question marks and raises one assert, hence the count of 2.
    EXPECT_STREQ(TFileLexer::GetTokenName(5), "?????");
    EXPECT_STREQ(TFileLexer::GetTokenName(25), "?????");
    EXPECT_EQ(oCounter.Count(), 2);
    EXPECT_TRUE(oCounter.Saw("TFALSE"));
  }

  Lexing oLexing("\nname \"s\" 7 9u 1.5 ;");
  const std::vector<Token> oTokens = oLexing.All();
  std::vector<std::string> oTexts;
  for (const Token& rToken : oTokens) oTexts.push_back(rToken.ToString().GetString());
  // The text form drops the 'u' of 9u and prints floats with six decimals.
  EXPECT_EQ(oTexts, (std::vector<std::string>{"Token[Line: 2, IDENT:name]", "Token[Line: 2, STRING:s]", "Token[Line: 2, INTEGER:7]",
                                              "Token[Line: 2, UINTEGER:9]", "Token[Line: 2, FLOAT:1.500000]",
                                              "Token[Line: 2, SEMI]", "Token[Line: 2, EOF]"}));
  EXPECT_STREQ(TFileLexerUTF8::GetClassStatic()->GetName(), "TFileLexerUTF8");
}

TEST_F(TFileLexerTest, EveryTruncationOfASampleEnds)
{
  // Strings with escapes, nested comments, conditions, number suffixes, an include and a stop are
  // all in the sample, so the cuts below fall inside each of them.
  const std::string oSample =
      "[Main]\n#ifdef VORLEN_SKU_WINDOWS\nname = \"a \\\"b\\\"\"; // c\nv = { 1, -2.5e+3f, 0x1Fu, .5 };\n"
      "/* x /* y */ */\n#else\nz;\n#endif\n#include \"other\"\n$12 a[b] 1.#INF\n#stop\n";
  // Both ends are included: i = 0 gives an empty text and i = size() the whole sample. Errors are
  // not checked, since many cuts, such as one inside a string, rightly cause them.
  for (size_t i = 0; i <= oSample.size(); i++)
  {
    Lexing oLexing(oSample.substr(0, i));
    const std::vector<Token> oTokens = oLexing.All();
    ASSERT_EQ(oTokens.back().GetType(), TFileLexer::TOKEN_EOF) << i;
    ASSERT_LT(oTokens.size(), 100u) << i;
    // Nothing reads far past the end.
    EXPECT_LT(oLexing.File().ReadsPastEnd(), 16) << i;
  }
}
