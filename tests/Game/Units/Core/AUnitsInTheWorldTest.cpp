// Units with models, without drawing: the visible unit's thinned steering,
// camera tests, level, model events, obstruction, collision object, sound
// cues and goal placement; the static unit's model choice; movable, dummy
// and character units (shadows, camera fade, script queries, pace); and the
// character movement component.
#include <string>
#include <vector>

#include "ARandom.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Game/Units/InteractionTestSupport.h"
#include "Physics/ACollisionObjectUnit.h"
#include "FX/AParticleEffectManager.h"
#include "FX/AParticleLibrary.h"
#include "Render/AShadowManager.h"
#include "support/TRecordingSound.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/AKinematicsObstructionUnit.h"
#include "Units/Components/ACharacterMovementComponent.h"
#include "Units/Components/ACharacterMovementData.h"
#include "Units/Core/ACharacterUnit.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Core/AMovableUnit.h"
#include "Units/Core/AObjectTraits.h"
#include "Units/Core/AStaticUnit.h"
#include "Units/Core/AUnitDummy.h"
#include "support/TSoundCues.h"

using namespace Vorlen;
using namespace unitstest;

// An interior steer that records its updates and reports a move.
class ARecordingInteriorSteer : public AInteriorSteer
{
  // Unit types name this class by string, which needs this declaration together with the
  // TDEFINE_CLASS after the class.
  TDECLARE_CLASS(ARecordingInteriorSteer, AInteriorSteer)

public:
  // Stores the time it receives and moves nothing. The TTRUE comes back as the result of the
  // unit's UpdateMovement, so a test can tell an update from a skipped one.
  TBOOL OnUpdate(TFLOAT a_fDeltaTime) override
  {
    m_afUpdates.push_back(a_fDeltaTime);
    return TTRUE;
  }
  std::vector<float> m_afUpdates;
};

TDEFINE_CLASS(ARecordingInteriorSteer, AInteriorSteer, 0, 1)

// A still steer with a speed to set, a target, and speeds 10 times a fraction.
class APaceSteer : public ATestHashSteer
{
  TDECLARE_CLASS(APaceSteer, ATestHashSteer)

public:
  TFLOAT GetDesiredSpeed() override { return m_fDesired; }
  // Desired and actual speed are kept apart, so a test can see which of the two a speed mode
  // writes.
  void SetDesiredSpeed(TFLOAT a_fSpeed) override { m_fDesired = a_fSpeed; }
  void SetSpeed(TFLOAT a_fSpeed) override { m_fSpeed = a_fSpeed; }
  TFLOAT GetSpeed() override { return m_fSpeed; }
  // A fraction of 0.4 becomes a speed of 4, which makes an applied fraction easy to tell from a
  // stored one.
  TFLOAT GetSpeedForFactor(TFLOAT a_fFactor) override { return a_fFactor * 10.0f; }
  AUnit* GetTargetedUnit() override { return m_pTarget; }
  TBOOL OnUpdate(TFLOAT a_fDeltaTime) override
  {
    m_afUpdates.push_back(a_fDeltaTime);
    return TTRUE;
  }

  TFLOAT m_fDesired = 0.0f;
  TFLOAT m_fSpeed = 0.0f;
  AUnit* m_pTarget = TNULL;
  std::vector<float> m_afUpdates;
};

TDEFINE_CLASS(APaceSteer, ATestHashSteer, 0, 1)

// A visible unit with a model instance of no model, counting level changes.
class AShownUnit : public AVisibleUnit
{
  TDECLARE_CLASS(AShownUnit, AVisibleUnit)

public:
  // Visibility goes straight to the instance, so tests can change it through the unit or through
  // m_oInstance.
  void SetVisible(TBOOL a_bVisible) override { m_oInstance.SetVisible(a_bVisible); }
  TBOOL IsVisible() override { return m_oInstance.IsVisible(); }
  AModelInstance* GetModelInstance() override { return &m_oInstance; }
  // Scale and bounds are ignored, since the instance has no model to apply them to.
  void SetScale(TFLOAT) override {}
  void UpdateBounds() override {}
  void OnLevelChanged() override { m_iLevelChanges++; }

  // Held by value, the instance lives as long as the unit's memory. It can therefore still be
  // changed after a despawn, until marked units are deleted.
  AModelInstance m_oInstance;
  int m_iLevelChanges = 0;
};

TDEFINE_CLASS(AShownUnit, AVisibleUnit, 0, 1)

// A character whose model instance has no model: its fade can be watched.
class AFadingCharacter : public ACharacterUnit
{
  TDECLARE_CLASS(AFadingCharacter, ACharacterUnit)

public:
  // Supplies an instance although no model is loaded, so that the unit has something to fade.
  AModelInstance* GetModelInstance() override { return &m_oInstance; }
  AModelInstance m_oInstance;
};

TDEFINE_CLASS(AFadingCharacter, ACharacterUnit, 0, 1)

