#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Math/TVector3.h"
#include "PropertyFileSupport.h"
#include "support/TFakeLocale.h"

using namespace Vorlen;
using namespace propertytest;

namespace {

typedef PProperties::PPropertyName PPropertyName;

const PPropertyValue* Find(const PProperties* a_pTree, const char* a_szName)
{
  return a_pTree ? a_pTree->FindProperty(TPString8(a_szName)) : nullptr;
}

std::vector<std::string> PropertyReaderNames(const PProperties* a_pTree)
{
  std::vector<std::string> oNames;
  for (PProperties::Iterator it = a_pTree->Begin(); it != a_pTree->End(); ++it)
    oNames.push_back(it->GetName().GetString().GetString());
  return oNames;
}

}  // namespace

TEST(PPropertyReaderTest, SimpleValues)
{
  std::unique_ptr<ParseResult> pResult = ParseText(
      "i = 1; u = 1u; h = 0x10; f = 1.0; e = 2.5e+1f; t = true; n = false; T = TRUE; w = hello; s = \"two words\";\n"
      "neg = -4; inf = 1.#INFf;");
  ASSERT_NE(pResult->pTree, nullptr) << pResult->First();
  const PProperties* pTree = pResult->pTree;
  EXPECT_TRUE(*Find(pTree, "i") == 1);
  EXPECT_TRUE(*Find(pTree, "u") == 1u);
  EXPECT_TRUE(*Find(pTree, "h") == 16);
  EXPECT_TRUE(*Find(pTree, "f") == 1.0f);
  EXPECT_TRUE(*Find(pTree, "e") == 25.0f);
  EXPECT_TRUE(*Find(pTree, "t") == true);
  EXPECT_TRUE(*Find(pTree, "n") == false);
  EXPECT_TRUE(*Find(pTree, "T") == "TRUE");
  EXPECT_TRUE(*Find(pTree, "w") == "hello");
  EXPECT_TRUE(*Find(pTree, "s") == "two words");
  EXPECT_TRUE(*Find(pTree, "neg") == -4);
  EXPECT_TRUE(std::isinf(Find(pTree, "inf")->GetFloat()));
  EXPECT_TRUE(pResult->oMessages.empty());
}

TEST(PPropertyReaderTest, NamesAndEmptyValues)
{
  std::unique_ptr<ParseResult> pResult = ParseText("a; a[2] = 5; a[b] = 6; \"odd name\"[\"sub 1\"] = 7; x[-3] = 8;");
  ASSERT_NE(pResult->pTree, nullptr) << pResult->First();
  const PProperties* pTree = pResult->pTree;
  EXPECT_EQ(PropertyReaderNames(pTree), (std::vector<std::string>{"a", "a[2]", "a[b]", "odd name[sub 1]", "x[-3]"}));
  EXPECT_FALSE(Find(pTree, "a")->IsValid());
  EXPECT_TRUE(*pTree->FindProperty(TPString8("a"), 2) == 5);
  EXPECT_TRUE(*Find(pTree, "a[b]") == 6);
  EXPECT_TRUE(*pTree->FindProperty(TPString8("odd name"), TPString8("sub 1")) == 7);

  std::unique_ptr<ParseResult> pFloat = ParseText("a[1.5] = 5;");
  EXPECT_EQ(pFloat->pTree, nullptr);
  EXPECT_EQ(pFloat->First(), "Expecting property subname to be identifier or integer");
}

TEST(PPropertyReaderTest, Lists)
{
  std::unique_ptr<ParseResult> pResult =
      ParseText("a = { 1, 2, 3 }; e = { }; t = { 1, 2, }; n = { {1, 2}, {}, \"x\" }; v = {1.5, 2, 3};");
  ASSERT_NE(pResult->pTree, nullptr) << pResult->First();
  const PProperties::PPropertyValueArray* pA = Find(pResult->pTree, "a")->GetArray();
  ASSERT_NE(pA, nullptr);
  ASSERT_EQ(pA->GetSize(), 3);
  EXPECT_TRUE(*pA->GetValue(2) == 3);
  EXPECT_EQ(Find(pResult->pTree, "e")->GetArray()->GetSize(), 0);
  EXPECT_EQ(Find(pResult->pTree, "t")->GetArray()->GetSize(), 2);
  const PProperties::PPropertyValueArray* pN = Find(pResult->pTree, "n")->GetArray();
  ASSERT_EQ(pN->GetSize(), 3);
  EXPECT_EQ(pN->GetValue(0)->GetArray()->GetSize(), 2);
  EXPECT_TRUE(*pN->GetValue(2) == "x");
  TVector3 oVector(0, 0, 0);
  EXPECT_TRUE(pResult->pTree->GetOptional(oVector, TPString8("v")));
  EXPECT_EQ(oVector.x, 1.5f);

  std::unique_ptr<ParseResult> pMissing = ParseText("a = { 1 2 };");
  EXPECT_EQ(pMissing->pTree, nullptr);
  EXPECT_EQ(pMissing->First(), "Expected a comma or close brace inside a list");
  std::unique_ptr<ParseResult> pEmptyElement = ParseText("a = { , };");
  EXPECT_EQ(pEmptyElement->First(), "Expected a value");
}

