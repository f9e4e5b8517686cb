#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Math/TVector2.h"
#include "Math/TVector3.h"
#include "Math/TVector4.h"
#include "Plugins/PPropertyParser/PProperties.h"
#include "Plugins/PPropertyParser/PPropertyBlock.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

typedef PProperties::PPropertyName PPropertyName;

std::vector<std::string> PropertiesNames(const PProperties& a_rTree)
{
  std::vector<std::string> oNames;
  for (PProperties::Iterator it = a_rTree.Begin(); it != a_rTree.End(); ++it)
    oNames.push_back(it->GetName().GetString().GetString());
  return oNames;
}

}  // namespace

TEST(PPropertiesTest, DuplicatesAreKeptAndTheFirstWins)
{
  PProperties oTree;
  oTree.AddProperty(TPString8("speed"), PPropertyValue(1));
  oTree.AddProperty(TPString8("other"), PPropertyValue(0));
  oTree.AddProperty(TPString8("speed"), PPropertyValue(2), "second");
  EXPECT_EQ(oTree.GetCount(), 3);
  EXPECT_EQ(PropertiesNames(oTree), (std::vector<std::string>{"speed", "other", "speed"}));
  EXPECT_EQ(oTree.FindProperty(TPString8("speed"))->GetInteger(), 1);

  oTree.SetProperty(TPString8("speed"), PPropertyValue(10));
  PProperties::Iterator it = oTree.Begin();
  PProperties::PProperty* pFirst = oTree.FindNextProperty(TPString8("speed"), it);
  PProperties::PProperty* pSecond = oTree.FindNextProperty(TPString8("speed"), it);
  ASSERT_NE(pFirst, nullptr);
  ASSERT_NE(pSecond, nullptr);
  EXPECT_EQ(pFirst->GetValue()->GetInteger(), 10);
  EXPECT_EQ(pSecond->GetValue()->GetInteger(), 2);
  EXPECT_STREQ(pSecond->GetComment().GetString(), "second");
  EXPECT_EQ(oTree.FindNextProperty(TPString8("speed"), it), nullptr);
  EXPECT_TRUE(it == oTree.End());

  // Setting a missing name appends it.
  oTree.SetProperty(TPString8("new"), TPString8("sub"), PPropertyValue(3));
  EXPECT_EQ(oTree.GetCount(), 4);
  EXPECT_EQ(oTree.FindProperty(TPString8("new[sub]"))->GetInteger(), 3);

  oTree.Clear();
  EXPECT_EQ(oTree.GetCount(), 0);
  EXPECT_TRUE(oTree.GetProperties().IsEmpty());
}

TEST(PPropertiesTest, FindingByNameSubNameAndIndex)
{
  PProperties oTree;
  oTree.AddProperty(TPString8("items"), TPString8("3"), PPropertyValue(30));
  oTree.AddProperty(TPString8("items[4]"), PPropertyValue(40));
  oTree.AddProperty(PPropertyName(TPString8("items")), PPropertyValue(1), TPString8("comment"), 12);
  EXPECT_EQ(oTree.FindProperty(TPString8("items"), 3)->GetInteger(), 30);
  EXPECT_EQ(oTree.FindProperty(TPString8("items"), 4)->GetInteger(), 40);
  EXPECT_EQ(oTree.FindProperty(TPString8("items"), TPString8("4"))->GetInteger(), 40);
  EXPECT_EQ(oTree.FindProperty(TPString8("items"))->GetInteger(), 1);
  EXPECT_EQ(oTree.FindProperty(TPString8("items"), 5), nullptr);
  EXPECT_EQ(oTree.FindProperty(TPString8("Items")), nullptr);

  // The exact tag only, though INT converts to FLOAT.
  EXPECT_EQ(oTree.FindPropertyOfType(TPString8("items[3]"), &PPropertyValue::TYPE_FLOAT), nullptr);
  EXPECT_NE(oTree.FindPropertyOfType(TPString8("items[3]"), &PPropertyValue::TYPE_INT), nullptr);
  EXPECT_NE(oTree.FindPropertyOfType(TPString8("items"), 4, &PPropertyValue::TYPE_INT), nullptr);
  const PProperties& rConst = oTree;
  EXPECT_NE(rConst.FindPropertyOfType(TPString8("items"), TPString8("3"), &PPropertyValue::TYPE_INT), nullptr);

  // Repeated names are enumerated whatever their sub-names.
  int iFound = 0;
  PProperties::Iterator it = oTree.Begin();
  while (oTree.FindNextProperty(TPString8("items"), it)) iFound++;
  EXPECT_EQ(iFound, 3);
}

