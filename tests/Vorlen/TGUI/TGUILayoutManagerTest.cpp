/*
 * Checks that a layout is created from the type named in a property block, can be cloned, and can
 * be looked up through its class record.
 */
#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUILayoutClassInfo.h"
#include "TGUITestSupport.h"

using namespace Vorlen;
using namespace tguitest;

TEST_F(TGUITest, LayoutsAreMadeByTypeAndDeclareNothingOfTheirOwn)
{
  PProperties oBlock;
  oBlock.AddProperty(TPString8("type"), PPropertyValue("TObject"));
  EXPECT_EQ(TGUIDeserialisable::Deserialise(&oBlock), nullptr);
  EXPECT_TRUE(Errors().Saw("Deserialise: Type specified for object is not allowed"));

  // The same block is reused with its type replaced, so the type alone decides between refusal and
  // creation.
  oBlock.SetProperty(TPString8("type"), PPropertyValue("TFakeGUILayout"));
  TGUIDeserialisable* pObject = TGUIDeserialisable::Deserialise(&oBlock);
  ASSERT_NE(pObject, nullptr);
  ASSERT_TRUE(pObject->IsA(&TGetClass(TGUILayoutManager)));
  TGUILayoutManager* pLayout = static_cast<TGUILayoutManager*>(pObject);
  EXPECT_TRUE(pLayout->InstallProperties(&oBlock));
  // "type" picks the class and is not a property of the layout, so it has no spec.
  EXPECT_EQ(pLayout->GetNumPropertySpecs(), 0);
  EXPECT_EQ(pLayout->FindPropertySpec(TPString8("type")), nullptr);
  TGUILayoutManager* pClone = pLayout->Clone();
  EXPECT_TRUE(pClone->IsExactly(&TGetClass(TFakeGUILayout)));
  pClone->Delete();
  pLayout->Delete();

  // Records are found by type name until they go.
  TGUILayoutClassInfo* pRecord = new TGUILayoutClassInfo(TPString8("TFakeGUILayout"), TPString8("Fake Layout"), TGUILayoutManager::GetClassPropertySpecs());
  EXPECT_EQ(pRecord->GetClass(), &TGetClass(TFakeGUILayout));
  TGUIManager::RegisterLayoutClass(pRecord);
  EXPECT_EQ(TGUIManager::FindLayoutClass(TPString8("TFakeGUILayout")), pRecord);
  // Deleting the record also takes it out of the static registry, with no separate call, so later
  // lookups don't reach freed memory.
  delete pRecord;
  EXPECT_EQ(TGUIManager::FindLayoutClass(TPString8("TFakeGUILayout")), nullptr);
}
