// The barn tapper in a world with units and models: the bartender and the
// 32 customers are units; a spawned customer leaves the pool on the
// interior steer at his start goal and goes back to it parked; the
// animations' unit actions reach the game (the bartender's throw, a
// customer's drink and throw back); the curtain closes over the
// instruction screen (the model-renderer screen's overlay flag on while
// it does), and the end of its close opens it again; Quit and Start wait
// for the shown curtain to be open; the end sequences keep the models
// animating; a tip turned flat spins; the spare glass is in the hand that
// holds no mug, at his hand's locator where his model has one, as a
// customer's mug is at his; the removal leaves no unit of the game.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "Animation/AAnimatableObjectManager.h"
#include "Fixtures/GUIDemoData.h"
#include "Fixtures/TapperDataWriter.h"
#include "GUI/AGUI2ModelRendererScreen.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "MiniGame/Tapper/ATapperMiniGameState.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "Units/Components/AUnitFacialComponent.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitProxy.h"
#include "Render/TSkeletonInstance.h"
#include "Vorlen/TSystemManager.h"

using namespace unitmodels;

namespace {

class TUnitsTapper : public ATapperMiniGameState
{
public:
  TBOOL FindGoal(const char* a_szName, TVector4& a_rPosition) override
  {
    // One start goal a lane, at the door.
    int iLane = 0;
    if (std::sscanf(a_szName, "start%d", &iLane) != 1 || std::string(a_szName).find('p') != std::string::npos) return TFALSE;
    a_rPosition = TVector4(10.0f, 0.0f, 2.0f * float(iLane), 1.0f);
    return TTRUE;
  }

protected:
  TBOOL LoadData() override
  {
    const std::vector<uint8_t> oBytes = fixtures::WriteTapperData(fixtures::DemoTapperData());
    const std::string oPath = (std::filesystem::temp_directory_path() / ("tapper_units_" + std::to_string(::getpid()) + ".kvz")).string();
    std::ofstream(oPath, std::ios::binary).write(reinterpret_cast<const char*>(oBytes.data()), std::streamsize(oBytes.size()));
    const TBOOL bLoaded = GetData().Load(oPath.c_str());
    std::filesystem::remove(oPath);
    return bLoaded;
  }
};

class ATapperUnitsTest : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    // The HUD's pictures.
    fixtures::WriteDemoGUIFiles(".");
    ASSERT_TRUE(T2GUITextureSectionManager::Open("data/gui/texsec.kvz", nullptr));
    // With hands, the figures' model is the test model with the hands'
    // locators (one unit along x from the spine, and two).
    const char* szFigure = "cowtype";
    if (m_bHands)
    {
      assettest::WriteModel("data/models/tapfigure.kvz", animtest::TestModelWith({}, {"cb_rlocator", "cb_llocator"}));
      MakeIdlingType("tapfigure", "tapfigure");
      szFigure = "tapfigure";
    }
    ASSERT_NE(MakeUnitType("tap_player_m", "AMovableUnit", {szFigure}, {{"AUnitFacialComponentData", PropertyBlock()}}), nullptr);
    ASSERT_NE(MakeUnitType("tap_drinker", "AMovableUnit", {szFigure}), nullptr);
    // The curtain: its close announces its end half-way through.
    PropertyBlock oClose;
    oClose.Add("B1", PropertyValue::Block(animtest::Breakpoint("UnitAction", 0.5f, PropertyBlock().Add("Mode", PropertyValue::String("end_bp")))));
    PropertyBlock oSet;
    oSet.Add("Name", PropertyValue::String("default"));
    oSet.Add("NamedAnimation", PropertyValue::Block(animtest::Anim("opened_idle", "Idle")));
    oSet.Add("NamedAnimation", PropertyValue::Block(animtest::Anim("close", "Wave", oClose)));
    oSet.Add("NamedAnimation", PropertyValue::Block(animtest::Anim("open", "Jump")));
    PropertyBlock oCurtain;
    oCurtain.Add("Model", PropertyValue::String("cow")).Add("NamedAnimationSet", PropertyValue::Block(oSet));
    ASSERT_NE(MakeType("tap_curtain", oCurtain), nullptr);
  }

  void TearDown() override
  {
    T2GUITextureSectionManager::Close();
    UnitModelTest::TearDown();
  }
  // The game inserted, its level started with a "dest" goal in each lane.
  static ATapperGame& StartLevel(TUnitsTapper& a_rGame)
  {
    a_rGame.OnInsertion();
    ATapperGame& rGame = a_rGame.GetGame();
    rGame.m_iNumDestGoals = 4;
    ATapperRules::StartLevel(rGame);
    return rGame;
  }

  // The game inserted and its first level under way, as after the intro.
  static ATapperGame& StartPlaying(TUnitsTapper& a_rGame)
  {
    ATapperGame& rGame = StartLevel(a_rGame);
    a_rGame.Pause();
    a_rGame.OnPause();
    return rGame;
  }
  // A type of that name whose "idle_lp" plays the model's "Idle".
  void MakeIdlingType(const char* a_szType, const char* a_szModel)
  {
    PropertyBlock oSet;
    oSet.Add("Name", PropertyValue::String("default"));
    oSet.Add("NamedAnimation", PropertyValue::Block(animtest::Anim("idle_lp", "Idle")));
    PropertyBlock oType;
    oType.Add("Model", PropertyValue::String(a_szModel)).Add("NamedAnimationSet", PropertyValue::Block(oSet));
    ASSERT_NE(MakeType(a_szType, oType), nullptr);
  }
  // A still model's type of that name.
  void MakeStillType(const char* a_szType)
  {
    PropertyBlock oType;
    oType.Add("Model", PropertyValue::String("cow"));
    ASSERT_NE(MakeType(a_szType, oType), nullptr);
  }

  static void Fire(AUnit* a_pUnit, AAnimationBreakpointUnitAction::Action a_eAction)
  {
    TObjectRef<AUnitProxy> oProxy;
    if (a_pUnit) a_pUnit->GetProxyRef(oProxy);
    AAnimationBreakpointUnitAction::Event oEvent(a_eAction, oProxy.Get());
    AAnimationBreakpointUnitAction::Listeners& rListeners = AAnimationBreakpointUnitAction::GetEventListeners();
    for (TINT32 i = 0; i < rListeners.Size(); i++) rListeners.Get(i).m_fnCallback(rListeners.Get(i).m_pUserData, &oEvent);
  }
  // The figures' models carry the hands' locators.
  bool m_bHands = false;

  static bool IsParked(AUnit* a_pUnit) { return (a_pUnit->GetFlags() & AUnit::STATE_HIDDEN) && !(a_pUnit->GetFlags() & AUnit::STATE_HASHED); }
  static TVector4 PositionOf(AUnit* a_pUnit)
  {
    TVector4 v(0.0f, 0.0f, 0.0f, 1.0f);
    a_pUnit->GetSteer()->GetPosition(v);
    return v;
  }
};

}  // namespace

