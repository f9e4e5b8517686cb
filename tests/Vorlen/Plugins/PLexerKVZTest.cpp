#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "File/TFileLexerUTF8.h"
#include "Fixtures/KVZWriter.h"
#include "Fixtures/ScriptWriter.h"
#include "Plugins/PLexerKVZ/PLexerKVZ.h"
#include "PropertyFileSupport.h"
#include "support/TAssertCounter.h"
#include "support/TTextFile.h"

using namespace Vorlen;
using namespace propertytest;
using fixtures::KVZWriter;

namespace {

typedef fixtures::ScriptToken StreamToken;
typedef fixtures::ScriptStream Stream;

// Writes a token stream as the tool does: the header at "Main" in one
// section, kinds and values in a second, texts in a third.
std::vector<uint8_t> StreamBytes(const Stream& a_rStream)
{
  return fixtures::ScriptTokenFile(a_rStream);
}

std::string WriteStream(const Stream& a_rStream, const std::string& a_rFolder)
{
  const std::string oName = a_rFolder + "/script.kvz";
  fixtures::WriteBytes(oName, StreamBytes(a_rStream));
  return oName;
}

std::string WriteLines(const Stream& a_rStream, const std::string& a_rFolder)
{
  const std::string oName = a_rFolder + "/script.kvl";
  fixtures::WriteBytes(oName, fixtures::ScriptLineFile(a_rStream));
  return oName;
}

// The tokens the text lexer makes of a text, as a stream.
Stream StreamOfText(const std::string& a_rText)
{
  testsupport::TTextFile oFile(a_rText);
  TFileLexerUTF8 oLexer(&oFile, 1);
  Stream oStream;
  for (;;)
  {
    TFileLexer::Token oToken;
    oLexer.GetNextToken(oToken);
    if (oToken.GetType() == TFileLexer::TOKEN_EOF) break;
    StreamToken oOut{oToken.GetType(), "", oToken.GetUInteger(), oToken.GetLine()};
    if (oToken.GetType() == TFileLexer::TOKEN_IDENT || oToken.GetType() == TFileLexer::TOKEN_STRING) oOut.oText = oToken.GetString().GetString();
    oStream.oTokens.push_back(oOut);
  }
  return oStream;
}

Stream SmallStream()
{
  Stream oStream;
  oStream.oTokens = {{TFileLexer::TOKEN_IDENT, "x", 0, 1},
                     {TFileLexer::TOKEN_EQUAL, "", 0, 1},
                     {TFileLexer::TOKEN_INTEGER, "", 5, 2},
                     {TFileLexer::TOKEN_SEMI, "", 0, 3}};
  return oStream;
}

}  // namespace

TEST(PLexerKVZTest, TokensInOrder)
{
  const std::string oFolder = NewFolder();
  PLexerKVZ oLexer;
  ASSERT_TRUE(oLexer.Open(WriteStream(SmallStream(), oFolder).c_str(), nullptr));
  PLexerKVZ::Token oToken;
  ASSERT_TRUE(oLexer.GetNextToken(oToken));
  EXPECT_EQ(oToken.m_uiType, TUINT32(TFileLexer::TOKEN_IDENT));
  EXPECT_STREQ(oToken.GetString(nullptr), "x");
  EXPECT_EQ(oToken.m_iLine, 0);
  ASSERT_TRUE(oLexer.GetNextToken(oToken));
  EXPECT_EQ(oToken.m_uiType, TUINT32(TFileLexer::TOKEN_EQUAL));
  EXPECT_EQ(oToken.m_uiValue, 0u);
  ASSERT_TRUE(oLexer.GetNextToken(oToken));
  EXPECT_EQ(oToken.GetInteger(), 5);
  ASSERT_TRUE(oLexer.GetNextToken(oToken));
  EXPECT_EQ(oToken.m_uiType, TUINT32(TFileLexer::TOKEN_SEMI));
  EXPECT_FALSE(oLexer.GetNextToken(oToken));
  EXPECT_EQ(oToken.m_uiType, TUINT32(TFileLexer::TOKEN_EOF));
  EXPECT_FALSE(oLexer.GetLastToken(oToken));
  EXPECT_EQ(oToken.m_uiType, TUINT32(TFileLexer::TOKEN_SEMI));
}