TEST(PPropertyReaderTest, LocalisedStringsAndNameReferences)
{
  {
    testsupport::TFakeLocale oLocale({u"s0", u"s1", u"s2", u"s3", u"s4", u"s5"});
    std::unique_ptr<ParseResult> pResult = ParseText("a = $5; b = $6; c = $name; d = $-1;");
    ASSERT_NE(pResult->pTree, nullptr) << pResult->First();
    const PPropertyValue* pA = Find(pResult->pTree, "a");
    EXPECT_TRUE(pA->IsType(&PPropertyValue::TYPE_STRING16));
    EXPECT_EQ(pA->GetString(), oLocale.GetString(5));
    EXPECT_FALSE(Find(pResult->pTree, "b")->IsValid());
    EXPECT_FALSE(Find(pResult->pTree, "c")->IsValid());
    EXPECT_FALSE(Find(pResult->pTree, "d")->IsValid());
    EXPECT_TRUE(pResult->oMessages.empty());
  }
  std::unique_ptr<ParseResult> pNoLocale = ParseText("a = $5;");
  ASSERT_NE(pNoLocale->pTree, nullptr);
  EXPECT_FALSE(Find(pNoLocale->pTree, "a")->IsValid());

  std::unique_ptr<ParseResult> pBad = ParseText("a = $\"x\";");
  EXPECT_EQ(pBad->First(), "Expected identifier after '$' for localised string name");

  std::unique_ptr<ParseResult> pName = ParseText("a = b[c]; d = \"q\"[7];");
  ASSERT_NE(pName->pTree, nullptr) << pName->First();
  EXPECT_TRUE(*Find(pName->pTree, "a") == PPropertyName(TPString8("b"), TPString8("c")));
  EXPECT_TRUE(*Find(pName->pTree, "d") == PPropertyName(TPString8("q[7]")));
}

TEST(PPropertyReaderTest, DottedPathsAndBlocks)
{
  std::unique_ptr<ParseResult> pResult = ParseText("a.b.c = 1; x = 2; a.d = 3; g { h = 4; i { j; } } k = 5;");
  ASSERT_NE(pResult->pTree, nullptr) << pResult->First();
  const PProperties* pTree = pResult->pTree;
  EXPECT_EQ(PropertyReaderNames(pTree), (std::vector<std::string>{"a", "x", "g", "k"}));
  PProperties* pA = pTree->GetOptionalProperties(TPString8("a"));
  ASSERT_NE(pA, nullptr);
  EXPECT_EQ(pA->GetParent(), pTree);
  EXPECT_EQ(PropertyReaderNames(pA), (std::vector<std::string>{"b", "d"}));
  PProperties* pB = pA->GetOptionalProperties(TPString8("b"));
  ASSERT_NE(pB, nullptr);
  EXPECT_EQ(pB->GetParent(), pA);
  EXPECT_TRUE(*Find(pB, "c") == 1);
  PProperties* pG = pTree->GetOptionalProperties(TPString8("g"));
  ASSERT_NE(pG, nullptr);
  EXPECT_EQ(PropertyReaderNames(pG), (std::vector<std::string>{"h", "i"}));
  EXPECT_FALSE(Find(pG->GetOptionalProperties(TPString8("i")), "j")->IsValid());

  // A path ends with its statement, whatever the statement.
  std::unique_ptr<ParseResult> pEnds = ParseText("p.q; r = 1; s.t { } u = 2;");
  ASSERT_NE(pEnds->pTree, nullptr) << pEnds->First();
  EXPECT_EQ(PropertyReaderNames(pEnds->pTree), (std::vector<std::string>{"p", "r", "s", "u"}));

  // A path through a value that is no tree is refused.
  std::unique_ptr<ParseResult> pNotTree = ParseText("v = 1; v.w = 2;");
  EXPECT_EQ(pNotTree->pTree, nullptr);
  EXPECT_EQ(pNotTree->First(), "Property 'v' is not a block");
}

