// The glow objects: the pool and its lists, the light ids that touch a
// sphere, night lights, the frustum a set-up gives, and the frame's update.
#include <gtest/gtest.h>

#include <vector>

#include "../GameTestSupport.h"
#include "Helpers/AGameTimeManager.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Render/AGlowViewport.h"
#include "Render/TRenderContext.h"
#include "Render/TSceneObject.h"
#include "Game/Render/RendererTestSupport.h"
#include "support/TAssertCounter.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

// Exercises the glow pool by creating, removing and setting up glow objects, then asking which
// light ids touch a sphere. Each test runs its body in a child process with an engine of its own;
// the body returns its number of failures, and the parent expects exit code 0 and prints the
// child's output otherwise. LightIDs and NumUsed look at the pool from outside, through the
// influence query and the used list. New glows go to the head of that list, which decides the
// order of the ids the query returns.
const TSphere kAhead(0.0f, 0.0f, 10.0f, 1.0f);
const TSphere kBehind(0.0f, 0.0f, -10.0f, 1.0f);

// Returns every entry of the list, including the empty ones. An empty entry is -1, which the cast
// to an unsigned byte turns into 255, so {5, 255, 255, 255} means that light 5 alone touches the
// sphere.
std::vector<int> LightIDs(const AGlowViewport& a_rGlow, const TSphere& a_rSphere)
{
  TLightIDList oList;
  a_rGlow.GetInfluencingLightIDs(a_rSphere, oList);
  std::vector<int> aIDs;
  for (TINT32 i = 0; i < TLightIDList::MAX_NUM_LIGHTS; i++) aIDs.push_back(TUINT8(oList[i]));
  return aIDs;
}

// Counts by walking the links from the head until null, so a list damaged by a bad removal would
// show up here as a wrong count.
int NumUsed(const AGlowViewport& a_rGlow)
{
  int iCount = 0;
  for (AGlowViewport::GlowObject* pObject = a_rGlow.GetFirstUsedObject(); pObject; pObject = pObject->GetNext()) iCount++;
  return iCount;
}

class AGlowViewportTest : public ::testing::Test
{
protected:
  testsupport::TTempFolder m_oFolder;
};

TEST_F(AGlowViewportTest, ThePoolHandsOutSixteenAndTakesThemBack)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    rendertest::CreateEngine();
    testsupport::TAssertCounter oCounter;
    AGlowViewport oGlow(16);
    std::vector<AGlowViewport::GlowObject*> apObjects;
    for (int i = 0; i < 16; i++) apObjects.push_back(oGlow.CreateGlowObject());
    // The ids follow the order of creation, 0 to 15, in a fresh pool.
    for (int i = 0; i < 16; i++) CHILD_CHECK(apObjects[i] && apObjects[i]->GetLightID() == i);
    CHILD_CHECK(oGlow.CreateGlowObject() == nullptr);
    // The newest glow heads the used list.
    CHILD_CHECK(oGlow.GetFirstUsedObject() == apObjects[15]);

    oGlow.RemoveGlowObject(apObjects[5]);
    CHILD_CHECK(NumUsed(oGlow) == 15);
    // With a single free entry the pool must return the glow just removed. It keeps id 5, so ids
    // belong to the pool's entries and not to the order of creation, and it moves to the head of
    // the list.
    CHILD_CHECK(oGlow.CreateGlowObject() == apObjects[5]);
    CHILD_CHECK(oGlow.GetFirstUsedObject() == apObjects[5] && apObjects[5]->GetLightID() == 5);
    // Removing null is allowed and raises no assertion.
    oGlow.RemoveGlowObject(nullptr);
    CHILD_CHECK(oCounter.Count() == 0);

    // An object of another pool changes nothing.
    AGlowViewport::GlowObject oStranger;
    oGlow.RemoveGlowObject(&oStranger);
    CHILD_CHECK(oCounter.Saw("pGlowObject == a_pGlowObject") && NumUsed(oGlow) == 16);
    CHILD_CHECK(oGlow.CreateGlowObject() == nullptr);
    // The list now runs 5, 15, 14 and so on down to 0, so this loop first removes from the tail,
    // takes glow 5 from the head when its turn comes, and then goes on from the tail.
    for (AGlowViewport::GlowObject* pObject : apObjects) oGlow.RemoveGlowObject(pObject);
    CHILD_CHECK(NumUsed(oGlow) == 0);
    // With nothing in use a removal trips a different assertion from the stranger's, and the count
    // stays 0.
    oGlow.RemoveGlowObject(apObjects[0]);
    CHILD_CHECK(oCounter.Saw("m_pHeadUsedObject != TNULL") && NumUsed(oGlow) == 0);
    // All sixteen can be handed out again and no seventeenth, so the refused removals neither lost
    // an entry nor added one.
    for (int i = 0; i < 16; i++) CHILD_CHECK(oGlow.CreateGlowObject() != nullptr);
    CHILD_CHECK(oGlow.CreateGlowObject() == nullptr);
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