// A component that records what its unit tells it.
class ARecordingComponent : public AUnitComponent
{
  TDECLARE_CLASS(ARecordingComponent, AUnitComponent)

public:
  // The component is created with new by the test and belongs to no manager.
  AUnitComponentManager* GetManager() override { return TNULL; }
  // Both kinds of call go into one list, so their order relative to each other can be checked too.
  void OnVisibilityChanged(TBOOL a_bShown) override { m_aCalls.push_back(a_bShown ? "shown" : "hidden"); }
  void OnModelFlagChanged(TBOOL a_bIn) override { m_aCalls.push_back(a_bIn ? "in view" : "out of view"); }
  std::vector<std::string> m_aCalls;
};

TDEFINE_CLASS(ARecordingComponent, AUnitComponent, 0, 1)

namespace {

Entries Traits(float a_fWalk, float a_fRun)
{
  // The empty movement block is there so that the unit gets its movement component; the two speeds
  // are what that component turns into a fraction of the run speed.
  return {{"ASteerTraits", PropertyNode::Block({{"LogicalWalkSpeed", PropertyNode::Float(a_fWalk)}, {"LogicalRunSpeed", PropertyNode::Float(a_fRun)}})},
          {"ACharacterMovementData", PropertyNode::Block({})}};
}

PropertyNode CharacterNode(const char* a_szName, const char* a_szClass = "ACharacterUnit", const char* a_szSteer = "APaceSteer")
{
  // Walking at 2 with a run speed of 5 gives the fraction 0.4 that the tests look for.
  Entries aExtra = Traits(2.0f, 5.0f);
  // Conversations need an interaction component, and an empty data block is enough to get one.
  aExtra.push_back({"AInteractionComponentData", PropertyNode::Block({})});
  return TypeNode(a_szName, a_szClass, a_szSteer, aExtra);
}

class AUnitsInTheWorldTest : public UnitsTest
{
protected:
  void SetUp() override
  {
    UnitsTest::SetUp();
    // Classes the types name, and so linked into the program.
    for (const TClass* pClass : {&TGetClass(ACharacterMovementData), &TGetClass(AMovableUnit), &TGetClass(AUnitDummy)})
      ASSERT_NE(TClass::Find(pClass->GetName(), TNULL), nullptr);
    // Types come in pairs or groups that differ in one respect: walker and strider in their steer,
    // shown, pebble and boulder in their object traits. The four plain character types differ only
    // in name, because shadow and mark are chosen by it.
    WriteUnitTypes({
        {"walker", TypeNode("walker", "ATestVisibleUnit", "ARecordingInteriorSteer")},
        {"strider", TypeNode("strider", "ATestVisibleUnit", "APaceSteer")},
        {"shown", TypeNode("shown", "AShownUnit")},
        {"crate", TypeNode("crate", "AShownUnit", "ATestHashSteer",
                           {{"AUnitCollisionComponentData", PropertyNode::Block({{"CollisionRadius", PropertyNode::Float(0.5f)}})}})},
        {"pebble", TypeNode("pebble", "AShownUnit", "ATestHashSteer", {{"AObjectTraits", PropertyNode::Block({})}})},
        {"boulder", TypeNode("boulder", "AShownUnit", "ATestHashSteer", {{"AObjectTraits", PropertyNode::Block({{"Obstruction", PropertyNode::Bool(true)}})}})},
        {"statue", TypeNode("statue", "AStaticUnit", "ATestHashSteer",
                            {{"AUnitModelStaticData", PropertyNode::Block({{"Models", PropertyNode::Strings({"a", "b", "c"})}})}})},
        {"cart", TypeNode("cart", "AMovableUnit")},
        {"marker", TypeNode("marker", "AUnitDummy", "ARecordingInteriorSteer", {{"AInteractionComponentData", PropertyNode::Block({})}})},
        {"tamsin", CharacterNode("tamsin")},
        {"generic_chick", CharacterNode("generic_chick")},
        {"lorcan", CharacterNode("lorcan")},
        {"gruff", CharacterNode("gruff")},
        // Off every interior network: the pair test does not ask for areas.
        {"rover", CharacterNode("rover", "ACharacterUnit", "ATestOpenSteer")},
        {"fader", CharacterNode("fader", "AFadingCharacter")},
        {"rock", TypeNode("rock", "ATestUnit", "APaceSteer")},
        {"idler", TypeNode("idler", "ACharacterUnit", "APaceSteer", Traits(0.0f, 0.0f))},
    });
    MakeManager();
  }

  void PlaceCamera(const TVector4& a_rPosition)
  {
    // Only the position row of the current camera's matrix is replaced; its rotation stays as it
    // was.
    m_oCameras.GetCurrentCamera()->GetMatrix().AsBasisVector4(3) = a_rPosition;
  }

  // The cast is unchecked, so this may be used only for units whose type names APaceSteer. Rover,
  // for one, has another steer.
  APaceSteer* Pace(AUnit* a_pUnit) { return static_cast<APaceSteer*>(a_pUnit->GetSteer()); }

