/*
 * Exercises the tagged value type PPropertyValue together with its shared array and its name type,
 * using gtest. A value carries a TClass pointer as its kind plus a payload; the constructors and
 * setters choose the kind, and the getters, Get, comparisons and ToString read the payload
 * according to it. Much of the checking concerns the difference between a conversion that
 * CanConvertTo allows and a plain getter, which gives a result regardless. Ownership is the other
 * theme: owned text and names are duplicated on copy, while arrays and trees are reference counted
 * and shared. The tests don't depend on each other's order, and the locale test installs its
 * string table only for an inner scope.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "Core/TMemory.h"
#include "Math/TVector2.h"
#include "Math/TVector3.h"
#include "Math/TVector4.h"
#include "Plugins/PPropertyParser/PProperties.h"
#include "support/TFakeLocale.h"

using namespace Vorlen;

namespace {

typedef PProperties::PPropertyName PPropertyName;
typedef PProperties::PPropertyValueArray PPropertyValueArray;

// Builds a TMalloc block that a value can take over, either through the constructor with TTRUE or
// through SetOwnedString. The length gets one extra unit for the terminator, so "owned" needs six
// units. The caller must hand the block to a value, since nothing here frees it, and the text must
// not be null because its length is read first.
TWCHAR* OwnedText(const char16_t* a_wszText)
{
  const size_t uiSize = (std::char_traits<char16_t>::length(a_wszText) + 1) * sizeof(TWCHAR);
  TWCHAR* wszCopy = static_cast<TWCHAR*>(TMalloc(TUINT32(uiSize)));
  memcpy(wszCopy, a_wszText, uiSize);
  return wszCopy;
}

// Converts to std::string so that EXPECT_EQ compares characters and not pointers. The characters
// are copied within the return statement, so the result doesn't depend on how long the object from
// ToString lives.
std::string Text(const PPropertyValue& a_rValue)
{
  return a_rValue.ToString().GetString();
}

// The float parameter forces the FLOAT kind even for an integer argument: Float(0) holds 0.0f,
// while PPropertyValue(0) would be an INT.
PPropertyValue Float(float a_fValue)
{
  return PPropertyValue(a_fValue);
}

}  // namespace

TEST(PPropertyValueTest, TheNullValue)
{
  PPropertyValue oValue;
  EXPECT_FALSE(oValue.IsValid());
  EXPECT_TRUE(oValue.IsEmpty());
  EXPECT_EQ(Text(oValue), "null");
  EXPECT_STREQ(PPropertyValue::GetTypeName(oValue.GetType()), "TNULL");
  EXPECT_STREQ(PPropertyValue::GetTypeName(&PPropertyValue::TYPE_UINT32), "PProperties::UINT32");
  EXPECT_STREQ(PPropertyValue::GetTypeName(PPropertyValue::TYPE_PROPS()), "PProperties");
  // An empty value claims to convert to each of these kinds, so a true result from CanConvertTo
  // doesn't prove that there is anything to read.
  for (TClass* pType : {&PPropertyValue::TYPE_INT, &PPropertyValue::TYPE_FLOAT, &PPropertyValue::TYPE_TPSTRING8,
                        &PPropertyValue::TYPE_PROPARRAY, PPropertyValue::TYPE_PROPS(), &TObject::ms_oClass})
    EXPECT_TRUE(oValue.CanConvertTo(pType)) << pType->GetName();
  EXPECT_EQ(oValue.GetPointer(), nullptr);
}

TEST(PPropertyValueTest, KindsFromConstructors)
{
  // Kinds are compared by the address of their TClass, so pType must be the very object the value
  // refers to. The expected text also labels a failing row.
  struct Case
  {
    PPropertyValue oValue;
    TClass* pType;
    const char* szText;
  };
  // A new tree starts with no references; it belongs to nobody until oTree takes it below, and is
  // then released with that value.
  PProperties* pTree = new PProperties;
  const Case aCases[] = {
    {PPropertyValue(-3), &PPropertyValue::TYPE_INT, "-3"},
    {PPropertyValue(4294967295u), &PPropertyValue::TYPE_UINT32, "-1"},
    {PPropertyValue(static_cast<signed char>(-2)), &PPropertyValue::TYPE_INT, "-2"},
    {PPropertyValue(static_cast<unsigned char>(200)), &PPropertyValue::TYPE_UINT32, "200"},
    {PPropertyValue(1.5f), &PPropertyValue::TYPE_FLOAT, "1.500000"},
    {PPropertyValue(true), &PPropertyValue::TYPE_BOOL, "true"},
    {PPropertyValue(false), &PPropertyValue::TYPE_BOOL, "false"},
    {PPropertyValue(u"wide"), &PPropertyValue::TYPE_STRING16, "wide"},
    {PPropertyValue(OwnedText(u"owned"), TTRUE), &PPropertyValue::TYPE_STRING16A, "owned"},
    {PPropertyValue(TPString8("pooled")), &PPropertyValue::TYPE_TPSTRING8, "pooled"},
    {PPropertyValue("text"), &PPropertyValue::TYPE_TPSTRING8, "text"},
    {PPropertyValue(new PPropertyValueArray(2)), &PPropertyValue::TYPE_PROPARRAY, "(PropArray size 0)"},
    {PPropertyValue(TVector3(1, 2, 3)), &PPropertyValue::TYPE_PROPARRAY, "(PropArray size 3)"},
    {PPropertyValue(static_cast<TObject*>(TNULL)), TNULL, "null"},
  };
  for (const Case& rCase : aCases)
  {
    EXPECT_EQ(rCase.oValue.GetType(), rCase.pType) << rCase.szText;
    EXPECT_EQ(Text(rCase.oValue), rCase.szText);
  }

  PPropertyValue oTree(pTree);
  EXPECT_TRUE(oTree.IsType(PPropertyValue::TYPE_PROPS()));
  EXPECT_EQ(oTree.GetProperties(), pTree);
  char szExpected[64];
  // The text contains the address in hex, so the expected string has to be built at run time.
  snprintf(szExpected, sizeof(szExpected), "(Properties)%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pTree)));
  EXPECT_EQ(Text(oTree), szExpected);

  // The object is on the stack and declared before the value that points to it, so it is destroyed
  // after that value.
  TObject oObject;
  PPropertyValue oObjectValue(&oObject);
  EXPECT_EQ(oObjectValue.GetType(), &TObject::ms_oClass);
  EXPECT_EQ(oObjectValue.GetPointer(), &oObject);
  snprintf(szExpected, sizeof(szExpected), "(TObject)%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&oObject)));
  EXPECT_EQ(Text(oObjectValue), szExpected);
  EXPECT_TRUE(oObjectValue == &oObject);
  // The kind remains TObject while the pointer is null; the printed class name follows the
  // pointer, hence "(TNULL)0".
  oObjectValue.SetObject(TNULL);
  EXPECT_EQ(oObjectValue.GetType(), &TObject::ms_oClass);
  EXPECT_EQ(Text(oObjectValue), "(TNULL)0");
}

TEST(PPropertyValueTest, ConversionsBetweenNumbers)
{
  // Float to integer only when whole; integer to float below 100000000.
  EXPECT_TRUE(Float(5.0f).CanConvertTo(&PPropertyValue::TYPE_INT));
  EXPECT_FALSE(Float(5.5f).CanConvertTo(&PPropertyValue::TYPE_INT));
  EXPECT_FALSE(Float(NAN).CanConvertTo(&PPropertyValue::TYPE_INT));
  // A whole float converts to INT but not to UINT32, even when it is positive.
  EXPECT_FALSE(Float(5.0f).CanConvertTo(&PPropertyValue::TYPE_UINT32));
  // The limit behaves like one signed upper bound. 99999999 passes and 100000000 fails, but
  // -100000000 passes because there is no lower bound. 2147483648u and 4294967295u pass too, as
  // their bits read as negative numbers, while 100000000u stays positive and fails.
  EXPECT_FALSE(PPropertyValue(100000000).CanConvertTo(&PPropertyValue::TYPE_FLOAT));
  EXPECT_TRUE(PPropertyValue(99999999).CanConvertTo(&PPropertyValue::TYPE_FLOAT));
  EXPECT_TRUE(PPropertyValue(-100000000).CanConvertTo(&PPropertyValue::TYPE_FLOAT));
  EXPECT_TRUE(PPropertyValue(2147483648u).CanConvertTo(&PPropertyValue::TYPE_FLOAT));
  EXPECT_TRUE(PPropertyValue(4294967295u).CanConvertTo(&PPropertyValue::TYPE_FLOAT));
  EXPECT_FALSE(PPropertyValue(100000000u).CanConvertTo(&PPropertyValue::TYPE_FLOAT));
  EXPECT_TRUE(PPropertyValue(-1).CanConvertTo(&PPropertyValue::TYPE_UINT32));
  EXPECT_TRUE(PPropertyValue(true).CanConvertTo(&PPropertyValue::TYPE_INT));
  EXPECT_TRUE(PPropertyValue(true).CanConvertTo(&PPropertyValue::TYPE_FLOAT));
  // BOOL widens to INT and FLOAT but not to UINT32, and no number converts back to BOOL.
  EXPECT_FALSE(PPropertyValue(true).CanConvertTo(&PPropertyValue::TYPE_UINT32));
  EXPECT_FALSE(PPropertyValue(1).CanConvertTo(&PPropertyValue::TYPE_BOOL));
  EXPECT_FALSE(PPropertyValue(TPString8("x")).CanConvertTo(&PPropertyValue::TYPE_STRING16));
  EXPECT_TRUE(PPropertyValue(u"x").CanConvertTo(&PPropertyValue::TYPE_LOCALEID));
  EXPECT_FALSE(PPropertyValue(u"x").CanConvertTo(&PPropertyValue::TYPE_TPSTRING8));

  // Expected results of the plain getters, which answer even where CanConvertTo refuses. They have
  // no way to report failure, so a 0 may mean either a real zero or an unsuitable kind.
  struct Case
  {
    PPropertyValue oValue;
    bool bBoolean;
    TINT32 iInteger;
    TUINT32 uiUnsigned;
    float fFloat;
  };
  const Case aCases[] = {
    {PPropertyValue(-7), true, -7, 0xFFFFFFF9u, -7.0f},
    {PPropertyValue(3000000000u), true, -1294967296, 3000000000u, 3000000000.0f},
    {Float(-2.75f), true, -2, 0xFFFFFFFEu, -2.75f},
    {Float(3000000000.0f), true, TINT32(0x80000000u), 3000000000u, 3000000000.0f},
    {Float(-3000000000.0f), true, TINT32(0x80000000u), 0, -3000000000.0f},
    {Float(INFINITY), true, TINT32(0x80000000u), 0, INFINITY},
    {Float(0.0f), false, 0, 0, 0.0f},
    {PPropertyValue(true), true, 1, 0, 1.0f},
    {PPropertyValue(false), false, 0, 0, 0.0f},
    {PPropertyValue("5"), false, 0, 0, 0.0f},
  };
  for (const Case& rCase : aCases)
  {
    const std::string oName = Text(rCase.oValue);
    EXPECT_EQ(rCase.oValue.GetBoolean(), rCase.bBoolean) << oName;
    EXPECT_EQ(rCase.oValue.GetInteger(), rCase.iInteger) << oName;
    EXPECT_EQ(rCase.oValue.GetUINT32(), rCase.uiUnsigned) << oName;
    EXPECT_EQ(rCase.oValue.GetFloat(), rCase.fFloat) << oName;
  }
  // NaN reads true and gives the indefinite integers.
  EXPECT_TRUE(Float(NAN).GetBoolean());
  EXPECT_EQ(Float(NAN).GetInteger(), TINT32(0x80000000u));
  EXPECT_EQ(Float(NAN).GetUINT32(), 0u);
}

// Get first asks whether the kind converts and writes only on success, so a default stored
// beforehand survives a refusal. The integer goes 9, 1, stays 1 for the refused 2.5, then becomes
// 2.
TEST(PPropertyValueTest, GetConvertsOrLeavesTheOutput)
{
  int iOut = 9;
  EXPECT_TRUE(PPropertyValue(true).Get(iOut));
  EXPECT_EQ(iOut, 1);
  EXPECT_FALSE(Float(2.5f).Get(iOut));
  EXPECT_EQ(iOut, 1);
  EXPECT_TRUE(Float(2.0f).Get(iOut));
  EXPECT_EQ(iOut, 2);

  unsigned int uiOut = 5;
  EXPECT_FALSE(PPropertyValue(true).Get(uiOut));
  EXPECT_EQ(uiOut, 5u);
  EXPECT_TRUE(PPropertyValue(-1).Get(uiOut));
  EXPECT_EQ(uiOut, 0xFFFFFFFFu);

  signed char cOut = 0;
  // The character overloads keep only the low byte and still report success: 300 - 256 = 44, and
  // 511 - 256 = 255.
  EXPECT_TRUE(PPropertyValue(300).Get(cOut));
  EXPECT_EQ(cOut, 44);
  unsigned char ucOut = 0;
  EXPECT_TRUE(PPropertyValue(511u).Get(ucOut));
  EXPECT_EQ(ucOut, 255);

  float fOut = 0;
  EXPECT_TRUE(PPropertyValue(3).Get(fOut));
  EXPECT_EQ(fOut, 3.0f);
  EXPECT_FALSE(PPropertyValue(100000000).Get(fOut));

  bool bOut = false;
  EXPECT_TRUE(PPropertyValue(true).Get(bOut));
  EXPECT_TRUE(bOut);
  EXPECT_FALSE(PPropertyValue(1).Get(bOut));

  const TWCHAR* wszOut = TNULL;
  // The value here is a temporary, but the pointer stays usable because it refers to a string
  // literal. With an owned text it would dangle at the end of the statement.
  EXPECT_TRUE(PPropertyValue(u"abc").Get(wszOut));
  EXPECT_EQ(std::u16string(wszOut), u"abc");

  TPString8 oOut;
  EXPECT_TRUE(PPropertyValue("name").Get(oOut));
  EXPECT_STREQ(oOut.GetString(), "name");
  EXPECT_FALSE(PPropertyValue(1).Get(oOut));
  EXPECT_STREQ(oOut.GetString(), "name");
  // Other kinds read as the shared empty string.
  EXPECT_TRUE(PPropertyValue(1).GetTPString8().IsEmpty());
  // Comparing addresses shows that both values return a reference to one and the same object, so
  // callers must not expect a string per value.
  EXPECT_EQ(&PPropertyValue(1).GetTPString8(), &PPropertyValue(2.0f).GetTPString8());
}

TEST(PPropertyValueTest, CopiesFollowTheirKind)
{
  {
    // An owned text is copied: the copy outlives its source.
    PPropertyValue* pSource = new PPropertyValue(OwnedText(u"owned"), TTRUE);
    PPropertyValue oCopy(*pSource);
    PPropertyValue oAssigned;
    oAssigned = *pSource;
    EXPECT_TRUE(oCopy.IsType(&PPropertyValue::TYPE_STRING16A));
    EXPECT_NE(oCopy.GetString(), pSource->GetString());
    EXPECT_NE(oAssigned.GetString(), pSource->GetString());
    delete pSource;
    EXPECT_EQ(std::u16string(oCopy.GetString()), u"owned");
    EXPECT_EQ(std::u16string(oAssigned.GetString()), u"owned");
    EXPECT_TRUE(oCopy == u"owned");
  }
  {
    // Setting an owned text over another frees the first; taking the same
    // text again keeps it.
    PPropertyValue oValue(OwnedText(u"first"), TTRUE);
    oValue.SetOwnedString(OwnedText(u"second"));
    EXPECT_EQ(std::u16string(oValue.GetString()), u"second");
    // Passing in the pointer that is already held must not free it first, or the value would keep
    // a released block.
    oValue.SetOwnedString(const_cast<TWCHAR*>(oValue.GetString()));
    EXPECT_EQ(std::u16string(oValue.GetString()), u"second");
    oValue.SetInteger(3);
    EXPECT_EQ(oValue.GetInteger(), 3);
  }
  {
    // Arrays are shared, and die with their last value.
    PPropertyValueArray* pArray = new PPropertyValueArray(1);
    PPropertyValue* pFirst = new PPropertyValue(pArray);
    PPropertyValue oSecond(*pFirst);
    EXPECT_EQ(oSecond.GetArray(), pArray);
    // Each value adds one reference and the array starts at none, so two values make 2. Deleting
    // the first leaves 1, which keeps pArray usable for the checks below.
    EXPECT_EQ(pArray->GetRefCount(), 2);
    // The element is added through one value and seen through the other, since both refer to the
    // same array.
    pFirst->GetArray()->PushBack(PPropertyValue(7));
    EXPECT_EQ(oSecond.GetArray()->GetSize(), 1);
    delete pFirst;
    EXPECT_EQ(pArray->GetRefCount(), 1);
    EXPECT_EQ(oSecond.GetArray()->GetValue(0)->GetInteger(), 7);
  }
  {
    // A name is copied; a tree is shared.
    PPropertyValue oName(PPropertyName(TPString8("a"), TPString8("1")));
    PPropertyValue oNameCopy(oName);
    EXPECT_NE(oNameCopy.GetPropertyName(), oName.GetPropertyName());
    EXPECT_TRUE(oNameCopy == oName);
    PProperties* pTree = new PProperties;
    PPropertyValue oTree(pTree);
    // Assignment replaces the name with the tree and adds a reference: oTree and oNameCopy make 2.
    oNameCopy = oTree;
    EXPECT_EQ(pTree->GetRefCount(), 2);
    const PPropertyValue& rSameCopy = oNameCopy;
    // Assigning a value to itself, and setting the tree it already holds, must leave the count
    // balanced at 2.
    oNameCopy = rSameCopy;
    EXPECT_EQ(pTree->GetRefCount(), 2);
    oTree.SetProperties(pTree);
    EXPECT_EQ(pTree->GetRefCount(), 2);
  }
  {
    // A value may be assigned something that lives inside what it releases.
    PProperties* pTree = new PProperties;
    pTree->AddProperty(TPString8("inner"), PPropertyValue(TPString8("kept")));
    PPropertyValue oValue(pTree);
    // The source belongs to the tree that oValue alone keeps alive. Its content must be secured
    // before the tree is released, otherwise "kept" would be read from destroyed memory.
    oValue = *pTree->FindProperty(TPString8("inner"));
    EXPECT_TRUE(oValue == "kept");
  }
}

// The result of a setter tells whether the kind changed, not whether the payload did: going from 1
// to 2 returns false, while INT 2 to FLOAT 1.0 returns true.
TEST(PPropertyValueTest, SettersReportAChangeOfKind)
{
  PPropertyValue oValue;
  EXPECT_TRUE(oValue.SetInteger(1));
  EXPECT_FALSE(oValue.SetInteger(2));
  EXPECT_TRUE(oValue.SetFloat(1.0f));
  EXPECT_TRUE(oValue.SetUINT32(1));
  EXPECT_TRUE(oValue.SetBoolean(true));
  EXPECT_FALSE(oValue.SetBoolean(false));
  EXPECT_FALSE(oValue.GetBoolean());
  oValue = TPString8("a");
  oValue = TPString8("b");
  EXPECT_TRUE(oValue == "b");
  oValue.SetLocaleID(3);
  EXPECT_TRUE(oValue.IsType(&PPropertyValue::TYPE_LOCALEID));
  // The returned pointer refers to the name stored inside the value. The assignment below then
  // reads from the storage it replaces, so the source has to be copied before it is dropped.
  PProperties::PPropertyName* pName = oValue.SetPropertyName(PPropertyName(TPString8("n")));
  EXPECT_EQ(oValue.GetPropertyName(), pName);
  oValue = *pName;
  EXPECT_TRUE(oValue == PPropertyName(TPString8("n")));
  // The caller states kind and raw payload together, and both must match: 77 is read back as an
  // INT.
  oValue.SetTypeAndPayload(&PPropertyValue::TYPE_INT, 77);
  EXPECT_EQ(oValue.GetInteger(), 77);
  oValue.SetNull();
  EXPECT_FALSE(oValue.IsValid());
}

TEST(PPropertyValueTest, Equality)
{
  // The other value is converted to this one's kind; an INT 5 meets the
  // bits of the float 5.
  EXPECT_FALSE(PPropertyValue(5) == Float(5.0f));
  EXPECT_FALSE(Float(5.0f) == PPropertyValue(5));
  EXPECT_TRUE(Float(5.0f) == Float(5.0f));
  EXPECT_TRUE(PPropertyValue(1) == PPropertyValue(true));
  EXPECT_TRUE(PPropertyValue(7u) == PPropertyValue(7));
  EXPECT_FALSE(Float(NAN) == Float(NAN));
  EXPECT_TRUE(PPropertyValue("a") == PPropertyValue(TPString8("a")));
  EXPECT_FALSE(PPropertyValue("a") == PPropertyValue(u"a"));
  EXPECT_TRUE(PPropertyValue(OwnedText(u"a"), TTRUE) == PPropertyValue(u"a"));
  // A borrowed text does not take an owned one.
  EXPECT_FALSE(PPropertyValue(u"a") == PPropertyValue(OwnedText(u"a"), TTRUE));
  // An empty left side equals a 3, so == can't tell whether a value is null; IsValid does that.
  EXPECT_TRUE(PPropertyValue() == PPropertyValue(3));
  EXPECT_TRUE(PPropertyValue(3) != PPropertyValue(4));

  // Objects are compared and ordered by address, so two separate TObjects differ.
  TObject oA, oB;
  EXPECT_TRUE(PPropertyValue(&oA) == PPropertyValue(&oA));
  EXPECT_FALSE(PPropertyValue(&oA) == PPropertyValue(&oB));
  EXPECT_EQ(PPropertyValue(&oA) < PPropertyValue(&oB), &oA < &oB);

  // Native comparisons need the exact kind.
  EXPECT_TRUE(PPropertyValue(5) == 5);
  // Against a native number nothing is converted: a UINT32 5 is not the int 5, although two values
  // holding 7u and 7 compare equal above. The same holds for 1 against true.
  EXPECT_FALSE(PPropertyValue(5u) == 5);
  EXPECT_TRUE(PPropertyValue(5u) == 5u);
  EXPECT_TRUE(PPropertyValue(static_cast<signed char>(-1)) == static_cast<signed char>(-1));
  EXPECT_TRUE(PPropertyValue(static_cast<unsigned char>(255)) == 255u);
  EXPECT_TRUE(Float(0.5f) == 0.5f);
  EXPECT_FALSE(PPropertyValue(1) == true);
  EXPECT_TRUE(PPropertyValue(u"w") == u"w");
  EXPECT_FALSE(PPropertyValue(u"w") == static_cast<const TWCHAR*>(TNULL));
  EXPECT_TRUE(PPropertyValue("c") == "c");
  EXPECT_FALSE(PPropertyValue("c") == "C");
}

TEST(PPropertyValueTest, Ordering)
{
  EXPECT_TRUE(PPropertyValue(-2) < PPropertyValue(1));
  // The right side is converted to the kind of the left, so -1 becomes 4294967295 and is greater
  // than 2.
  EXPECT_TRUE(PPropertyValue(2u) < PPropertyValue(-1));
  EXPECT_TRUE(Float(1.5f) < PPropertyValue(2));
  // Ordering converts the INT 2 to 2.0f by value, so <= and >= both hold. Equality works
  // differently, as the float 5 and the INT 5 above show.
  EXPECT_TRUE(Float(2.0f) <= PPropertyValue(2));
  EXPECT_FALSE(Float(2.0f) < PPropertyValue(2));
  EXPECT_TRUE(Float(2.0f) >= PPropertyValue(2));
  EXPECT_TRUE(Float(3.0f) > PPropertyValue(2));
  EXPECT_TRUE(PPropertyValue(u"abc") < PPropertyValue(u"abd"));
  EXPECT_TRUE(PPropertyValue(u"abc") <= PPropertyValue(u"abc"));
  EXPECT_FALSE(PPropertyValue(u"abc") < PPropertyValue(u"abc"));
  EXPECT_TRUE(PPropertyValue(false) < PPropertyValue(true));
  EXPECT_TRUE(PPropertyValue() < PPropertyValue(1));
  EXPECT_TRUE(PPropertyValue() <= PPropertyValue(1));
  // Kinds that do not convert and are no objects never order.
  EXPECT_FALSE(PPropertyValue(1) < PPropertyValue("x"));
  EXPECT_FALSE(PPropertyValue(1) <= PPropertyValue("x"));
}

TEST(PPropertyValueTest, Emptiness)
{
  EXPECT_TRUE(PPropertyValue("").IsEmpty());
  EXPECT_FALSE(PPropertyValue("x").IsEmpty());
  EXPECT_TRUE(PPropertyValue(static_cast<const TWCHAR*>(TNULL)).IsEmpty());
  EXPECT_TRUE(PPropertyValue(u"").IsEmpty());
  // A numeric zero counts as content; emptiness concerns null, texts, trees, arrays, names and
  // locale IDs.
  EXPECT_FALSE(PPropertyValue(0).IsEmpty());
  EXPECT_FALSE(Float(0).IsEmpty());
  EXPECT_TRUE(PPropertyValue(static_cast<PProperties*>(TNULL)).IsEmpty());
  EXPECT_TRUE(PPropertyValue(new PPropertyValueArray).IsEmpty());
  EXPECT_TRUE(PPropertyValue(PPropertyName()).IsEmpty());
  EXPECT_FALSE(PPropertyValue(PPropertyName(TPString8("n"))).IsEmpty());
  PPropertyValue oLocale;
  oLocale.SetLocaleID(0);
  EXPECT_TRUE(oLocale.IsEmpty());
}

TEST(PPropertyValueTest, LocaleStringsReadTheCurrentTable)
{
  PPropertyValue oValue;
  oValue.SetLocaleID(1);
  // The value stores only the ID and looks the text up on each read, so the same oValue gives null
  // now and "one" once a table exists.
  EXPECT_EQ(oValue.GetString(), nullptr);
  {
    testsupport::TFakeLocale oLocale({u"zero", u"one"});
    EXPECT_EQ(std::u16string(oValue.GetString()), u"one");
    EXPECT_EQ(Text(oValue), "one");
    EXPECT_TRUE(oValue == u"one");
    EXPECT_TRUE(oValue == PPropertyValue(u"one"));
    EXPECT_FALSE(oValue.IsEmpty());
    // The table has two entries, so valid IDs are 0 and 1. The checks use the first ID past the
    // end and one below the start; both give null.
    oValue.SetLocaleID(2);
    EXPECT_EQ(oValue.GetString(), nullptr);
    oValue.SetLocaleID(-1);
    EXPECT_EQ(oValue.GetString(), nullptr);
  }
}

TEST(PPropertyValueTest, ArraysAndVectors)
{
  PPropertyValueArray oEmpty;
  // A count of -1 accepts any size, and an empty array has no element of the wrong kind. Asking
  // for exactly 2 fails.
  EXPECT_TRUE(oEmpty.IsArrayOf(&PPropertyValue::TYPE_FLOAT, -1));
  EXPECT_FALSE(oEmpty.IsArrayOf(&PPropertyValue::TYPE_FLOAT, 2));
  EXPECT_EQ(oEmpty.GetCapacity(), 0);

  PPropertyValue oThree(TVector3(1, 2, 3));
  TVector4 oVector4(0, 0, 0, 0);
  // Three components are enough for the lenient read, which sets w to 1; the vector starts at 0 to
  // show that w is written. The strict read needs all four.
  EXPECT_TRUE(oThree.GetVector4(oVector4));
  EXPECT_EQ(oVector4.w, 1.0f);
  EXPECT_EQ(oVector4.z, 3.0f);
  EXPECT_FALSE(oThree.GetVector4Strict(oVector4));
  TVector2 oVector2(0, 0);
  // Reading a TVector2 does not drop surplus components, whereas GetVector3 below takes a
  // four-element array and ignores its last value, 7.
  EXPECT_FALSE(oThree.GetVector2(oVector2));
  TVector3 oVector3(0, 0, 0);
  PPropertyValue oFour(TVector4(4, 5, 6, 7));
  EXPECT_TRUE(oFour.GetVector3(oVector3));
  EXPECT_EQ(oVector3.x, 4.0f);
  EXPECT_TRUE(oFour.GetVector4Strict(oVector4));
  EXPECT_EQ(oVector4.w, 7.0f);
  EXPECT_TRUE(PPropertyValue(TVector2(8, 9)).GetVector2(oVector2));
  EXPECT_EQ(oVector2.y, 9.0f);
  EXPECT_FALSE(PPropertyValue(3).GetVector2(oVector2));

  // Integers are floats for vectors; strings are not.
  const PPropertyValue aMixed[] = {PPropertyValue(1), Float(2.5f), PPropertyValue(true)};
  PPropertyValueArray oMixed(aMixed, 3);
  EXPECT_EQ(oMixed.GetGrowSize(), 1);
  EXPECT_TRUE(oMixed.GetVector3(oVector3));
  EXPECT_EQ(oVector3.z, 1.0f);
  // GetValue returns a pointer into the array, so this replaces the element in place and the array
  // stops being a vector.
  oMixed.GetValue(1)->SetTPString8(TPString8("x"));
  EXPECT_FALSE(oMixed.IsVector3());

  // Growth: by the grow size or to what is needed; a value of its own is
  // appended safely while the storage moves.
  PPropertyValueArray oArray(2);
  for (int i = 0; i < 5; i++) oArray.PushBack(PPropertyValue(i));
  EXPECT_EQ(oArray.GetSize(), 5);
  EXPECT_EQ(oArray.GetCapacity(), 6);
  // The sixth value fills the last free slot. The seventh forces growth from 6 to 8 while its
  // source, element 4, sits in the old storage, so it must be read before that storage goes.
  oArray.PushBack(*oArray.GetValue(0));
  oArray.PushBack(*oArray.GetValue(4));
  EXPECT_EQ(oArray.GetCapacity(), 8);
  EXPECT_EQ(oArray.GetValue(6)->GetInteger(), 4);
  oArray.Resize(2);
  EXPECT_EQ(oArray.GetSize(), 2);
  // Shrinking only lowers the size; the element stays in storage and index 3 still reads 3.
  EXPECT_EQ(oArray.GetValue(3)->GetInteger(), 3);
  oArray.Resize(10);
  EXPECT_EQ(oArray.GetCapacity(), 10);
  oArray.Clear();
  EXPECT_EQ(oArray.GetSize(), 0);
  EXPECT_EQ(oArray.GetCapacity(), 10);
  // Clear kept the capacity of 10; setting it to 0 gives the storage up, and the next PushBack has
  // to allocate again.
  oArray.SetCapacity(0);
  EXPECT_EQ(oArray.GetCapacity(), 0);
  EXPECT_NE(oArray.PushBack(PPropertyValue(1)), nullptr);
}

TEST(PPropertyNameTest, SplitsNameAndSubName)
{
  struct Case
  {
    const char* szText;
    const char* szName;
    const char* szSubName;
    const char* szString;
  };
  // A sub-name needs both brackets. Without the closing one it is dropped, so "a[1" gives only
  // "a"; a "]" alone is part of the name; text after the closing bracket is lost. The string is
  // rebuilt from the two parts, so "a[]" comes back as "a".
  const Case aCases[] = {
    {"plain", "plain", "", "plain"},  {"a[1]", "a", "1", "a[1]"},  {"a[1", "a", "", "a"},
    {"a]b", "a]b", "", "a]b"},        {"a[1]xyz", "a", "1", "a[1]"}, {"a[]", "a", "", "a"},
    {"[x]", "", "x", "[x]"},
  };
  for (const Case& rCase : aCases)
  {
    const PPropertyName oName{TPString8(rCase.szText)};
    EXPECT_STREQ(oName.GetName().GetString(), rCase.szName) << rCase.szText;
    EXPECT_STREQ(oName.GetSubName().GetString(), rCase.szSubName) << rCase.szText;
    EXPECT_STREQ(oName.GetString().GetString(), rCase.szString) << rCase.szText;
    EXPECT_STREQ(oName.GetFullName().GetString(), rCase.szString) << rCase.szText;
  }

  // A split without brackets leaves the sub-name as it was.
  PPropertyName oName(TPString8("x"), TPString8("kept"));
  oName.Split(TPString8("y"));
  EXPECT_STREQ(oName.GetName().GetString(), "y");
  EXPECT_STREQ(oName.GetSubName().GetString(), "kept");
  // An unclosed bracket also leaves an earlier sub-name alone. The table above shows an empty one
  // for "a[1" because a new name starts without any.
  oName.Split(TPString8("z[w"));
  EXPECT_STREQ(oName.GetSubName().GetString(), "kept");

  EXPECT_EQ(PPropertyName(TPString8("a[1]")), PPropertyName(TPString8("a"), TPString8("1")));
  EXPECT_NE(PPropertyName(TPString8("a[1]")), PPropertyName(TPString8("a")));
  EXPECT_EQ(std::string((TString8("pre.") + PPropertyName(TPString8("a[1]"))).GetString()), "pre.a[1]");
  EXPECT_EQ(std::string((TString8("pre.") + PPropertyName(TPString8("a"))).GetString()), "pre.a");

  // Ordered by entry identity, name first, mirrored by >.
  const PPropertyName oA(TPString8("p"), TPString8("1"));
  const PPropertyName oB(TPString8("p"), TPString8("2"));
  // Which of the two comes first isn't fixed by their text, so the test only requires that exactly
  // one order holds and that > mirrors it.
  EXPECT_NE(oA < oB, oB < oA);
  EXPECT_EQ(oA < oB, oB > oA);
  EXPECT_FALSE(oA < oA);
  EXPECT_FALSE(oA > oA);
}
