// Animatable objects: requests offered to the controllers and queued, the
// queries of running animations, set switches, looks, the script functions,
// locator placement and the debug lines.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Game/Animation/AnimationTestSupport.h"
#include "Animation/AAnimController.h"
#include "Animation/AAnimControllerType.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAnimationBreakpointCallback.h"
#include "Assets/AModel.h"
#include "Assets/AModelInstance.h"
#include "Debug/ADebugStatsOverlay.h"
#include "FSM/AFunction.h"
#include "FSM/ATaggedObjectRef.h"
#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Render/TAnimation.h"
#include "Render/TMaterial.h"
#include "Render/TMesh.h"
#include "Render/TModel.h"
#include "Render/TSkeletonInstance.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocator.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/TSystemManager.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using namespace animtest;

// A controller that refuses requests while told to, and counts them.
class ATestVetoController : public AAnimController
{
  TDECLARE_CLASS(ATestVetoController, AAnimController)

public:
  TBOOL OnAnimationRequested(ANamedAnimation*) override
  {
    // Counted before the answer, so a refused request counts as well. Tests compare this number
    // around a call to learn whether the controller was asked.
    m_iAsked++;
    return !m_bRefuse;
  }

  TBOOL m_bRefuse = TFALSE;
  TINT32 m_iAsked = 0;
};

// SetUp names this type as text in the description, and the object then gets a controller of the
// class that GetControllerClass returns. Two entries of the same type give two separate
// controllers, each with its own flag and counter.
class ATestVetoControllerType : public AAnimControllerType
{
  TDECLARE_CLASS(ATestVetoControllerType, AAnimControllerType)

public:
  TClass* GetControllerClass() const override { return &TGetClass(ATestVetoController); }
};

TDEFINE_CLASS(ATestVetoController, AAnimController, 0, 1)
TDEFINE_CLASS(ATestVetoControllerType, AAnimControllerType, 0, 1)

namespace {

// Wraps Anim with "Loop" set. In the farm set only "wave" is made without it, so that one does not
// repeat.
PropertyBlock AnimatableObjectLooping(const char* a_szName, const char* a_szExported)
{
  return Anim(a_szName, a_szExported, PropertyBlock().Add("Loop", PropertyValue::Bool(true)));
}

// Every test starts with one visible cow that has two sets and two controllers, which accept
// requests until a test sets m_bRefuse.
class Objects : public ObjectTest
{
protected:
  void SetUp() override
  {
    ObjectTest::SetUp();
    PropertyBlock oFarm;
    oFarm.Add("Name", PropertyValue::String("farm"));
    oFarm.Add("NamedAnimation", PropertyValue::Block(AnimatableObjectLooping("walk", "Walk")));
    oFarm.Add("NamedAnimation", PropertyValue::Block(AnimatableObjectLooping("run", "Run")));
    oFarm.Add("NamedAnimation", PropertyValue::Block(AnimatableObjectLooping("idle", "Idle")));
    oFarm.Add("NamedAnimation", PropertyValue::Block(Anim("wave", "Wave")));
    oFarm.Add("NamedAnimation", PropertyValue::Block(AnimatableObjectLooping("blink", "Blink")));
    PropertyBlock oBarn;
    oBarn.Add("Name", PropertyValue::String("barn"));
    oBarn.Add("NamedAnimation", PropertyValue::Block(AnimatableObjectLooping("idle", "Idle")));
    PropertyBlock oCow;
    oCow.Add("Model", PropertyValue::String("cow"));
    // The order matters: farm comes first, so it is the set a new cow starts with and the one an
    // unknown set name falls back to.
    oCow.Add("NamedAnimationSet", PropertyValue::Block(oFarm));
    oCow.Add("NamedAnimationSet", PropertyValue::Block(oBarn));
    oCow.Add("AnimControllerType", PropertyValue::Block(PropertyBlock().Add("Type", PropertyValue::String("ATestVetoControllerType"))));
    oCow.Add("AnimControllerType", PropertyValue::Block(PropertyBlock().Add("Type", PropertyValue::String("ATestVetoControllerType"))));
    m_pCowType = MakeType("cowtype", oCow);
    m_pCow = MakeObject(m_pCowType);
    m_pCow->SetVisible(TTRUE, TFALSE);
    // Both entries above are of the veto type, which is what makes the two unchecked casts valid.
    // Changing the controller types means changing these lines too.
    auto it = m_pCow->GetAnimControllers().Begin();
    m_pFirst = static_cast<ATestVetoController*>(&*it);
    ++it;
    m_pSecond = static_cast<ATestVetoController*>(&*it);
    testsupport::TGameServices::Set();
  }

