/*
 * Checks the exact text that PPropertyWriter puts into a file, and that PPropertyReader gets the
 * same content back from it. Most tests hand a callback to Written, which opens a writer on a new
 * file, runs the callback, closes the writer and returns the file's bytes; WrittenTree and
 * WrittenValue wrap it for a whole tree and for one value. The first tests compare that text with
 * literals, and the later ones parse it again and compare trees, so quoting and number forms must
 * suit both sides.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "File/TFile.h"
#include "File/TFileLexer.h"
#include "PropertyFileSupport.h"

using namespace Vorlen;
using namespace propertytest;

namespace {

typedef PProperties::PPropertyName PPropertyName;
typedef PProperties::PPropertyValueArray PPropertyValueArray;

// Writes with a writer callback into a new file and gives the text.
template <class F>
std::string Written(F a_fWrite, bool* a_pbResult = nullptr)
{
  // A folder of its own for each call keeps a second call in the same test from reading the first
  // one's output.
  const std::string oName = NewFolder() + "/out.txt";
  PPropertyWriter oWriter;
  // ASSERT_TRUE returns without a value, so it can't be used in a function that returns a string.
  // After a failed open the callback therefore still runs.
  EXPECT_TRUE(oWriter.Open(oName.c_str()));
  const bool bResult = a_fWrite(oWriter);
  if (a_pbResult) *a_pbResult = bResult;
  // Closing flushes what the writer still holds, so it has to come before the file is read.
  oWriter.Close();
  return ReadFile(oName);
}

std::string WrittenTree(const PProperties& a_rTree, bool* a_pbResult = nullptr)
{
  return Written([&](PPropertyWriter& a_rWriter) { return a_rWriter.WriteProperties(&a_rTree); }, a_pbResult);
}

// The result of the write is dropped here, so a failed write shows only as a difference in the
// text.
std::string WrittenValue(const PPropertyValue& a_rValue)
{
  return Written([&](PPropertyWriter& a_rWriter) { return a_rWriter.WriteValue(a_rValue, 0); });
}

PPropertyValueArray* Array(std::initializer_list<PPropertyValue> a_oValues)
{
  // The size only makes room; the elements come from PushBack. The list test relies on this: two
  // values give two written lines, with no blank ones before them.
  PPropertyValueArray* pArray = new PPropertyValueArray(int(a_oValues.size()));
  for (const PPropertyValue& rValue : a_oValues) pArray->PushBack(rValue);
  return pArray;
}

}  // namespace

TEST(PPropertyWriterTest, PropertiesAndBlocks)
{
  PProperties oTree;
  oTree.AddProperty(TPString8("width"), PPropertyValue(640));
  oTree.AddProperty(TPString8("visible"), PPropertyValue(true));
  EXPECT_EQ(WrittenTree(oTree), "width = 640;\nvisible = true;\n");

  PProperties oStyle;
  PProperties* pInner = new PProperties(&oStyle);
  pInner->AddProperty(TPString8("size"), PPropertyValue(3));
  oStyle.AddProperty(TPString8("Style"), TPString8("Big"), PPropertyValue(pInner));
  oStyle.AddProperty(TPString8("flag"), PPropertyValue());
  // A second name part goes in brackets, as in Style[Big]. A tree as value becomes a block without
  // "=" or a closing semicolon, while a property without a value is just its name and a semicolon.
  EXPECT_EQ(WrittenTree(oStyle), "Style[Big] {\n\tsize = 3;\n}\nflag;\n");

  PProperties oList;
  oList.AddProperty(TPString8("list"), PPropertyValue(Array({PPropertyValue(1), PPropertyValue(2)})));
  oList.AddProperty(TPString8("none"), PPropertyValue(Array({})));
  // Commas stand between elements, so the last one has none, and an empty list still opens and
  // closes on separate lines.
  EXPECT_EQ(WrittenTree(oList), "list = {\n\t1,\n\t2\n};\nnone = {\n};\n");

  // Nested lists indent one level deeper each.
  PProperties* pDeep = new PProperties;
  pDeep->AddProperty(TPString8("m"), PPropertyValue(Array({PPropertyValue(Array({PPropertyValue(1)})), PPropertyValue("x")})));
  PProperties oOuter;
  oOuter.AddProperty(TPString8("o"), PPropertyValue(pDeep));
  // The block o puts m at one tab, the elements of m stand at two, and the 1 inside the inner list
  // at three.
  EXPECT_EQ(WrittenTree(oOuter), "o {\n\tm = {\n\t\t{\n\t\t\t1\n\t\t},\n\t\tx\n\t};\n}\n");
}

TEST(PPropertyWriterTest, ValuesByKind)
{
  struct Case
  {
    PPropertyValue oValue;
    const char* szText;
  };
  // Signed numbers are decimal, while unsigned ones are eight hex digits with a "u", so 255u gives
  // 0x000000FFu and the reader can tell the two apart. Floats end in "f" and have a decimal point
  // only when needed. 16777217 is 2^24 + 1, which a float can't hold, so the literal is already
  // 16777216 before the writer sees it. A null wide string is written like an empty one.
  const Case aCases[] = {
    {PPropertyValue(-12), "-12"},
    {PPropertyValue(255u), "0x000000FFu"},
    {PPropertyValue(0xDEADBEEFu), "0xDEADBEEFu"},
    {PPropertyValue(0.5f), "0.5f"},
    {PPropertyValue(100.0f), "100f"},
    {PPropertyValue(1e20f), "1e+20f"},
    {PPropertyValue(0.1f), "0.1f"},
    {PPropertyValue(1.2345678f), "1.2345678f"},
    {PPropertyValue(16777217.0f), "16777216f"},
    {PPropertyValue(INFINITY), "1.#INFf"},
    {PPropertyValue(-INFINITY), "-1.#INFf"},
    {PPropertyValue(NAN), "1.#QNANf"},
    {PPropertyValue(false), "false"},
    {PPropertyValue("hello_2"), "hello_2"},
    {PPropertyValue(u"wide text"), "\"wide text\""},
    {PPropertyValue(static_cast<const TWCHAR*>(TNULL)), "\"\""},
    {PPropertyValue(PPropertyName(TPString8("b"), TPString8("c d"))), "b[\"c d\"]"},
  };
  for (const Case& rCase : aCases) EXPECT_EQ(WrittenValue(rCase.oValue), rCase.szText) << rCase.szText;

  // Kinds without a text form fail the write, and the tree around them.
  PPropertyValue oLocale;
  oLocale.SetLocaleID(2);
  // Starts as true, so that the false expected below must come from the write.
  bool bResult = true;
  Written([&](PPropertyWriter& a_rWriter) { return a_rWriter.WriteValue(oLocale, 0); }, &bResult);
  EXPECT_FALSE(bResult);
  PProperties oTree;
  oTree.AddProperty(TPString8("ok"), PPropertyValue(1));
  oTree.AddProperty(TPString8("id"), oLocale);
  // The property before the bad one and the start of its own line are already in the file when the
  // value fails. A caller has to go by the result, as the file is left with a partial statement.
  EXPECT_EQ(WrittenTree(oTree, &bResult), "ok = 1;\nid = ");
  EXPECT_FALSE(bResult);
  TObject oObject;
  Written([&](PPropertyWriter& a_rWriter) { return a_rWriter.WriteValue(PPropertyValue(&oObject), 0); }, &bResult);
  EXPECT_FALSE(bResult);
}

TEST(PPropertyWriterTest, QuotingOfTexts)
{
  struct Case
  {
    const char* szText;
    const char* szWritten;
  };
  // Text stays bare only if it would read back as the same word. A leading digit or underscore, a
  // space or an empty text calls for quotes, and so do true and false, which would otherwise come
  // back as booleans; True differs in case and stays bare. Inside quotes, a quote or backslash
  // gets a backslash in front, but a line break is written as it is.
  const Case aCases[] = {
    {"hello", "hello"},   {"hello_2", "hello_2"}, {"2d", "\"2d\""},         {"_x", "\"_x\""},
    {"true", "\"true\""}, {"false", "\"false\""}, {"", "\"\""},             {"a b", "\"a b\""},
    {"say \"hi\"", "\"say \\\"hi\\\"\""},         {"back\\slash", "\"back\\\\slash\""},
    {"two\nlines", "\"two\nlines\""},              {"True", "True"},
  };
  for (const Case& rCase : aCases)
  {
    EXPECT_EQ(Written([&](PPropertyWriter& a_rWriter) { return a_rWriter.WriteString(rCase.szText); }), rCase.szWritten);
  }
  // Each part of a name is quoted by itself: the first for its space, the second because it starts
  // with a digit.
  EXPECT_EQ(Written([](PPropertyWriter& a_rWriter) { return a_rWriter.WriteName(TPString8("my name"), TPString8("7")); }),
            "\"my name\"[\"7\"]");
}

TEST(PPropertyWriterTest, SingleCharactersAndFormattedWritesKeepTheirOrder)
{
  const std::string oLong = Written([](PPropertyWriter& a_rWriter) {
    return a_rWriter.WriteRepeated('x', 20000) && a_rWriter.WriteText("|") && a_rWriter.WriteRepeated('y', 16384) &&
           a_rWriter.WriteTab() && a_rWriter.WriteNewLine();
  });
  // Builds the same text from small pieces: 20 times 1000 x, the bar, 16 times 1024 y, then tab
  // and line break in one string. If a long run, a single character or a string overtook another,
  // the two texts would differ.
  std::string oPieces = Written([](PPropertyWriter& a_rWriter) {
    bool bOk = true;
    for (int i = 0; i < 20; i++) bOk = bOk && a_rWriter.WriteRepeated('x', 1000);
    bOk = bOk && a_rWriter.WriteText("|");
    for (int i = 0; i < 16; i++) bOk = bOk && a_rWriter.WriteRepeated('y', 1024);
    return bOk && a_rWriter.WriteText("\t\n");
  });
  // Checked apart from the comparison, which would still pass if both ways lost the same
  // characters. The sum is 36387 bytes.
  EXPECT_EQ(oLong.size(), 20000u + 1 + 16384 + 2);
  EXPECT_EQ(oLong, oPieces);

  std::string oTokens = Written([](PPropertyWriter& a_rWriter) {
    bool bOk = true;
    // Counts through the token constants, so the expected string must list their characters in the
    // order of their values. A token added between these two changes the result.
    for (TUINT32 i = TFileLexer::TOKEN_SEMI; i <= TFileLexer::TOKEN_HYPHEN; i++) bOk = bOk && a_rWriter.WriteToken(i);
    // These two have no fixed text, so they must be refused and write nothing. If one were
    // accepted, the chain would stop here and the text would end after the hyphen.
    bOk = bOk && !a_rWriter.WriteToken(TFileLexer::TOKEN_EOF) && !a_rWriter.WriteToken(TFileLexer::TOKEN_IDENT);
    // No call adds a separator of its own, so -3, 0x00000001u, true and 2f run together in the
    // expected text. The section heading brings its line breaks before and after.
    return bOk && a_rWriter.WriteEndStatement() && a_rWriter.WriteInt(-3) && a_rWriter.WriteUInt(1) && a_rWriter.WriteBool(true) &&
           a_rWriter.WriteFloat(2.0f) && a_rWriter.WriteSection(TPString8("Head"));
  });
  EXPECT_EQ(oTokens, ";:,.*$[]{}()<>=!-;\n-30x00000001utrue2f\n[Head]\n");
}

TEST(PPropertyWriterTest, OpeningAndFailures)
{
  PPropertyWriter oWriter;
  EXPECT_FALSE(oWriter.IsOpen());
  // Nothing is written without a file.
  EXPECT_FALSE(oWriter.WriteText("x"));
  EXPECT_FALSE(oWriter.WriteRepeated('x', 1));

  // Recorder needs a reader to connect to. This one never opens a file; only the log lines count
  // here.
  PPropertyReader oUnused;
  Recorder oRecorder(oUnused);
  EXPECT_FALSE(oWriter.Open("no/such/folder/out.txt"));
  EXPECT_FALSE(oWriter.Open("named.txt", nullptr));
  // Stops the test here if a line is missing, since the next two checks index into the list.
  ASSERT_EQ(oRecorder.LogLines().size(), 2u);
  EXPECT_EQ(oRecorder.LogLines()[0], "Can't save: no/such/folder/out.txt\n");
  EXPECT_EQ(oRecorder.LogLines()[1], "Can't save: named.txt\n");

  // Opening again closes (and flushes) the file before.
  const std::string oFolder = NewFolder();
  ASSERT_TRUE(oWriter.Open((oFolder + "/one.txt").c_str()));
  oWriter.WriteRepeated('a', 3);
  ASSERT_TRUE(oWriter.Open((oFolder + "/two.txt").c_str()));
  oWriter.WriteRepeated('b', 2);
  oWriter.Close();
  EXPECT_EQ(ReadFile(oFolder + "/one.txt"), "aaa");
  EXPECT_EQ(ReadFile(oFolder + "/two.txt"), "bb");
  EXPECT_STREQ(PPropertyWriter::GetClassStatic()->GetName(), "PPropertyWriter");
}

TEST(PPropertyWriterTest, BlocksWriteThemselvesInTheOrderAdded)
{
  TreeBlock* apBlocks[3] = {new TreeBlock("One"), new TreeBlock("Two"), new TreeBlock("Three")};
  for (TreeBlock* pBlock : apBlocks)
  {
    PProperties* pTree = new PProperties;
    pTree->AddProperty(TPString8("id"), PPropertyValue(pBlock->GetName()));
    // The block deletes its trees in its destructor, so the test must not delete them.
    pBlock->m_oTrees.push_back(pTree);
  }
  // Differs from the order of creation, so a writer that ignored the order of the AddBlock calls
  // would fail.
  const std::vector<TreeBlock*> oOrder{apBlocks[1], apBlocks[2], apBlocks[0]};
  std::string oExpected;
  // Each section starts with a line break, so the first one gives "\n[Two]\nid = Two;\n".
  for (TreeBlock* pBlock : oOrder)
    oExpected += std::string("\n[") + pBlock->GetName().GetString() + "]\nid = " + pBlock->GetName().GetString() + ";\n";

  const std::string oText = Written([&](PPropertyWriter& a_rWriter) {
    a_rWriter.AddBlock(apBlocks[1]);
    a_rWriter.AddBlock(apBlocks[2]);
    a_rWriter.AddBlock(apBlocks[0]);
    return a_rWriter.WriteBlocks();
  });
  EXPECT_EQ(oText, oExpected);

  // The written file reads back into the same sections.
  const std::string oName = NewFolder() + "/blocks.txt";
  WriteFile(oName, oText);
  PPropertyReader oReader;
  // Only One gets a block in the reader. The sections Two and Three have none, and ReadBlocks must
  // still succeed and give One exactly its own section.
  TreeBlock* pOne = new TreeBlock("One");
  oReader.RegisterBlock(pOne);
  ASSERT_TRUE(oReader.Open(oName.c_str(), 2));
  EXPECT_TRUE(oReader.ReadBlocks());
  ASSERT_EQ(pOne->m_oTrees.size(), 1u);
  EXPECT_TRUE(*pOne->m_oTrees[0]->FindProperty(TPString8("id")) == "One");
}

TEST(PPropertyWriterTest, WrittenTreesReadBackEqual)
{
  PProperties oTree;
  oTree.AddProperty(TPString8("int"), PPropertyValue(-42));
  // The lowest 32-bit integer can't be written as a plain int literal, because 2147483648 doesn't
  // fit before the minus is applied; hence the cast from its bits.
  oTree.AddProperty(TPString8("intMin"), PPropertyValue(TINT32(0x80000000u)));
  oTree.AddProperty(TPString8("intMax"), PPropertyValue(2147483647));
  oTree.AddProperty(TPString8("uint"), PPropertyValue(4294967295u));
  oTree.AddProperty(TPString8("uintZero"), PPropertyValue(0u));
  // Covers the largest float, a denormal (1e-40), negative zero and values that need up to nine
  // digits to come back exactly. They share one name, which is fine because TreesEqual pairs
  // properties by position.
  const float afFloats[] = {0.5f, 0.1f, -1.2345678f, 3.4028235e38f, 1e-40f, -0.0f, 16777216.0f, 1e-5f, 123456.79f};
  for (float fValue : afFloats) oTree.AddProperty(TPString8("float"), PPropertyValue(fValue));
  oTree.AddProperty(TPString8("inf"), PPropertyValue(INFINITY));
  oTree.AddProperty(TPString8("negInf"), PPropertyValue(-INFINITY));
  oTree.AddProperty(TPString8("nan"), PPropertyValue(NAN));
  oTree.AddProperty(TPString8("negNan"), PPropertyValue(-NAN));
  oTree.AddProperty(TPString8("yes"), PPropertyValue(true));
  oTree.AddProperty(TPString8("no"), PPropertyValue(false));
  oTree.AddProperty(TPString8("word"), PPropertyValue("word"));
  // Must stay a text beside the boolean above; the quotes in the file are what keeps the two types
  // apart.
  oTree.AddProperty(TPString8("trueText"), PPropertyValue("true"));
  oTree.AddProperty(TPString8("emptyText"), PPropertyValue(""));
  // Comment marks inside quotes have to remain text, and the two bytes of the accented letter must
  // pass through unchanged.
  oTree.AddProperty(TPString8("odd"), PPropertyValue("quote \" back \\ new\nline caf\xC3\xA9 /* not a comment */ // nor this"));
  oTree.AddProperty(TPString8("name"), PPropertyValue(PPropertyName(TPString8("target"), TPString8("3"))));
  oTree.AddProperty(TPString8("oddName"), PPropertyValue(PPropertyName(TPString8("a b"), TPString8("c\"d"))));
  oTree.AddProperty(TPString8("list"),
                    PPropertyValue(Array({PPropertyValue(1), PPropertyValue(2.5f), PPropertyValue("x y"),
                                          PPropertyValue(Array({PPropertyValue(7u), PPropertyValue(false)})), PPropertyValue(Array({})),
                                          PPropertyValue(PPropertyName(TPString8("n"), TPString8("m")))})));
  oTree.AddProperty(TPString8("empty"), PPropertyValue());
  oTree.AddProperty(TPString8("with space"), TPString8("and sub"), PPropertyValue(1));
  // Here true is a property's name, so names need the same quoting as texts.
  oTree.AddProperty(TPString8("true"), PPropertyValue(2));
  oTree.AddProperty(TPString8("item"), TPString8("10"), PPropertyValue(3));
  PProperties* pInner = new PProperties(&oTree);
  pInner->AddProperty(TPString8("inner"), PPropertyValue(4));
  PProperties* pDeeper = new PProperties(pInner);
  pDeeper->AddProperty(TPString8("deepest"), PPropertyValue(Array({PPropertyValue(1.0f)})));
  pInner->AddProperty(TPString8("deeper"), PPropertyValue(pDeeper));
  pInner->AddProperty(TPString8("emptyTree"), PPropertyValue(new PProperties(pInner)));
  oTree.AddProperty(TPString8("block"), TPString8("x"), PPropertyValue(pInner));

  bool bResult = false;
  const std::string oText = WrittenTree(oTree, &bResult);
  ASSERT_TRUE(bResult);
  std::unique_ptr<ParseResult> pRead = ParseText(oText);
  // A null tree would be dereferenced by TreesEqual, so the test stops here and shows the reader's
  // first message with the text.
  ASSERT_NE(pRead->pTree, nullptr) << pRead->First() << "\n" << oText;
  std::string oWhy;
  EXPECT_TRUE(TreesEqual(&oTree, pRead->pTree, oWhy)) << oWhy << "\n" << oText;
  // And again: the second writing is the same text.
  EXPECT_EQ(WrittenTree(*pRead->pTree), oText);
}

TEST(PPropertyWriterTest, WideTextsReadBackAsText)
{
  PProperties oTree;
  // Wide text is written in the same quoted form as narrow text, so the file doesn't keep the
  // difference. The value is therefore compared with a narrow literal and not through TreesEqual,
  // which wants equal types.
  oTree.AddProperty(TPString8("wide"), PPropertyValue(u"some \"wide\" text"));
  std::unique_ptr<ParseResult> pRead = ParseText(WrittenTree(oTree));
  ASSERT_NE(pRead->pTree, nullptr);
  EXPECT_TRUE(*pRead->pTree->FindProperty(TPString8("wide")) == "some \"wide\" text");
}
