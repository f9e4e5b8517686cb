// Property descriptors and deserialisable objects: creation by "type",
// installing and writing through the descriptor tables, and the descriptor kinds.
#include <string>

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUIStyleParameterInfo.h"
#include "TGUITestSupport.h"

using namespace Vorlen;
using namespace tguitest;

namespace guideserialisetest {

// An object with an enumeration, an integer, a descriptor that is not installed
// and two descriptors of one name; a derived class adds one descriptor of its own.
class TFakeGUIObject : public TGUIDeserialisable
{
  // The macro also declares InitialiseClass and DeinitialiseClass, which are defined below without
  // any other declaration in the class.
  TDECLARE_CLASS(TFakeGUIObject, TGUIDeserialisable)

public:
  // The base class reaches the descriptors through these two virtual calls, so the same inherited
  // methods see 4 descriptors on this class and 5 on the derived one.
  t_SpecArray* GetPropertySpecs() const override { return ms_pSpecs; }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_pSorted; }

  int m_iMode = 0;
  // Starts at 7 rather than 0, so a refused installation can be told from one that wrote a value.
  int m_iCount = 7;
  // Shared target of three descriptors: "hidden", the second "count" and the derived class's
  // "extra". A change here shows that one of them was really used.
  int m_iHidden = 0;
  // Goes up with every SetField call, whichever field is written, not only for the two "count"
  // descriptors.
  int m_iTwinWrites = 0;

  // Both tables are null until InitialiseClass creates them, and one table holds the same
  // descriptors as the other in sorted order.
  static t_SpecArray* ms_pSpecs;
  static t_SpecArray* ms_pSorted;
};

// Adds no data of its own: its one descriptor writes a field inherited from TFakeGUIObject, so the
// same accessor templates serve both classes.
class TFakeGUIObjectDerived : public TFakeGUIObject
{
  TDECLARE_CLASS(TFakeGUIObjectDerived, TFakeGUIObject)

public:
  t_SpecArray* GetPropertySpecs() const override { return ms_pDerivedSpecs; }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_pDerivedSorted; }

  static t_SpecArray* ms_pDerivedSpecs;
  static t_SpecArray* ms_pDerivedSorted;
};

TDEFINE_CLASS_CREATE(TFakeGUIObject)
TDEFINE_CLASS_RECORD(TFakeGUIObject, TGUIDeserialisable, 0, 1)
TDEFINE_CLASS_CREATE(TFakeGUIObjectDerived)
TDEFINE_CLASS_RECORD(TFakeGUIObjectDerived, TFakeGUIObject, 0, 1)

TGUIDeserialisable::t_SpecArray* TFakeGUIObject::ms_pSpecs = nullptr;
TGUIDeserialisable::t_SpecArray* TFakeGUIObject::ms_pSorted = nullptr;
TGUIDeserialisable::t_SpecArray* TFakeGUIObjectDerived::ms_pDerivedSpecs = nullptr;
TGUIDeserialisable::t_SpecArray* TFakeGUIObjectDerived::ms_pDerivedSorted = nullptr;

// The field is a template argument, so each field gets a plain function whose address fits the
// descriptor's setter. The cast is unchecked: the object must be a TFakeGUIObject or derived from
// it, and the value must already be an integer.
template <int TFakeGUIObject::*FIELD>
TBOOL SetField(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue)
{
  static_cast<TFakeGUIObject*>(a_pObject)->*FIELD = a_rValue.GetInteger();
  static_cast<TFakeGUIObject*>(a_pObject)->m_iTwinWrites++;
  return TTRUE;
}

// Fills the caller's value and returns that same reference, so a test can read the result directly
// from the call.
template <int TFakeGUIObject::*FIELD>
PPropertyValue& GetField(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut)
{
  a_rOut.SetInteger(static_cast<TFakeGUIObject*>(a_pObject)->*FIELD);
  return a_rOut;
}

// "on" stands at 1 and at 3 on purpose: looking the name up must give 1, the first of them. The
// length passed with the table below has to stay 4.
const char* const kModes[] = {"off", "on", "auto", "on"};