TEST_F(ATapperUnitsTest, TheBartenderAndThePooledCustomersAreUnitsThatTheRemovalTakes)
{
  const TINT32 iListeners = AAnimationBreakpointUnitAction::GetEventListeners().Size();
  {
    TUnitsTapper oGame;
    oGame.OnInsertion();
    ASSERT_TRUE(oGame.IsDataLoaded());
    EXPECT_EQ(m_pUnits->GetUnitCountOfType("tap_player_m"), 1);
    EXPECT_EQ(m_pUnits->GetUnitCountOfType("tap_drinker"), ATapperGame::NUM_CUSTOMERS);
    AAnimatedUnit* pBartender = oGame.GetBartenderUnit();
    ASSERT_NE(pBartender, nullptr);
    EXPECT_EQ(oGame.GetModel(ATapperWorld::ACTOR_BARTENDER, 0), pBartender->GetAnimatableObject());
    EXPECT_TRUE(pBartender->GetSteer()->IsA(&TGetClass(AStationarySteer)));
    for (TINT32 c = 0; c < ATapperGame::NUM_CUSTOMERS; c++)
    {
      ASSERT_NE(oGame.GetCustomerUnit(c), nullptr) << c;
      EXPECT_TRUE(IsParked(oGame.GetCustomerUnit(c))) << c;
    }
    // The bartender's unit stands where the rules put him.
    ATapperGame& rGame = oGame.GetGame();
    rGame.m_oLanes.m_avTap[1] = TVector4(0.0f, 0.0f, 4.0f, 1.0f);
    rGame.m_oLanes.m_avEnd[1] = TVector4(10.0f, 0.0f, 4.0f, 1.0f);
    ATapperRules::ResetBartender(rGame);
    EXPECT_NEAR(PositionOf(pBartender).z, 4.0f, 1e-4f);
    oGame.OnRemoval();
    EXPECT_EQ(m_pUnits->GetUnitCountOfType("tap_player_m"), 0);
    EXPECT_EQ(m_pUnits->GetUnitCountOfType("tap_drinker"), 0);
    EXPECT_EQ(AAnimationBreakpointUnitAction::GetEventListeners().Size(), iListeners) << "the removal unlinks the game's receiver";
  }
}