TEST(PPropertyReaderTest, ErrorsCarryFileAndLine)
{
  struct Case
  {
    const char* szText;
    const char* szMessage;
    int iLine;
  };
  const Case aCases[] = {
    {"a = 1;\nb = 2\nc = 3;", "Expected semicolon at end of property assignment", 3},
    {"a {\n b = 1;\n\n", "Unexpected end of file in middle of property block (started at line 1)", 4},
    {"a = 1;\nb ( 2;", "Unexpected operator after property 'b'", 2},
    {"a[x] : 2;", "Unexpected operator after property 'a[x]'", 1},
    {"a[x = 2;", "Expected close bracket after property sub-name", 1},
    {"a = ;", "Expected a value", 1},
    {"a = { 1, 2;", "Expected a comma or close brace inside a list", 1},
    {"a = \"open;\n", "Unterminated string", 2},
  };
  for (const Case& rCase : aCases)
  {
    std::unique_ptr<ParseResult> pResult = ParseText(rCase.szText);
    EXPECT_EQ(pResult->pTree, nullptr) << rCase.szText;
    ASSERT_FALSE(pResult->oMessages.empty()) << rCase.szText;
    EXPECT_EQ(pResult->First(), rCase.szMessage) << rCase.szText;
    EXPECT_EQ(pResult->oMessages[0].iLine, rCase.iLine) << rCase.szText;
  }

  // Errors at a token are logged with the file name and line.
  std::unique_ptr<ParseResult> pLogged = ParseText("a = 1;\nb = 2\n");
  ASSERT_EQ(pLogged->oLogLines.size(), 1u);
  const std::string& rLine = pLogged->oLogLines[0];
  EXPECT_NE(rLine.find("/text.txt(3) : error : Expected semicolon at end of property assignment\n"), std::string::npos) << rLine;
  EXPECT_EQ(rLine.rfind("case", 0), 0u) << rLine;
}

TEST(PPropertyReaderTest, APropertyBeforeTheErrorStays)
{
  const std::string oName = NewFolder() + "/partial.txt";
  WriteFile(oName, "a = 1;\nb = 2\nc = 3;");
  PPropertyReader oReader;
  ASSERT_TRUE(oReader.Open(oName.c_str(), 2));
  PProperties oTree;
  EXPECT_FALSE(oReader.ParseProperties(&oTree));
  EXPECT_EQ(PropertyReaderNames(&oTree), (std::vector<std::string>{"a", "b"}));
}

TEST(PPropertyReaderTest, LexerErrorsAreReportedAndEndTheRead)
{
  std::unique_ptr<ParseResult> pResult = ParseText("a = 1;\nb = 2;\n@\nc = 3;");
  EXPECT_EQ(pResult->pTree, nullptr);
  ASSERT_FALSE(pResult->oMessages.empty());
  EXPECT_EQ(pResult->First(), "Invalid character 0x0040 '@'");
  EXPECT_EQ(pResult->oMessages[0].iLine, 3);
  EXPECT_EQ(pResult->oMessages[0].uiTokenType, TUINT32(TFileLexer::TOKEN_EOF));
  EXPECT_EQ(pResult->oMessages[0].oFileName, "");
}

TEST(PPropertyReaderTest, ALexerWithoutMemoryFailsTheRead)
{
  const std::string oName = NewFolder() + "/values.txt";
  WriteFile(oName, "a = 1;\n");
  PPropertyReader oReader;
  Recorder oRecorder(oReader);
  // A lookahead no heap can hold.
  ASSERT_TRUE(oReader.Open(oName.c_str(), 0x40000000));
  EXPECT_EQ(oReader.ParseProperties(), nullptr);
  ASSERT_EQ(oRecorder.Messages().size(), 1u);
  EXPECT_EQ(oRecorder.First(), "Out of memory for the lookahead");
  EXPECT_EQ(oRecorder.Messages()[0].uiTokenType, TUINT32(TFileLexer::TOKEN_EOF));
}