void TFakeGUIObject::InitialiseClass()
{
  // A null parent table means that nothing is inherited, so the class ends up with exactly the
  // four descriptors added here.
  CreatePropertySpecArrays(ms_pSpecs, ms_pSorted, nullptr);
  auto Add = [](TGUIPropertySpec* a_pSpec) { AddPropertySpec(ms_pSpecs, ms_pSorted, a_pSpec); };
  TClass* pInt = &PPropertyValue::TYPE_INT;
  // An enumeration over an integer field: blocks carry the name, the field carries the index. The
  // 1 after the category makes it installable, the 0 after the class is its ordinal, and 4 is the
  // number of names.
  Add(new TGUIPropertySpecSimple(TPString8("mode"), &SetField<&TFakeGUIObject::m_iMode>, &GetField<&TFakeGUIObject::m_iMode>, pInt,
                                 TPString8("Test"), 1, &ms_oClass, 0, 4, kModes));
  Add(new TGUIPropertySpecSimple(TPString8("count"), &SetField<&TFakeGUIObject::m_iCount>, &GetField<&TFakeGUIObject::m_iCount>, pInt,
                                 TPString8("Test"), 1, &ms_oClass, 1));
  // The 0 after the category makes this one not installable, so blocks can neither set it nor
  // receive it.
  Add(new TGUIPropertySpecSimple(TPString8("hidden"), &SetField<&TFakeGUIObject::m_iHidden>, &GetField<&TFakeGUIObject::m_iHidden>, pInt,
                                 TPString8("Test"), 0, &ms_oClass, 2));
  // Same name as ordinal 1 but bound to m_iHidden, so the field that changes tells which of the
  // two descriptors did the work.
  Add(new TGUIPropertySpecSimple(TPString8("count"), &SetField<&TFakeGUIObject::m_iHidden>, &GetField<&TFakeGUIObject::m_iHidden>, pInt,
                                 TPString8("Test"), 1, &ms_oClass, 3));
}

void TFakeGUIObject::DeinitialiseClass()
{
  DestroyPropertySpecArrays(ms_pSpecs, ms_pSorted);
}

void TFakeGUIObjectDerived::InitialiseClass()
{
  // Starts from the base class's table, so TFakeGUIObject must be initialised first: before that
  // ms_pSpecs is null and the four inherited descriptors would be left out.
  CreatePropertySpecArrays(ms_pDerivedSpecs, ms_pDerivedSorted, ms_pSpecs);
  // ms_oClass is the derived class here, which is why "extra" is refused for a plain
  // TFakeGUIObject.
  AddPropertySpec(ms_pDerivedSpecs, ms_pDerivedSorted,
                  new TGUIPropertySpecSimple(TPString8("extra"), &SetField<&TFakeGUIObject::m_iHidden>, &GetField<&TFakeGUIObject::m_iHidden>,
                                             &PPropertyValue::TYPE_INT, TPString8("Test"), 1, &ms_oClass, 0));
}

void TFakeGUIObjectDerived::DeinitialiseClass()
{
  DestroyPropertySpecArrays(ms_pDerivedSpecs, ms_pDerivedSorted);
}

// Builds a property block from name and value pairs. The caller owns the result and deletes it; an
// empty list gives an empty block.
PProperties* Block(std::initializer_list<std::pair<const char*, PPropertyValue>> a_oValues)
{
  PProperties* pBlock = new PProperties;
  for (const auto& rValue : a_oValues) pBlock->AddProperty(TPString8(rValue.first), rValue.second);
  return pBlock;
}

}  // namespace guideserialisetest

using namespace guideserialisetest;