  // The particle library with the shadows' effect types, for the blob
  // shadows to be made of.
  struct ShadowEffects
  {
    ShadowEffects()
    {
      // The library is loaded first, because the effect types are added through the global library
      // pointer.
      oEffects.LoadParticleLibrary("farmfx");
      g_pParticleLibrary->AddEffectType("shadow", TNULL);
      g_pParticleLibrary->AddEffectType("shadow_car", TNULL);
    }
    AParticleEffectManager oEffects;
  };

  ARandom m_oRandom;
  ACameraManager m_oCameras;
  // Members are built in this order and destroyed in reverse, so the effect types exist before the
  // shadow manager is made and outlast it. All of them exist before SetUp runs and thus before a
  // unit is spawned.
  ShadowEffects m_oShadowEffects;
  AShadowManager m_oShadows;
};

TEST_F(AUnitsInTheWorldTest, FarInteriorSteersGatherTheirTimeAndUpdateEveryOneAndAHalfSeconds)
{
  ATestVisibleUnit* pFar = static_cast<ATestVisibleUnit*>(Spawn("walker"));
  ARecordingInteriorSteer* pSteer = static_cast<ARecordingInteriorSteer*>(pFar->GetSteer());
  // Exactly 100 units away (distance squared 10000) counts as far.
  PlaceCamera(Point(100.0f, 0.0f, 0.0f));
  EXPECT_FALSE(pFar->UpdateMovement(0.5f));
  EXPECT_FALSE(pFar->UpdateMovement(0.5f));
  // The gathered time is now exactly 1.5, which is not enough: the limit has to be exceeded.
  EXPECT_FALSE(pFar->UpdateMovement(0.5f));
  EXPECT_TRUE(pSteer->m_afUpdates.empty());
  EXPECT_TRUE(pFar->UpdateMovement(0.1f));
  ASSERT_EQ(pSteer->m_afUpdates.size(), 1u);
  // The steer receives the whole gathered time, 3 * 0.5 + 0.1, so no movement time is lost by
  // skipping.
  EXPECT_FLOAT_EQ(pSteer->m_afUpdates[0], 1.6f);
  // The gathered time starts again at zero; the 0.1 beyond the limit is not carried over, as the
  // steer has already been given it.
  EXPECT_EQ(pFar->GetMovementAccumulator(), 0.0f);

  // Nearer, every call updates.
  PlaceCamera(Point(99.99f, 0.0f, 0.0f));
  // 99.99 squared is about 9998, just under the limit of 10000.
  EXPECT_TRUE(pFar->UpdateMovement(0.5f));
  EXPECT_EQ(pSteer->m_afUpdates.back(), 0.5f);

  // Other steers are never thinned.
  AUnit* pStrider = Spawn("strider");
  PlaceCamera(Point(500.0f, 0.0f, 0.0f));
  // At 500 units the strider is much farther away than the walker was, and still updates at once
  // with its own 0.25.
  EXPECT_TRUE(pStrider->UpdateMovement(0.25f));
  EXPECT_EQ(Pace(pStrider)->m_afUpdates, (std::vector<float>{0.25f}));
}

TEST_F(AUnitsInTheWorldTest, TheFrustumDistanceTestIsStrictAndHorizontal)
{
  AShownUnit* pUnit = static_cast<AShownUnit*>(Spawn("shown", Point(0.0f, 0.0f, 0.0f)));
  // The camera is 3 away in x and 4 in z, so 5 horizontally. The height of 50 would put it far out
  // of range if it counted.
  PlaceCamera(Point(3.0f, 50.0f, 4.0f));
  EXPECT_FALSE(pUnit->IsInCameraFrustum());
  pUnit->m_oInstance.SetInView(TTRUE);
  EXPECT_TRUE(pUnit->IsInCameraFrustum());
  EXPECT_FALSE(pUnit->IsInCameraFrustumDistance(5.0f)) << "exactly 5 away in x and z";
  EXPECT_TRUE(pUnit->IsInCameraFrustumDistance(5.01f));
  pUnit->m_oInstance.SetInView(TFALSE);
  // Both conditions must hold: the distance still fits, but the instance is no longer in view.
  EXPECT_FALSE(pUnit->IsInCameraFrustumDistance(5.01f));
}

TEST_F(AUnitsInTheWorldTest, ModelEventsReachEveryComponentAndLevelChangesTheSteer)
{
  AShownUnit* pUnit = static_cast<AShownUnit*>(Spawn("shown"));
  ARecordingComponent* pFirst = new ARecordingComponent;
  ARecordingComponent* pSecond = new ARecordingComponent;
  pUnit->AddComponent(pFirst);
  pUnit->AddComponent(pSecond);
  // Spawning has connected the unit to its instance, so the calls on the instance below reach the
  // components through the unit.
  EXPECT_TRUE(pUnit->IsModelEventListenerConnected());
  pUnit->m_oInstance.SetVisible(TTRUE);
  pUnit->m_oInstance.SetInView(TTRUE);
  pUnit->m_oInstance.SetVisible(TFALSE);
  const TUINT32 auiEvents[] = {1, 4, 7};
  for (TUINT32 uiEvent : auiEvents) EXPECT_TRUE(pUnit->OnModelEvent(nullptr, &uiEvent));
  const std::vector<std::string> aExpected = {"shown", "in view", "hidden", "out of view"};
  // The whole list is compared in order, so a missing, repeated or misplaced call fails, and both
  // components must have heard the same.
  EXPECT_EQ(pFirst->m_aCalls, aExpected);
  EXPECT_EQ(pSecond->m_aCalls, aExpected);

  // The level is 0 from the start, so this is no change. Of the two calls with 2 that follow, only
  // the first counts.
  pUnit->SetLevel(0);
  EXPECT_EQ(pUnit->m_iLevelChanges, 0);
  pUnit->SetLevel(2);
  pUnit->SetLevel(2);
  EXPECT_EQ(pUnit->GetLevel(), 2);
  EXPECT_EQ(pUnit->m_iLevelChanges, 1);

  // Despawned, the unit hears its instance no more.
  m_pUnits->DestroyUnit(pUnit);
  EXPECT_FALSE(pUnit->IsModelEventListenerConnected());
  // The instance still exists because the unit's memory does. The listener has to be disconnected
  // by now, or this would call into a unit that has already been stripped.
  pUnit->m_oInstance.SetVisible(TTRUE);
  m_pUnits->DeleteMarkedUnits();
}

TEST_F(AUnitsInTheWorldTest, ObstructionsCollisionObjectsSoundCuesAndGoals)
{
  // An obstruction when asked, unless the object traits say otherwise.
  struct Case
  {
    const char* m_szType;
    bool m_bAsked, m_bObstruction;
  };
  // Without object traits the answer follows the spawn request. With them the Obstruction value
  // decides: pebble leaves it out and stays free even when asked, boulder sets it.
  const Case aCases[] = {{"shown", false, false}, {"shown", true, true}, {"pebble", true, false}, {"boulder", true, true}};
  for (const Case& rCase : aCases)
  {
    // The last argument is the request to become an obstruction.
    AUnitSpawnParams oParams(Point(0, 0, 0), Point(0, 0, 1), 0, -1, -1, rCase.m_bAsked);
    AUnit* pUnit = m_pUnits->SpawnUnit(Type(rCase.m_szType), oParams);
    ASSERT_NE(pUnit, nullptr);
    EXPECT_EQ(pUnit->GetKinematicsObstruction() != nullptr, rCase.m_bObstruction) << rCase.m_szType << " " << rCase.m_bAsked;
  }

  // The collision object comes from the collision data and goes at despawn.
  AShownUnit* pCrate = static_cast<AShownUnit*>(Spawn("crate", Point(2, 0, 3)));
  ASSERT_NE(pCrate->GetCollisionObject(), nullptr);
  EXPECT_TRUE(pCrate->GetCollisionObject()->IsA(&TGetClass(ACollisionObjectUnit)));
  EXPECT_EQ(pCrate->GetCollisionObject()->GetRadius(), 0.5f);
  // Without collision data in its type, a unit of the same class has no collision object.
  EXPECT_EQ(static_cast<AShownUnit*>(Spawn("shown"))->GetCollisionObject(), nullptr);

  // Cues playing for the unit stop when it despawns.
  testsupport::TSoundCues oSound;
  const TINT32 iFirst = oSound->PlayCue(4);
  const TINT32 iSecond = oSound->PlayCue(9);
  // The unit has to be told about each cue it should stop; playing a cue does not tie it to a
  // unit.
  pCrate->AddSoundCue(iFirst);
  pCrate->AddSoundCue(iSecond);
  EXPECT_EQ(pCrate->GetSoundCues().Count(), 2);
  m_pUnits->DestroyUnit(pCrate);
  EXPECT_EQ(pCrate->GetCollisionObject(), nullptr);
  EXPECT_FALSE(oSound.IsCueUsed(iFirst));
  EXPECT_FALSE(oSound.IsCueUsed(iSecond));
  // The list is emptied as well, so no cue id is kept that could later stand for another sound.
  EXPECT_TRUE(pCrate->GetSoundCues().IsEmpty());

  // A goal that knows its height places the unit, raised by its offset.
  AShownUnit* pPost = static_cast<AShownUnit*>(Spawn("crate", Point(0, 0, 0)));
  AInteriorGoal oGoal{};
  oGoal.m_fX = 7.0f;
  oGoal.m_fZ = -2.0f;
  oGoal.m_fFloorY = AInteriorGoal::UNKNOWN_HEIGHT;
  oGoal.m_iGroup = -1;
  oGoal.m_iArea = -1;
  // The unit keeps the address of the goal. The floor height written into oGoal further down is
  // therefore seen without setting the goal again.
  pPost->SetGoal(&oGoal);
  pPost->SetGoalHeightOffset(-0.5f);
  pPost->OnGoalCollisionUpdate(pPost);
  EXPECT_EQ(pPost->GetSteer()->GetPositionRef().x, 0.0f) << "no floor height yet";
  oGoal.m_fFloorY = 3.0f;
  pPost->OnGoalCollisionUpdate(pPost);
  const TVector4& rPosition = pPost->GetSteer()->GetPositionRef();
  EXPECT_EQ(rPosition.x, 7.0f);
  // The floor at 3.0 plus the offset of -0.5 gives 2.5. Here the offset lowers the unit, since it
  // is negative.
  EXPECT_EQ(rPosition.y, 2.5f);
  EXPECT_EQ(rPosition.z, -2.0f);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(AUnitsInTheWorldTest, StaticUnitsChooseTheirModelByIndexAndMovableUnitsCastAShadow)
{
  // The 5 is the model index asked for. It is larger than the list of three models on purpose, to
  // show that it wraps round.
  AUnitSpawnParams oParams(Point(0, 0, 0), Point(0, 0, 1), 0, 5, -1, TTRUE);
  AStaticUnit* pStatue = static_cast<AStaticUnit*>(m_pUnits->SpawnUnit(Type("statue"), oParams));
  ASSERT_NE(pStatue, nullptr);
  EXPECT_EQ(pStatue->GetModelIndex(), 2) << "5 modulo 3 models";
  // Both bits 0x08 and 0x10 have to be set, and other flags are ignored.
  EXPECT_EQ(pStatue->GetFlags() & 0x18u, 0x18u);
  for (int i = 0; i < 20; i++)
  {
    // An index of -1 leaves the choice to chance. Repeating it checks that the result stays within
    // 0 to 2, not which model is chosen.
    pStatue->CreateModel(-1);
    EXPECT_GE(pStatue->GetModelIndex(), 0);
    EXPECT_LT(pStatue->GetModelIndex(), 3);
  }

  AUnit* pCart = Spawn("cart");
  EXPECT_TRUE(pCart->GetFlags() & AUnit::STATE_MOVEMENT);
  // Shadow entries are looked up by unit pointer, so the entry has to go when the unit is
  // destroyed, as checked at the end.
  const AShadowManager::Entry* pShadow = m_oShadows.FindEntry(pCart);
  ASSERT_NE(pShadow, nullptr);
  EXPECT_EQ(pShadow->m_vSize.x, 1.25f);
  EXPECT_EQ(pShadow->m_fHeightOffset, -0.1f);
  // The mask 0x7F limits the comparison to the low seven bits, where exactly these three flags may
  // be set.
  EXPECT_EQ(pShadow->m_uiFlags & 0x7F, AShadowManager::FLAG_SHOWN | AShadowManager::FLAG_UNIT | AShadowManager::FLAG_UNIFORM_CREATE);
  EXPECT_EQ(pShadow->m_iKind, 0);
  m_pUnits->DestroyUnit(pCart);
  EXPECT_EQ(m_oShadows.FindEntry(pCart), nullptr);
}

TEST_F(AUnitsInTheWorldTest, ADummyStaysOutOfTheHashAndIgnoresDespawning)
{
  AUnit* pDummy = Spawn("marker", Point(1, 0, 1));
  EXPECT_FALSE(pDummy->GetFlags() & AUnit::STATE_HASHED);
  EXPECT_FALSE(pDummy->IsHashable());
  // The old value 0 is returned as usual, but the request itself has no effect.
  EXPECT_EQ(pDummy->SetHashable(1), 0);
  EXPECT_FALSE(pDummy->IsHashable());
  EXPECT_TRUE(pDummy->GetSteer()->IsA(&TGetClass(AStationarySteer))) << "whatever steer its type names";
  TUINT32 uiCount = 0;
  // The search is centred on the dummy itself, so distance cannot be the reason for finding
  // nothing: the dummy is not in the hash.
  m_pUnits->FindUnitsInRange(Point(1, 0, 1), 5.0f, uiCount, TFALSE, 10, TFALSE, nullptr);
  EXPECT_EQ(uiCount, 0u);

  // The call leaves no trace: the dummy is not marked, and it keeps its steer and its interaction
  // component.
  pDummy->OnDespawn();
  EXPECT_FALSE(pDummy->IsMarkedForDeletion());
  EXPECT_NE(pDummy->GetSteer(), nullptr);
  EXPECT_NE(pDummy->GetComponent<AInteractionComponent>(), nullptr);
}

TEST_F(AUnitsInTheWorldTest, CharactersGetAShadowByTypeAndTheMiniGameMark)
{
  struct Case
  {
    const char* m_szType;
    bool m_bShadow;
    float m_fSize, m_fOffset;
    bool m_bMark;
  };
  // Tamsin gets no shadow, generic_chick and lorcan a small one, and gruff the larger size. Only
  // generic_chick goes without the mark.
  const Case aCases[] = {{"tamsin", false, 0.0f, 0.0f, true},
                         {"generic_chick", true, 0.5f, -0.05f, false},
                         {"lorcan", true, 0.5f, -0.05f, true},
                         {"gruff", true, 1.25f, -0.1f, true}};
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.m_szType);
    AUnit* pUnit = Spawn(rCase.m_szType);
    ASSERT_TRUE(pUnit->IsA(&TGetClass(ACharacterUnit)));
    const AShadowManager::Entry* pShadow = m_oShadows.FindEntry(pUnit);
    // An ASSERT, so that a missing or unwanted shadow ends the test here; for tamsin the size
    // checks are skipped because there is no entry.
    ASSERT_EQ(pShadow != nullptr, rCase.m_bShadow);
    if (pShadow)
    {
      EXPECT_EQ(pShadow->m_vSize.x, rCase.m_fSize);
      EXPECT_EQ(pShadow->m_fHeightOffset, rCase.m_fOffset);
      EXPECT_EQ(pShadow->m_uiFlags & 0x7F, AShadowManager::FLAG_SHOWN | AShadowManager::FLAG_UNIT | AShadowManager::FLAG_UNIFORM_CREATE);
    }
    EXPECT_EQ((pUnit->GetFlags() & AUnit::STATE_MINIGAME_MARK) != 0, rCase.m_bMark);
    // Bits 0x04 and 0x08 have to be set for each of these types after spawning.
    EXPECT_EQ(pUnit->GetFlags() & 0x0Cu, 0x0Cu);
    // The walking pace is stored at spawn: 2 of a run speed of 5.
    EXPECT_FLOAT_EQ(Pace(pUnit)->GetSpeedFactor(), 0.4f);
  }
}