TEST(PPropertyReaderTest, SectionsGoToTheirBlocks)
{
  const std::string oName = NewFolder() + "/sections.txt";
  WriteFile(oName,
            "[Style]\nsize = 1;\n[Unknown]\nx { y = 1; }; z = 2;\n[Style]\nsize = 2;\n[Other]\nq = 1;\n");
  PPropertyReader oReader;
  TreeBlock* pStyle = new TreeBlock("Style");
  TreeBlock* pOther = new TreeBlock("Other");
  TObjectRef<PPropertyBlock> oKeepStyle(pStyle);
  TObjectRef<PPropertyBlock> oKeepOther(pOther);
  oReader.RegisterBlock(pStyle);
  oReader.RegisterBlock(pOther);
  EXPECT_EQ(pStyle->GetRefCount(), 2);
  Recorder oRecorder(oReader);
  ASSERT_TRUE(oReader.Open(oName.c_str(), 2));
  EXPECT_TRUE(oReader.ReadBlocks());
  oReader.Close();
  ASSERT_EQ(pStyle->m_oTrees.size(), 2u);
  EXPECT_TRUE(*Find(pStyle->m_oTrees[1], "size") == 2);
  ASSERT_EQ(pOther->m_oTrees.size(), 1u);
  ASSERT_EQ(oRecorder.Messages().size(), 1u);
  EXPECT_EQ(oRecorder.First(), "Unknown block labelled 'Unknown' found -- skipping");
  EXPECT_EQ(oRecorder.Messages()[0].iLine, 3);
  EXPECT_EQ(oRecorder.Messages()[0].uiTokenType, TUINT32(TFileLexer::TOKEN_OPENSQR));
  EXPECT_TRUE(oRecorder.LogLines().empty());

  struct Case
  {
    const char* szText;
    const char* szMessage;
  };
  const Case aCases[] = {
    {"size = 1;", "Block header not found (expected '[')"},
    {"[3]", "Block header not found (expected identifier)"},
    {"[Style size = 1;", "Block header not found (expected ']')"},
  };
  for (const Case& rCase : aCases)
  {
    const std::string oBad = NewFolder() + "/bad.txt";
    WriteFile(oBad, rCase.szText);
    PPropertyReader oBadReader;
    oBadReader.RegisterBlock(new TreeBlock("Style"));
    Recorder oBadRecorder(oBadReader);
    ASSERT_TRUE(oBadReader.Open(oBad.c_str(), 2));
    EXPECT_FALSE(oBadReader.ReadBlocks()) << rCase.szText;
    EXPECT_EQ(oBadRecorder.First(), rCase.szMessage);
  }

  // A nested block without a semicolon makes the skip run on to the next
  // semicolon, across headers.
  const std::string oRun = NewFolder() + "/run.txt";
  WriteFile(oRun, "[Unknown]\nx { y = 1; }\n[Style]\nsize = 1;\n[Style]\nsize = 2;\n");
  PPropertyReader oRunReader;
  TreeBlock* pRunStyle = new TreeBlock("Style");
  oRunReader.RegisterBlock(pRunStyle);
  ASSERT_TRUE(oRunReader.Open(oRun.c_str(), 2));
  EXPECT_TRUE(oRunReader.ReadBlocks());
  ASSERT_EQ(pRunStyle->m_oTrees.size(), 1u);
  EXPECT_TRUE(*Find(pRunStyle->m_oTrees[0], "size") == 2);
}

TEST(PPropertyReaderTest, OpeningAndTheLexer)
{
  PPropertyReader oReader;
  Recorder oRecorder(oReader);
  EXPECT_FALSE(oReader.Open("missing/none.txt", 2));
  ASSERT_EQ(oRecorder.Messages().size(), 1u);
  EXPECT_EQ(oRecorder.First(), "Can't open file");
  EXPECT_EQ(oRecorder.Messages()[0].oFileName, "missing/none.txt");
  EXPECT_EQ(oRecorder.Messages()[0].iLine, 0);
  EXPECT_TRUE(oRecorder.LogLines().empty());
  EXPECT_EQ(oReader.GetLexer(), nullptr);
  EXPECT_EQ(oReader.ParseProperties(), nullptr);
  EXPECT_FALSE(oReader.ReadBlocks());

  // Symbols defined through the lexer before reading.
  const std::string oName = NewFolder() + "/defines.txt";
  WriteFile(oName, "a = 1;\n#ifdef EDITOR\nb = 2;\n#endif\n#ifdef VORLEN_SKU_WINDOWS\nc = 3;\n#endif\n");
  ASSERT_TRUE(oReader.Open(oName.c_str(), 2));
  oReader.GetLexer()->Define("EDITOR");
  PProperties* pTree = oReader.ParseProperties();
  ASSERT_NE(pTree, nullptr);
  EXPECT_EQ(PropertyReaderNames(pTree), (std::vector<std::string>{"a", "b", "c"}));
  delete pTree;
  EXPECT_EQ(oReader.ParseProperties(), nullptr);

  EXPECT_STREQ(PPropertyReader::GetClassStatic()->GetName(), "PPropertyReader");
  TObject* pCreated = PPropertyReader::GetClassStatic()->CreateObject();
  EXPECT_NE(pCreated, nullptr);
  delete pCreated;
}