TEST_F(TGUITest, DeserialiseNamesWhatIsWrongWithTheType)
{
  // The cases go from no type at all to a type that is known and allowed but can't be
  // instantiated, so each one gets one check further than the one before.
  const struct
  {
    PPropertyValue oType;
    bool bHasType;
    const char* szMessage;
  } aCases[] = {
      {PPropertyValue(), false, "Deserialise: Object has no 'type' property specified"},
      {PPropertyValue(5), true, "Deserialise: Incorrect type for 'type' property"},
      {PPropertyValue("TNoSuchClass"), true, "Deserialise: Object has unknown type TNoSuchClass"},
      {PPropertyValue("TObject"), true, "Deserialise: Type specified for object is not allowed"},
      {PPropertyValue("TGUIWidget"), true, "Deserialise: Could not create object"},
  };
  for (const auto& rCase : aCases)
  {
    Errors().Clear();
    // Without a type the block still holds a "name", so the report is about the missing property
    // and not about an empty block.
    PProperties* pBlock = rCase.bHasType ? Block({{"type", rCase.oType}}) : Block({{"name", PPropertyValue("x")}});
    EXPECT_EQ(TGUIDeserialisable::Deserialise(pBlock), nullptr) << rCase.szMessage;
    // Exactly one report per case, which needs the Clear at the top of the loop. The assertion
    // also guards the access to the first message below.
    ASSERT_EQ(Errors().Messages().size(), 1u) << Errors().Describe();
    EXPECT_EQ(Errors().Messages()[0], rCase.szMessage);
    delete pBlock;
  }
  EXPECT_TRUE(m_oAsserts.Saw("This class cannot be created at runtime!"));

  // The same call with a usable type. The block stays the caller's: it is deleted here separately
  // from the object made from it.
  PProperties* pBlock = Block({{"type", PPropertyValue("TFakeGUIObject")}});
  TGUIDeserialisable* pObject = TGUIDeserialisable::Deserialise(pBlock);
  ASSERT_NE(pObject, nullptr);
  EXPECT_TRUE(pObject->IsExactly(&TGetClass(TFakeGUIObject)));
  pObject->Delete();
  delete pBlock;
}

TEST_F(TGUITest, InstallationChecksTypesAndEnumerationNames)
{
  // One object serves all the steps, so the values left by one installation are the starting point
  // of the next.
  TFakeGUIObject oObject;
  const struct
  {
    // The integer 1 would fit the field, yet it is refused: an enumeration is installed by name
    // only.
    PPropertyValue oMode;
    const char* szMessage;
  } aCases[] = {
      {PPropertyValue(1), "InstallProperties: Property 'mode' of incorrect type PProperties::INT"},
      {PPropertyValue("sideways"), "InstallProperties: Property 'mode' has unknown enumeration value sideways"},
  };
  for (const auto& rCase : aCases)
  {
    Errors().Clear();
    // "count" is valid in both blocks. As it sorts before "mode" but is not written, installation
    // follows the order in which descriptors were added, not the name order.
    PProperties* pBlock = Block({{"mode", rCase.oMode}, {"count", PPropertyValue(3)}});
    EXPECT_FALSE(oObject.InstallProperties(pBlock));
    EXPECT_EQ(Errors().Messages(), std::vector<std::string>{rCase.szMessage});
    delete pBlock;
  }
  // Stopped at the first error: "count" comes later and is still 7.
  EXPECT_EQ(oObject.m_iCount, 7);

  Errors().Clear();
  // A plain integer descriptor names the type it expected, unlike the enumeration's report above.
  PProperties* pWrong = Block({{"count", PPropertyValue("many")}});
  EXPECT_FALSE(oObject.InstallProperties(pWrong));
  EXPECT_EQ(Errors().Messages(), std::vector<std::string>{"InstallProperties: Property 'count' of incorrect type; expected PProperties::INT"});
  delete pWrong;

  // Names choose the first index of equal names. Both descriptors named "count"
  // install by name, so both set through the first of them; absent and
  // uninstallable properties are left alone.
  oObject.m_iTwinWrites = 0;
  // Traced: "mode" finds "on" at index 1, the first "count" writes 3 to m_iCount, "hidden" is
  // skipped, and the second "count" writes 3 to m_iCount again.
  PProperties* pGood = Block({{"mode", PPropertyValue("on")}, {"count", PPropertyValue(3)}, {"hidden", PPropertyValue(9)}});
  EXPECT_TRUE(oObject.InstallProperties(pGood));
  EXPECT_EQ(oObject.m_iMode, 1);
  EXPECT_EQ(oObject.m_iCount, 3);
  // Neither the 9 given for "hidden" nor the second "count" has reached this field.
  EXPECT_EQ(oObject.m_iHidden, 0);
  // One write for "mode" and two for "count".
  EXPECT_EQ(oObject.m_iTwinWrites, 3);
  delete pGood;
  // An empty block is a success that changes nothing, so m_iCount keeps the 3 from before.
  PProperties* pEmpty = Block({});
  EXPECT_TRUE(oObject.InstallProperties(pEmpty));
  EXPECT_EQ(oObject.m_iCount, 3);
  delete pEmpty;
}