TEST_F(AUnitsInTheWorldTest, TheCameraFadeTakesATenthOfASecondEachWay)
{
  ACharacterUnit* pFader = static_cast<ACharacterUnit*>(Spawn("fader", Point(0, 0, 0)));
  // Staying faded out depends on this helper being the one in charge; the last part of the test
  // shows what happens with another.
  m_oCameras.SetSplitscreenCameraHelper(ACameraManager::SPLITSCREENHELPER_GTASTYLE);
  pFader->SetFadeOut(TFALSE);
  EXPECT_EQ(pFader->GetFadeState(), 0) << "not fading: nothing";

  // The camera inside the character: it fades out and stays out.
  PlaceCamera(Point(1.0f, -2.0f, 1.0f));
  // The camera is about 1.41 away horizontally and counts as inside, while 1.7 below counts as
  // outside. With the height difference of 2 it would be 2.45 away, so height does not enter as
  // plain distance.
  pFader->SetFadeOut(TTRUE);
  std::vector<float> aOpacity;
  for (int i = 0; i < 3; i++)
  {
    // Each step is half of the 0.1 seconds, so the opacity goes from 1 to 0.5 to 0. The third step
    // shows that it stops at 0.
    pFader->UpdateComponents(0.05f);
    aOpacity.push_back(pFader->GetOpacity());
  }
  EXPECT_EQ(aOpacity, (std::vector<float>{0.5f, 0.0f, 0.0f}));
  EXPECT_EQ(pFader->GetFadeState(), ACharacterUnit::FADE_OUT);

  // The camera leaves: 0.1 s back to full opacity, then the fade ends.
  PlaceCamera(Point(1.7f, 0.0f, 0.0f));
  // This update only changes the direction of the fade and adds no opacity. The first of the three
  // steps below therefore ends at 0.5.
  pFader->UpdateComponents(0.05f);
  EXPECT_EQ(pFader->GetFadeState(), ACharacterUnit::FADE_IN);
  aOpacity.clear();
  for (int i = 0; i < 3; i++)
  {
    pFader->UpdateComponents(0.05f);
    aOpacity.push_back(pFader->GetOpacity());
  }
  EXPECT_EQ(aOpacity, (std::vector<float>{0.5f, 1.0f, 1.0f}));
  // Once full opacity is reached the state returns to 0, the same as before any fade.
  EXPECT_EQ(pFader->GetFadeState(), 0);

  // Another helper in charge: the fade does not stay out.
  m_oCameras.SetCameraHelper(ACameraManager::CAMERAHELPER_TRACKING);
  PlaceCamera(Point(0.0f, 0.0f, 0.0f));
  pFader->SetFadeOut(TTRUE);
  // The camera sits right at the character, and still a single update turns the fade round,
  // because the helper is now the tracking one.
  pFader->UpdateComponents(0.05f);
  EXPECT_EQ(pFader->GetFadeState(), ACharacterUnit::FADE_IN);
  m_oCameras.DetachCameraHelpers();
}