  // The skeleton's clock moves on, then the object.
  void Step(AAnimatableObject* a_pObject, TFLOAT a_fDeltaTime)
  {
    g_oSystemManager.m_pSystemTimer->m_uiFrameCount++;
    // The skeleton goes first, so that the object's Update works on animations that already stand
    // at the new time.
    a_pObject->GetModelInstance()->GetSkeletonInstance()->UpdateTime(a_fDeltaTime);
    a_pObject->Update(a_fDeltaTime);
  }
  // Asks the interface directly; the object's own IsAnimationPlaying takes a minimum weight
  // instead.
  TBOOL Plays(const char* a_szName) { return m_pCow->GetAnimationInterface().IsAnimationPlaying(TPString8(a_szName), TFALSE); }

  AAnimatableObjectType* m_pCowType = nullptr;
  AAnimatableObject* m_pCow = nullptr;
  ATestVetoController* m_pFirst = nullptr;
  ATestVetoController* m_pSecond = nullptr;
};

}  // namespace

TEST_F(Objects, VetoedRequestsWaitForAFrameWithoutVetoAndAThirdIsRefused)
{
  const TPString8 strWalk("walk"), strWave("wave"), strRun("run");
  // True does not mean that the animation plays: an unknown name also gives true, and no
  // controller is asked. HasNamedAnimation tells the two apart.
  EXPECT_TRUE(m_pCow->QueueAnimation(TPString8("fly"))) << "a name the set lacks is dropped";
  EXPECT_EQ(m_pFirst->m_iAsked, 0);

  m_pSecond->m_bRefuse = TTRUE;
  EXPECT_FALSE(m_pCow->QueueAnimation(strWalk));
  EXPECT_EQ(m_pFirst->m_iAsked, 1) << "every enabled controller is asked";
  EXPECT_TRUE(m_pCow->IsAnimationQueued(strWalk));
  EXPECT_FALSE(m_pCow->IsAnimationStopped(strWalk)) << "waiting is not finished";
  EXPECT_FALSE(m_pCow->QueueAnimation(strWave));
  // Checked here and not at the end, because the next request records an assert on purpose.
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();

  // A third request is refused, not written past the two slots.
  EXPECT_FALSE(m_pCow->QueueAnimation(strRun));
  // The walk and the wave keep their places and the run is lost. The caller gets the same false as
  // for a queued request, so IsAnimationQueued is needed to see the difference.
  EXPECT_EQ(m_pCow->GetQueuedAnims().Size(), 2);
  EXPECT_FALSE(m_pCow->IsAnimationQueued(strRun));
  EXPECT_TRUE(Asserts().Saw("m_vecQueuedAnims.Size() != m_vecQueuedAnims.CAPACITY"));

  // Still vetoed: both wait.
  Step(m_pCow, 0.1f);
  EXPECT_EQ(m_pCow->GetQueuedAnims().Size(), 2);
  EXPECT_FALSE(Plays("walk"));

  // The first frame without a veto grants both: the first leaves the queue,
  // the second moves into its slot and is offered again at once (and takes
  // over from the walk in the same frame).
  m_pSecond->m_bRefuse = TFALSE;
  // Earlier calls have asked the controller too, so the number is taken right before the step. The
  // two further asks are one for the walk and one for the wave.
  const TINT32 iAskedBefore = m_pFirst->m_iAsked;
  Step(m_pCow, 0.1f);
  EXPECT_TRUE(m_pCow->GetQueuedAnims().IsEmpty());
  EXPECT_EQ(m_pFirst->m_iAsked, iAskedBefore + 2);
  EXPECT_TRUE(Plays("wave"));
  EXPECT_FALSE(Plays("walk"));

  // A request the running animation goes on to is not finished either.
  m_pCow->GetAnimationInterface().PlayAnimation(strWalk, -1.0f, TFALSE);
  EXPECT_FALSE(Plays("walk"));
  // The object's own queue was empty before this, so a true answer shows that the query also
  // counts a request which the interface keeps until the running wave gives way.
  EXPECT_TRUE(m_pCow->IsAnimationQueued(strWalk));
  EXPECT_FALSE(m_pCow->IsAnimationStopped(strWalk));
  Step(m_pCow, 0.1f);
  EXPECT_TRUE(Plays("walk"));

  // With every controller disabled nobody is asked.
  m_pSecond->m_bRefuse = TTRUE;
  // The second controller would still refuse, so the true result below can only come from leaving
  // it out; its unchanged counter says the same.
  m_pCow->SetAnimControllersDisabled(TTRUE);
  const TINT32 iAsked = m_pSecond->m_iAsked;
  EXPECT_TRUE(m_pCow->QueueAnimation(strRun));
  EXPECT_EQ(m_pSecond->m_iAsked, iAsked);

  // A hidden object still has its queue offered by the manager's update.
  m_pCow->SetAnimControllersDisabled(TFALSE);
  m_pCow->KillAllAnimations();
  EXPECT_FALSE(m_pCow->QueueAnimation(strWalk));
  // Hidden while the walk still waits, and only then is the veto lifted: the grant has to come
  // from OnUpdate.
  m_pCow->SetVisible(TFALSE, TFALSE);
  m_pSecond->m_bRefuse = TFALSE;
  m_pObjects->OnUpdate(0.1f);
  EXPECT_TRUE(m_pCow->GetQueuedAnims().IsEmpty());
  EXPECT_TRUE(Plays("walk"));
  // From here on only the QueueAnimation of the wave may ask the controller. The first OnUpdate
  // finds a hidden object with an empty queue, the second a visible one with FLAG_NO_AUTO_UPDATE,
  // and neither adds to the count.
  const TINT32 iAskedHidden = m_pFirst->m_iAsked;
  m_pObjects->OnUpdate(0.1f);
  m_pCow->SetFlags(AAnimatableObject::FLAG_NO_AUTO_UPDATE);
  m_pCow->SetVisible(TTRUE, TFALSE);
  m_pCow->QueueAnimation(strWave);
  m_pObjects->OnUpdate(0.1f);
  EXPECT_EQ(m_pFirst->m_iAsked, iAskedHidden + 1) << "hidden with nothing queued, then taken over by its owner: no update";
}