TEST_F(ATapperUnitsTest, ASpawnedCustomerWalksOnTheInteriorSteerAndGoesBackParked)
{
  TUnitsTapper oGame;
  ATapperGame& rGame = StartLevel(oGame);
  const TINT32 c = ATapperRules::SpawnCustomer(rGame, 1, TFALSE);
  ASSERT_GE(c, 0);
  AAnimatedUnit* pUnit = oGame.GetCustomerUnit(c);
  ASSERT_NE(pUnit, nullptr);
  EXPECT_FALSE(IsParked(pUnit));
  ASSERT_TRUE(pUnit->GetSteer()->IsA(&TGetClass(AInteriorSteer)));
  const TUINT32 uiSteerFlags = static_cast<AInteriorSteer*>(pUnit->GetSteer())->GetFlags();
  EXPECT_EQ(uiSteerFlags & 0x180u, 0x180u);
  const TINT32 iLane = rGame.m_aCustomers[c].m_iLane;
  EXPECT_NEAR(PositionOf(pUnit).x, 10.0f, 1e-4f);
  EXPECT_NEAR(PositionOf(pUnit).z, 2.0f * float(iLane), 1e-4f);
  ATapperRules::RemoveCustomer(rGame, c);
  EXPECT_TRUE(IsParked(pUnit));
  EXPECT_TRUE(pUnit->GetSteer()->IsA(&TGetClass(AStationarySteer)));
  oGame.OnRemoval();
}

TEST_F(ATapperUnitsTest, TheAnimationsUnitActionsThrowDrinkAndThrowBack)
{
  TUnitsTapper oGame;
  ATapperGame& rGame = StartLevel(oGame);
  // The bartender's throw lets the mug in his hand go down the lane.
  ATapperRules::TakeMug(rGame);
  const TINT32 m = rGame.m_oBartender.m_iMug;
  ASSERT_GE(m, 0);
  rGame.m_oBartender.m_iAction = 3;
  Fire(oGame.GetCustomerUnit(0), AAnimationBreakpointUnitAction::ACTION_HD_THROW);
  EXPECT_EQ(rGame.m_aMugs[m].m_iState, TapperMug::HELD) << "another unit's throw is not his";
  Fire(oGame.GetBartenderUnit(), AAnimationBreakpointUnitAction::ACTION_HD_THROW);
  EXPECT_EQ(rGame.m_aMugs[m].m_iState, TapperMug::SLIDING_FULL);
  EXPECT_EQ(rGame.m_oBartender.m_iAction, 4);
  // A customer with that mug drinks it (8) and throws the empty back (1).
  const TINT32 c = ATapperRules::SpawnCustomer(rGame, 0, TFALSE);
  ASSERT_GE(c, 0);
  TapperCustomer& rCustomer = rGame.m_aCustomers[c];
  rCustomer.m_iMug = m;
  rGame.m_aMugs[m].m_iState = TapperMug::IN_HAND;
  rGame.m_aMugs[m].m_iHolder = c;
  rCustomer.m_iState = TapperCustomer::THROWING;
  Fire(oGame.GetCustomerUnit(c), AAnimationBreakpointUnitAction::ACTION_PUTDOWN);
  EXPECT_TRUE(rGame.m_aMugs[m].m_bEmptyShown);
  EXPECT_FALSE(rGame.m_aMugs[m].m_bFullShown);
  Fire(oGame.GetCustomerUnit(c), AAnimationBreakpointUnitAction::ACTION_HD_THROW);
  EXPECT_EQ(rGame.m_aMugs[m].m_iState, TapperMug::SLIDING_EMPTY);
  EXPECT_EQ(rCustomer.m_iState, TapperCustomer::THROWN);
  oGame.OnRemoval();
}