TEST(PLexerKVZTest, PeekingDoesNotMove)
{
  const std::string oFolder = NewFolder();
  const Stream oStream = SmallStream();
  PLexerKVZ oLexer;
  ASSERT_TRUE(oLexer.Open(WriteStream(oStream, oFolder).c_str(), WriteLines(oStream, oFolder).c_str()));
  PLexerKVZ::Token oToken;
  EXPECT_TRUE(oLexer.PeekToken(oToken, 2));
  EXPECT_EQ(oToken.m_uiType, TUINT32(TFileLexer::TOKEN_INTEGER));
  EXPECT_EQ(oToken.GetInteger(), 5);
  EXPECT_EQ(oToken.m_iLine, 2);
  EXPECT_EQ(oLexer.GetPosition(), 0);
  EXPECT_EQ(oLexer.PeekTokenType(4), 0u);
  EXPECT_EQ(oLexer.PeekTokenType(-1), 0u);
  EXPECT_FALSE(oLexer.PeekToken(oToken, 4));
  EXPECT_EQ(oToken.m_uiType, 0u);

  // Values are found from wherever the position is, backwards too.
  ASSERT_TRUE(oLexer.GetNextToken(oToken));
  EXPECT_TRUE(oLexer.PeekToken(oToken, -1));
  EXPECT_STREQ(oToken.GetString(nullptr), "x");
  EXPECT_TRUE(oLexer.PeekToken(oToken, 1));
  EXPECT_EQ(oToken.GetInteger(), 5);
  ASSERT_TRUE(oLexer.GetNextToken(oToken));
  ASSERT_TRUE(oLexer.GetNextToken(oToken));
  EXPECT_EQ(oToken.m_iLine, 2);
  EXPECT_TRUE(oLexer.PeekToken(oToken, -3));
  EXPECT_STREQ(oToken.GetString(nullptr), "x");
  EXPECT_EQ(oToken.m_iLine, 1);
  EXPECT_FALSE(oLexer.GetLastToken(oToken));
  EXPECT_EQ(oToken.m_uiType, TUINT32(TFileLexer::TOKEN_INTEGER));
  EXPECT_EQ(oToken.m_iLine, 2);
}

TEST(PLexerKVZTest, AStreamReadsLikeItsText)
{
  const char* const szText =
      "unit Farmer\n{\n  speed = 2.5;\n  name = \"Old \\\"Joe\\\"\";\n  flags = 0x10u;\n  count = -3;\n"
      "  path = a.b[1];\n  when (x < 5) { go! }\n}\n";
  const Stream oStream = StreamOfText(szText);
  ASSERT_GT(oStream.oTokens.size(), 30u);
  const std::string oFolder = NewFolder();
  PLexerKVZ oLexer;
  ASSERT_TRUE(oLexer.Open(WriteStream(oStream, oFolder).c_str(), WriteLines(oStream, oFolder).c_str()));

  testsupport::TTextFile oFile(szText);
  TFileLexerUTF8 oText(&oFile, 1);
  for (size_t i = 0;; i++)
  {
    TFileLexer::Token oExpected;
    oText.GetNextToken(oExpected);
    PLexerKVZ::Token oToken;
    const TBOOL bGot = oLexer.GetNextToken(oToken);
    ASSERT_EQ(oToken.m_uiType, oExpected.GetType()) << i;
    if (!bGot) break;
    EXPECT_EQ(oToken.m_iLine, oExpected.GetLine()) << i;
    switch (oExpected.GetType())
    {
      case TFileLexer::TOKEN_IDENT: EXPECT_STREQ(oToken.GetString(nullptr), oExpected.GetString().GetString()) << i; break;
      case TFileLexer::TOKEN_INTEGER: EXPECT_EQ(oToken.GetInteger(), oExpected.GetInteger()) << i; break;
      case TFileLexer::TOKEN_UINTEGER: EXPECT_EQ(oToken.GetUInteger(), oExpected.GetUInteger()) << i; break;
      case TFileLexer::TOKEN_FLOAT: EXPECT_EQ(oToken.GetFloat(), oExpected.GetFloat()) << i; break;
      case TFileLexer::TOKEN_STRING:
      {
        // The text of a string is read without its kind's assertion by
        // callers that know the kind; GetString reports it.
        testsupport::TAssertCounter oCounter;
        EXPECT_STREQ(oToken.GetString(nullptr), oExpected.GetString().GetString()) << i;
        EXPECT_EQ(oCounter.Count(), 1);
        break;
      }
      default: break;
    }
  }
}