// The test follows one walk through its life: not running, blended in, changed by the setters,
// blending out and killed. The order counts, as later numbers build on the time, speed and weight
// set before.
TEST_F(Objects, QueriesOfRunningAnimations)
{
  AVorlenAnimationInterface& rInterface = m_pCow->GetAnimationInterface();
  const TPString8 strWalk("walk"), strBlink("blink"), strRun("run");

  // Nothing runs: the neutral values.
  EXPECT_EQ(m_pCow->GetAnimationSpeed(strWalk), -1.0f);
  EXPECT_EQ(m_pCow->GetAnimationDuration(strWalk), 0.0f);
  EXPECT_EQ(m_pCow->GetAnimationTime(strWalk), 0.0f);
  EXPECT_EQ(m_pCow->GetAnimationProgress(strWalk), 0.0f);
  EXPECT_FALSE(m_pCow->SetAnimationTime(strWalk, 0.5f));
  EXPECT_FALSE(m_pCow->SetAnimationSpeed(strWalk, 2.0f));
  EXPECT_FALSE(m_pCow->SetAnimationWeight(strWalk, 0.5f));
  EXPECT_FALSE(m_pCow->FinishAnimation(strWalk));
  EXPECT_FALSE(m_pCow->WillAnimationContinue(strWalk, 0.1f));
  // Stopped means neither running nor waiting, so an animation that never started counts as well.
  EXPECT_TRUE(m_pCow->IsAnimationStopped(strWalk));
  EXPECT_TRUE(m_pCow->HasNamedAnimation(strWalk));
  EXPECT_FALSE(m_pCow->HasNamedAnimation(TPString8("fly")));

  // A walk asked for at weight 0.4 blends in to 0.4: not playing at 0.5.
  ASSERT_NE(rInterface.PlayAnimation(strWalk, 0.4f, TFALSE), nullptr);
  rInterface.PlayAnimation(strBlink, -1.0f, TFALSE);
  // Half a second in all, long enough for the blend to arrive at 0.4. The minimum weights below
  // fall on both sides of it: 0.5 fails, 0.3 passes, and 0 only asks whether the animation runs.
  for (int i = 0; i < 5; i++) Step(m_pCow, 0.1f);
  EXPECT_NEAR(rInterface.GetAnimationWeight(rInterface.FindRunningAnimation(strWalk)), 0.4f, 1e-5f);
  EXPECT_FALSE(m_pCow->IsAnimationPlaying(strWalk, 0.5f));
  EXPECT_TRUE(m_pCow->IsAnimationPlaying(strWalk, 0.3f));
  EXPECT_TRUE(m_pCow->IsAnimationPlaying(strWalk, 0.0f));
  EXPECT_TRUE(m_pCow->IsAnimationPlaying(strBlink, 0.5f)) << "an overlay answers as the interface does";

  EXPECT_FLOAT_EQ(m_pCow->GetAnimationDuration(strWalk), 1.0f);
  EXPECT_TRUE(m_pCow->SetAnimationTime(strWalk, 0.25f));
  EXPECT_FLOAT_EQ(m_pCow->GetAnimationTime(strWalk), 0.25f);
  EXPECT_FLOAT_EQ(m_pCow->GetAnimationProgress(strWalk), 0.25f);
  EXPECT_TRUE(m_pCow->SetAnimationSpeed(strWalk, 2.0f));
  EXPECT_FLOAT_EQ(m_pCow->GetAnimationSpeed(strWalk), 2.0f);
  EXPECT_TRUE(m_pCow->SetAnimationWeight(strWalk, 0.7f));
  EXPECT_FLOAT_EQ(rInterface.GetAnimationWeight(rInterface.FindRunningAnimation(strWalk)), 0.7f) << "at once";
  // A loop continues unless its cycle ends within the time.
  EXPECT_TRUE(m_pCow->WillAnimationContinue(strWalk, 0.5f));
  // The walk stands at 0.25 of a 1.0 cycle: 0.25 + 0.5 = 0.75 stays inside, 0.25 + 0.8 = 1.05
  // passes the end. The speed of 2 set above is not multiplied in, since 0.25 + 0.5 * 2 = 1.25
  // would already fail the first check.
  EXPECT_FALSE(m_pCow->WillAnimationContinue(strWalk, 0.8f));

  // Blending out: not playing with a minimum, still running without.
  EXPECT_TRUE(m_pCow->FinishAnimation(strWalk));
  const TAnimation* pEngine = rInterface.GetEngineAnimation(rInterface.FindRunningAnimation(strWalk));
  ASSERT_NE(pEngine, nullptr);
  EXPECT_EQ(pEngine->GetState(), TAnimation::STATE_BlendingOut);
  // The weight was set to 0.7, well over the minimum of 0.1, so it is the blending-out state that
  // makes this false.
  EXPECT_FALSE(m_pCow->IsAnimationPlaying(strWalk, 0.1f));
  EXPECT_TRUE(m_pCow->IsAnimationPlaying(strWalk, 0.0f));

  // The breakpoint lookup and the kill of everything.
  EXPECT_EQ(m_pCow->FindBreakpoint(TPString8("step")), nullptr);
  // A vetoed request fills the object's queue, so that KillAllAnimations has something to clear in
  // each of the three places checked after it: the queue, the base list with the walk and the
  // overlay list with the blink.
  m_pSecond->m_bRefuse = TTRUE;
  EXPECT_FALSE(m_pCow->QueueAnimation(strRun));
  m_pCow->KillAllAnimations();
  EXPECT_TRUE(m_pCow->GetQueuedAnims().IsEmpty());
  EXPECT_TRUE(rInterface.GetBaseAnimations().IsEmpty());
  EXPECT_TRUE(rInterface.GetOverlayAnimations().IsEmpty());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(Objects, SwitchingSetsFallsBackToTheFirstAndStopsWhatRuns)
{
  AVorlenAnimationInterface& rInterface = m_pCow->GetAnimationInterface();
  ANamedAnimationSet* pFarm = m_pCowType->GetAnimationSetAt(0).Get();
  ANamedAnimationSet* pBarn = m_pCowType->GetAnimationSetAt(1).Get();
  ASSERT_EQ(rInterface.GetCurrentAnimationSet(), pFarm);

  rInterface.PlayAnimation(TPString8("walk"), -1.0f, TFALSE);
  EXPECT_TRUE(m_pCow->SwitchToNamedAnimationSet(TPString8("farm")));
  EXPECT_TRUE(Plays("walk")) << "the current set again: nothing stops";

  // A real change of set stops what ran at once, without a Step. Names are looked up in the
  // current set alone, so the cow no longer has a "walk" although its type still does.
  EXPECT_TRUE(m_pCow->SwitchToNamedAnimationSet(TPString8("barn")));
  EXPECT_EQ(rInterface.GetCurrentAnimationSet(), pBarn);
  EXPECT_FALSE(Plays("walk"));
  EXPECT_FALSE(m_pCow->HasNamedAnimation(TPString8("walk")));
  rInterface.PlayAnimation(TPString8("idle"), -1.0f, TFALSE);

  // The result is true for the fallback as well, so it does not tell a caller that the name was
  // missing. Both sets have an "idle"; that it stops shows that a running animation is not carried
  // over by its name.
  EXPECT_TRUE(m_pCow->SwitchToNamedAnimationSet(TPString8("city")));
  EXPECT_EQ(rInterface.GetCurrentAnimationSet(), pFarm) << "a set the type lacks: its first set";
  EXPECT_FALSE(Plays("idle"));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(Objects, SunglassesAreNotLitByGlowLights)
{
  // The type's name decides, by its start and without regard to case. "sunglasses" must be there
  // in full, so "sunglasse" and "sun_glasses" stay lit; the model is the same in each case.
  const std::vector<std::pair<const char*, bool>> aCases = {
      {"sunglasses", false}, {"SunGlasses_Big", false}, {"SUNGLASSES2", false}, {"sunglasse", true}, {"sun_glasses", true}, {"hat", true},
  };
  for (const auto& rCase : aCases)
  {
    AAnimatableObject* pObject = MakeObject(MakeType(rCase.first, PropertyBlock().Add("Model", PropertyValue::String("cow"))));
    ASSERT_NE(pObject->GetModelInstance().Get(), nullptr);
    EXPECT_EQ(pObject->GetModelInstance()->UsesLights(), rCase.second) << rCase.first;
    EXPECT_FLOAT_EQ(pObject->GetModelInstance()->GetOpacity(), 1.0f) << "fully opaque";
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(Objects, LooksFollowTheAttachmentTreeWhenAsked)
{
  // The feather hangs on the hat and the hat on the cow, so a call on the cow has to go down two
  // levels.
  AAnimatableObject* pHat = MakeObject(m_pCowType);
  AAnimatableObject* pFeather = MakeObject(m_pCowType);
  m_pObjects->AttachObject(pHat, m_pCow, -1, 1, TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);
  m_pObjects->AttachObject(pFeather, pHat, -1, 2, TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);

  m_pCow->SetVisible(TTRUE, TTRUE);
  EXPECT_TRUE(pFeather->GetModelInstance()->IsVisible());
  m_pCow->SetVisible(TFALSE, TFALSE);
  EXPECT_FALSE(m_pCow->GetModelInstance()->IsVisible());
  EXPECT_TRUE(pHat->GetModelInstance()->IsVisible()) << "only the object itself";
  // The cow is already hidden here, yet the call must still go on to the hat and the feather;
  // stopping early on an unchanged state would leave them visible.
  m_pCow->SetVisible(TFALSE, TTRUE);
  EXPECT_FALSE(pHat->GetModelInstance()->IsVisible());
  EXPECT_FALSE(pFeather->GetModelInstance()->IsVisible());

  m_pCow->SetOpacity(0.5f, TFALSE);
  EXPECT_FLOAT_EQ(m_pCow->GetModelInstance()->GetOpacity(), 0.5f);
  EXPECT_FLOAT_EQ(pFeather->GetModelInstance()->GetOpacity(), 1.0f);
  m_pCow->SetOpacity(0.25f, TTRUE);
  EXPECT_FLOAT_EQ(pFeather->GetModelInstance()->GetOpacity(), 0.25f);

  // In view: the instance's flag, which the frustum test refreshes.
  EXPECT_FALSE(m_pCow->IsInCameraFrustum());
  m_pCow->SetModelInstanceFlag1(TTRUE);
  EXPECT_TRUE(m_pCow->IsInCameraFrustum());

  // Second pass with flag 8 on the model's shared materials.
  m_pCow->SetModelMaterialsFlag(TTRUE);
  // The two effects differ in reach: the second pass belongs to this instance, but the flag sits
  // on the material, which other instances of the model share. Switching it off again clears both.
  EXPECT_TRUE(m_pCow->GetModelInstance()->IsSecondPass());
  TModel* pModel = m_pCow->GetModelInstance()->GetLoadedModel();
  ASSERT_NE(pModel, nullptr);
  TMaterial* pMaterial = pModel->GetLOD(0).m_ppMeshes[0]->GetMaterial();
  ASSERT_NE(pMaterial, nullptr);
  EXPECT_TRUE(pMaterial->GetFlags() & 8);
  m_pCow->SetModelMaterialsFlag(TFALSE);
  EXPECT_FALSE(pMaterial->GetFlags() & 8);
  EXPECT_FALSE(m_pCow->GetModelInstance()->IsSecondPass());

  // Texture swaps: none without a table or past its end.
  EXPECT_FALSE(m_pCow->ApplyTextureSwap(0, TTRUE));
  // One material, one texture and one light name make a single swap, so index 0 is the only one
  // accepted.
  PropertyBlock oSkinned;
  oSkinned.Add("Model", PropertyValue::String("cow"));
  oSkinned.Add("Skins", PropertyValue::Block(PropertyBlock().Add("Tex", PropertyValue::Strings({"hide", "spots.tga", "barn"}))));
  AAnimatableObject* pSkinned = MakeObject(MakeType("skinned", oSkinned));
  EXPECT_FALSE(pSkinned->ApplyTextureSwap(1, TFALSE));
  EXPECT_FALSE(pSkinned->ApplyTextureSwap(-1, TFALSE));
  EXPECT_TRUE(pSkinned->ApplyTextureSwap(0, TFALSE));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(Objects, ScriptFunctionsReachTheBodyOfAnAnimatedUnit)
{
  // Initialize fills the class's function table and Deinitialize at the end empties it. The two
  // belong together, or the functions would stay registered after the test.
  TGetClass(AAnimatableObject).Initialize();
  AFunctionTable& rTable = *m_pCow->GetFunctionTable();
  ASSERT_EQ(rTable.GetNumFunctions(), 5);
  std::set<std::string> aNames;
  for (TINT32 i = 0; i < rTable.GetNumFunctions(); i++) aNames.insert(rTable.GetFunction(i)->GetName().GetString());
  EXPECT_EQ(aNames, (std::set<std::string>{"playanimation", "isanimationfinished", "finishanimation", "switchtonamedanimationset",
                                           "isincamerafrustum"}));

  class ABody : public AAnimatedUnit
  {
  public:
    AModelInstance* GetModelInstance() override { return TNULL; }
    void SetVisible(TBOOL) override {}
    TBOOL IsVisible() override { return TTRUE; }
  } oUnit;
  oUnit.SetAnimatableObject(m_pCow);
  AUnit oPlain;
  ATaggedObjectRef oContext(ATaggedObjectRef::Tag_Unit, &oUnit);
  ATaggedObjectRef oPlainContext(ATaggedObjectRef::Tag_Unit, &oPlain);
  // Same pointer as in oContext but another tag: the tag alone decides here that there is no
  // instance.
  ATaggedObjectRef oObjectContext(ATaggedObjectRef::Tag_Object, &oUnit);
  EXPECT_EQ(rTable.GetInstance(&oContext), static_cast<void*>(m_pCow));
  EXPECT_EQ(rTable.GetInstance(&oPlainContext), nullptr) << "a unit that is not animated";
  EXPECT_EQ(rTable.GetInstance(&oObjectContext), nullptr) << "not a unit reference";

  // Finds a function by name, calls it on the cow that GetInstance gets from oContext, and turns
  // the result into a bool. A missing name fails the test and gives false instead of calling
  // through null.
  auto fCall = [&](const char* a_szName, std::vector<PPropertyValue> a_oArgs) {
    PPropertyValue oResult;
    AFunction* pFunction = rTable.FindFunction(TPString8(a_szName));
    EXPECT_NE(pFunction, nullptr) << a_szName;
    if (!pFunction) return false;
    PProperties::PPropertyValueArray oArgs(a_oArgs.data(), TINT32(a_oArgs.size()));
    pFunction->Call(rTable.GetInstance(&oContext), &oResult, oArgs);
    return oResult == true;
  };
  EXPECT_TRUE(fCall("playanimation", {PPropertyValue(TPString8("walk"))}));
  EXPECT_TRUE(Plays("walk"));
  EXPECT_FALSE(fCall("isanimationfinished", {PPropertyValue(TPString8("walk"))}));
  EXPECT_TRUE(fCall("isanimationfinished", {PPropertyValue(TPString8("run"))}));
  EXPECT_TRUE(fCall("finishanimation", {PPropertyValue(TPString8("walk"))}));
  EXPECT_TRUE(fCall("switchtonamedanimationset", {PPropertyValue(TPString8("barn"))}));
  EXPECT_FALSE(fCall("isincamerafrustum", {}));

  TGetClass(AAnimatableObject).Deinitialize();
  EXPECT_EQ(rTable.GetNumFunctions(), 0);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(Objects, DebugLinesListTheRunningEntries)
{
  AVorlenAnimationInterface& rInterface = m_pCow->GetAnimationInterface();
  rInterface.PlayAnimation(TPString8("walk"), -1.0f, TFALSE);
  rInterface.PlayAnimation(TPString8("blink"), -1.0f, TFALSE);
  Step(m_pCow, 0.5f);

  // Three stages: no overlay yet, an overlay that does not show, and one that is enabled. Lines
  // are expected only from the last.
  m_pCow->DebugPrintAnimations();
  ADebugStatsOverlay oOverlay;
  testsupport::TGameServices oServices;
  m_pCow->DebugPrintAnimations();
  EXPECT_EQ(oOverlay.GetLineCount(), 0) << "the overlay does not show";
  oOverlay.SetEnabled(TTRUE);
  m_pCow->DebugPrintAnimations();
  ASSERT_EQ(oOverlay.GetLineCount(), 2);
  EXPECT_STREQ(oOverlay.GetLine(0).acText, "[Base] walk (Walk) [Time = 0.500 / 1.000] [Weight = 1.000] [Speed = 1] (Loop) [Next Break = 0]");
  EXPECT_EQ(std::string(oOverlay.GetLine(1).acText).rfind("[Overlay] blink (Blink) ", 0), 0u) << oOverlay.GetLine(1).acText;
  EXPECT_EQ(oOverlay.GetLine(0).uiCategory, 2);
  EXPECT_EQ(oOverlay.GetLine(0).uiColour, TUINT32(-40960));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

namespace {

using ObjectsOfUnits = UnitTest;

}  // namespace

TEST_F(ObjectsOfUnits, LocatorsPlaceObjectsUnlessASpeechDialogHoldsTheUnit)
{
  ATerrainInterface oTerrain(4, 5242880, 7340032, 0);
  AAnimatableObjectType* pType = MakeType("sign", PropertyBlock().Add("Model", PropertyValue::String("cow")));
  AAnimatableObject* pSign = MakeObject(pType);
  // The name finds nothing without loaded locators, so the pointer stays null and the test sets
  // one of its own below.
  pSign->SetLocator("gate");
  EXPECT_EQ(pSign->GetAttachmentInfo().pLocator, nullptr) << "no locators are loaded";

  // The locator turned a quarter about Y; no terrain is loaded, so the
  // locator list's space is the world's.
  ATerrainLocator oLocator{};
  // 1.5707964 is half of pi, a quarter turn in radians. A lost or reversed rotation would show in
  // the comparison of the axes below.
  oLocator.m_oRotation.SetRotation(TVector3(0.0f, 1.0f, 0.0f), 1.5707964f);
  oLocator.m_vPosition = TVector3(1.0f, 2.0f, 3.0f);
  pSign->GetAttachmentInfo().pLocator = &oLocator;
  pSign->UpdateLocatorTransform();
  TMatrix44 oPlaced;
  pSign->GetModelInstance()->GetLocalMatrix(oPlaced);
  EXPECT_NEAR(oPlaced.GetTranslation().x, 1.0f, 1e-5f);
  EXPECT_NEAR(oPlaced.GetTranslation().y, 2.0f, 1e-5f);
  EXPECT_NEAR(oPlaced.GetTranslation().z, 3.0f, 1e-5f);
  TMatrix44 oExpected;
  oLocator.GetMatrix(oExpected);
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) EXPECT_NEAR((&oPlaced.AsBasisVector4(r).x)[c], (&oExpected.AsBasisVector4(r).x)[c], 1e-5f);

  // A unit held by a speech dialog on its interior steer stays where it is.
  AUnit* pUnit = MakeUnit(MakeUnitType("villager", "AInteriorSteer"), pType);
  ASSERT_NE(pUnit, nullptr);
  AAnimatableObject* pBody = Body(pUnit);
  pBody->GetAttachmentInfo().pLocator = &oLocator;
  // The unit type was made with "AInteriorSteer", which the unchecked cast relies on. With the
  // flag set, x stays at 0 instead of the locator's 1.
  static_cast<AInteriorSteer*>(pUnit->GetSteer())->SetFlags(AInteriorSteer::FLAG_SPEECH_DIALOG);
  pBody->UpdateLocatorTransform();
  pBody->GetModelInstance()->GetLocalMatrix(oPlaced);
  EXPECT_NEAR(oPlaced.GetTranslation().x, 0.0f, 1e-5f);
  // Same call, same locator, flag cleared: x is now 1, so nothing but the flag held the unit back.
  static_cast<AInteriorSteer*>(pUnit->GetSteer())->SetFlags(0);
  pBody->UpdateLocatorTransform();
  pBody->GetModelInstance()->GetLocalMatrix(oPlaced);
  EXPECT_NEAR(oPlaced.GetTranslation().x, 1.0f, 1e-5f);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}