TEST(PPropertiesTest, OptionalValues)
{
  PProperties oTree;
  oTree.AddProperty(TPString8("two"), PPropertyValue(2.0f));
  oTree.AddProperty(TPString8("half"), PPropertyValue(2.5f));
  oTree.AddProperty(TPString8("flag"), PPropertyValue(true));
  oTree.AddProperty(TPString8("name"), PPropertyValue("text"));
  oTree.AddProperty(TPString8("wide"), PPropertyValue(u"wide"));
  oTree.AddProperty(TPString8("count"), PPropertyValue(7u));
  oTree.AddProperty(TPString8("v3"), PPropertyValue(TVector3(1, 2, 3)));
  oTree.AddProperty(TPString8("v4"), PPropertyValue(TVector4(1, 2, 3, 4)));
  PProperties* pInner = new PProperties(&oTree);
  oTree.AddProperty(TPString8("inner"), PPropertyValue(pInner));

  TINT32 iOut = -1;
  EXPECT_TRUE(oTree.GetOptional(iOut, TPString8("two")));
  EXPECT_EQ(iOut, 2);
  EXPECT_FALSE(oTree.GetOptional(iOut, TPString8("half")));
  EXPECT_EQ(iOut, 2);
  EXPECT_FALSE(oTree.GetOptional(iOut, TPString8("missing")));
  TFLOAT fOut = 0;
  EXPECT_TRUE(oTree.GetOptional(fOut, TPString8("half")));
  EXPECT_EQ(fOut, 2.5f);
  TBOOL bOut = TFALSE;
  EXPECT_TRUE(oTree.GetOptional(bOut, TPString8("flag")));
  EXPECT_TRUE(bOut);
  TUINT32 uiOut = 0;
  EXPECT_TRUE(oTree.GetOptional(uiOut, TPString8("count")));
  EXPECT_EQ(uiOut, 7u);
  TPString8 oOut;
  EXPECT_TRUE(oTree.GetOptional(oOut, TPString8("name")));
  EXPECT_STREQ(oOut.GetString(), "text");
  const TWCHAR* wszOut = TNULL;
  EXPECT_TRUE(oTree.GetOptional(wszOut, TPString8("wide")));
  EXPECT_FALSE(oTree.GetOptional(wszOut, TPString8("name")));

  TVector2 oV2(0, 0);
  TVector3 oV3(0, 0, 0);
  TVector4 oV4(0, 0, 0, 0);
  EXPECT_FALSE(oTree.GetOptional(oV2, TPString8("v3")));
  EXPECT_TRUE(oTree.GetOptional(oV3, TPString8("v4")));
  EXPECT_TRUE(oTree.GetOptional(oV4, TPString8("v3")));
  EXPECT_EQ(oV4.w, 1.0f);
  EXPECT_FALSE(oTree.GetOptionalStrict(oV4, TPString8("v3")));
  EXPECT_TRUE(oTree.GetOptionalStrict(oV4, TPString8("v4")));
  EXPECT_EQ(oV4.w, 4.0f);

  EXPECT_EQ(oTree.GetOptionalProperties(TPString8("inner")), pInner);
  EXPECT_EQ(oTree.GetOptionalProperties(TPString8("two")), nullptr);
  EXPECT_EQ(pInner->GetParent(), &oTree);
  PProperties::Iterator it = oTree.Begin();
  EXPECT_EQ(oTree.FindNextProperties(TPString8("inner"), it), pInner);
}

