/*
 * Checks that PBProperties reads binary property trees from KVZ files, converts them to
 * PProperties and refuses damaged ones. Sample text is parsed into a PProperties tree,
 * BinaryTreeWriter lays that tree out as records in a section, and the fixture loads the file and
 * fetches the tree at "Main". Converted back, it must equal the parsed tree. Odd and damaged
 * layouts are assembled record by record instead. The heap test builds records with new and counts
 * live allocations to show what each destructor frees.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Core/TMemory.h"
#include "Fixtures/KVZWriter.h"
#include "File/TKVZ.h"
#include "Math/TVector3.h"
#include "Math/TVector4.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "PropertyFileSupport.h"
#include "support/TAssertCounter.h"
#include "support/TFakeLocale.h"
#include "support/THeapInfo.h"

using namespace Vorlen;
using namespace propertytest;
using fixtures::KVZWriter;

namespace {

typedef PBPropertyValue::Type Type;

// Writes a property tree as binary records into one section, as the data
// tool lays them out: each tree, its property records, names, values, arrays
// and texts, every pointer relocated.
class BinaryTreeWriter
{
public:
  explicit BinaryTreeWriter(KVZWriter::Section& a_rSection) : m_rSection(a_rSection) {}

  // Returns the offset of a 12-byte tree record: parent pointer at 0, properties pointer at 4,
  // count at 8. A negative parent means none; the wider signed type leaves room for that beside
  // all 32-bit offsets. In an empty section a tree of two properties takes bytes 0 to 11, its
  // property records 12 to 27, and the first name's text starts at 28.
  uint32_t WriteTree(const PProperties* a_pTree, int64_t a_iParent)
  {
    const uint32_t uiTree = m_rSection.PutZeros(12);
    const uint32_t uiCount = uint32_t(a_pTree->GetProperties().Count());
    // The property records are reserved as one run before any name or value is written, because
    // they are addressed by index, 8 bytes apart. What they point to is appended behind them.
    const uint32_t uiProperties = m_rSection.PutZeros(8 * uiCount);
    if (a_iParent >= 0) m_rSection.SetPointer(uiTree, m_rSection, uint32_t(a_iParent));
    // An empty tree keeps a null properties pointer and a count of 0.
    if (uiCount) m_rSection.SetPointer(uiTree + 4, m_rSection, uiProperties);
    m_rSection.Set<uint32_t>(uiTree + 8, uiCount);
    uint32_t i = 0;
    for (PProperties::Iterator it = a_pTree->Begin(); it != a_pTree->End(); ++it, ++i)
    {
      m_rSection.SetPointer(uiProperties + 8 * i, m_rSection, WriteName(it->GetName().GetString().GetString()));
      const uint32_t uiValue = m_rSection.PutZeros(8);
      m_rSection.SetPointer(uiProperties + 8 * i + 4, m_rSection, uiValue);
      // The offset of this tree is passed along so that trees nested in the value can point back
      // to it as their parent.
      FillValue(uiValue, *it->GetValue(), uiTree);
    }
    return uiTree;
  }

  // Writes the text first and then a 4-byte record pointing to it. The offset returned is that of
  // the record, not of the text.
  uint32_t WriteName(const char* a_szText)
  {
    const uint32_t uiText = m_rSection.PutString(a_szText);
    // A text can end at any offset, while the records after it need a multiple of 4. The other
    // pieces written here are multiples of 4 long, so aligning after each text is enough.
    m_rSection.Align(4);
    const uint32_t uiName = m_rSection.PutZeros(4);
    m_rSection.SetPointer(uiName, m_rSection, uiText);
    return uiName;
  }

private:
  // Fills an 8-byte value record that the caller has already reserved: type at 0, payload at 4.
  // Numbers, booleans and locale IDs go straight into the payload; texts, names, trees and arrays
  // are appended to the section and the payload becomes a relocated pointer to them. Trees and
  // arrays recurse.
  void FillValue(uint32_t a_uiAt, const PPropertyValue& a_rValue, uint32_t a_uiTree)
  {
    const TClass* pType = a_rValue.GetType();
    if (pType == &PPropertyValue::TYPE_INT)
      Put(a_uiAt, Type::Int, uint32_t(a_rValue.GetInteger()));
    else if (pType == &PPropertyValue::TYPE_UINT32)
      Put(a_uiAt, Type::UInt32, a_rValue.GetUINT32());
    else if (pType == &PPropertyValue::TYPE_FLOAT)
    {
      const float fValue = a_rValue.GetFloat();
      uint32_t uiBits;
      // The payload keeps the float's bit pattern, not a converted number: 2.5 is stored as
      // 0x40200000.
      memcpy(&uiBits, &fValue, 4);
      Put(a_uiAt, Type::Float, uiBits);
    }
    else if (pType == &PPropertyValue::TYPE_BOOL)
      Put(a_uiAt, Type::Bool, a_rValue.GetBoolean() ? 1 : 0);
    else if (pType == &PPropertyValue::TYPE_LOCALEID)
      Put(a_uiAt, Type::LocaleString, uint32_t(TINT32(a_rValue.GetPayload())));
    else if (pType == &PPropertyValue::TYPE_TPSTRING8)
    {
      m_rSection.Set<uint32_t>(a_uiAt, uint32_t(Type::String));
      const uint32_t uiText = m_rSection.PutString(a_rValue.GetTPString8().GetString());
      m_rSection.Align(4);
      m_rSection.SetPointer(a_uiAt + 4, m_rSection, uiText);
    }
    else if (pType == &PPropertyValue::TYPE_PROPNAME)
    {
      m_rSection.Set<uint32_t>(a_uiAt, uint32_t(Type::PropertyName));
      m_rSection.SetPointer(a_uiAt + 4, m_rSection, WriteName(a_rValue.GetPropertyName()->GetString().GetString()));
    }
    else if (pType == PPropertyValue::TYPE_PROPS())
    {
      m_rSection.Set<uint32_t>(a_uiAt, uint32_t(Type::Properties));
      // WriteTree() appends the whole nested tree and returns before the pointer is set, so the
      // payload always gets a finished offset.
      m_rSection.SetPointer(a_uiAt + 4, m_rSection, WriteTree(a_rValue.GetProperties(), a_uiTree));
    }
    else if (pType == &PPropertyValue::TYPE_PROPARRAY)
    {
      const PProperties::PPropertyValueArray* pArray = a_rValue.GetArray();
      m_rSection.Set<uint32_t>(a_uiAt, uint32_t(Type::Array));
      // The array record holds the values pointer at 0 and the size at 4.
      const uint32_t uiArray = m_rSection.PutZeros(8);
      m_rSection.SetPointer(a_uiAt + 4, m_rSection, uiArray);
      const uint32_t uiSize = uint32_t(pArray->GetSize());
      m_rSection.Set<uint32_t>(uiArray + 4, uiSize);
      // An empty array keeps its null values pointer, as an empty tree does.
      if (uiSize == 0) return;
      const uint32_t uiValues = m_rSection.PutZeros(8 * uiSize);
      m_rSection.SetPointer(uiArray, m_rSection, uiValues);
      // Elements lie 8 bytes apart in one run. An array is not a tree, so trees inside it get the
      // tree that holds the array as their parent.
      for (uint32_t i = 0; i < uiSize; i++) FillValue(uiValues + 8 * i, *pArray->GetValue(TINT32(i)), a_uiTree);
    }
    else
      Put(a_uiAt, Type(99), 0);
  }

  void Put(uint32_t a_uiAt, Type a_eType, uint32_t a_uiPayload)
  {
    m_rSection.Set<uint32_t>(a_uiAt, uint32_t(a_eType));
    m_rSection.Set<uint32_t>(a_uiAt + 4, a_uiPayload);
  }

  // The section belongs to the KVZWriter, which must outlive this object.
  KVZWriter::Section& m_rSection;
};

// A resource file holding the tree at "Main".
std::string WriteTreeFile(const PProperties* a_pTree)
{
  KVZWriter oWriter;
  KVZWriter::Section& rSection = oWriter.AddSection();
  // The -1 leaves the top tree's parent null, which the reader demands of the tree at "Main".
  const uint32_t uiMain = BinaryTreeWriter(rSection).WriteTree(a_pTree, -1);
  oWriter.AddSymbol("Main", rSection, uiMain);
  const std::string oName = NewFolder() + "/tree.kvz";
  oWriter.WriteFile(oName);
  return oName;
}

// Returns a tree that the caller must delete, or null after reporting the first parse error.
PProperties* ReadTree(const std::string& a_rText)
{
  std::unique_ptr<ParseResult> pResult = ParseText(a_rText);
  EXPECT_NE(pResult->pTree, nullptr) << pResult->First();
  PProperties* pTree = pResult->pTree;
  // Taking the pointer out of the result hands over ownership, so the result does not free the
  // tree on return.
  pResult->pTree = nullptr;
  return pTree;
}

// Fifteen top-level properties; those inside "child" do not count. Several are there for an edge
// case: "count" appears twice, "big" exceeds a signed 32-bit integer, "mixed" starts with an
// integer among floats, "small" does not fit in 8 bits, and "list" nests a filled and an empty
// array.
const char* const kSample =
    "count = 3;\n"
    "big = 4000000000u;\n"
    "scale = 2.5;\n"
    "whole = 7.0;\n"
    "shown = true;\n"
    "title = \"Farm House\";\n"
    "kind = barn;\n"
    "position = { 1.0, 2.0, 3.0 };\n"
    "colour = { 0.5, 0.25, 1.0, 1.0 };\n"
    "mixed = { 1, 2.0, 3.0 };\n"
    "list = { 1, \"two\", { 3, 4 }, {} };\n"
    "count = 4;\n"
    "child { depth = 1; grandchild { depth = 2; } }\n"
    "empty { }\n"
    "small = 300;\n";

class PBPropertiesTest : public testing::Test
{
protected:
  // The returned tree lies in the loaded file, so it is valid as long as m_oFile keeps that file.
  // The tests do not delete it.
  const PBProperties* Load(const PProperties* a_pTree)
  {
    EXPECT_EQ(m_oFile.Load(WriteTreeFile(a_pTree).c_str(), 0), TKVZ::LOAD_OK);
    return PBProperties::GetMainFromKVZ(m_oFile);
  }

  TKVZ m_oFile;
};

}  // namespace

TEST_F(PBPropertiesTest, ReadInPlaceLikeTheTextReader)
{
  PProperties* pText = ReadTree(kSample);
  ASSERT_NE(pText, nullptr);
  const PBProperties* pTree = Load(pText);
  ASSERT_NE(pTree, nullptr);

  EXPECT_EQ(pTree->GetPropertyCount(), 15u);
  EXPECT_EQ(pTree->GetParent(), nullptr);
  // The first of two equal names; names are exact.
  EXPECT_EQ(pTree->GetProperty("count")->GetInteger(), 3);
  EXPECT_EQ(pTree->GetProperty("Count"), nullptr);
  // A null name is accepted and finds nothing.
  EXPECT_EQ(pTree->GetProperty(nullptr), nullptr);
  EXPECT_STREQ(pTree->GetProperty("title")->GetString(), "Farm House");
  EXPECT_EQ(pTree->GetProperty("big")->GetPayload(), 4000000000u);
  EXPECT_STREQ((*pTree)[0].GetName()->GetString(), "count");
  EXPECT_TRUE(*(*pTree)[1].GetName() == "big");
  EXPECT_EQ(pTree->GetValue(2)->GetFloat(), 2.5f);

  TINT32 iOut = 0;
  EXPECT_TRUE(pTree->GetOptionalInt("count", iOut));
  EXPECT_EQ(iOut, 3);
  TINT8 cOut = 0;
  EXPECT_TRUE(pTree->GetOptionalInt("small", cOut));
  // Narrowing keeps the low 8 bits without a range check: 300 - 256 = 44.
  EXPECT_EQ(cOut, 44);
  TFLOAT fOut = 0;
  // An integer is accepted where a float is asked for, but a boolean is not, as the next check
  // shows.
  EXPECT_TRUE(pTree->GetOptionalFloat("count", fOut));
  EXPECT_EQ(fOut, 3.0f);
  fOut = -1;
  EXPECT_FALSE(pTree->GetOptionalFloat("shown", fOut));
  // A failed optional read leaves the caller's variable as it was, so a default can be set
  // beforehand.
  EXPECT_EQ(fOut, -1.0f);
  EXPECT_TRUE(pTree->GetOptionalValue("scale", fOut));
  EXPECT_EQ(fOut, 2.5f);
  TBOOL bOut = TFALSE;
  EXPECT_TRUE(pTree->GetOptionalBool("shown", bOut));
  EXPECT_TRUE(bOut);
  TPString8 oOut;
  EXPECT_TRUE(pTree->GetOptionalPString("kind", oOut));
  EXPECT_STREQ(oOut.GetString(), "barn");
  EXPECT_FALSE(pTree->GetOptionalPString("count", oOut));

  TVector3 oV3(0, 0, 0);
  EXPECT_TRUE(pTree->GetOptionalVector3("position", oV3));
  EXPECT_EQ(oV3.z, 3.0f);
  // The first element is an integer. Unlike the single-value reader above, the vector reader takes
  // no integers for floats.
  EXPECT_FALSE(pTree->GetOptionalVector3("mixed", oV3));
  // The element count must match exactly; four floats do not pass as a three-part vector.
  EXPECT_FALSE(pTree->GetOptionalVector3("colour", oV3));
  TVector4 oV4(0, 0, 0, 0);
  EXPECT_TRUE(pTree->GetOptionalVector4("colour", oV4));
  EXPECT_EQ(oV4.y, 0.25f);

  const PBProperties* pChild = pTree->GetOptionalProperties("child");
  ASSERT_NE(pChild, nullptr);
  EXPECT_EQ(pChild->GetParent(), pTree);
  const PBProperties* pGrandChild = nullptr;
  EXPECT_TRUE(pChild->GetOptionalProperties("grandchild", pGrandChild));
  EXPECT_EQ(pGrandChild->GetProperty("depth")->GetInteger(), 2);
  // A property of another type gives null, just like a missing one.
  EXPECT_EQ(pTree->GetOptionalProperties("count"), nullptr);
  const PBPropertyValueArray* pList = nullptr;
  EXPECT_TRUE(pTree->GetOptionalArray("list", pList));
  ASSERT_EQ(pList->GetSize(), 4u);
  EXPECT_STREQ(pList->GetValue(1)->GetString(), "two");
  EXPECT_EQ(pList->GetValue(2)->GetArray()->GetSize(), 2u);

  // Converted, the tree holds what the text reader made of the same text.
  PProperties* pConverted = PBProperties::ToPProperties(pTree);
  std::string oWhy;
  EXPECT_TRUE(TreesEqual(pText, pConverted, oWhy)) << oWhy;
  PProperties* pNested = pConverted->GetOptionalProperties(TPString8("child"));
  ASSERT_NE(pNested, nullptr);
  // A count of 1 means that just the parent holds the nested tree. An extra reference left by the
  // conversion would keep it alive after the delete below.
  EXPECT_EQ(pNested->GetRefCount(), 1);
  delete pConverted;
  delete pText;
}

TEST_F(PBPropertiesTest, NamesLocaleStringsAndWrongTypes)
{
  PProperties oTree;
  oTree.AddProperty(TPString8("ref"), PPropertyValue(PProperties::PPropertyName(TPString8("target"))));
  PPropertyValue oLocale;
  // The ID is an index into the fake locale's table below, so 1 stands for "one".
  oLocale.SetLocaleID(1);
  oTree.AddProperty(TPString8("text"), oLocale);
  oTree.AddProperty(TPString8("items[2]"), PPropertyValue(5));
  const PBProperties* pTree = Load(&oTree);
  ASSERT_NE(pTree, nullptr);

  // The fake locale must exist before any locale string is read or converted, since the text comes
  // from it and not from the file.
  testsupport::TFakeLocale oStrings({u"zero", u"one"});
  TINT32 iID = -1;
  EXPECT_TRUE(pTree->GetOptionalLocaleStringID("text", iID));
  EXPECT_EQ(iID, 1);
  const TWCHAR* wszText = nullptr;
  EXPECT_TRUE(pTree->GetOptionalLocaleString("text", wszText));
  EXPECT_EQ(std::u16string(wszText), u"one");
  EXPECT_STREQ(pTree->GetProperty("ref")->GetPropertyName()->GetString(), "target");

  // Names convert whole: a bracketed name stays one name without sub-name.
  PProperties* pConverted = PBProperties::ToPProperties(pTree);
  EXPECT_TRUE(*pConverted->FindProperty(PProperties::PPropertyName(TPString8("ref"))) ==
              PProperties::PPropertyName(TPString8("target"), TPString8()));
  const PPropertyValue* pText = pConverted->FindProperty(PProperties::PPropertyName(TPString8("text")));
  // Conversion resolves the locale ID to its text, so the converted value has a different type
  // from the one written.
  EXPECT_TRUE(pText->IsType(&PPropertyValue::TYPE_STRING16));
  EXPECT_EQ(pText->GetString(), oStrings.GetString(1));
  // This form of the name gives the whole text and an empty sub-name, so a match proves that the
  // brackets were not split off.
  EXPECT_TRUE(*pConverted->FindProperty(PProperties::PPropertyName(TPString8("items[2]"), TPString8())) == 5);
  delete pConverted;

  // Typed readers assert their type and give neutral results.
  testsupport::TAssertCounter oCounter;
  const PBPropertyValue* pRef = pTree->GetProperty("ref");
  EXPECT_EQ(pRef->GetInteger(), 0);
  EXPECT_EQ(pRef->GetString(), nullptr);
  EXPECT_EQ(pRef->GetProperties(), nullptr);
  EXPECT_TRUE(oCounter.Saw("m_eType == Type::Int"));
  EXPECT_TRUE(oCounter.Saw("m_eType == Type::String"));
  EXPECT_TRUE(oCounter.Saw("m_eType == Type::Properties"));
  // The tree has three properties, so index 3 is the first one out of range.
  EXPECT_EQ(pTree->GetValue(3), nullptr);
  EXPECT_TRUE(oCounter.Saw("m_iCount > a_iIndex"));
}

TEST_F(PBPropertiesTest, UnknownTypesConvertToEmptyValues)
{
  KVZWriter oWriter;
  KVZWriter::Section& rSection = oWriter.AddSection();
  BinaryTreeWriter oTrees(rSection);
  const uint32_t uiName = oTrees.WriteName("odd");
  // The type and the payload put right after it form one 8-byte value record, so nothing may be
  // written between them.
  const uint32_t uiValue = rSection.Put<uint32_t>(12);
  rSection.Put<uint32_t>(5);
  const uint32_t uiProperty = rSection.PutZeros(8);
  rSection.SetPointer(uiProperty, rSection, uiName);
  rSection.SetPointer(uiProperty + 4, rSection, uiValue);
  // These 8 bytes are the parent and properties pointers. The count put below must follow directly
  // to complete the 12-byte tree.
  const uint32_t uiTree = rSection.PutZeros(8);
  rSection.SetPointer(uiTree + 4, rSection, uiProperty);
  rSection.Put<uint32_t>(1);
  oWriter.AddSymbol("Main", rSection, uiTree);
  const std::string oName = NewFolder() + "/odd.kvz";
  oWriter.WriteFile(oName);
  ASSERT_EQ(m_oFile.Load(oName.c_str(), 0), TKVZ::LOAD_OK);
  const PBProperties* pTree = PBProperties::GetMainFromKVZ(m_oFile);
  ASSERT_NE(pTree, nullptr);
  EXPECT_EQ(pTree->GetProperty("odd")->ToPPropertyValue(), nullptr);
  PProperties* pConverted = PBProperties::ToPProperties(pTree);
  ASSERT_NE(pConverted->FindProperty(TPString8("odd")), nullptr);
  // Converted alone, the odd value gives null; within a tree its property keeps its name and gets
  // an invalid value, so it does not vanish.
  EXPECT_FALSE(pConverted->FindProperty(TPString8("odd"))->IsValid());
  delete pConverted;
}

// Each case breaks one rule and keeps the rest of the layout valid as far as it can, so that the
// refusal comes from that rule.
TEST_F(PBPropertiesTest, DamagedTreesAreRefused)
{
  struct Case
  {
    const char* szName;
    // Builds the damaged file's only section; returns the offset of "Main".
    uint32_t (*fBuild)(KVZWriter::Section& a_rSection);
  };
  const Case aCases[] = {
    {"count past the section",
     [](KVZWriter::Section& a_rSection) {
       const uint32_t uiTree = a_rSection.PutZeros(12);
       a_rSection.SetPointer(uiTree + 4, a_rSection, uiTree);
       // At 8 bytes a property, 0x20000000 records take 2^32 bytes, which wraps to 0 in 32-bit
       // arithmetic. The size check has to survive that.
       a_rSection.Set<uint32_t>(uiTree + 8, 0x20000000u);
       return uiTree;
     }},
    {"properties pointer never relocated",
     [](KVZWriter::Section& a_rSection) {
       const uint32_t uiTree = a_rSection.PutZeros(12);
       // A plain number is stored instead of calling SetPointer(), so the file has no relocation
       // for this field although the count promises one property.
       a_rSection.Set<uint32_t>(uiTree + 4, 0x10);
       a_rSection.Set<uint32_t>(uiTree + 8, 1);
       return uiTree;
     }},
    {"tree at the section's end",
     [](KVZWriter::Section& a_rSection) { return a_rSection.PutZeros(8); }},
    {"name text without its end",
     [](KVZWriter::Section& a_rSection) {
       const uint32_t uiTree = a_rSection.PutZeros(12);
       const uint32_t uiProperty = a_rSection.PutZeros(8);
       const uint32_t uiValue = a_rSection.PutZeros(8);
       const uint32_t uiName = a_rSection.PutZeros(4);
       // The 12 bytes are just the letters, with no terminating zero. The text is written last so
       // that nothing after it in the section can end it.
       const uint32_t uiText = a_rSection.PutBytes("unterminated", 12);
       a_rSection.SetPointer(uiName, a_rSection, uiText);
       a_rSection.SetPointer(uiProperty, a_rSection, uiName);
       a_rSection.SetPointer(uiProperty + 4, a_rSection, uiValue);
       a_rSection.SetPointer(uiTree + 4, a_rSection, uiProperty);
       a_rSection.Set<uint32_t>(uiTree + 8, 1);
       return uiTree;
     }},
    {"array size past the section",
     [](KVZWriter::Section& a_rSection) {
       BinaryTreeWriter oTrees(a_rSection);
       const uint32_t uiName = oTrees.WriteName("a");
       const uint32_t uiTree = a_rSection.PutZeros(12);
       const uint32_t uiProperty = a_rSection.PutZeros(8);
       const uint32_t uiValue = a_rSection.Put<uint32_t>(uint32_t(Type::Array));
       a_rSection.PutZeros(4);
       const uint32_t uiArray = a_rSection.PutZeros(4);
       // This is the size field of the array record begun just above. The values pointer leads to
       // a valid place, leaving the size as the damage.
       a_rSection.Put<uint32_t>(0xFFFFFFFFu);
       a_rSection.SetPointer(uiArray, a_rSection, uiTree);
       a_rSection.SetPointer(uiValue + 4, a_rSection, uiArray);
       a_rSection.SetPointer(uiProperty, a_rSection, uiName);
       a_rSection.SetPointer(uiProperty + 4, a_rSection, uiValue);
       a_rSection.SetPointer(uiTree + 4, a_rSection, uiProperty);
       a_rSection.Set<uint32_t>(uiTree + 8, 1);
       return uiTree;
     }},
    {"a tree that holds itself",
     [](KVZWriter::Section& a_rSection) {
       BinaryTreeWriter oTrees(a_rSection);
       const uint32_t uiName = oTrees.WriteName("self");
       const uint32_t uiTree = a_rSection.PutZeros(12);
       const uint32_t uiProperty = a_rSection.PutZeros(8);
       const uint32_t uiValue = a_rSection.Put<uint32_t>(uint32_t(Type::Properties));
       a_rSection.PutZeros(4);
       // The value points back to the tree that contains it, so a reader following nested trees
       // without a check would never finish.
       a_rSection.SetPointer(uiValue + 4, a_rSection, uiTree);
       a_rSection.SetPointer(uiProperty, a_rSection, uiName);
       a_rSection.SetPointer(uiProperty + 4, a_rSection, uiValue);
       a_rSection.SetPointer(uiTree + 4, a_rSection, uiProperty);
       a_rSection.Set<uint32_t>(uiTree + 8, 1);
       return uiTree;
     }},
    {"a nested tree whose parent is elsewhere",
     [](KVZWriter::Section& a_rSection) {
       BinaryTreeWriter oTrees(a_rSection);
       const uint32_t uiName = oTrees.WriteName("inner");
       const uint32_t uiTree = a_rSection.PutZeros(12);
       const uint32_t uiProperty = a_rSection.PutZeros(8);
       const uint32_t uiValue = a_rSection.Put<uint32_t>(uint32_t(Type::Properties));
       a_rSection.PutZeros(4);
       const uint32_t uiInner = a_rSection.PutZeros(12);
       const uint32_t uiStray = a_rSection.PutZeros(12);
       // The inner tree names a stray tree as its parent instead of the one holding it. Both lie
       // inside the section, so bounds checks alone would not notice.
       a_rSection.SetPointer(uiInner, a_rSection, uiStray);
       a_rSection.SetPointer(uiValue + 4, a_rSection, uiInner);
       a_rSection.SetPointer(uiProperty, a_rSection, uiName);
       a_rSection.SetPointer(uiProperty + 4, a_rSection, uiValue);
       a_rSection.SetPointer(uiTree + 4, a_rSection, uiProperty);
       a_rSection.Set<uint32_t>(uiTree + 8, 1);
       return uiTree;
     }},
    {"a top tree with a parent",
     [](KVZWriter::Section& a_rSection) {
       const uint32_t uiStray = a_rSection.PutZeros(12);
       const uint32_t uiTree = a_rSection.PutZeros(12);
       // The tree at "Main" must have no parent, even when the pointer leads to a well-formed
       // tree.
       a_rSection.SetPointer(uiTree, a_rSection, uiStray);
       return uiTree;
     }},
    {"a record off its alignment",
     [](KVZWriter::Section& a_rSection) {
       // Two bytes of padding put the tree at offset 2, while records need a multiple of 4.
       a_rSection.PutZeros(2);
       return a_rSection.PutZeros(12);
     }},
  };
  for (const Case& rCase : aCases)
  {
    KVZWriter oWriter;
    KVZWriter::Section& rSection = oWriter.AddSection();
    oWriter.AddSymbol("Main", rSection, rCase.fBuild(rSection));
    const std::string oName = NewFolder() + "/damaged.kvz";
    oWriter.WriteFile(oName);
    TKVZ oFile;
    // The file itself must load in each case: the container is sound, and the damage shows only
    // when the records are read as a property tree.
    ASSERT_EQ(oFile.Load(oName.c_str(), 0), TKVZ::LOAD_OK) << rCase.szName;
    PPropertyReader oUnused;
    // The recorder has to be in place before the tree is fetched to catch the log line. It needs a
    // reader to attach to, though nothing is parsed.
    Recorder oRecorder(oUnused);
    EXPECT_EQ(PBProperties::GetMainFromKVZ(oFile), nullptr) << rCase.szName;
    // This one is an ASSERT because the next check takes the first line by index.
    ASSERT_EQ(oRecorder.LogLines().size(), 1u) << rCase.szName;
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the reason after it open.
    EXPECT_EQ(oRecorder.LogLines()[0].rfind("Binary property tree at \"Main\" is damaged: ", 0), 0u) << oRecorder.LogLines()[0];
  }

  // No "Main" at all.
  KVZWriter oWriter;
  oWriter.AddSection().PutZeros(16);
  const std::string oName = NewFolder() + "/nomain.kvz";
  oWriter.WriteFile(oName);
  TKVZ oFile;
  ASSERT_EQ(oFile.Load(oName.c_str(), 0), TKVZ::LOAD_OK);
  EXPECT_EQ(PBProperties::GetMainFromKVZ(oFile), nullptr);
}

TEST_F(PBPropertiesTest, EveryTruncationFailsOrReadsInside)
{
  PProperties* pText = ReadTree(kSample);
  KVZWriter oWriter;
  KVZWriter::Section& rSection = oWriter.AddSection();
  oWriter.AddSymbol("Main", rSection, BinaryTreeWriter(rSection).WriteTree(pText, -1));
  delete pText;
  const std::vector<uint8_t> oBytes = oWriter.Write();
  const std::string oName = NewFolder() + "/cut.kvz";
  int iLoaded = 0;
  // Steps of 3 keep the test short yet reach each remainder modulo 4, so cuts fall both on and
  // inside 4-byte fields. The first round writes an empty file.
  for (size_t i = 0; i < oBytes.size(); i += 3)
  {
    fixtures::WriteBytes(oName, std::vector<uint8_t>(oBytes.begin(), oBytes.begin() + long(i)));
    TKVZ oFile;
    if (oFile.Load(oName.c_str(), 0) != TKVZ::LOAD_OK) continue;
    iLoaded++;
    const PBProperties* pTree = PBProperties::GetMainFromKVZ(oFile);
    // A tree that was accepted is converted in full, which reads its names, values and nested
    // records. A bound missed by the checks would show up here.
    if (pTree) delete PBProperties::ToPProperties(pTree);
  }
  // Guards against a loader that accepts everything. For 100 bytes the loop runs 34 times and
  // fewer than 33 loads may succeed, so at least two must fail.
  EXPECT_LT(iLoaded, int(oBytes.size() / 3));
}

TEST(PBPropertiesHeapTest, DestructorsReleaseWhatRecordsOwn)
{
  // Texts are copied with TMalloc because the records take them over and free them; a string
  // literal could not be handed to them.
  auto fText = [](const char* a_szText) {
    char* szCopy = static_cast<char*>(TMalloc(TUINT32(strlen(a_szText) + 1)));
    strcpy(szCopy, a_szText);
    return szCopy;
  };
  TMemory::MemBlock* pBlock = TMemory::GetMemory()->GetGlobalBlock();
  // Gives the number of live allocations in the global block. The checks use differences, so what
  // was allocated earlier does not matter.
  auto fLive = [&]() { return int(testsupport::HeapInfo(pBlock).m_uiNumProcesses); };

  const int iBefore = fLive();
  PBProperties* pTree = new PBProperties;
  PBProperties::PBProperty* pProperties = new PBProperties::PBProperty[1];
  pProperties[0].Set(new PBPropertyName(fText("name")), new PBPropertyValue(Type::String, 0));
  // The payload is a 32-bit field, so the text's address is stored in it as a number.
  const_cast<PBPropertyValue*>(pProperties[0].GetValue())->SetPayload(TUINT32(reinterpret_cast<uintptr_t>(fText("text"))));
  pTree->SetProperties(pProperties, 1);
  // The six are the tree, the property array, the name record, its text, the value record and its
  // text. Deleting the tree must release them all.
  EXPECT_EQ(fLive() - iBefore, 6);
  delete pTree;
  EXPECT_EQ(fLive(), iBefore);

  // A name value leaves the name record it points to alone; nested trees and
  // arrays go with their values.
  PBPropertyName* pKept = new PBPropertyName(fText("kept"));
  // Counted after the kept name was made, so returning to this number means that the outer tree
  // went completely and the name stayed.
  const int iWithName = fLive();
  PBProperties* pOuter = new PBProperties;
  PBProperties::PBProperty* pOuterProperties = new PBProperties::PBProperty[3];
  // A property may have no name record; its destructor copes with the null.
  pOuterProperties[0].Set(nullptr, new PBPropertyValue(Type::PropertyName, TUINT32(reinterpret_cast<uintptr_t>(pKept))));
  pOuterProperties[1].Set(nullptr, new PBPropertyValue(Type::Properties, TUINT32(reinterpret_cast<uintptr_t>(new PBProperties))));
  PBPropertyValueArray* pArray = new PBPropertyValueArray;
  // The array takes over both default values and frees them along with itself.
  pArray->SetValues(new PBPropertyValue[2], 2);
  pOuterProperties[2].Set(nullptr, new PBPropertyValue(Type::Array, TUINT32(reinterpret_cast<uintptr_t>(pArray))));
  pOuter->SetProperties(pOuterProperties, 3);
  delete pOuter;
  EXPECT_EQ(fLive(), iWithName);
  // The name still belongs to the test, which has to delete it for the count to return to the
  // start.
  delete pKept;
  EXPECT_EQ(fLive(), iBefore);
}