TEST(PPropertyReaderTest, IncludesAreRelativeToTheIncludingFile)
{
  const std::string oFolder = NewFolder();
  WriteFile(oFolder + "/Data/GUI/main.txt", "first = 1;\n#include \"common\"\nlast = 3;\nblock { \n#include \"inner.txt\"\n}\n");
  WriteFile(oFolder + "/Data/GUI/common.ini", "shared = 2;\nnested { x = 1; }\n");
  WriteFile(oFolder + "/Data/GUI/inner.txt", "deep = 4;\n");
  PPropertyReader oReader;
  Recorder oRecorder(oReader);
  const TString8 oMain((oFolder + "/Data/GUI/main.txt").c_str());
  ASSERT_TRUE(oReader.Open(oMain, 2));
  EXPECT_STREQ(oReader.ResolveIncludePath("common").GetString(), (oFolder + "/Data/GUI/common.ini").c_str());
  EXPECT_STREQ(oReader.ResolveIncludePath("x.txt").GetString(), (oFolder + "/Data/GUI/x.txt").c_str());
  EXPECT_STREQ(oReader.ResolveIncludePath("C:\\abs\\file").GetString(), "C:\\abs\\file");
  EXPECT_TRUE(oReader.ResolveIncludePath("").IsEmpty());
  PProperties* pTree = oReader.ParseProperties();
  ASSERT_NE(pTree, nullptr) << oRecorder.First();
  EXPECT_EQ(PropertyReaderNames(pTree), (std::vector<std::string>{"first", "shared", "nested", "last", "block"}));
  EXPECT_EQ(PropertyReaderNames(pTree->GetOptionalProperties(TPString8("block"))), (std::vector<std::string>{"deep"}));
  delete pTree;

  // Without a folder the name is taken as it is.
  PPropertyReader oBare;
  WriteFile("bare_main.txt", "x = 1;");
  ASSERT_TRUE(oBare.Open("bare_main.txt", 2));
  EXPECT_STREQ(oBare.ResolveIncludePath("common").GetString(), "common");
  EXPECT_STREQ(oBare.ResolveIncludePath("a.b").GetString(), "a.b");
}

TEST(PPropertyReaderTest, IncludeFailures)
{
  const std::string oFolder = NewFolder();
  WriteFile(oFolder + "/self.txt", "a = 1;\n#include \"self.txt\"\n");
  WriteFile(oFolder + "/empty.txt", "a = 1;\n#include \"nothing.txt\"\n");
  WriteFile(oFolder + "/nothing.txt", "");
  WriteFile(oFolder + "/missing.txt", "a = 1;\n#include \"gone.txt\"\n");
  WriteFile(oFolder + "/badname.txt", "a = 1;\n#include \"\"\n");
  WriteFile(oFolder + "/extra.txt", "a = 1;\n#include \"stray.txt\"\n");
  WriteFile(oFolder + "/stray.txt", "b = 2; } c = 3;\n");
  struct Case
  {
    const char* szFile;
    std::string oMessage;
  };
  const Case aCases[] = {
    {"self.txt", "Trying to nested include file '" + oFolder + "/self.txt' inside itself"},
    {"empty.txt", "Failed to parse nested include file '" + oFolder + "/nothing.txt'"},
    {"missing.txt", "Failed to parse nested include file '" + oFolder + "/gone.txt'"},
    {"badname.txt", "Invalid #include filename ''"},
    {"extra.txt", "Failed to parse nested include file '" + oFolder + "/stray.txt'"},
  };
  for (const Case& rCase : aCases)
  {
    PPropertyReader oReader;
    Recorder oRecorder(oReader);
    ASSERT_TRUE(oReader.Open((oFolder + "/" + rCase.szFile).c_str(), 2));
    EXPECT_EQ(oReader.ParseProperties(), nullptr) << rCase.szFile;
    EXPECT_EQ(oRecorder.First(), rCase.oMessage) << rCase.szFile;
    EXPECT_EQ(oRecorder.Messages().size(), 1u) << rCase.szFile;
  }
}