TEST(PLexerKVZTest, CustomKindsAndNames)
{
  Stream oStream;
  oStream.oCustomNames = {"WHEN", "THEN"};
  oStream.oTokens = {{26, "", 0, 1}, {25, "", 0, 1}, {TFileLexer::TOKEN_IDENT, "go", 0, 1}};
  const std::string oFolder = NewFolder();
  PLexerKVZ oLexer;
  ASSERT_TRUE(oLexer.Open(WriteStream(oStream, oFolder).c_str(), nullptr));
  EXPECT_STREQ(oLexer.GetTokenName(26), "THEN");
  EXPECT_STREQ(oLexer.GetTokenName(25), "WHEN");
  EXPECT_STREQ(oLexer.GetTokenName(TFileLexer::TOKEN_SEMI), "SEMI");
  PLexerKVZ::Token oToken;
  ASSERT_TRUE(oLexer.GetNextToken(oToken));
  EXPECT_STREQ(oToken.GetString(oLexer.GetCustomTokenNames()), "THEN");
  ASSERT_TRUE(oLexer.GetNextToken(oToken));
  ASSERT_TRUE(oLexer.GetNextToken(oToken));
  EXPECT_STREQ(oToken.GetString(oLexer.GetCustomTokenNames()), "go");
  EXPECT_EQ(oToken.m_iLine, 0);

  testsupport::TAssertCounter oCounter;
  EXPECT_STREQ(oLexer.GetTokenName(27), "?????");
  EXPECT_TRUE(oCounter.Saw("a_uiToken < TFileLexer::TOKEN_NUMOF"));
  // Kinds without text give none.
  PLexerKVZ::Token oNumber{TFileLexer::TOKEN_INTEGER, 0, 5};
  EXPECT_EQ(oNumber.GetString(nullptr), nullptr);
  EXPECT_TRUE(oCounter.Saw("uiTokenType == TFileLexer::TOKEN_IDENT || uiTokenType >= TFileLexer::TOKEN_NUMOF"));
}

TEST(PLexerKVZTest, ErrorsAreLoggedWithFileAndLine)
{
  const std::string oFolder = NewFolder() + "/Data/Units";
  std::filesystem::create_directories(oFolder);
  const Stream oStream = SmallStream();
  WriteStream(oStream, oFolder);
  PLexerKVZ oLexer;
  ASSERT_TRUE(oLexer.Open((oFolder + "/script.kvz").c_str(), nullptr));
  PPropertyReader oUnused;
  Recorder oRecorder(oUnused);
  PLexerKVZ::Token oToken{TFileLexer::TOKEN_IDENT, 12, 0};
  oLexer.Error(&oToken, "Bad value");
  ASSERT_EQ(oRecorder.LogLines().size(), 1u);
  EXPECT_EQ(oRecorder.LogLines()[0], oFolder + "/script.kvz(12) : error : Bad value\n");

  testsupport::TAssertCounter oCounter;
  oLexer.Error(nullptr, "none");
  EXPECT_TRUE(oCounter.Saw("TDebug_IsValidAddress( a_pToken )"));
  for (const std::string& rLine : oRecorder.LogLines()) EXPECT_EQ(rLine.find("none"), std::string::npos) << rLine;
}

TEST(PLexerKVZTest, OpeningAndClosing)
{
  PLexerKVZ oLexer;
  EXPECT_FALSE(oLexer.Open("nowhere/none.kvz", nullptr));
  EXPECT_FALSE(oLexer.IsOpen());
  {
    testsupport::TAssertCounter oCounter;
    PLexerKVZ::Token oToken;
    EXPECT_FALSE(oLexer.GetNextToken(oToken));
    EXPECT_EQ(oLexer.PeekTokenType(0), 0u);
    EXPECT_TRUE(oCounter.Saw("TDebug_IsValidAddress( m_pMainHeader )"));
  }

  // A file without "Main" is refused.
  const std::string oFolder = NewFolder();
  KVZWriter oWriter;
  oWriter.AddSection().PutZeros(32);
  oWriter.WriteFile(oFolder + "/empty.kvz");
  {
    testsupport::TAssertCounter oCounter;
    EXPECT_FALSE(oLexer.Open((oFolder + "/empty.kvz").c_str(), nullptr));
    EXPECT_TRUE(oCounter.Saw("m_pMainHeader != TNULL"));
  }

  // Missing line numbers leave every line 0.
  ASSERT_TRUE(oLexer.Open(WriteStream(SmallStream(), oFolder).c_str(), (oFolder + "/absent.kvl").c_str()));
  PLexerKVZ::Token oToken;
  oLexer.PeekToken(oToken, 3);
  EXPECT_EQ(oToken.m_iLine, 0);
  // Reopening starts over.
  oLexer.GetNextToken(oToken);
  ASSERT_TRUE(oLexer.Open((oFolder + "/script.kvz").c_str(), nullptr));
  EXPECT_EQ(oLexer.GetPosition(), 0);
  oLexer.Close();
  EXPECT_FALSE(oLexer.IsOpen());
}