TEST(PPropertiesTest, SortingByText)
{
  PProperties oTree;
  for (const char* szName : {"b", "a[2]", "a", "a[10]"}) oTree.AddProperty(TPString8(szName), PPropertyValue(0));
  oTree.Sort();
  EXPECT_EQ(PropertiesNames(oTree), (std::vector<std::string>{"a", "a[10]", "a[2]", "b"}));

  // Stable: equal names keep their order.
  PProperties oStable;
  const char* const aszNames[] = {"x[1]", "x", "w", "x[1]", "x", "w"};
  for (int i = 0; i < 6; i++) oStable.AddProperty(TPString8(aszNames[i]), PPropertyValue(i));
  oStable.Sort();
  std::vector<int> oOrder;
  for (PProperties::Iterator it = oStable.Begin(); it != oStable.End(); ++it) oOrder.push_back(it->GetValue()->GetInteger());
  EXPECT_EQ(oOrder, (std::vector<int>{2, 5, 1, 4, 0, 3}));

  // Nodes added as nodes are not counted but are sorted.
  PProperties oNodes;
  oNodes.AddPropertyNode(new PProperties::PProperty(PPropertyName(TPString8("z")), PPropertyValue(1)));
  oNodes.AddPropertyNode(new PProperties::PProperty(PPropertyName(TPString8("y")), PPropertyValue(2)));
  EXPECT_EQ(oNodes.GetCount(), 0);
  oNodes.Sort();
  EXPECT_EQ(PropertiesNames(oNodes), (std::vector<std::string>{"y", "z"}));
}

TEST(PPropertiesTest, NestedTreesAreCounted)
{
  PProperties* pShared = new PProperties;
  pShared->AddProperty(TPString8("x"), PPropertyValue(1));
  PPropertyValue oHolder(pShared);
  {
    PProperties* pOuter = new PProperties;
    pOuter->AddProperty(TPString8("nested"), PPropertyValue(pShared));
    EXPECT_EQ(pShared->GetRefCount(), 2);
    delete pOuter;
  }
  EXPECT_EQ(pShared->GetRefCount(), 1);
  EXPECT_EQ(pShared->FindProperty(TPString8("x"))->GetInteger(), 1);

  // A tree given as a plain object is held like a tree.
  PPropertyValue oObject(static_cast<TObject*>(pShared));
  EXPECT_EQ(pShared->GetRefCount(), 2);
  oObject.SetObject(pShared);
  EXPECT_EQ(pShared->GetRefCount(), 2);
}

TEST(PPropertiesTest, FreeListsGrowPastTheirFirstItems)
{
  // As the application sets them up: 100 items, grow size 0.
  testsupport::TAssertCounter oCounter;
  PProperties::SetupFreeList(100, 0);
  PProperties::PProperty::SetupFreeList(100, 0);
  EXPECT_EQ(PProperties::ms_oFreeList.GetGrowSize(), PProperties::DEFAULT_GROW_SIZE);
  EXPECT_GE(PProperties::ms_oFreeList.GetItemCount(), 100);
  std::vector<PProperties*> oTrees;
  for (int i = 0; i < 250; i++)
  {
    PProperties* pTree = new PProperties;
    ASSERT_NE(pTree, nullptr);
    pTree->AddProperty(TPString8("i"), PPropertyValue(i));
    oTrees.push_back(pTree);
  }
  EXPECT_GE(PProperties::ms_oFreeList.GetItemCount(), 250);
  EXPECT_GE(PProperties::PProperty::ms_oFreeList.GetItemCount(), 250);
  for (int i = 0; i < 250; i++) EXPECT_EQ(oTrees[i]->FindProperty(TPString8("i"))->GetInteger(), i);
  for (PProperties* pTree : oTrees) delete pTree;
  EXPECT_EQ(oCounter.Count(), 0);
}

TEST(PPropertiesTest, ClassRecords)
{
  EXPECT_STREQ(PProperties::GetClassStatic()->GetName(), "PProperties");
  EXPECT_EQ(PProperties::GetClassStatic()->GetParent(), &TObject::ms_oClass);
  EXPECT_EQ(PProperties::GetClassStatic()->GetVersionMinor(), 1);
  testsupport::TAssertCounter oCounter;
  EXPECT_EQ(PProperties::GetClassStatic()->CreateObject(), nullptr);
  EXPECT_EQ(PPropertyBlock::GetClassStatic()->CreateObject(), nullptr);
  EXPECT_EQ(oCounter.Count(), 2);
  EXPECT_TRUE(oCounter.Saw("This class cannot be created at runtime!"));
  EXPECT_STREQ(PPropertyBlock::GetClassStatic()->GetName(), "PPropertyBlock");
}