TEST_F(AUnitsInTheWorldTest, CharacterQueriesPickNearbyCharactersAndConversationsNeedACharacterTarget)
{
  ACharacterUnit* pGruff = static_cast<ACharacterUnit*>(Spawn("gruff", Point(0, 0, 0)));
  ACharacterUnit* pNear = static_cast<ACharacterUnit*>(Spawn("lorcan", Point(3, 0, 0)));
  ACharacterUnit* pFarther = static_cast<ACharacterUnit*>(Spawn("lorcan", Point(0, 0, 4)));
  // This lorcan is missing from the accepted picks below, so 80 units must lie beyond the search
  // range.
  Spawn("lorcan", Point(80, 0, 0));
  // The rock stands among the characters but is not one; it is what makes the random pick return
  // null.
  AUnit* pRock = Spawn("rock", Point(1, 0, 1));

  // Two of the lorcans are in range, at 3 and at 4 units; the one at 3 is returned.
  EXPECT_EQ(pGruff->GetNearbyCharacterOfType(TPString8("lorcan")), pNear);
  EXPECT_EQ(pGruff->GetNearbyCharacterOfType(TPString8("gruff")), pGruff) << "the caller counts";
  EXPECT_EQ(pGruff->GetNearbyCharacterOfType(TPString8("nobody")), nullptr);
  EXPECT_TRUE(pGruff->IsCloseToUnit(pNear, 3.01f));
  EXPECT_FALSE(pGruff->IsCloseToUnit(pNear, 3.0f)) << "exactly at the distance";
  EXPECT_FALSE(pGruff->IsCloseToUnit(nullptr, 100.0f));

  // A random pick among the units in range: characters, or null for the rock.
  int iNull = 0;
  for (int i = 0; i < 200; i++)
  {
    // The pick is made among all units in range and only then checked for being a character.
    // Callers must expect null even when characters are near.
    ACharacterUnit* pPick = pGruff->GetNearbyCharacter();
    if (!pPick) iNull++;
    EXPECT_TRUE(pPick == nullptr || pPick == pGruff || pPick == pNear || pPick == pFarther);
  }
  // Four units are in range. If each is equally likely, the chance of missing the rock 200 times
  // is 0.75 to the power of 200, which is practically nothing.
  EXPECT_GT(iNull, 0) << "the rock is picked at times";
  EXPECT_LT(iNull, 200);
  // Units whose held references are all alive are available.
  pNear->GetComponent<AInteractionComponent>()->AddToIgnoreList(pRock);
  EXPECT_TRUE(ACharacterUnit::IsAvailableForConversation(pNear));
  // Marking the rock is enough: its memory is still there, but the reference in the ignore list no
  // longer counts as alive.
  m_pUnits->DestroyUnit(pRock);
  EXPECT_FALSE(ACharacterUnit::IsAvailableForConversation(pNear));
  EXPECT_FALSE(ACharacterUnit::IsAvailableForConversation(Spawn("rock")));

  // Conversations with the steer's target.
  interactiontest::InteractionManagerPtr pInteractions = interactiontest::MakeInteractionManager(
      {{"teststep", interactiontest::Step(1000)}},
      {{"i1", interactiontest::Interaction({{"preconditions", PropertyNode::Strings({"start"})}, {"numunits", PropertyNode::Int(2)}}, {0})}});
  EXPECT_FALSE(pGruff->StartConversationWithTarget());
  // The three refusals are tried in turn: no target at all, the unit itself as target, and a
  // target that is not a character.
  Pace(pGruff)->m_pTarget = pGruff;
  EXPECT_FALSE(pGruff->StartConversationWithTarget());
  Pace(pGruff)->m_pTarget = Spawn("rock");
  EXPECT_FALSE(pGruff->StartConversationWithTarget());
  // The refused attempts must not leave a sequence behind in the pool.
  EXPECT_TRUE(pInteractions->GetSequencePool().GetUsed().IsEmpty());
  Pace(pGruff)->m_pTarget = pFarther;
  // The pair test refuses these two (both steers are in no area): the
  // manager starts nothing.
  ASSERT_FALSE(AInteractionComponent::IsSuitablePartner(pGruff, pFarther, TTRUE, TFALSE, TTRUE));
  EXPECT_FALSE(pGruff->StartConversationWithTarget());
  EXPECT_TRUE(pInteractions->GetSequencePool().GetUsed().IsEmpty());
  // A character off the networks is accepted: the two start talking.
  ACharacterUnit* pRover = static_cast<ACharacterUnit*>(Spawn("rover", Point(1, 0, 0)));
  ASSERT_NE(pRover, nullptr);
  // The asking unit is the same as before, so the different outcome is due to the target alone.
  Pace(pGruff)->m_pTarget = pRover;
  EXPECT_TRUE(pGruff->StartConversationWithTarget());
  ASSERT_EQ(pInteractions->GetSequencePool().GetNumUsed(), 1);
  AInteractionSequence* pTalk = pInteractions->GetSequencePool().GetUsed().Head();
  ASSERT_EQ(pTalk->GetNumParticipants(), 2);
  // The unit that asks takes the first place and its target the second.
  EXPECT_EQ(pTalk->GetParticipantUnit(0), pGruff);
  EXPECT_EQ(pTalk->GetParticipantUnit(1), pRover);
  EXPECT_TRUE(pRover->IsInteracting());
  // Both are taken: asking again starts nothing more.
  EXPECT_FALSE(pGruff->StartConversationWithTarget());
  EXPECT_EQ(pInteractions->GetSequencePool().GetNumUsed(), 1);
}

