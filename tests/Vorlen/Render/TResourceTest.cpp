/*
 * Checks how a renderer creates, links, marks, flushes and deletes the resources of its tree. Test
 * resources append what happens to them to one shared event list, so a test can compare the exact
 * order of invalidation, OnDestroy and deletion. The fixture creates resources through its own
 * renderer and reads the tree back as lists of names, for one parent or for the whole tree.
 * Destroying a resource only marks its subtree as dying, and a later flush or Update deletes it,
 * while the Delete calls act at once. Assertions that a test provokes are caught by a counter
 * created before the call that raises them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Render/TNullResource.h"
#include "Render/TResource.h"
#include "TestRenderer.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;
using rendertest::TTestRenderer;

namespace {

// Shared by all tests here and also written by destructors, including those run when a renderer
// goes away. A test that compares the whole list must start from an empty one.
std::vector<std::string> s_oEvents;

// Logs what happens to it; its OnDestroy may destroy another resource.
class TTestResource : public TResource
{
  TDECLARE_CLASS(TTestResource, TResource)

public:
  // The base part is still alive while this body runs, so the name can still be read.
  ~TTestResource() override { s_oEvents.push_back(std::string("delete ") + GetName()); }

  // Logs before the base class clears the state, so the entries show the order in which a subtree
  // is invalidated.
  void Invalidate() override
  {
    s_oEvents.push_back(std::string("invalidate ") + GetName());
    TResource::Invalidate();
  }

  void OnDestroy() override
  {
    s_oEvents.push_back(std::string("ondestroy ") + GetName());
    TResource::OnDestroy();
    // Runs after the base class has cleared the created state, so the other resource is marked
    // while a flush may already be under way.
    if (m_pDestroyOnDestroy) GetRenderer()->DestroyResource(m_pDestroyOnDestroy);
  }

  // Not owned. The target must still exist when this resource's OnDestroy runs.
  TResource* m_pDestroyOnDestroy = TNULL;
};

// Derived from the other test class, so destroying by this class can match some test resources and
// leave plain ones alone.
class TTestOtherResource : public TTestResource
{
  TDECLARE_CLASS(TTestOtherResource, TTestResource)
};

// Has only TObject in common with resources, so the renderer's class check has to refuse it.
class TNotAResource : public TObject
{
  TDECLARE_CLASS(TNotAResource, TObject)
};

}  // namespace

TDEFINE_CLASS(TTestResource, TResource, 0, 1)
TDEFINE_CLASS(TTestOtherResource, TTestResource, 0, 1)
TDEFINE_CLASS(TNotAResource, TObject, 0, 1)

namespace {

class ResourceTree : public ::testing::Test
{
protected:
  // Drops what the previous test's renderer logged when it was destroyed with its fixture.
  void SetUp() override { s_oEvents.clear(); }

  // The cast holds only if a_pClass is TTestResource or derives from it, so tests create other
  // classes through the renderer directly. A null name asks for a generated one.
  TTestResource* Make(const char* a_szName, TResource* a_pParent = TNULL, const TClass* a_pClass = &TGetClass(TTestResource))
  {
    return static_cast<TTestResource*>(m_oRenderer.CreateResource(a_pClass, a_szName, a_pParent));
  }

  // Siblings form a ring without a null end, so the walk stops when it is back at the first child.
  // A parent without children has to return before the loop, whose body runs before its test.
  static std::vector<std::string> Children(TResource* a_pParent)
  {
    std::vector<std::string> oNames;
    TResource* pFirst = a_pParent->FirstChild();
    if (!pFirst) return oNames;
    TResource* pNode = pFirst;
    do
    {
      oNames.push_back(pNode->GetName());
      pNode = pNode->Next();
    } while (pNode != pFirst);
    return oNames;
  }

  // The user data must point to a vector of strings. Returning TTRUE keeps the walk going.
  static TBOOL Collect(TResource* a_pResource, void* a_pUserData)
  {
    static_cast<std::vector<std::string>*>(a_pUserData)->push_back(a_pResource->GetName());
    return TTRUE;
  }

  // Names come parent first, then its children, then the next sibling. The TTRUE makes the walk
  // cover the siblings of the first resource too, not just its subtree.
  std::vector<std::string> WalkAll()
  {
    std::vector<std::string> oNames;
    TResource::Recurse(&Collect, m_oRenderer.GetFirstResource(), TTRUE, &oNames);
    return oNames;
  }

  TTestRenderer m_oRenderer;
};

}  // namespace

// UIds count up from 1 in order of creation, whatever the depth: parent 1, a 2, b 3, c 4, top2 5,
// which leaves 6 for the next one.
TEST_F(ResourceTree, CreatedByClassInCreationOrderWithUIdsAndRenderer)
{
  TTestResource* pParent = Make("parent");
  TTestResource* pA = Make("a", pParent);
  TTestResource* pB = Make("b", pParent);
  TTestResource* pC = Make("c", pParent);
  TTestResource* pTop2 = Make("top2");

  ASSERT_NE(pParent, nullptr);
  EXPECT_EQ(Children(pParent), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(WalkAll(), (std::vector<std::string>{"parent", "a", "b", "c", "top2"}));
  EXPECT_EQ(m_oRenderer.GetResources().Count(), 5);

  EXPECT_EQ(pParent->GetUId(), 1u);
  EXPECT_EQ(pC->GetUId(), 4u);
  EXPECT_EQ(m_oRenderer.GetNextResourceUId(), 6u);
  EXPECT_EQ(pB->GetRenderer(), &m_oRenderer);
  EXPECT_EQ(pB->Parent(), pParent);
  EXPECT_EQ(pTop2->Parent(), nullptr);
  // Created by class, not yet created as a resource.
  EXPECT_FALSE(pA->IsCreated());
  EXPECT_FALSE(pA->IsValid());

  // Moving the first child under the same parent makes it the last.
  pA->SetParent(pParent);
  EXPECT_EQ(Children(pParent), (std::vector<std::string>{"b", "c", "a"}));
  // Without a parent the resource moves to the end of the top level, behind top2. It stays in the
  // tree, so the count is still five.
  pA->SetParent(TNULL);
  EXPECT_EQ(pA->Parent(), nullptr);
  EXPECT_EQ(WalkAll(), (std::vector<std::string>{"parent", "b", "c", "top2", "a"}));
  EXPECT_EQ(m_oRenderer.GetResources().Count(), 5);
}

TEST_F(ResourceTree, NamesAreGeneratedForNullAndCutWhenTooLong)
{
  TTestResource* pFirst = Make(TNULL);
  TTestResource* pSecond = Make(TNULL);
  EXPECT_STREQ(pFirst->GetName(), "res:1");
  EXPECT_STREQ(pSecond->GetName(), "res:2");

  // The largest UId still fits the fourteen characters.
  pSecond->SetUId(4294967295u);
  // The generated name is built from the current UId, so SetUId has to come first. "res:" and ten
  // digits make exactly fourteen characters.
  pSecond->SetName(TNULL);
  EXPECT_STREQ(pSecond->GetName(), "res:4294967295");

  testsupport::TAssertCounter oCounter;
  // The boundary case: fourteen letters are kept whole without an assertion. The 26 letters below
  // raise one assertion and lose the last twelve.
  TTestResource* pFourteen = Make("abcdefghijklmn");
  EXPECT_STREQ(pFourteen->GetName(), "abcdefghijklmn");
  EXPECT_EQ(oCounter.Count(), 0);

  TTestResource* pLong = Make("abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(oCounter.Count(), 1);
  EXPECT_TRUE(oCounter.Saw("TStringManager::String8Length( name ) <= MAXNAMELEN"));
  EXPECT_TRUE(oCounter.Saw("Name is too long"));
  EXPECT_STREQ(pLong->GetName(), "abcdefghijklmn");
}

// A refused creation must leave no trace: nothing enters the tree and no UId is used up, so the
// next one is still 1.
TEST_F(ResourceTree, CreationOfOtherClassesIsRefused)
{
  testsupport::TAssertCounter oCounter;
  EXPECT_EQ(m_oRenderer.CreateResource(TNULL, "x", TNULL), nullptr);
  EXPECT_TRUE(oCounter.Saw("pClass != TNULL"));
  EXPECT_EQ(m_oRenderer.CreateResource(&TGetClass(TNotAResource), "x", TNULL), nullptr);
  EXPECT_TRUE(oCounter.Saw("pClass->IsA( &TGetClass( TResource ) )"));
  EXPECT_TRUE(oCounter.Saw("TResource class is TNULL"));
  EXPECT_EQ(m_oRenderer.GetResources().Count(), 0);
  EXPECT_EQ(m_oRenderer.GetNextResourceUId(), 1u);
}

TEST_F(ResourceTree, NullResourceIsCreatedByClassAndGroups)
{
  EXPECT_STREQ(TGetClass(TNullResource).GetName(), "TNullResource");
  EXPECT_EQ(TGetClass(TNullResource).GetParent(), &TGetClass(TResource));
  EXPECT_EQ(TGetClass(TResource).GetParent(), &TGetClass(TObject));
  EXPECT_EQ(TGetClass(TResource).GetVersionMajor(), 0);
  EXPECT_EQ(TGetClass(TResource).GetVersionMinor(), 1);

  TResource* pStorage = m_oRenderer.CreateResource(&TGetClass(TNullResource), "Storage", TNULL);
  ASSERT_NE(pStorage, nullptr);
  EXPECT_TRUE(pStorage->IsExactly(&TGetClass(TNullResource)));
  TResource* pMeshes = m_oRenderer.CreateResource(&TGetClass(TNullResource), "Meshes", pStorage);
  EXPECT_EQ(pMeshes->Parent(), pStorage);
  EXPECT_TRUE(pStorage->Create());
  EXPECT_TRUE(pStorage->Validate());

  // In place, on memory that is zero-filled first.
  alignas(TNullResource) unsigned char aMemory[sizeof(TNullResource)];
  // The pattern makes leftover bytes visible: a state of 0 and an empty name can then only come
  // from the in-place creation.
  memset(aMemory, 0xAB, sizeof(aMemory));
  TResource* pInPlace = static_cast<TResource*>(TGetClass(TNullResource).CreateObjectInPlace(aMemory));
  EXPECT_EQ(pInPlace->GetState(), 0);
  EXPECT_STREQ(pInPlace->GetName(), "");
  // The memory is a local array, so only the destructor may run. It is virtual, so the call
  // through the base type destroys the whole object.
  pInPlace->~TResource();
}

// Calls the resource directly instead of going through the renderer, so the effect of each call on
// the state bits can be seen alone.
TEST_F(ResourceTree, StateBitsFollowCreateValidateAndOnDestroy)
{
  TTestResource* pRes = Make("r");
  EXPECT_TRUE(pRes->Create());
  EXPECT_TRUE(pRes->IsCreated());
  EXPECT_TRUE(pRes->Validate());
  EXPECT_TRUE(pRes->IsValid());
  pRes->Invalidate();
  EXPECT_TRUE(pRes->IsInvalid());
  EXPECT_TRUE(pRes->TryValidate());
  EXPECT_TRUE(pRes->TryInvalidate());

  testsupport::TAssertCounter oCounter;
  pRes->Create();
  EXPECT_TRUE(oCounter.Saw("This resource is already created"));

  pRes->AddState(TResource::State_SceneObject);
  EXPECT_TRUE(pRes->IsSceneObject());
  // SetState replaces all the bits, which drops the scene object bit added above and leaves only
  // the created bit for OnDestroy to clear.
  pRes->SetState(TResource::State_Created);
  EXPECT_EQ(pRes->GetState(), TResource::State_Created);
  pRes->OnDestroy();
  EXPECT_FALSE(pRes->IsCreated());
  EXPECT_TRUE(pRes->IsDying());

  oCounter.Clear();
  // With every bit cleared the resource counts as never created, which is what the next OnDestroy
  // complains about.
  pRes->SetState(0);
  pRes->OnDestroy();
  EXPECT_TRUE(oCounter.Saw("Tried to destroy resource that wasn't created"));
}

TEST_F(ResourceTree, DestroyMarksTheSubtreeAndTheFlushDeletesIt)
{
  TTestResource* pKeep = Make("keep");
  TTestResource* pRoot = Make("root");
  TTestResource* pChild = Make("child", pRoot);
  TTestResource* pGrandchild = Make("grandchild", pChild);
  TTestResource* pChild2 = Make("child2", pRoot);
  for (TTestResource* p : {pKeep, pRoot, pChild, pGrandchild, pChild2})
  {
    // Created, so that deletion goes through OnDestroy, and validated, so that the checks below
    // show the marking took the valid state away.
    p->Create();
    p->Validate();
  }

  pRoot->DestroyResource();
  EXPECT_TRUE(m_oRenderer.HasDyingResources());
  for (TTestResource* p : {pRoot, pChild, pGrandchild, pChild2})
  {
    EXPECT_TRUE(p->IsDying()) << p->GetName();
    EXPECT_FALSE(p->IsValid()) << p->GetName();
    // Marking must neither unlink nor free anything, so these pointers stay usable until the
    // flush.
    EXPECT_TRUE(p->IsLinked()) << p->GetName();
  }
  EXPECT_FALSE(pKeep->IsDying());
  // Marked from the top down, invalidated from the bottom up.
  EXPECT_EQ(s_oEvents, (std::vector<std::string>{"invalidate grandchild", "invalidate child", "invalidate child2", "invalidate root"}));

  // A dying resource cannot be validated again.
  testsupport::TAssertCounter oCounter;
  // This fails for two reasons, each with its own message: the child is dying and so is its
  // parent.
  EXPECT_FALSE(pChild->Validate());
  EXPECT_FALSE(pChild->IsValid());
  EXPECT_TRUE(oCounter.Saw("Resource is dying and cannot be validated"));
  EXPECT_TRUE(oCounter.Saw("Parent resource is dying"));

  // Destroying it again does nothing more.
  s_oEvents.clear();
  m_oRenderer.DestroyResource(pRoot);
  EXPECT_TRUE(s_oEvents.empty());

  // From here on the pointers to the root and its descendants dangle, so only the walk and the
  // event log may be checked.
  m_oRenderer.FlushDyingResources();
  EXPECT_FALSE(m_oRenderer.HasDyingResources());
  EXPECT_EQ(m_oRenderer.GetResources().Count(), 1);
  EXPECT_EQ(WalkAll(), (std::vector<std::string>{"keep"}));
  // Deepest first, each OnDestroy before its deletion.
  EXPECT_EQ(s_oEvents, (std::vector<std::string>{"ondestroy grandchild", "delete grandchild", "ondestroy child", "delete child",
                                                 "ondestroy child2", "delete child2", "ondestroy root", "delete root"}));
}

// The flush deletes nodes from the rings it is walking. It has to survive losing its starting node
// (a), one further along (c) and the last child of an inner ring (d2), and still leave three of
// the six resources.
TEST_F(ResourceTree, SweepVisitsEverySiblingWhenTheFirstOneDies)
{
  TTestResource* pA = Make("a");
  Make("b");
  TTestResource* pC = Make("c");
  TTestResource* pD = Make("d");
  Make("d1", pD);
  TTestResource* pD2 = Make("d2", pD);

  m_oRenderer.DestroyResource(pA);
  m_oRenderer.DestroyResource(pC);
  m_oRenderer.DestroyResource(pD2);
  m_oRenderer.FlushDyingResources();
  EXPECT_EQ(WalkAll(), (std::vector<std::string>{"b", "d", "d1"}));
  EXPECT_EQ(m_oRenderer.GetResources().Count(), 3);
}

TEST_F(ResourceTree, ResourceDestroyedByAnOnDestroyIsFlushedInTheSameCall)
{
  // "late" comes after "first" in the walk, "early" before it: both are
  // deleted by the same flush.
  TTestResource* pEarly = Make("early");
  TTestResource* pFirst = Make("first");
  TTestResource* pLate = Make("late");
  TTestResource* pChain = Make("chain", pLate);
  // Resources that were never created are deleted without OnDestroy, so without this the chain of
  // destructions would not start.
  for (TTestResource* p : {pEarly, pFirst, pLate, pChain}) p->Create();
  // Destroying "first" leads to "early", which stands before it in the walk, and "early" leads to
  // "chain", the child of "late". One flush has to reach all three. Nothing marks "late" itself,
  // so it is what remains.
  pFirst->m_pDestroyOnDestroy = pEarly;
  pEarly->m_pDestroyOnDestroy = pChain;

  m_oRenderer.DestroyResource(pFirst);
  m_oRenderer.FlushDyingResources();
  EXPECT_EQ(WalkAll(), (std::vector<std::string>{"late"}));
  EXPECT_EQ(m_oRenderer.GetResources().Count(), 1);
  EXPECT_FALSE(m_oRenderer.HasDyingResources());
}

// Update does the flush itself, so no separate flush call is needed here.
TEST_F(ResourceTree, UpdateFlushesDyingResources)
{
  TTestResource* pRes = Make("r");
  m_oRenderer.DestroyResource(pRes);
  EXPECT_TRUE(m_oRenderer.Update(0.016f));
  EXPECT_EQ(m_oRenderer.GetResources().Count(), 0);
}

TEST_F(ResourceTree, DeletionIsImmediateAndAssertsOnValidResources)
{
  TTestResource* pParent = Make("parent");
  TTestResource* pChild = Make("child", pParent);
  pParent->Create();
  pChild->Create();
  pChild->Validate();

  testsupport::TAssertCounter oCounter;
  // Takes the whole subtree at once, children first. Only the child is valid, so there is exactly
  // one assertion. The deletion goes on regardless, and the log shows no invalidation.
  m_oRenderer.DeleteResource(pParent);
  EXPECT_EQ(oCounter.Count(), 1);
  EXPECT_TRUE(oCounter.Saw("TFALSE == a_pResource->IsValid()"));
  EXPECT_EQ(m_oRenderer.GetResources().Count(), 0);
  EXPECT_EQ(s_oEvents, (std::vector<std::string>{"ondestroy child", "delete child", "ondestroy parent", "delete parent"}));

  // Resources never created are deleted without OnDestroy.
  s_oEvents.clear();
  Make("x");
  Make("y");
  // Covers the siblings of the given resource as well: started at x, it also deletes y.
  m_oRenderer.DeleteResourceRecurse(m_oRenderer.GetFirstResource());
  EXPECT_EQ(s_oEvents, (std::vector<std::string>{"delete x", "delete y"}));
  EXPECT_EQ(m_oRenderer.GetResources().Count(), 0);
}

TEST_F(ResourceTree, ExternalResourceIsDestroyedInPlaceWithoutFreeing)
{
  alignas(TTestResource) unsigned char aMemory[sizeof(TTestResource)];
  TTestResource* pRes = new (aMemory) TTestResource();
  pRes->SetName("ext");
  // Marks memory that the renderer did not allocate, so that deletion runs the destructor but
  // leaves the memory alone.
  pRes->AddState(TResource::State_External);
  // Linked by hand because the renderer did not create it. The deletion still has to unlink it,
  // which brings the count back to 0.
  m_oRenderer.GetResources().InsertAtTop(pRes);

  m_oRenderer.DeleteResourceAtomic(pRes);
  EXPECT_EQ(s_oEvents, (std::vector<std::string>{"delete ext"}));
  EXPECT_EQ(m_oRenderer.GetResources().Count(), 0);
  // The memory was not freed: it is ours to build on again.
  TTestResource* pAgain = new (aMemory) TTestResource();
  pAgain->SetName("again");
  // This object was never put in the tree, so nothing else would end its life.
  pAgain->~TTestResource();
  EXPECT_EQ(s_oEvents.back(), "delete again");
}

TEST_F(ResourceTree, DestroyByClassMarksMatchingSubtrees)
{
  TTestResource* pGroup = Make("group");
  Make("plain", pGroup);
  TTestResource* pOther = Make("other", pGroup, &TGetClass(TTestOtherResource));
  // A plain TTestResource that does not match the class. It is marked only because its parent
  // does, while "plain", under the unmatched group, is spared.
  TTestResource* pUnder = Make("under", pOther);
  TTestResource* pTopOther = Make("topother", TNULL, &TGetClass(TTestOtherResource));

  // From the second top-level resource the ring still covers the first.
  m_oRenderer.DestroyResourcesOfClassRecurse(&TGetClass(TTestOtherResource), pTopOther);
  EXPECT_FALSE(pGroup->IsDying());
  EXPECT_TRUE(pTopOther->IsDying());
  EXPECT_TRUE(pOther->IsDying());
  EXPECT_TRUE(pUnder->IsDying());

  m_oRenderer.FlushDyingResources();
  EXPECT_EQ(WalkAll(), (std::vector<std::string>{"group", "plain"}));
}

TEST_F(ResourceTree, AllShaderResourcesWalkFromTheShadersSlot)
{
  // No resource is a shader: the walk marks nothing, with or without the slot.
  m_oRenderer.DestroyAllShaderResources();
  TResource* pShaders = m_oRenderer.CreateResource(&TGetClass(TNullResource), "Shaders", TNULL);
  // With the slot filled the walk has a starting point. Neither this resource nor "other" beside
  // it is a shader, so both must survive.
  m_oRenderer.SetResourceExplicit(pShaders, TRenderInterface::SYSRESOURCE_SHADERS);
  Make("other");
  m_oRenderer.DestroyAllShaderResources();
  EXPECT_FALSE(m_oRenderer.HasDyingResources());
  EXPECT_EQ(m_oRenderer.GetResources().Count(), 2);
}

TEST_F(ResourceTree, DestroySystemResourcesEmptiesTheTree)
{
  TResource* pVF = m_oRenderer.CreateResource(&TGetClass(TNullResource), "VFactories", TNULL);
  // The tree owns the resource and the slot merely refers to it, so deletion has to empty the slot
  // or it would hand out a dangling pointer.
  m_oRenderer.SetResourceExplicit(pVF, TRenderInterface::SYSRESOURCE_VFACTORIES);
  Make("x", pVF);
  // Neither in a slot nor below one, yet it has to go as well.
  Make("y");
  m_oRenderer.DestroySystemResources();
  EXPECT_EQ(m_oRenderer.GetResources().Count(), 0);
  // A deleted resource no longer sits in its slot.
  EXPECT_EQ(m_oRenderer.GetSystemResource(TRenderInterface::SYSRESOURCE_VFACTORIES), nullptr);
}

TEST_F(ResourceTree, RecurseStopsWhenTheCallbackSaysSo)
{
  TTestResource* pA = Make("a");
  Make("a1", pA);
  Make("b");

  struct Counter
  {
    int iVisits = 0;
    static TBOOL StopAtSecond(TResource*, void* a_pUser)
    {
      // The count goes up before the comparison: the first visit gives 1 < 2 and goes on, the
      // second gives 2 < 2 and stops, so "b" is not reached.
      return ++static_cast<Counter*>(a_pUser)->iVisits < 2;
    }
  } oCounter;
  EXPECT_FALSE(TResource::Recurse(&Counter::StopAtSecond, pA, TTRUE, &oCounter));
  EXPECT_EQ(oCounter.iVisits, 2);

  std::vector<std::string> oNames;
  // With TFALSE the siblings of the starting resource are left out, so "b" is missing although the
  // walk runs to its end.
  EXPECT_TRUE(TResource::Recurse(&Collect, pA, TFALSE, &oNames));
  EXPECT_EQ(oNames, (std::vector<std::string>{"a", "a1"}));

  // RecurseSimple: the given resource with its subtree, or this one's children.
  oNames.clear();
  EXPECT_TRUE(pA->RecurseSimple(&Collect, TNULL, &oNames));
  EXPECT_EQ(oNames, (std::vector<std::string>{"a1"}));
  oNames.clear();
  EXPECT_TRUE(pA->RecurseSimple(&Collect, pA, &oNames));
  EXPECT_EQ(oNames, (std::vector<std::string>{"a", "a1"}));
}

TEST_F(ResourceTree, MovingUnderADyingParentAsserts)
{
  TTestResource* pDying = Make("dying");
  TTestResource* pLiving = Make("living");
  m_oRenderer.DestroyResource(pDying);

  testsupport::TAssertCounter oCounter;
  // The condition accepts a null parent, a moving resource that is itself dying, or a parent that
  // is not dying. A living resource under a dying parent meets none of them.
  pLiving->SetParent(pDying);
  EXPECT_TRUE(oCounter.Saw("( TNULL == a_pParent ) || ( TTRUE == IsDying() ) || ( TFALSE == a_pParent->IsDying() )"));

  // Outside any tree the move is refused.
  oCounter.Clear();
  // Made on the stack and never linked, so it has no tree, and even a move to the top level is
  // refused.
  TTestResource oLoose;
  oLoose.SetParent(TNULL);
  EXPECT_TRUE(oCounter.Saw("TNULL != Tree()"));
  EXPECT_FALSE(oLoose.IsLinked());
}

TEST(ResourceTreeLifetime, RendererDeletesWhatRemainsWithoutOnDestroy)
{
  // This test does not use the fixture, so that the renderer can die inside the body, and it has
  // to clear the list itself.
  s_oEvents.clear();
  {
    TTestRenderer oRenderer;
    TResource* pRoot = oRenderer.CreateResource(&TGetClass(TTestResource), "root", TNULL);
    TResource* pKid = oRenderer.CreateResource(&TGetClass(TTestResource), "kid", pRoot);
    pRoot->Create();
    pKid->Create();
    pKid->Validate();
  }
  // Both were created and the kid was even valid, yet the log holds only deletions, child before
  // parent.
  EXPECT_EQ(s_oEvents, (std::vector<std::string>{"delete kid", "delete root"}));
}