TEST_F(ATapperUnitsTest, TheIdleBartenderLooksAtTheNearestCustomerWithinThreeElseAtTheNearestMugWithinTen)
{
  struct Case
  {
    const char* szName;
    float fNear, fFar, fMug;
    TUINT16 uiMode;  // 0: no look
    int iTarget;     // 0: the first customer is looked at; -1 no unit
  };
  for (const Case& rCase : {Case{"a customer within 3", 2.5f, 1.0f, 6.0f, AUnitFacialComponent::FLAG_LOOK_UNIT, 0},
                            Case{"none within 3: the mug", 3.5f, 4.0f, 6.0f, AUnitFacialComponent::FLAG_LOOK_POINT, -1},
                            Case{"nothing near", 3.5f, 4.0f, 11.0f, 0, -1}})
  {
    SCOPED_TRACE(rCase.szName);
    TUnitsTapper oGame;
    ATapperGame& rGame = StartLevel(oGame);
    AUnitFacialComponent* pFace = oGame.GetBartenderUnit()->GetComponent<AUnitFacialComponent>();
    ASSERT_NE(pFace, nullptr);
    rGame.m_oBartender.m_vPosition = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
    // Two customers, the second nearer unless he is gone.
    for (TapperCustomer& rCustomer : rGame.m_aCustomers) rCustomer.m_bActive = TFALSE;
    const TINT32 aCustomers[2] = {5, 9};
    for (TINT32 i = 0; i < 2; i++)
    {
      rGame.m_aCustomers[aCustomers[i]].m_bActive = TTRUE;
      rGame.m_aCustomers[aCustomers[i]].m_vPosition = TVector4(i == 0 ? rCase.fNear : 0.0f, 0.0f, i == 0 ? 0.0f : -rCase.fFar, 1.0f);
    }
    if (rCase.fFar < rCase.fNear) rGame.m_aCustomers[aCustomers[1]].m_bActive = TFALSE;
    rGame.m_aMugs[3].m_iState = TapperMug::SLIDING_EMPTY;
    rGame.m_aMugs[3].m_vPosition = TVector4(rCase.fMug, 0.0f, 0.0f, 1.0f);
    rGame.m_oBartender.m_fLookAtTimer = 0.0f;
    oGame.UpdateLookAt(2.0f);
    EXPECT_FALSE(pFace->IsLooking()) << "two seconds of no command: not yet";
    oGame.UpdateLookAt(0.1f);
    EXPECT_EQ(pFace->GetFlags() & (AUnitFacialComponent::FLAG_LOOK_UNIT | AUnitFacialComponent::FLAG_LOOK_POINT), rCase.uiMode);
    EXPECT_EQ(bool(pFace->IsLooking()), rCase.uiMode != 0);
    EXPECT_EQ(pFace->GetLookTarget(), rCase.iTarget < 0 ? nullptr : oGame.GetCustomerUnit(aCustomers[0]));
    EXPECT_EQ(bool(pFace->GetFlags() & AUnitFacialComponent::FLAG_TIMED), rCase.uiMode != 0);
    oGame.OnRemoval();
  }
}