TEST_F(TGUITest, SerialiseWritesTheTypeAndInstallableSpecsInNameOrder)
{
  TFakeGUIObject oObject;
  // Index 2 has to come out as the name "auto". The other two fields differ from each other, so
  // the written "count" shows where it was read from.
  oObject.m_iMode = 2;
  oObject.m_iCount = 4;
  oObject.m_iHidden = 6;
  PProperties oOut;
  EXPECT_TRUE(oObject.Serialise(&oOut));
  EXPECT_EQ(oOut.FindProperty(TPString8("type"))->GetTPString8(), TPString8("TFakeGUIObject"));
  EXPECT_EQ(oOut.FindProperty(TPString8("mode"))->GetTPString8(), TPString8("auto"));
  // Of the two "count" descriptors the later one's put replaces the earlier.
  EXPECT_EQ(oOut.FindProperty(TPString8("count"))->GetInteger(), 6);
  // The 6 in m_iHidden does get out, but only under the name "count"; the descriptor that isn't
  // installable writes nothing.
  EXPECT_EQ(oOut.FindProperty(TPString8("hidden")), nullptr);
}

TEST_F(TGUITest, SpecsAreFoundByNameAndApplyToTheirClassAndItsChildren)
{
  TFakeGUIObject oBase;
  TFakeGUIObjectDerived oDerived;
  // Duplicates and descriptors that can't be installed are counted too: 4 here, and 4 + 1 for the
  // derived class.
  EXPECT_EQ(oBase.GetNumPropertySpecs(), 4);
  EXPECT_EQ(oDerived.GetNumPropertySpecs(), 5);
  TGUIPropertySpec* pCount = oBase.FindPropertySpec(TPString8("count"));
  ASSERT_NE(pCount, nullptr);
  // The lookup gives the earlier of the two equal names, ordinal 1 and not 3; the next lookup
  // shows that case matters.
  EXPECT_EQ(pCount->GetOrdinal(), 1);
  EXPECT_EQ(oBase.FindPropertySpec(TPString8("Count")), nullptr);
  TGUIPropertySpec* pExtra = oDerived.FindPropertySpec(TPString8("extra"));
  EXPECT_FALSE(oBase.IsPropertySpecApplicable(nullptr));
  EXPECT_FALSE(oBase.IsPropertySpecApplicable(pExtra));
  // Also proves that "extra" was found, since a null descriptor is never applicable.
  EXPECT_TRUE(oDerived.IsPropertySpecApplicable(pExtra));
  EXPECT_TRUE(oDerived.IsPropertySpecApplicable(pCount));
  // The refusal matters because the setter casts the object without a check of its own.
  EXPECT_FALSE(oBase.SetProperty(pExtra, PPropertyValue(1)));
  EXPECT_TRUE(oBase.SetProperty(TPString8("count"), PPropertyValue(12)));
  PPropertyValue oValue;
  TBOOL bFound = TFALSE;
  EXPECT_EQ(oBase.GetProperty(TPString8("count"), oValue, bFound).GetInteger(), 12);
  EXPECT_TRUE(bFound);
  // oValue still holds 12 from the call before; a name that isn't found must clear it as well as
  // the flag.
  oBase.GetProperty(TPString8("absent"), oValue, bFound);
  EXPECT_FALSE(bFound);
  EXPECT_FALSE(oValue.IsValid());
  EXPECT_TRUE(oBase.CheckProperty(TPString8("count"), 3));
  EXPECT_FALSE(oBase.CheckProperty(TPString8("absent"), 3));
}

