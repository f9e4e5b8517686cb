// Registrations made during static construction, across source files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <unistd.h>

#include "RegistrationClasses.h"
#include "Vorlen/TTask.h"

using namespace Vorlen;

namespace Vorlen {

// Registered under its qualified name, as the texture factory is.
class TStaticTestFactory : public TObject
{
  TDECLARE_CLASS(TStaticTestFactory, TObject)
};

}  // namespace Vorlen

TDEFINE_CLASS(Vorlen::TStaticTestFactory, TObject, 0, 1)

namespace {

// Destroyed before the class records (built after them): leaves two classes
// initialised for the records' destructors.
struct InitialiseAtExit
{
  ~InitialiseAtExit()
  {
    TClass::TryInitialize(&TGetClass(AStaticTestChild));
    TClass::TryInitialize(&TGetClass(AStaticTestParent));
  }
} s_oInitialiseAtExit;

// Destroyed after every class record (built before them): the records
// deinitialised only the initialised classes, newest registration first, each
// after clearing its flag. A failure at exit fails the program.
struct CheckDeinitsAtExit
{
  ~CheckDeinitsAtExit()
  {
    if (strcmp(g_acDeinits, "PC") != 0)
    {
      fprintf(stderr, "Class records deinitialised \"%s\" at exit, not \"PC\"\n", g_acDeinits);
      _exit(1);
    }
  }
};
CheckDeinitsAtExit s_oCheckDeinitsAtExit __attribute__((init_priority(101)));

int CountChildren(const TClass& a_rParent, const TClass* a_pChild)
{
  int iCount = 0;
  for (const TClass* p = a_rParent.GetFirstChild(); p; p = p->GetNextSibling()) iCount += p == a_pChild;
  return iCount;
}

}  // namespace

TEST(StaticRegistration, AChildRegisteredBeforeItsParentStaysInTheParentsList)
{
  // The child's source file is constructed first.
  EXPECT_TRUE(g_bParentZeroAtChildRegistration);

  const TClass& rParent = TGetClass(AStaticTestParent);
  const TClass& rChild = TGetClass(AStaticTestChild);
  EXPECT_STREQ(rParent.GetName(), "AStaticTestParent");
  EXPECT_EQ(rParent.GetParent(), &TGetClass(TObject));
  EXPECT_EQ(rChild.GetParent(), &rParent);
  EXPECT_EQ(CountChildren(rParent, &rChild), 1);
  EXPECT_TRUE(rChild.IsA(&rParent));
  EXPECT_EQ(TClass::Find("AStaticTestChild"), &rChild);
  EXPECT_EQ(TClass::Find("aStAtIcTeStChIlD", &TGetClass(AStaticTestParent)), &rChild);
}

TEST(StaticRegistration, RegisteringARecordAgainChangesNothing)
{
  TClass& rChild = TGetClass(AStaticTestChild);
  TClass& rParent = TGetClass(AStaticTestParent);
  TClass* pFirst = rParent.GetFirstChild();
  TClass* pNext = rChild.GetNextSibling();

  new (&rChild) TClass("AStaticTestChild", &rParent, &AStaticTestChild::CreateTObject, &AStaticTestChild::CreateTObjectInPlace,
                       &AStaticTestChild::InitialiseClass, &AStaticTestChild::DeinitialiseClass, 0, 1, sizeof(AStaticTestChild),
                       alignof(AStaticTestChild));
  EXPECT_EQ(rParent.GetFirstChild(), pFirst);
  EXPECT_EQ(rChild.GetNextSibling(), pNext);
  EXPECT_EQ(CountChildren(rParent, &rChild), 1);
  EXPECT_EQ(rChild.GetParent(), &rParent);

  // The engine's own records as well.
  TClass& rTask = TGetClass(TTask);
  TClass* pObjectFirst = TGetClass(TObject).GetFirstChild();
  new (&rTask) TClass("TTask", &TGetClass(TObject), &TTask::CreateTObject, &TTask::CreateTObjectInPlace, &TTask::InitialiseClass,
                      &TTask::DeinitialiseClass, 0, 1, sizeof(TTask), alignof(TTask));
  EXPECT_EQ(TGetClass(TObject).GetFirstChild(), pObjectFirst);
  EXPECT_EQ(CountChildren(TGetClass(TObject), &rTask), 1);
}

TEST(StaticRegistration, FindTakesQualifiedNamesWholeAndIgnoresCase)
{
  TClass* pFactory = &TGetClass(Vorlen::TStaticTestFactory);
  EXPECT_STREQ(pFactory->GetName(), "Vorlen::TStaticTestFactory");
  EXPECT_EQ(TClass::Find("Vorlen::TStaticTestFactory"), pFactory);
  EXPECT_EQ(TClass::Find("VORLEN::tstatictestfactory"), pFactory);
  EXPECT_EQ(TClass::Find("TStaticTestFactory"), nullptr);
  EXPECT_EQ(TClass::Find("Vorlen::"), nullptr);

  EXPECT_EQ(TClass::Find("ttask"), &TGetClass(TTask));
  EXPECT_EQ(TClass::Find("Vorlen::TTask"), nullptr);
}