TEST(PPropertyReaderTest, IncludeCyclesAreRefused)
{
  const std::string oFolder = NewFolder();
  WriteFile(oFolder + "/a.txt", "a = 1;\n#include \"b.txt\"\n");
  WriteFile(oFolder + "/b.txt", "b = 1;\n#include \"C.TXT\"\n");
  WriteFile(oFolder + "/c.txt", "c = 1;\n#include \"A.TXT\"\n");
  PPropertyReader oReader;
  Recorder oRecorder(oReader);
  ASSERT_TRUE(oReader.Open((oFolder + "/a.txt").c_str(), 2));
  EXPECT_EQ(oReader.ParseProperties(), nullptr);
  EXPECT_EQ(oRecorder.First(), "Failed to parse nested include file '" + oFolder + "/b.txt'");
  // The reader that met the cycle logged it with its file and line.
  bool bLogged = false;
  for (const std::string& rLine : oRecorder.LogLines())
    if (rLine.find("C.TXT(2) : error : Trying to nested include file '" + oFolder + "/A.TXT' inside itself") != std::string::npos) bLogged = true;
  EXPECT_TRUE(bLogged);
}

TEST(PPropertyReaderTest, ParsingAWholeFile)
{
  const std::string oFolder = NewFolder();
  WriteFile(oFolder + "/whole.txt", "Name = 1; Sub { Inner = 2; }");
  WriteFile(oFolder + "/trailing.txt", "a = 1; } b = 2;");
  PPropertyReader oReader;
  Recorder oRecorder(oReader);
  PProperties oTree;
  EXPECT_TRUE(oReader.Parse((oFolder + "/whole.txt").c_str(), &oTree, TTRUE));
  EXPECT_EQ(PropertyReaderNames(&oTree), (std::vector<std::string>{"name", "sub"}));
  PProperties oTrailing;
  EXPECT_FALSE(oReader.Parse((oFolder + "/trailing.txt").c_str(), &oTrailing, TFALSE));
  EXPECT_EQ(oRecorder.First(), "Unexpected data at end of file!");
  EXPECT_EQ(oRecorder.Messages()[0].oFileName, oFolder + "/trailing.txt");
  EXPECT_EQ(oReader.GetLexer(), nullptr);
}

TEST(PPropertyReaderTest, BadInputEndsWithAReportNeverACrash)
{
  const std::string oSample =
      "[Main]\nname = \"a \\\"quoted\\\" text\";\n// comment\nlist = { 1, -2.5e+3f, 0x1Fu, { .5, x[2] } };\n"
      "/* block /* nested */ */\nblock {\n  inner.path = $3;\n  flag = true;\n}\n#ifdef VORLEN_SKU_WINDOWS\nw = 1;\n#else\nw = 2;\n"
      "#endif\nref = a[b];\n";
  int iFailures = 0;
  for (size_t i = 0; i <= oSample.size(); i++)
  {
    const std::string oName = NewFolder() + "/cut.txt";
    WriteFile(oName, oSample.substr(0, i));
    PPropertyReader oReader;
    Recorder oRecorder(oReader);
    TreeBlock* pBlock = new TreeBlock("Main");
    oReader.RegisterBlock(pBlock);
    ASSERT_TRUE(oReader.Open(oName.c_str(), 2));
    const TBOOL bRead = oReader.ReadBlocks();
    // Every failure comes with a message.
    if (!bRead)
    {
      iFailures++;
      EXPECT_FALSE(oRecorder.Messages().empty()) << i;
    }
  }
  EXPECT_GT(iFailures, 0);

  const std::string aTexts[] = {
    std::string(5000, '{'),
    "a = " + std::string(5000, '{'),
    "a " + std::string(300, '{') + std::string(300, '}'),
    "a = { " + std::string(3000, '"'),
    "}}}}",
    "a = 99999999999999999999999; b = 1e+99999; c = 0xFFFFFFFFFFFFFFFFFFFF; d = -99999999999999999999u;",
    std::string("a = \"\0\";", 8),
    "a = \"\xFF\";",
  };
  for (const std::string& rText : aTexts)
  {
    std::unique_ptr<ParseResult> pResult = ParseText(rText);
    if (!pResult->pTree)
    {
      EXPECT_FALSE(pResult->oMessages.empty()) << rText.substr(0, 40);
    }
  }
  std::unique_ptr<ParseResult> pDeep = ParseText("a = " + std::string(5000, '{'));
  EXPECT_EQ(pDeep->First(), "Property data nested too deeply");
}