TEST_F(TGUITest, RequiredAndOptionalValuesReportWithTheClassAsContext)
{
  TFakeGUIObject oObject;
  PProperties* pBlock = new PProperties;
  // Name and index are stored as one property, "glyph[a]", which the lookup by that single string
  // finds further down.
  pBlock->AddProperty(TPString8("glyph"), TPString8("a"), PPropertyValue("text"));
  // A missing optional property is silent, while the same lookup as a required one makes the first
  // report.
  EXPECT_EQ(oObject.GetOptionalProperty(pBlock, TPString8("width"), &PPropertyValue::TYPE_INT), nullptr);
  EXPECT_TRUE(Errors().Messages().empty());
  EXPECT_EQ(oObject.GetRequiredProperty(pBlock, TPString8("width"), &PPropertyValue::TYPE_INT), nullptr);
  // Optional covers absence only: a value that is there with the wrong type is still reported.
  EXPECT_EQ(oObject.GetOptionalProperty(pBlock, TPString8("glyph"), TPString8("a"), &PPropertyValue::TYPE_INT), nullptr);
  EXPECT_NE(oObject.GetRequiredProperty(pBlock, TPString8("glyph[a]"), &PPropertyValue::TYPE_TPSTRING8), nullptr);
  EXPECT_EQ(Errors().Messages(), (std::vector<std::string>{"Required property 'width' not specified", "Incorrect type of 'glyph[a]' property"}));
  EXPECT_EQ(Errors().Contexts()[0], "TFakeGUIObject");
  delete pBlock;
}

TEST_F(TGUITest, SpecKindsCopyTheirOwnData)
{
  const char* const aNames[] = {"left", "right", "left"};
  // No accessors are needed, as this descriptor is only asked about its names.
  TGUIPropertySpecSimple oEnum(TPString8("side"), nullptr, nullptr, &PPropertyValue::TYPE_INT, TPString8(), 1, nullptr, 0, 3, aNames);
  EXPECT_TRUE(oEnum.IsEnumeration());
  EXPECT_EQ(oEnum.FindValueIndex(TPString8("left")), 0);
  EXPECT_EQ(oEnum.FindValueIndex(TPString8("up")), -1);
  // A count of 0 makes it a plain integer descriptor even though a name table is passed, so any
  // integer such as 5 is accepted.
  TGUIPropertySpecSimple oEmpty(TPString8("none"), nullptr, nullptr, &PPropertyValue::TYPE_INT, TPString8(), 1, nullptr, 0, 0, aNames);
  EXPECT_FALSE(oEmpty.IsEnumeration());
  EXPECT_TRUE(oEmpty.CheckValue(nullptr, 5));
  // With a class in place of a name table, the text value is the name of a style for that widget
  // class.
  TGUIPropertySpecSimple oReference(TPString8("scrollbarstyle"), nullptr, nullptr, &PPropertyValue::TYPE_TPSTRING8, TPString8(), 1, nullptr, 0,
                                    &TGetClass(TFakeGUIWidget));
  EXPECT_EQ(TGUIPropertySpecSimple(oReference).GetWidgetClass(), &TGetClass(TFakeGUIWidget));
  EXPECT_EQ(oEnum.GetWidgetClass(), nullptr);

  // Assignment gives the target names of its own.
  TGUIPropertySpecSimple* pCopy = new TGUIPropertySpecSimple(oEmpty);
  *pCopy = oEnum;
  EXPECT_EQ(pCopy->GetKind(), TGUIPropertySpec::Kind_Enumeration);
  // The clone is made from a copy that is then deleted. If the names were shared, reading them
  // from the clone would touch freed memory.
  TGUIPropertySpec* pClone = pCopy->Clone();
  delete pCopy;
  EXPECT_STREQ(pClone->GetValueName(1).GetString(), "right");
  EXPECT_STREQ(oEnum.GetValueName(2).GetString(), "left");
  delete pClone;

  // 32 is the mask itself, not a bit number.
  TGUIStateVarSpec oState(TPString8("Pressed"), TPString8("State"), nullptr, 0, &TGUIWidget::SetStateVariable, &TGUIWidget::GetStateVariable, 32);
  TGUIPropertySpec* pStateClone = oState.Clone();
  EXPECT_EQ(static_cast<TGUIStateVarSpec*>(pStateClone)->GetBit(), 32u);
  EXPECT_EQ(pStateClone->GetType(), &PPropertyValue::TYPE_BOOL);
  EXPECT_TRUE(pStateClone->IsInstallable());
  // The bit is written straight into the widget's state.
  TFakeGUIWidget* pWidget = new TFakeGUIWidget;
  pStateClone->SetValue(pWidget, PPropertyValue(true));
  // The fake widget starts with flags 5, so setting gives 37 and clearing gives 5 again: the
  // neighbouring bits are left alone.
  EXPECT_EQ(pWidget->GetFlags(), 5u | 32u);
  PPropertyValue oValue;
  EXPECT_TRUE(pStateClone->GetValue(oValue, pWidget).GetBoolean());
  pStateClone->SetValue(pWidget, PPropertyValue(false));
  EXPECT_EQ(pWidget->GetFlags(), 5u);
  delete pStateClone;
  pWidget->Delete();
}