TEST_F(ATapperUnitsTest, TheCurtainClosesOverTheInstructionsAndTheEndOfItsCloseOpensIt)
{
  TUnitsTapper oGame;
  StartLevel(oGame);
  AAnimatableObject* pCurtain = oGame.GetModel(ATapperWorld::ACTOR_CURTAIN, 0);
  ASSERT_NE(pCurtain, nullptr);
  AGUI2ModelRendererScreen* pScreen = AGUI2ModelRendererScreen::GetInstance();
  ASSERT_NE(pScreen, nullptr);
  EXPECT_FALSE(pScreen->GetOverlayFlag());
  // Drawn from its own fixed view, not from the game camera of the moment.
  ASSERT_EQ(pScreen->FindModel(pCurtain), 0);
  const AGUI2ModelRendererScreen::Snapshot& rView = pScreen->GetSnapshot(0);
  TMatrix44 mCamera = TMatrix44::IDENTITY;
  mCamera.SetTranslation(TVector4(0.0f, 0.0f, -3.0f, 1.0f));
  EXPECT_EQ(0, memcmp(&rView.mWorldView, &TMatrix44::IDENTITY, sizeof(TMatrix44)));
  EXPECT_EQ(0, memcmp(&rView.mCamera, &mCamera, sizeof(TMatrix44)));
  EXPECT_EQ(0, memcmp(&rView.mLightDirection, &TMatrix44::IDENTITY, sizeof(TMatrix44)));
  EXPECT_EQ(rView.fFOV, 0.6632251f);
  // Shown over the instruction screen, the curtain is marked as overlay;
  // the screen shown again hides it and clears the mark.
  EXPECT_FALSE(oGame.CanDismissInstructions()) << "the screen stays until the curtain has closed";
  EXPECT_TRUE(pCurtain->GetModelInstance()->IsVisible());
  EXPECT_TRUE(pScreen->GetOverlayFlag());
  oGame.OnInstructionsShown();
  EXPECT_FALSE(pScreen->GetOverlayFlag());
  EXPECT_FALSE(pCurtain->GetModelInstance()->IsVisible());
  EXPECT_FALSE(oGame.CanDismissInstructions());
  EXPECT_TRUE(oGame.IsQueued(ATapperWorld::ACTOR_CURTAIN, 0, "close") || oGame.IsPlaying(ATapperWorld::ACTOR_CURTAIN, 0, "close"));
  EXPECT_FALSE(oGame.IsQueued(ATapperWorld::ACTOR_CURTAIN, 0, "open"));
  const auto Opening = [&] { return oGame.IsQueued(ATapperWorld::ACTOR_CURTAIN, 0, "open") || oGame.IsPlaying(ATapperWorld::ACTOR_CURTAIN, 0, "open"); };
  for (int i = 0; i < 20 && !Opening(); i++)
  {
    g_oSystemManager.m_pSystemTimer->m_uiFrameCount++;
    pCurtain->GetModelInstance()->GetSkeletonInstance()->UpdateTime(0.1f);
    pCurtain->Update(0.1f);
  }
  EXPECT_TRUE(Opening()) << "the close's end opens the curtain again";
  oGame.OnRemoval();
}

// Quit and Start open no pause menu while the shown curtain is anywhere but
// open (taken before the bartender's input sees them: his idle look-about
// is not restarted); open, or hidden, they go on.
TEST_F(ATapperUnitsTest, QuitAndStartWaitForTheShownCurtainToBeOpen)
{
  TUnitsTapper oGame;
  StartLevel(oGame);
  AAnimatableObject* pCurtain = oGame.GetModel(ATapperWorld::ACTOR_CURTAIN, 0);
  ASSERT_NE(pCurtain, nullptr);
  struct Case
  {
    const char* szAnimation;
    bool bShown;
    bool bTaken;
  };
  const Case aCases[] = {{"close", true, true}, {"open", true, true}, {"opened_idle", true, false}, {"close", false, false}};
  for (const Case& rCase : aCases)
    for (AInputCommand eCommand : {AInputCommand_Quit, AInputCommand_Start})
    {
      SCOPED_TRACE(std::string(rCase.szAnimation) + (rCase.bShown ? " shown" : " hidden"));
      oGame.Play(ATapperWorld::ACTOR_CURTAIN, 0, rCase.szAnimation);
      oGame.SetVisible(ATapperWorld::ACTOR_CURTAIN, 0, rCase.bShown);
      ASSERT_TRUE(oGame.IsPlaying(ATapperWorld::ACTOR_CURTAIN, 0, rCase.szAnimation));
      oGame.GetGame().m_oBartender.m_fLookAtTimer = 5.0f;
      TBOOL bStop = TFALSE;
      EXPECT_TRUE(oGame.ProcessCommand(eCommand, nullptr, bStop));
      EXPECT_EQ(oGame.GetGame().m_oBartender.m_fLookAtTimer, rCase.bTaken ? 5.0f : 0.0f);
    }
  oGame.OnRemoval();
}