TEST(PLexerKVZTest, DamagedStreamsAreRefused)
{
  const std::vector<uint8_t> oGood = StreamBytes(SmallStream());
  struct Case
  {
    const char* szName;
    // Changes the stream's description before it is written.
    void (*fDamage)(Stream& a_rStream);
  };
  const Case aCases[] = {
    {"an unknown kind", [](Stream& a_rStream) { a_rStream.oTokens[1].uiType = 40; }},
    {"a custom kind without a name", [](Stream& a_rStream) {
       a_rStream.oCustomNames = {"ONE"};
       a_rStream.oTokens[1].uiType = 26;
     }},
  };
  for (const Case& rCase : aCases)
  {
    Stream oStream = SmallStream();
    rCase.fDamage(oStream);
    const std::string oFolder = NewFolder();
    PLexerKVZ oLexer;
    EXPECT_FALSE(oLexer.Open(WriteStream(oStream, oFolder).c_str(), nullptr)) << rCase.szName;
  }

  // Raw changes to the written file: the token count, the value pointer and
  // a text's end. The header section's data lies at a fixed place for a
  // given stream, found by its first words.
  struct RawCase
  {
    const char* szName;
    uint32_t uiHeaderOffset;
    uint32_t uiValue;
  };
  const RawCase aRaw[] = {
    {"a count past the kinds", 16, 0x7FFFFFFF},
    {"a negative count", 16, 0x80000000u},
    {"custom names past the file", 4, 1000000},
  };
  for (const RawCase& rCase : aRaw)
  {
    std::vector<uint8_t> oBytes = oGood;
    // The header is the only place holding the four words 0, 0, kinds, values
    // then the count 4: find it by the count after two relocated words.
    bool bPatched = false;
    for (size_t i = 0; i + 24 <= oBytes.size() && !bPatched; i++)
    {
      uint32_t auiWords[6];
      memcpy(auiWords, oBytes.data() + i, 24);
      if (auiWords[0] == 0 && auiWords[1] == 0 && auiWords[4] == 4 && auiWords[5] == 0)
      {
        memcpy(oBytes.data() + i + rCase.uiHeaderOffset, &rCase.uiValue, 4);
        bPatched = true;
      }
    }
    ASSERT_TRUE(bPatched) << rCase.szName;
    const std::string oName = NewFolder() + "/raw.kvz";
    fixtures::WriteBytes(oName, oBytes);
    PLexerKVZ oLexer;
    PPropertyReader oUnused;
    Recorder oRecorder(oUnused);
    EXPECT_FALSE(oLexer.Open(oName.c_str(), nullptr)) << rCase.szName;
    ASSERT_EQ(oRecorder.LogLines().size(), 1u) << rCase.szName;
    EXPECT_NE(oRecorder.LogLines()[0].find("the token stream is damaged"), std::string::npos);
  }

  // A text that runs to the end of its section.
  {
    KVZWriter oWriter;
    KVZWriter::Section& rHeader = oWriter.AddSection();
    KVZWriter::Section& rData = oWriter.AddSection();
    rData.Put<uint32_t>(TFileLexer::TOKEN_IDENT);
    const uint32_t uiValues = rData.Size();
    const uint32_t uiValue = rData.PutZeros(4);
    const uint32_t uiText = rData.PutBytes("abc", 3);
    rData.SetPointer(uiValue, rData, uiText);
    rHeader.Put<uint32_t>(0);
    rHeader.Put<uint32_t>(0);
    rHeader.PutPointer(rData, 0);
    rHeader.PutPointer(rData, uiValues);
    rHeader.Put<int32_t>(1);
    rHeader.Put<uint32_t>(0);
    oWriter.AddSymbol("Main", rHeader, 0);
    const std::string oName = NewFolder() + "/text.kvz";
    oWriter.WriteFile(oName);
    PLexerKVZ oLexer;
    EXPECT_FALSE(oLexer.Open(oName.c_str(), nullptr));
  }

  // Every truncation of a good file fails to open or reads inside it.
  Stream oStream = StreamOfText("a = { 1, 2.5, \"three\" }; b[c] = d;");
  const std::vector<uint8_t> oBytes = StreamBytes(oStream);
  const std::string oName = NewFolder() + "/cut.kvz";
  for (size_t i = 0; i < oBytes.size(); i++)
  {
    fixtures::WriteBytes(oName, std::vector<uint8_t>(oBytes.begin(), oBytes.begin() + long(i)));
    PLexerKVZ oLexer;
    if (!oLexer.Open(oName.c_str(), nullptr)) continue;
    PLexerKVZ::Token oToken;
    while (oLexer.GetNextToken(oToken))
    {
      if (oToken.m_uiType == TFileLexer::TOKEN_IDENT)
      {
        EXPECT_NE(oToken.GetString(nullptr), nullptr);
      }
    }
  }
}