TEST_F(TGUITest, StyleParameterSpecsStayWithTheInfoThatOwnsThem)
{
  TGUIStyleParameterInfo oInfo;
  EXPECT_EQ(oInfo.GetIndex(), -1);
  EXPECT_EQ(oInfo.GetType(), nullptr);
  EXPECT_STREQ(oInfo.GetSpec()->GetCategory().GetString(), "Style Params");
  EXPECT_FALSE(oInfo.GetSpec()->IsInstallable());
  EXPECT_EQ(oInfo.GetSpec()->GetOwnerClass(), &TGetClass(TGUIStyle));
  EXPECT_STREQ(PPropertyValue::GetTypeName(oInfo.GetSpec()->GetType()), "TNULL");

  oInfo.SetName(TPString8("text"));
  oInfo.SetIndex(1);
  TGUIStyleParameterInfo oOther;
  // Assignment takes over name and index, but each info keeps its own descriptor pointing back at
  // itself. A copied back pointer would still lead to oInfo.
  oOther = oInfo;
  EXPECT_EQ(oOther.GetSpec()->GetInfo(), &oOther);
  EXPECT_EQ(oOther.GetSpec()->GetName(), TPString8("text"));
  // A clone, unlike an assignment, goes on referring to the original info, so oInfo has to outlive
  // it.
  TGUIPropertySpec* pClone = oInfo.GetSpec()->Clone();
  EXPECT_EQ(static_cast<TGUIStyleParameterSpec*>(pClone)->GetInfo(), &oInfo);

  // Through the descriptor a widget sets the value of the info's parameter:
  // a 16-bit text, a section or an empty value; other values are ignored.
  TGUIStyle* pStyle = Manager().CreateStyle(TGUIWidget::GetClassInfo(), TPString8("s"), &TGetClass(TGUIStyle));
  // Put in front so that "text" lands at index 1, the index given to oInfo above.
  pStyle->AddParameter(TPString8("first"), nullptr);
  pStyle->AddParameter(TPString8("text"), nullptr);
  TFakeGUIWidget* pWidget = new TFakeGUIWidget;
  pWidget->SetStyle(pStyle);
  pClone->SetValue(pWidget, PPropertyValue(u"Hello"));
  PPropertyValue oValue;
  pWidget->GetStyleParameter(oValue, 1);
  EXPECT_EQ(std::u16string(oValue.GetString()), u"Hello");
  // Neither the integer nor the 8-bit text replaces "Hello"; the 16-bit text is what this
  // parameter takes.
  pClone->SetValue(pWidget, PPropertyValue(7));
  pClone->SetValue(pWidget, PPropertyValue("Bye"));
  EXPECT_EQ(std::u16string(pClone->GetValue(oValue, pWidget).GetString()), u"Hello");
  // An empty value isn't ignored like the two before it: it clears the parameter.
  pClone->SetValue(pWidget, PPropertyValue());
  EXPECT_FALSE(pClone->GetValue(oValue, pWidget).IsValid());
  delete pClone;
  pWidget->Delete();
}