// The end sequences, won or lost, keep the models animating (the curtain
// opens under them).
TEST_F(ATapperUnitsTest, TheWinAndLoseSequencesKeepTheModelsAnimating)
{
  TUnitsTapper oGame;
  StartLevel(oGame);
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  ASSERT_NE(pObjects, nullptr);
  for (bool bWon : {true, false})
  {
    pObjects->Activate(TFALSE);
    if (bWon)
      oGame.PlayWinSequence();
    else
      oGame.PlayLoseSequence();
    EXPECT_TRUE(pObjects->IsActive()) << bWon;
  }
  oGame.OnRemoval();
}

// A tip lies flat on the bar (its z axis upright) and spins about its own
// z at 2.5 radians a second.
TEST_F(ATapperUnitsTest, ATipLiesFlatOnTheBarAndSpins)
{
  MakeStillType("barnbuck");
  TUnitsTapper oGame;
  ATapperGame& rGame = StartPlaying(oGame);
  ASSERT_TRUE(oGame.HasLevelStarted());
  const int iCoin = ATapperRules::PlaceCoin(rGame, TVector4(3.0f, -1.0f, 2.0f, 1.0f));
  ASSERT_GE(iCoin, 0);
  AAnimatableObject* pCoin = oGame.GetModel(ATapperWorld::ACTOR_COIN, iCoin);
  ASSERT_NE(pCoin, nullptr);
  AModelInstance* pInstance = pCoin->GetModelInstance().Get();
  TMatrix44 m;
  pInstance->GetLocalMatrix(m);
  EXPECT_NEAR(std::abs(m.m_f32), 1.0f, 1e-5f) << "its z axis upright";
  EXPECT_NEAR(m.m_f11, 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(m.m_f41, 3.0f);
  EXPECT_FLOAT_EQ(m.m_f43, 2.0f);
  oGame.UpdateGame(0.4f);
  pInstance->GetLocalMatrix(m);
  EXPECT_NEAR(std::abs(m.m_f32), 1.0f, 1e-5f);
  EXPECT_NEAR(m.m_f11, std::cos(1.0f), 1e-4f) << "turned 1 radian about the upright";
  EXPECT_NEAR(m.m_f12, 0.0f, 1e-5f);
  oGame.OnRemoval();
}

// Holding no mug, the bartender holds the spare empty glass; the mug he
// takes at the tap replaces it.
TEST_F(ATapperUnitsTest, TheBartenderHoldsTheSpareGlassWhileHeHoldsNoMug)
{
  MakeStillType("tap_drink_empty");
  TUnitsTapper oGame;
  ATapperGame& rGame = StartPlaying(oGame);
  AAnimatableObject* pGlass = oGame.GetSpareGlass();
  ASSERT_NE(pGlass, nullptr);
  oGame.UpdateGame(0.03f);
  EXPECT_TRUE(pGlass->GetModelInstance()->IsVisible());
  TVector4 vGlass, vBartender = rGame.m_oBartender.m_vPosition;
  pGlass->GetModelInstance()->GetPosition(vGlass);
  EXPECT_FLOAT_EQ(vGlass.x, vBartender.x);
  EXPECT_FLOAT_EQ(vGlass.z, vBartender.z);
  EXPECT_EQ(pGlass->GetAttachedParent(), nullptr) << "his model has no hand: the glass is placed over him";
  ATapperRules::TakeMug(rGame);
  ASSERT_GE(rGame.m_oBartender.m_iMug, 0);
  oGame.UpdateGame(0.03f);
  EXPECT_FALSE(pGlass->GetModelInstance()->IsVisible());
  oGame.OnRemoval();
}

class ATapperHandsTest : public ATapperUnitsTest
{
protected:
  ATapperHandsTest() { m_bHands = true; }

  // The object is held at the holder's locator of that name, and stands
  // there once the models have been brought up to date.
  static void ExpectHeldAt(AAnimatableObject* a_pObject, AAnimatableObject* a_pHolder, const char* a_szBone)
  {
    ASSERT_NE(a_pObject, nullptr);
    ASSERT_NE(a_pHolder, nullptr);
    AModelInstance* pHolder = a_pHolder->GetModelInstance().Get();
    const TINT32 iBone = pHolder->GetBoneID(TPString8(a_szBone));
    ASSERT_GE(iBone, 0);
    EXPECT_EQ(a_pObject->GetAttachedParent(), a_pHolder);
    EXPECT_EQ(a_pObject->GetAttachmentInfo().iParentBone, iBone);
    AAnimatableObjectManager::GetSingleton()->Activate(TTRUE);
    AAnimatableObjectManager::GetSingleton()->PreRenderUpdate(0.0f);
    TMatrix44 mBone, mObject;
    pHolder->GetBoneWorldMatrix(iBone, mBone);
    a_pObject->GetModelInstance()->GetLocalMatrix(mObject);
    EXPECT_NEAR(mObject.m_f41, mBone.m_f41, 1e-4f);
    EXPECT_NEAR(mObject.m_f42, mBone.m_f42, 1e-4f);
    EXPECT_NEAR(mObject.m_f43, mBone.m_f43, 1e-4f);
  }
};

// The spare glass and the mug he takes are held at the bartender's
// "cb_rlocator" and follow it as he moves and turns; a customer holds his
// mug, full and then empty, at his "cb_llocator" until he is removed.
TEST_F(ATapperHandsTest, MugsAndTheSpareGlassAreHeldAtTheHandsLocators)
{
  MakeStillType("tap_drink");
  MakeStillType("tap_drink_empty");
  TUnitsTapper oGame;
  ATapperGame& rGame = StartPlaying(oGame);
  AAnimatableObject* pBartender = oGame.GetModel(ATapperWorld::ACTOR_BARTENDER, 0);
  AAnimatableObject* pGlass = oGame.GetSpareGlass();
  oGame.UpdateGame(0.03f);
  ASSERT_TRUE(rGame.m_oBartender.m_bSpareGlass);
  ExpectHeldAt(pGlass, pBartender, "cb_rlocator");

  ATapperRules::TakeMug(rGame);
  const TINT32 m = rGame.m_oBartender.m_iMug;
  ASSERT_GE(m, 0);
  oGame.UpdateGame(0.03f);
  EXPECT_EQ(pGlass->GetAttachedParent(), nullptr) << "the glass leaves his hand";
  AAnimatableObject* pFull = oGame.GetModel(ATapperWorld::ACTOR_MUG_FULL, m);
  ExpectHeldAt(pFull, pBartender, "cb_rlocator");
  EXPECT_EQ(oGame.GetModel(ATapperWorld::ACTOR_MUG_EMPTY, m)->GetAttachedParent(), nullptr);
  // Moved and turned, he carries it: the hand is off his origin, so the
  // mug is where the bone went, not over him.
  oGame.Place(ATapperWorld::ACTOR_BARTENDER, 0, TVector4(5.0f, 0.0f, 3.0f, 1.0f), TVector4(1.0f, 0.0f, 0.0f, 0.0f));
  ExpectHeldAt(pFull, pBartender, "cb_rlocator");
  TVector4 vMug;
  pFull->GetModelInstance()->GetPosition(vMug);
  EXPECT_GT(std::abs(vMug.x - 5.0f) + std::abs(vMug.z - 3.0f), 0.5f);
  // The throw lets it go down the lane.
  rGame.m_oBartender.m_iAction = 3;
  Fire(oGame.GetBartenderUnit(), AAnimationBreakpointUnitAction::ACTION_HD_THROW);
  ASSERT_EQ(rGame.m_aMugs[m].m_iState, TapperMug::SLIDING_FULL);
  oGame.UpdateGame(0.0f);
  EXPECT_EQ(pFull->GetAttachedParent(), nullptr);

  // A customer's catch, his drink, and his removal.
  const TINT32 c = ATapperRules::SpawnCustomer(rGame, 0, TFALSE);
  ASSERT_GE(c, 0);
  AAnimatableObject* pCustomer = oGame.GetModel(ATapperWorld::ACTOR_CUSTOMER, c);
  TapperCustomer& rCustomer = rGame.m_aCustomers[c];
  rCustomer.m_iState = TapperCustomer::THROWING;
  rCustomer.m_iMug = m;
  rGame.m_aMugs[m].m_iState = TapperMug::IN_HAND;
  rGame.m_aMugs[m].m_iHolder = c;
  rGame.m_aMugs[m].m_vVelocity = TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  oGame.UpdateGame(0.0f);
  ExpectHeldAt(pFull, pCustomer, "cb_llocator");
  Fire(oGame.GetCustomerUnit(c), AAnimationBreakpointUnitAction::ACTION_PUTDOWN);
  ASSERT_TRUE(rGame.m_aMugs[m].m_bEmptyShown);
  oGame.UpdateGame(0.0f);
  AAnimatableObject* pEmpty = oGame.GetModel(ATapperWorld::ACTOR_MUG_EMPTY, m);
  ExpectHeldAt(pEmpty, pCustomer, "cb_llocator");
  EXPECT_EQ(pFull->GetAttachedParent(), nullptr);
  ATapperRules::RemoveCustomer(rGame, c);
  EXPECT_EQ(pEmpty->GetAttachedParent(), nullptr) << "freed with his removal, before he is shown again";
  EXPECT_TRUE(pCustomer->GetAttachedObjects().IsEmpty());
  // A mug he puts back stays hidden though he is shown (with what he
  // holds) before the scene catches up.
  ATapperRules::TakeMug(rGame);
  oGame.UpdateGame(0.03f);
  const TINT32 iPutBack = rGame.m_oBartender.m_iMug;
  ASSERT_GE(iPutBack, 0);
  AAnimatableObject* pPutBack = oGame.GetModel(ATapperWorld::ACTOR_MUG_FULL, iPutBack);
  ASSERT_EQ(pPutBack->GetAttachedParent(), pBartender);
  ATapperRules::DropMug(rGame);
  ASSERT_EQ(rGame.m_aMugs[iPutBack].m_iState, TapperMug::FREE);
  oGame.SetVisible(ATapperWorld::ACTOR_BARTENDER, 0, TTRUE);
  oGame.UpdateGame(0.03f);
  EXPECT_EQ(pPutBack->GetAttachedParent(), nullptr);
  EXPECT_FALSE(pPutBack->GetModelInstance()->IsVisible());
  // The removal takes the units without the mugs they held.
  ATapperRules::TakeMug(rGame);
  oGame.UpdateGame(0.03f);
  ASSERT_NE(rGame.m_oBartender.m_iMug, -1);
  ASSERT_NE(oGame.GetModel(ATapperWorld::ACTOR_MUG_FULL, rGame.m_oBartender.m_iMug)->GetAttachedParent(), nullptr);
  oGame.OnRemoval();
}

TEST_F(ATapperUnitsTest, TheDancerWaitsHiddenAtTheFirstTableIdlingWithoutHighDetailLighting)
{
  MakeIdlingType("tap_oldtavish", "cow");
  TUnitsTapper oGame;
  oGame.OnInsertion();
  AAnimatableObject* pDancer = oGame.GetModel(ATapperWorld::ACTOR_DANCER, 0);
  ASSERT_NE(pDancer, nullptr);
  AModelInstance* pInstance = pDancer->GetModelInstance().Get();
  EXPECT_FALSE(pInstance->IsVisible());
  EXPECT_TRUE(oGame.IsQueued(ATapperWorld::ACTOR_DANCER, 0, "idle_lp") || oGame.IsPlaying(ATapperWorld::ACTOR_DANCER, 0, "idle_lp"));
  EXPECT_EQ(pInstance->GetFlags() & AModelInstance::FLAGS_LIGHTING_MODE, 0x20) << "lighting mode 1: no high-detail lighting";
  oGame.OnRemoval();
}