TEST_F(AGlowViewportTest, APoolOfMoreThan254IsCutTo254)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    rendertest::CreateEngine();
    testsupport::TAssertCounter oCounter;
    {
      // With one-byte ids the limit in the assertion is 256 - 1 = 255, and the size must be below
      // it. 254 is thus the largest pool, its ids end at 253, and 255 stays free to mean an empty
      // entry.
      AGlowViewport oGlow(300);
      CHILD_CHECK(oCounter.Saw("a_iMaxNumGlowObjects < ( 1 << 8 * sizeof( TLightID ) ) - 1"));
      CHILD_CHECK(oGlow.GetNumGlowObjects() == 254);
      AGlowViewport::GlowObject* pLast = nullptr;
      for (int i = 0; i < 254; i++) pLast = oGlow.CreateGlowObject();
      CHILD_CHECK(pLast && pLast->GetLightID() == 253);
      CHILD_CHECK(oGlow.CreateGlowObject() == nullptr);
    }
    // A pool of size 0 can be built; its first request already gets null.
    AGlowViewport oEmpty(0);
    CHILD_CHECK(oEmpty.GetNumGlowObjects() == 0 && oEmpty.CreateGlowObject() == nullptr);
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

TEST_F(AGlowViewportTest, TheFirstFourTouchingGlowsOfTheUsedListAreTheInfluencingLights)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    rendertest::CreateEngine();
    testsupport::TAssertCounter oCounter;
    AGlowViewport oGlow(16);
    // New glows shine from the origin along +z until set up otherwise.
    for (int i = 0; i < 5; i++)
    {
      AGlowViewport::GlowObject* pObject = oGlow.CreateGlowObject();
      pObject->SetEnabled(TTRUE);
      // New glows are night lights, as the lamp further down shows, and would not count here
      // without this call.
      pObject->SetNightLight(TFALSE);
    }
    // Five glows touch the sphere but the list holds four. The query goes from the newest to the
    // oldest, so id 0 is left out.
    CHILD_CHECK((LightIDs(oGlow, kAhead) == std::vector<int>{4, 3, 2, 1}));
    CHILD_CHECK((LightIDs(oGlow, kBehind) == std::vector<int>{255, 255, 255, 255}));

    // Disabled glows do not count.
    oGlow.GetFirstUsedObject()->SetEnabled(TFALSE);
    // The head, id 4, is now disabled, which makes room for id 0 at the end.
    CHILD_CHECK((LightIDs(oGlow, kAhead) == std::vector<int>{3, 2, 1, 0}));

    // A night light counts only at night.
    for (AGlowViewport::GlowObject* pObject = oGlow.GetFirstUsedObject(); pObject; pObject = pObject->GetNext())
      pObject->SetEnabled(TFALSE);
    AGlowViewport& oNight = oGlow;
    // The sixth glow of the pool, hence id 5 in the result below.
    AGlowViewport::GlowObject* pLamp = oNight.CreateGlowObject();
    pLamp->SetEnabled(TTRUE);
    CHILD_CHECK(pLamp->IsNightLight());
    CHILD_CHECK((LightIDs(oNight, kAhead) == std::vector<int>{255, 255, 255, 255}));
    // The manager is never passed to the glows, yet creating it and changing its phase alters
    // their answer. Without a manager, or before the change to night, the lamp does not count.
    AGameTimeManager* pTime = new AGameTimeManager;
    CHILD_CHECK((LightIDs(oNight, kAhead) == std::vector<int>{255, 255, 255, 255}));
    pTime->ChangePhaseOfDay(AGameTimeManager::DAY_PHASE_NIGHT, TTRUE, TFALSE);
    CHILD_CHECK((LightIDs(oNight, kAhead) == std::vector<int>{5, 255, 255, 255}));
    delete pTime;
    CHILD_CHECK(oCounter.Count() == 0);
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

