/*
 * Exercises a run-time class tree, whose records link themselves to their parents when
 * constructed, and a singleton base that tracks the current instance. A few animal classes are
 * registered at file scope and shared by the tests, which find them by name, follow their links,
 * create objects from them and initialise them. Tests that need unusual records build private
 * ones, so the shared tree keeps its shape.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

class TTestAnimal : public TObject
{
  TDECLARE_CLASS(TTestAnimal, TObject)
public:
  int m_iLegs = 4;
};

class TTestCow : public TTestAnimal
{
  TDECLARE_CLASS(TTestCow, TTestAnimal)
public:
  // The array makes this class larger than its base, so the maximum-size test can tell the two
  // apart.
  double m_adMilk[6] = {};
};

class TTestChicken : public TTestAnimal
{
  TDECLARE_CLASS(TTestChicken, TTestAnimal)
};

class TTestAbstract : public TObject
{
  TDECLARE_CLASS(TTestAbstract, TObject)
public:
  // The pure virtual method rules out instances, which is why this class is registered with the
  // no-runtime macro.
  virtual void Speak() = 0;
};

// Raised by the cow's initialise hook and lowered by its deinitialise hook, so it shows how many
// initialisations are outstanding.
int s_iCowInits = 0;

}  // namespace

// Children are defined before their parents: registration order must not matter.
TDEFINE_CLASS_CREATE(TTestCow)
TDEFINE_CLASS_RECORD(TTestCow, TTestAnimal, 1, 3)
void TTestCow::InitialiseClass() { s_iCowInits++; }
void TTestCow::DeinitialiseClass() { s_iCowInits--; }
TDEFINE_CLASS(TTestChicken, TTestAnimal, 0, 1)
TDEFINE_CLASS(TTestAnimal, TObject, 0, 1)
TDEFINE_CLASS_NORUNTIME(TTestAbstract, TObject, 2, 0)

TEST(TClass, RecordsRegisteredBeforeTheirParentsFormOneTree)
{
  EXPECT_EQ(TGetClass(TTestCow).GetParent(), &TGetClass(TTestAnimal));
  EXPECT_EQ(TGetClass(TTestAnimal).GetParent(), &TGetClass(TObject));
  std::vector<std::string> oChildren;
  // The cow's record is constructed before the chicken's, following their order of definition
  // here, and a new child goes to the head of its parent's list.
  for (TClass* pChild = TGetClass(TTestAnimal).GetFirstChild(); pChild; pChild = pChild->GetNextSibling()) oChildren.push_back(pChild->GetName());
  // Newest first.
  EXPECT_EQ(oChildren, (std::vector<std::string>{"TTestChicken", "TTestCow"}));
  EXPECT_EQ(TGetClass(TTestCow).GetVersionMajor(), 1);
  EXPECT_EQ(TGetClass(TTestCow).GetVersionMinor(), 3);
  EXPECT_EQ(TGetClass(TTestCow).GetClassSize(), sizeof(TTestCow));
  EXPECT_STREQ(TGetClass(TObject).GetName(), "TObject");
  EXPECT_EQ(TGetClass(TObject).GetVersionMinor(), 2);
}

TEST(TClass, ConstructionInAnyOrderAndTwiceKeepsOneLink)
{
  // A private tree, its records in zeroed storage as statics are before
  // their constructors run.
  TClass oRoot("Root", nullptr, nullptr, nullptr, nullptr, 0, 1, 8, 8);
  alignas(TClass) unsigned char aParent[sizeof(TClass)] = {};
  alignas(TClass) unsigned char aChild[sizeof(TClass)] = {};
  TClass* pParent = reinterpret_cast<TClass*>(aParent);
  // The child links itself into the parent's storage before the parent is constructed. The
  // parent's constructor must leave that link alone, or the child would drop out of the tree.
  TClass* pChild = new (aChild) TClass("Child", pParent, nullptr, nullptr, nullptr, nullptr, 0, 1, 8, 8);
  new (aParent) TClass("Parent", &oRoot, nullptr, nullptr, nullptr, nullptr, 0, 1, 8, 8);
  EXPECT_EQ(pParent->GetFirstChild(), pChild);
  EXPECT_EQ(oRoot.GetFirstChild(), pParent);

  // Constructing the linked child again must not insert it twice: at the head of the list it would
  // become its own next sibling, and a walk over the siblings would never end.
  new (aChild) TClass("Child", pParent, nullptr, nullptr, nullptr, nullptr, 0, 1, 8, 8);
  EXPECT_EQ(pParent->GetFirstChild(), pChild);
  EXPECT_EQ(pChild->GetNextSibling(), nullptr);
  EXPECT_EQ(TClass::Find("CHILD", &oRoot), pChild);
  // Objects made by placement new are not destroyed automatically. The child goes first, while its
  // parent is still alive.
  pChild->~TClass();
  pParent->~TClass();
}

TEST(TClass, FindIgnoresCaseAndSearchesOnlyBelowTheStart)
{
  EXPECT_EQ(TClass::Find("tobject"), &TGetClass(TObject));
  EXPECT_EQ(TClass::Find("ttestcow"), &TGetClass(TTestCow));
  // The starting class itself is part of the search.
  EXPECT_EQ(TClass::Find("TTestAnimal", &TGetClass(TTestAnimal)), &TGetClass(TTestAnimal));
  EXPECT_EQ(TClass::Find("TTestChicken", &TGetClass(TTestCow)), nullptr);  // a sibling
  EXPECT_EQ(TClass::Find("TObject", &TGetClass(TTestAnimal)), nullptr);    // an ancestor
  EXPECT_EQ(TClass::Find("NoSuchClass"), nullptr);
  EXPECT_EQ(TClass::Find(nullptr), nullptr);
}

TEST(TClass, IsAFollowsTheParentChain)
{
  const TClass& rCow = TGetClass(TTestCow);
  EXPECT_TRUE(rCow.IsA(&rCow));
  EXPECT_TRUE(rCow.IsA(&TGetClass(TTestAnimal)));
  EXPECT_TRUE(rCow.IsA(&TGetClass(TObject)));
  EXPECT_FALSE(TGetClass(TTestAnimal).IsA(&rCow));
  EXPECT_FALSE(rCow.IsA(&TGetClass(TTestChicken)));
  EXPECT_TRUE(rCow.IsExactly(&rCow));
  EXPECT_FALSE(rCow.IsExactly(&TGetClass(TTestAnimal)));

  TTestCow oCow;
  EXPECT_EQ(oCow.GetClass(), &TGetClass(TTestCow));
  EXPECT_TRUE(oCow.IsA(&TGetClass(TTestAnimal)));
  EXPECT_FALSE(oCow.IsExactly(&TGetClass(TTestAnimal)));
}

TEST(TClass, CreatesObjectsByClassAndRefusesForbiddenClasses)
{
  TObject* pObject = TClass::Find("TTestCow")->CreateObject();
  ASSERT_NE(pObject, nullptr);
  EXPECT_EQ(pObject->GetClass(), &TGetClass(TTestCow));
  pObject->Delete();

  alignas(TTestChicken) unsigned char aMem[sizeof(TTestChicken)];
  // The caller supplies the memory, which must be large enough and aligned for the class. The
  // object is therefore ended by a direct destructor call below, not by Delete as for the heap
  // object above.
  TObject* pInPlace = TGetClass(TTestChicken).CreateObjectInPlace(aMem);
  EXPECT_EQ(static_cast<void*>(pInPlace), static_cast<void*>(aMem));
  EXPECT_EQ(static_cast<TTestChicken*>(pInPlace)->m_iLegs, 4);
  pInPlace->~TObject();

  testsupport::TAssertCounter oCounter;
  EXPECT_EQ(TGetClass(TTestAbstract).CreateObject(), nullptr);
  EXPECT_EQ(TGetClass(TTestAbstract).CreateObjectInPlace(aMem), nullptr);
  // Each refused call raises its own assertion, one for CreateObject and one for the in-place
  // form.
  EXPECT_EQ(oCounter.Count(), 2);
  EXPECT_TRUE(oCounter.Saw("This class cannot be created at runtime!"));
  EXPECT_EQ(oCounter.Reports()[0].oExpression, "TFALSE");

  // This record has null function pointers, so there is nothing to create an object with and both
  // calls return null.
  TClass oBare("Bare", nullptr, nullptr, nullptr, nullptr, 0, 1, 8, 8);
  EXPECT_EQ(oBare.CreateObject(), nullptr);
  EXPECT_EQ(oBare.CreateObjectInPlace(aMem), nullptr);
}

TEST(TClass, RecurseTreeVisitsPreOrderAndStopsOnARefusedStart)
{
  std::vector<std::string> oVisited;
  TGetClass(TTestAnimal).RecurseTree(
      [](TClass* a_pClass, void* a_pUser) { static_cast<std::vector<std::string>*>(a_pUser)->push_back(std::string("pre ") + a_pClass->GetName()); },
      [](TClass* a_pClass, void* a_pUser) { static_cast<std::vector<std::string>*>(a_pUser)->push_back(std::string("post ") + a_pClass->GetName()); },
      [](TClass* a_pClass, void* a_pUser) {
        static_cast<std::vector<std::string>*>(a_pUser)->push_back(a_pClass->GetName());
        return TTRUE;
      },
      &oVisited);
  // The visitor sees a class first, and the pre and post callbacks then bracket its children. The
  // chicken and the cow have no children, so neither callback runs for them.
  EXPECT_EQ(oVisited, (std::vector<std::string>{"TTestAnimal", "pre TTestAnimal", "TTestChicken", "TTestCow", "post TTestAnimal"}));

  oVisited.clear();
  TGetClass(TTestAnimal).RecurseTree(
      [](TClass*, void* a_pUser) { static_cast<std::vector<std::string>*>(a_pUser)->push_back("pre"); }, nullptr,
      [](TClass*, void*) { return TFALSE; }, &oVisited);
  // The visitor refused the starting class, so even its pre callback was not reached.
  EXPECT_TRUE(oVisited.empty());
}

TEST(TClass, MaxSizeAndAlignmentOfDerivedClasses)
{
  EXPECT_EQ(TGetClass(TTestAnimal).GetMaxSizeOfDerivedClasses(), sizeof(TTestCow));
  // A class counts towards its own maximum, so one without derived classes yields its own size.
  EXPECT_EQ(TGetClass(TTestCow).GetMaxSizeOfDerivedClasses(), sizeof(TTestCow));
  EXPECT_EQ(TGetClass(TTestAnimal).GetMaxAlignmentOfDerivedClasses(), alignof(TTestCow));
}

TEST(TClass, InitialiseAndDeinitialise)
{
  TClass& rCow = TGetClass(TTestCow);
  // The counter is compared with this baseline, so the checks do not depend on it starting at
  // zero.
  const int iBefore = s_iCowInits;
  EXPECT_TRUE(TClass::TryInitialize(&rCow));
  EXPECT_TRUE(rCow.IsInitialized());
  // A repeated call succeeds without running the hook again, which is why the counter has risen by
  // just 1.
  EXPECT_TRUE(TClass::TryInitialize(&rCow));
  EXPECT_EQ(s_iCowInits, iBefore + 1);
  rCow.Deinitialize();
  EXPECT_FALSE(rCow.IsInitialized());
  EXPECT_EQ(s_iCowInits, iBefore);

  TClass oBare("Bare", nullptr, nullptr, nullptr, nullptr, 0, 1, 8, 8);
  oBare.Initialize();
  // Without a hook the record never becomes initialised, yet TryInitialize still reports success
  // for it.
  EXPECT_FALSE(oBare.IsInitialized());
  EXPECT_TRUE(TClass::TryInitialize(&oBare));
}

namespace {

class TTestManager : public TSingleton<TTestManager>
{
public:
  int m_iValue = 5;
};

// The singleton base is not the first base here.
struct TPadding
{
  // The virtual destructor and the double put data ahead of the singleton base, so its address
  // differs from that of the whole object. GetSingleton has to return the address of the whole
  // object.
  virtual ~TPadding() = default;
  double m_dPad = 0;
};
class TTestOffsetManager : public TPadding, public TSingleton<TTestOffsetManager>
{
};

}  // namespace

TEST(TSingleton, LifecycleAndDoubleCreation)
{
  EXPECT_FALSE(TTestManager::IsSingletonCreated());
  EXPECT_EQ(TTestManager::GetSingleton(), nullptr);
  TTestManager* pManager = new TTestManager();
  EXPECT_EQ(TTestManager::GetSingletonSafe(), pManager);

  testsupport::TAssertCounter oCounter;
  {
    TTestManager oSecond;
    EXPECT_TRUE(oCounter.Saw("Singleton instance is already created"));
    // The second instance is reported but still takes over as the current one. Its destruction
    // then clears the pointer, although the first instance is still alive.
    EXPECT_EQ(TTestManager::GetSingleton(), &oSecond);
  }
  EXPECT_EQ(TTestManager::GetSingleton(), nullptr);
  // The singleton no longer refers to this instance, so it has to be deleted through the pointer
  // kept here.
  delete pManager;

  // The constructor registers the instance, so DestroySingleton can reach it without the pointer
  // being kept.
  new TTestManager();
  TTestManager::DestroySingleton();
  EXPECT_FALSE(TTestManager::IsSingletonCreated());
  oCounter.Clear();
  TTestManager::DestroySingleton();
  EXPECT_TRUE(oCounter.Saw("Singleton instance is not created"));

  TTestOffsetManager oOffset;
  EXPECT_EQ(TTestOffsetManager::GetSingleton(), &oOffset);
}