TEST_F(AUnitsInTheWorldTest, WalkingAndRunningSetTheSteersSpeedFractionAndATimedRunEnds)
{
  ACharacterUnit* pGruff = static_cast<ACharacterUnit*>(Spawn("gruff"));
  APaceSteer* pSteer = Pace(pGruff);
  ACharacterMovementComponent* pMovement = pGruff->GetComponent<ACharacterMovementComponent>();
  ASSERT_NE(pMovement, nullptr);

  pGruff->SetDesireRun();
  EXPECT_EQ(pSteer->GetSpeedFactor(), 1.0f);
  // An open-ended run is marked by a special timer value, and -1 after walking means that no run
  // is in progress.
  EXPECT_EQ(pMovement->GetRunTimer(), ACharacterMovementComponent::RUN_WITHOUT_LIMIT);
  pGruff->SetDesireWalk();
  EXPECT_FLOAT_EQ(pSteer->GetSpeedFactor(), 0.4f);
  EXPECT_EQ(pMovement->GetRunTimer(), -1.0f);

  // A timed run ends in a walk after its time of movement updates.
  pMovement->SetRunRequest(2.0f);
  // Three updates take 1.5 from the 2 seconds. The unit still runs with 0.5 left, and the fourth
  // update uses that up.
  for (int i = 0; i < 3; i++) pGruff->UpdateMovement(0.5f);
  EXPECT_EQ(pSteer->GetSpeedFactor(), 1.0f);
  EXPECT_EQ(pMovement->GetRunTimer(), 0.5f);
  pGruff->UpdateMovement(0.5f);
  EXPECT_FLOAT_EQ(pSteer->GetSpeedFactor(), 0.4f);
  EXPECT_LE(pMovement->GetRunTimer(), 0.0f);

  // A run speed keeps a timed run; a walking speed ends it.
  pMovement->SetRunRequest(2.0f);
  // Half of the run speed is stored as 0.5. The timer keeps its full 2.0, because setting a run
  // speed does not end the run.
  pMovement->SetRunningSpeed(ACharacterMovementComponent::MODE_STORE, 0.5f);
  EXPECT_EQ(pMovement->GetRunTimer(), 2.0f);
  EXPECT_EQ(pSteer->GetSpeedFactor(), 0.5f);
  pMovement->SetWalkingSpeed(ACharacterMovementComponent::MODE_STORE, 1.0f);
  EXPECT_EQ(pMovement->GetRunTimer(), -1.0f);

  // A class outside 0 to 3 has the logical speed 1.0.
  pMovement->SetSpeed(ACharacterMovementComponent::MODE_STORE, 1.0f, 7);
  // The logical speed 1.0 divided by the run speed 5 gives 0.2.
  EXPECT_FLOAT_EQ(pSteer->GetSpeedFactor(), 0.2f);

  // Mode 1 leaves a standing unit standing; mode 2 sets both speeds.
  pMovement->SetWalkingSpeed(ACharacterMovementComponent::MODE_APPLY, 1.0f);
  EXPECT_EQ(pSteer->m_fDesired, 0.0f);
  // Any desired speed other than 0 means the unit is moving, so the same call now takes effect:
  // 0.4 * 10 = 4.
  pSteer->m_fDesired = 1.0f;
  pMovement->SetWalkingSpeed(ACharacterMovementComponent::MODE_APPLY, 1.0f);
  EXPECT_FLOAT_EQ(pSteer->m_fDesired, 4.0f);
  pMovement->SetRunningSpeed(ACharacterMovementComponent::MODE_IMMEDIATE, 1.0f);
  EXPECT_FLOAT_EQ(pSteer->m_fDesired, 10.0f);
  // The immediate mode writes the actual speed as well as the desired one, both 1.0 * 10.
  EXPECT_FLOAT_EQ(pSteer->m_fSpeed, 10.0f);
  // A negative factor stores nothing but the mode applies the old fraction.
  pSteer->m_fSpeed = 0.0f;
  pMovement->SetWalkingSpeed(ACharacterMovementComponent::MODE_IMMEDIATE, -1.0f);
  EXPECT_EQ(pSteer->GetSpeedFactor(), 1.0f);
  EXPECT_FLOAT_EQ(pSteer->m_fSpeed, 10.0f);
  // The unit's own setter stores its argument directly as the fraction, without going through the
  // logical speeds.
  pGruff->SetDesiredSpeed(0.8f);
  EXPECT_FLOAT_EQ(pSteer->GetSpeedFactor(), 0.8f);

  // A run speed of 0 gives no fraction at all.
  AUnit* pIdler = Spawn("idler");
  // A value that no walk or run request would produce. Finding it unchanged shows that the request
  // stored nothing, as a division by the run speed 0 is not possible.
  Pace(pIdler)->SetSpeedFactor(0.75f);
  pIdler->GetComponent<ACharacterMovementComponent>()->SetWalkRequest();
  EXPECT_EQ(Pace(pIdler)->GetSpeedFactor(), 0.75f);
}

}  // namespace