// A render context of the test's own, to collect the light ids.
class TTestContext : public TRenderContext
{
public:
  TTestContext() : TRenderContext(TNULL) {}
  // Does nothing, so the ids change just through AddLight and the glow update.
  void Update() override {}
};

TEST_F(AGlowViewportTest, ASetUpPlacesTheFrustumAndTheUpdateFollowsTheModels)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    rendertest::CreateEngine();
    testsupport::TAssertCounter oCounter;
    AGlowViewport oGlow(4);
    AGlowViewport::GlowObject* pObject = oGlow.CreateGlowObject();
    pObject->SetEnabled(TTRUE);
    pObject->SetNightLight(TFALSE);

    // A light at z 50 looking along +z: its world-to-light matrix moves by -50.
    TMatrix44 oWorldToLight = TMatrix44::IDENTITY;
    oWorldToLight.SetTranslation(TVector4(0.0f, 0.0f, -50.0f, 1.0f));
    pObject->Setup(oWorldToLight, pObject->GetViewportParams(), pObject->GetProjectionParams(), 0);
    // In the light's space this sphere is at z 60 - 50 = 10, ahead of it, while kAhead is at 10 -
    // 50 = -40, behind it.
    CHILD_CHECK((LightIDs(oGlow, TSphere(0.0f, 0.0f, 60.0f, 1.0f)) == std::vector<int>{0, 255, 255, 255}));
    CHILD_CHECK((LightIDs(oGlow, kAhead) == std::vector<int>{255, 255, 255, 255}));
    // The projected position lands in 0 to 1: the perspective's third row carries 0.5.
    CHILD_CHECK(pObject->GetProjectionViewMatrix().m_f31 == 0.5f && pObject->GetProjectionViewMatrix().m_f32 == 0.5f);
    // Type 1 carries the 0.5 in the fourth row, where it is added as it stands; in the third row
    // of type 0 it is multiplied by z.
    pObject->Setup(TMatrix44::IDENTITY, pObject->GetViewportParams(), pObject->GetProjectionParams(), 1);
    CHILD_CHECK(pObject->GetProjectionViewMatrix().m_f41 == 0.5f && pObject->GetProjectionViewMatrix().m_f42 == 0.5f);
    CHILD_CHECK(pObject->GetProjectionType() == 1);

    // The update: the current context's ids are cleared; a glow without a
    // model takes the fixed matrix; one whose model has no instance keeps
    // its frustum and adds no id.
    TRenderD3DInterface* pRenderInterface = new TRenderD3DInterface;
    TTestContext oContext;
    // An id is put in beforehand so that the clearing can be seen: -1 in the first place after the
    // update means that 7 is gone and that neither glow added its own.
    oContext.AddLight(7);
    pRenderInterface->SetCurrentRenderContext(&oContext);
    AGlowViewport::GlowObject* pModelGlow = oGlow.CreateGlowObject();
    TSceneObject oSceneObject;
    pModelGlow->SetSceneObject(&oSceneObject);
    pModelGlow->SetEnabled(TTRUE);
    pModelGlow->SetNightLight(TFALSE);
    oGlow.Update();
    CHILD_CHECK(oContext.GetLightIDs()[0] == -1);
    // The set-up before left 0.5 in m_f41, so 67.26728 there proves that the update replaced the
    // matrix. The frustum is not rebuilt from it, which is why this glow still touches kAhead
    // afterwards.
    const TMatrix44& rFixed = pObject->GetProjectionViewMatrix();
    CHILD_CHECK(rFixed.m_f11 == 1.0f && rFixed.m_f23 == 1.0f && rFixed.m_f32 == -1.0f && rFixed.m_f41 == 67.26728f &&
                rFixed.m_f42 == 0.0f && rFixed.m_f43 == -73.99401f && rFixed.m_f44 == 1.0f);
    // Both keep the frusta of their last set-up.
    CHILD_CHECK((LightIDs(oGlow, kAhead) == std::vector<int>{1, 0, 255, 255}));
    // The context lives on the stack, so the interface lets go of it before either is destroyed.
    pRenderInterface->SetCurrentRenderContext(TNULL);
    delete pRenderInterface;
    CHILD_CHECK(oCounter.Count() == 0);
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

}  // namespace
