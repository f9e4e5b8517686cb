// Every class registered in the program (engine and game, linked whole)
// against the table of all registrations. Rows whose class is not built yet
// are counted, not failed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "Static/ClassTable.h"
#include "Vorlen/TObject.h"
#include "support/TAssertCounter.h"
#include "support/TStringPoolScope.h"

using namespace Vorlen;

namespace {

using classtable::ClassRow;
using classtable::Creation;
using classtable::kCreate;
using classtable::kNoCreate;
using classtable::kNoFunctions;
using classtable::kNumRows;
const auto& s_aClassTable = classtable::kRows;

// Classes this program registers for its own tests.
bool IsFixtureClass(const char* a_szName)
{
  return strstr(a_szName, "StaticTest") != nullptr;
}

bool IsChildOf(const TClass* a_pClass, const TClass* a_pParent)
{
  for (const TClass* pChild = a_pParent->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    if (pChild == a_pClass) return true;
  return false;
}

// Checks the creation functions of a registered class; "" when they match.
// A creatable class is made and deleted once: it must be default-constructible
// on its own, as the scheduler and the class-name lookups make it.
std::string CheckCreation(TClass* a_pClass, Creation a_eCreation)
{
  testsupport::TAssertCounter oCounter;
  if (a_eCreation == kCreate)
  {
    TObject* pObject = a_pClass->CreateObject();
    if (!pObject) return "CreateObject gave null";
    const bool bExact = pObject->IsExactly(a_pClass);
    pObject->Delete();
    if (!bExact) return "CreateObject made an object of another class";
    if (oCounter.Count() != 0) return "creating raised an assertion: " + oCounter.Describe();
    return "";
  }

  alignas(16) static unsigned char s_aStorage[64];
  if (a_pClass->CreateObject() || a_pClass->CreateObjectInPlace(s_aStorage)) return "an object was created";
  if (a_eCreation == kNoFunctions)
    return oCounter.Count() == 0 ? "" : "a create function exists and asserts";
  if (oCounter.Count() != 2 || !oCounter.Saw("TFALSE") || !oCounter.Saw("This class cannot be created at runtime!"))
    return "the create functions do not refuse with the assertion";
  return "";
}

}  // namespace

TEST(ClassTable, RowsFormOneTreeUnderTObject)
{
  ASSERT_EQ(kNumRows, 670u);
  std::set<std::string> oNames;
  for (const ClassRow& rRow : s_aClassTable) EXPECT_TRUE(oNames.insert(rRow.m_szName).second) << rRow.m_szName;
  for (const ClassRow& rRow : s_aClassTable)
    EXPECT_TRUE(strcmp(rRow.m_szParent, "TObject") == 0 || oNames.count(rRow.m_szParent)) << rRow.m_szName;

  size_t uiNoCreate = 0;
  for (const ClassRow& rRow : s_aClassTable) uiNoCreate += rRow.m_eCreation == kNoCreate;
  EXPECT_EQ(uiNoCreate, 134u);
}

TEST(ClassTable, RegisteredClassesMatchTheirRows)
{
  // Objects are created as the running game creates them: with a string pool.
  testsupport::TStringPoolScope oPool;
  size_t uiRegistered = 0;
  for (const ClassRow& rRow : s_aClassTable)
  {
    TClass* pClass = TClass::Find(rRow.m_szName);
    if (!pClass) continue;
    uiRegistered++;
    SCOPED_TRACE(rRow.m_szName);

    EXPECT_STREQ(pClass->GetName(), rRow.m_szName);
    TClass* pParent = pClass->GetParent();
    ASSERT_NE(pParent, nullptr);
    EXPECT_STREQ(pParent->GetName(), rRow.m_szParent);
    EXPECT_TRUE(IsChildOf(pClass, pParent)) << "not in its parent's child list";
    EXPECT_EQ(pClass->GetVersionMajor(), rRow.m_uiVersionMajor);
    EXPECT_EQ(pClass->GetVersionMinor(), rRow.m_uiVersionMinor);
    EXPECT_GE(pClass->GetClassSize(), sizeof(TObject));
    const TUINT32 uiAlignment = pClass->GetClassAlignment();
    EXPECT_TRUE(uiAlignment != 0 && (uiAlignment & (uiAlignment - 1)) == 0) << uiAlignment;
    EXPECT_FALSE(pClass->IsInitialized());
    EXPECT_EQ(CheckCreation(pClass, rRow.m_eCreation), "");
  }

  std::printf("[ ClassTable ] %zu of %zu classes registered, %zu still missing\n", uiRegistered, kNumRows, kNumRows - uiRegistered);
  RecordProperty("registered", int(uiRegistered));
  RecordProperty("missing", int(kNumRows - uiRegistered));
}

// A class registered under a name the table does not know (misspelt, or
// without the namespace the table gives it) would only show up as missing.
TEST(ClassTable, EveryRegisteredClassHasARow)
{
  std::set<std::string> oNames;
  for (const ClassRow& rRow : s_aClassTable) oNames.insert(rRow.m_szName);

  struct Walk
  {
    const std::set<std::string>* m_pNames;
    std::set<std::string> m_oUnknown;
  } oWalk{&oNames, {}};
  TGetClass(TObject).RecurseTree2(nullptr, nullptr,
                                  [](TClass* a_pClass, void* a_pWalk) {
                                    Walk& rWalk = *static_cast<Walk*>(a_pWalk);
                                    if (!IsFixtureClass(a_pClass->GetName()) && !rWalk.m_pNames->count(a_pClass->GetName()))
                                      rWalk.m_oUnknown.insert(a_pClass->GetName());
                                    return TTRUE;
                                  },
                                  &oWalk);
  const std::set<std::string>& oUnknown = oWalk.m_oUnknown;
  std::string oList;
  for (const std::string& rName : oUnknown) oList += " " + rName;
  EXPECT_TRUE(oUnknown.empty()) << "unknown:" << oList;
}
