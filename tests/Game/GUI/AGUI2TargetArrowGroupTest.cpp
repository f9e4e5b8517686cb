// The target arrow group over units of the world: which units it tracks,
// how it ranks and walks its candidates, the lock-on sound, and the timers
// after aiming stops.
#include <gtest/gtest.h>

#include <memory>

#include "Cameras/ACameraManager.h"
#include "Game/Units/InteractionServicesSupport.h"
#include "Game/Units/UnitsTestSupport.h"
#include "GUI/AGUI2TargetArrowGroup.h"
#include "GUI/T2GUIElement.h"
#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionObjectUnit.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "Render/ARenderer.h"
#include "UnitMovement/Steering/AAlienSteer.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"
#include "support/TRecordingSound.h"

using namespace Vorlen;

// A shown unit that the group may aim at when marked.
class ATargetGroupUnit : public ATestVisibleUnit
{
  TDECLARE_CLASS(ATargetGroupUnit, ATestVisibleUnit)

public:
  void Mark(TBOOL a_bOn) { SetStateFlag(STATE_MINIGAME_MARK, a_bOn); }
};

TDEFINE_CLASS(ATargetGroupUnit, ATestVisibleUnit, 0, 1)

namespace {

// A camera at the origin looking along +z.
class TargetGroupCameras : public interactiontest::ViewCameras
{
public:
  const TMatrix44* GetCameraMatrix() const override { return &m_oMatrix; }
  TMatrix44 m_oMatrix = TMatrix44::IDENTITY;
};

class AGUI2TargetArrowGroupTest : public unitstest::UnitsTest
{
protected:
  void SetUp() override
  {
    unitstest::UnitsTest::SetUp();
    unitstest::WriteUnitTypes({{"target", unitstest::TypeNode("target", "ATargetGroupUnit")}});
    MakeManager();
    AGUI2TargetArrowGroup::ResetActiveTimer();
  }
  void TearDown() override
  {
    AGUI2TargetArrowGroup::ResetActiveTimer();
    AGUI2TargetArrow::ResetTextures();
    unitstest::UnitsTest::TearDown();
  }

  ATargetGroupUnit* Target(float a_fX, float a_fZ, bool a_bMarked = true, float a_fY = 0.0f)
  {
    ATargetGroupUnit* pUnit = static_cast<ATargetGroupUnit*>(Spawn("target", unitstest::Point(a_fX, a_fY, a_fZ)));
    pUnit->Mark(a_bMarked);
    if (m_bBodies)
    {
      auto* pBody = new ACollisionObjectUnit;
      pBody->Create(pUnit, TNULL, TFALSE);
      pUnit->SetCollisionObject(pBody);
    }
    return pUnit;
  }
  // The group tracks the units and their slots wait in view.
  void Track(std::initializer_list<AUnit*> a_aUnits)
  {
    for (AUnit* pUnit : a_aUnits) m_oGroup.AddTarget(pUnit);
    for (TINT32 i = 0; i < m_oGroup.GetNumSlots(); i++) m_oGroup.GetSlot(i).m_eState = AGUI2TargetArrowGroup::SLOT_WAITING;
  }

  T2GUIElement m_oParent;
  TargetGroupCameras m_oCameras;
  AGUI2TargetArrowGroup m_oGroup;
  // Targets get a body of radius 1 (the collision manager must exist).
  bool m_bBodies = false;
};

}  // namespace

TEST_F(AGUI2TargetArrowGroupTest, TheScanTracksOnlyMarkedShownUnitsInItsRadius)
{
  ATargetGroupUnit* pNear = Target(0.0f, 10.0f);
  Target(0.0f, 80.0f);
  ATargetGroupUnit* pUnmarked = Target(5.0f, 5.0f, false);
  ATargetGroupUnit* pHidden = Target(-5.0f, 5.0f);
  pHidden->m_bVisible = TFALSE;
  m_oGroup.Create(nullptr, 50.0f, &m_oParent);
  m_oGroup.Rescan();
  ASSERT_EQ(m_oGroup.GetNumSlots(), 1);
  EXPECT_EQ(m_oGroup.GetSlot(0).GetUnit(), pNear);
  EXPECT_EQ(m_oGroup.GetLeadSlot(), 0);
  EXPECT_EQ(m_oGroup.GetSlot(0).m_oArrow.GetMode(), 5);
  // A unit already tracked is only seen again.
  m_oGroup.GetSlot(0).m_bSeen = TFALSE;
  m_oGroup.AddTarget(pNear);
  EXPECT_EQ(m_oGroup.GetNumSlots(), 1);
  EXPECT_TRUE(m_oGroup.GetSlot(0).m_bSeen);
  // A slot whose unit is no longer eligible is taken first.
  pNear->Mark(TFALSE);
  pUnmarked->Mark(TTRUE);
  m_oGroup.AddTarget(pUnmarked);
  EXPECT_EQ(m_oGroup.GetNumSlots(), 1);
  EXPECT_EQ(m_oGroup.GetSlot(0).GetUnit(), pUnmarked);
}

TEST_F(AGUI2TargetArrowGroupTest, PicksRankByFacingAndNearnessAndWalkTheListSkippingThePrevious)
{
  ATargetGroupUnit* pNear = Target(0.0f, 10.0f);
  ATargetGroupUnit* pFar = Target(0.0f, 20.0f);
  ATargetGroupUnit* pSide = Target(20.0f, 0.0f);
  m_oGroup.Create(nullptr, 50.0f, &m_oParent);
  Track({pFar, pNear, pSide});

  EXPECT_EQ(m_oGroup.PickTarget(nullptr, 1.0f), pNear);
  ASSERT_EQ(m_oGroup.GetNumCandidates(), 3);
  EXPECT_FLOAT_EQ(m_oGroup.GetCandidate(0).fScore, 220.0f);
  EXPECT_FLOAT_EQ(m_oGroup.GetCandidate(1).fScore, 160.0f);
  EXPECT_FLOAT_EQ(m_oGroup.GetCandidate(2).fScore, 60.0f);
  m_oGroup.SetCurrentTarget(pNear);
  EXPECT_EQ(m_oGroup.PickTarget(nullptr, 1.0f), pFar);
  m_oGroup.SetCurrentTarget(pFar);
  EXPECT_EQ(m_oGroup.GetPreviousTarget(), pNear);
  EXPECT_EQ(m_oGroup.PickTarget(nullptr, 1.0f), pSide);
  m_oGroup.SetCurrentTarget(pSide);
  // After the last it starts again at the first.
  EXPECT_EQ(m_oGroup.PickTarget(nullptr, 1.0f), pNear);
  // The next would be the previous target (the far one): it is skipped.
  m_oGroup.SetCurrentTarget(pFar);
  m_oGroup.SetCurrentTarget(pNear);
  ASSERT_EQ(m_oGroup.GetPreviousTarget(), pFar);
  EXPECT_EQ(m_oGroup.PickTarget(nullptr, 1.0f), pSide);

  // Hidden slots give no candidate; none at all gives no target.
  for (TINT32 i = 0; i < m_oGroup.GetNumSlots(); i++) m_oGroup.GetSlot(i).m_eState = AGUI2TargetArrowGroup::SLOT_HIDDEN;
  EXPECT_EQ(m_oGroup.PickTarget(nullptr, 1.0f), nullptr);
  EXPECT_EQ(m_oGroup.GetPick(), 0);
}

TEST_F(AGUI2TargetArrowGroupTest, EqualScoresKeepTheirOrderOfArrival)
{
  m_oGroup.AddCandidate(0, 1.0f, 10.0f, 1.0f);
  m_oGroup.AddCandidate(1, 0.5f, 10.0f, 1.0f);
  m_oGroup.AddCandidate(2, 1.0f, 10.0f, 1.0f);
  m_oGroup.AddCandidate(3, 1.0f, 10.0f, 10.0f);
  ASSERT_EQ(m_oGroup.GetNumCandidates(), 4);
  EXPECT_EQ(m_oGroup.GetCandidate(0).iSlot, 0);
  EXPECT_EQ(m_oGroup.GetCandidate(1).iSlot, 2);
  EXPECT_EQ(m_oGroup.GetCandidate(2).iSlot, 1);
  EXPECT_FLOAT_EQ(m_oGroup.GetCandidate(3).fScore, 22.0f);
}

TEST_F(AGUI2TargetArrowGroupTest, ANewTargetPlaysTheLockOnSound)
{
  testsupport::TRecordingSound oSound;
  ATargetGroupUnit* pUnit = Target(0.0f, 10.0f);
  m_oGroup.SetCurrentTarget(pUnit);
  EXPECT_EQ(oSound.GetNumCuesRequested(), 1);
  EXPECT_EQ(oSound.GetLastCueRequested(), AGUI2TargetArrowGroup::LOCK_ON_CUE);
  m_oGroup.SetCurrentTarget(pUnit);
  m_oGroup.SetCurrentTarget(nullptr);
  EXPECT_EQ(oSound.GetNumCuesRequested(), 1);
  EXPECT_EQ(m_oGroup.GetTarget(), nullptr);
}

TEST_F(AGUI2TargetArrowGroupTest, AfterAimingStopsTheArrowsGoOutInFourSecondsAndThePreviousTargetIsForgottenInOne)
{
  ATargetGroupUnit* pNear = Target(0.0f, 10.0f);
  ATargetGroupUnit* pFar = Target(0.0f, 20.0f);
  m_oGroup.Create(nullptr, 50.0f, &m_oParent);
  m_oGroup.UpdateArrows(0.1f, TTRUE);
  ASSERT_EQ(m_oGroup.GetNumSlots(), 2);
  EXPECT_TRUE(m_oGroup.IsActive());
  m_oGroup.SetCurrentTarget(pNear);
  m_oGroup.SetCurrentTarget(pFar);
  EXPECT_EQ(m_oGroup.GetPreviousTarget(), pNear);

  // Not aiming: the target goes at once, the previous one after a second.
  m_oGroup.UpdateArrows(0.5f, TFALSE);
  EXPECT_EQ(m_oGroup.GetTarget(), nullptr);
  EXPECT_EQ(m_oGroup.GetPreviousTarget(), pNear);
  m_oGroup.UpdateArrows(0.6f, TFALSE);
  EXPECT_EQ(m_oGroup.GetPreviousTarget(), nullptr);
  EXPECT_EQ(m_oGroup.GetPick(), -1);
  EXPECT_TRUE(m_oGroup.IsActive());
  for (int i = 0; i < 5; i++) m_oGroup.UpdateArrows(0.5f, TFALSE);
  EXPECT_TRUE(m_oGroup.IsActive());
  m_oGroup.UpdateArrows(0.5f, TFALSE);
  EXPECT_FALSE(m_oGroup.IsActive());
}

namespace {

// The player aims the squirt at targets ahead of the camera: a renderer
// and a camera at the origin looking along +z put them on screen, and the
// player (of the alien steer, which takes the aim help) holds an aimed
// launcher with its own arrow, or a plain squirt when it does not aim.
class AGUI2TargetArrowGroupAimTest : public AGUI2TargetArrowGroupTest
{
protected:
  void SetUp() override
  {
    unitstest::UnitsTest::SetUp();
    // The squirt reaches what its arc runs into: the targets have bodies.
    using unitstest::PropertyNode;
    const PropertyNode oBody =
        PropertyNode::Block({{"CollisionRadius", PropertyNode::Float(1.0f)}, {"Height", PropertyNode::Float(0.0f)}, {"CollideFlags", PropertyNode::Int(-1)}});
    unitstest::WriteUnitTypes({{"target", unitstest::TypeNode("target", "ATargetGroupUnit", "ATestHashSteer", {{"AUnitCollisionComponentData", oBody}})},
                               {"player", unitstest::TypeNode("player", "AUnitPlayer", "AAlienSteer")}});
    m_pCollisions = std::make_unique<ACollisionManager>();
    ACollisionManager::CreateObjectHash(0);
    m_bBodies = true;
    MakeManager();
    AGUI2TargetArrowGroup::ResetActiveTimer();
    m_pRenderer = std::make_unique<ARenderer>();
    m_pCameraManager = std::make_unique<ACameraManager>();
    m_pPlayers = std::make_unique<APlayerManager>();
    m_pPlayer = static_cast<AUnitPlayer*>(Spawn("player", unitstest::Point(0.0f, 0.0f, -1.0f)));
    ASSERT_TRUE(m_pPlayer->IsA(&TGetClass(AUnitPlayer)) && m_pPlayer->GetSteer()->IsA(&TGetClass(AAlienSteer)));
    APlayerSet* pSet = m_pPlayers->GetCurrentPlayerSet();
    pSet->AddHumanPlayer(nullptr, 0);
    pSet->SetPlayerUnit(m_pPlayer, 0);
    ASSERT_EQ(m_pPlayers->GetPlayer(0), m_pPlayer);
    m_pAimed = std::make_unique<AAimedSquirtProjectileLauncher>();
    m_pPlain = std::make_unique<AMilkSquirtProjectileLauncher>();
    m_oArrow.Create(&m_oParent);
    m_pAimed->SetTargetArrow(&m_oArrow);
    m_oGroup.Create(nullptr, 50.0f, &m_oParent);
  }
  void TearDown() override
  {
    m_pPlayer->SetActiveLauncher(nullptr, TFALSE);
    m_pAimed.reset();
    m_pPlain.reset();
    m_pPlayers.reset();
    m_pCameraManager.reset();
    m_pRenderer.reset();
    m_pUnits->Reset();
    ACollisionManager::DestroyObjectHash();
    m_pCollisions.reset();
    AGUI2TargetArrowGroupTest::TearDown();
  }
  void Aim(bool a_bAimed) { m_pPlayer->SetActiveLauncher(a_bAimed ? static_cast<AProjectileLauncher*>(m_pAimed.get()) : m_pPlain.get(), TFALSE); }
  // The unit is destroyed at once (its references go empty).
  void Remove(AUnit* a_pUnit)
  {
    m_pUnits->DestroyUnit(a_pUnit);
    m_pUnits->OnUpdate(0.0f);
  }
  AAlienSteer* PlayerSteer() const { return static_cast<AAlienSteer*>(m_pPlayer->GetSteer()); }

  std::unique_ptr<ACollisionManager> m_pCollisions;
  std::unique_ptr<ARenderer> m_pRenderer;
  std::unique_ptr<ACameraManager> m_pCameraManager;
  std::unique_ptr<APlayerManager> m_pPlayers;
  std::unique_ptr<AAimedSquirtProjectileLauncher> m_pAimed;
  std::unique_ptr<AMilkSquirtProjectileLauncher> m_pPlain;
  AGUI2TargetArrow m_oArrow;
  AUnitPlayer* m_pPlayer = nullptr;
};

}  // namespace

TEST_F(AGUI2TargetArrowGroupAimTest, RetargetTakesTheNearestAheadKeepsItAndPicksAgainAQuarterSecondAfterLosingIt)
{
  testsupport::TRecordingSound oSound;
  ATargetGroupUnit* pNear = Target(0.0f, 10.0f);
  ATargetGroupUnit* pFar = Target(0.0f, 20.0f);
  // No launcher at all: nothing happens, not even a scan.
  m_oGroup.UpdateRetarget(0.1f);
  EXPECT_EQ(m_oGroup.GetNumSlots(), 0);

  Aim(true);
  m_oGroup.UpdateRetarget(0.1f);
  ASSERT_EQ(m_oGroup.GetNumSlots(), 2);
  EXPECT_EQ(m_pAimed->GetTargetUnit(), pNear);
  EXPECT_EQ(m_oGroup.GetTarget(), pNear);
  EXPECT_EQ(m_oArrow.GetMode(), 0);
  EXPECT_TRUE(PlayerSteer()->HasAimHelp());
  EXPECT_FLOAT_EQ(PlayerSteer()->GetAimPoint().z, 10.0f);
  EXPECT_EQ(oSound.GetNumCuesRequested(), 1);
  // A held target is kept however long the player aims.
  for (int i = 0; i < 10; i++) m_oGroup.UpdateRetarget(0.1f);
  EXPECT_EQ(m_pAimed->GetTargetUnit(), pNear);
  EXPECT_EQ(oSound.GetNumCuesRequested(), 1);

  // The target goes: no aim help, and the next pick a quarter second after
  // the last one.
  Remove(pNear);
  m_oGroup.UpdateRetarget(0.1f);
  EXPECT_EQ(m_pAimed->GetTargetUnit(), nullptr);
  EXPECT_FALSE(PlayerSteer()->HasAimHelp());
  m_oGroup.UpdateRetarget(0.1f);
  EXPECT_EQ(m_pAimed->GetTargetUnit(), nullptr);
  m_oGroup.UpdateRetarget(0.1f);
  EXPECT_EQ(m_pAimed->GetTargetUnit(), pFar);
  EXPECT_EQ(m_oGroup.GetTarget(), pFar);
  EXPECT_EQ(m_oArrow.GetMode(), 0);
  EXPECT_FLOAT_EQ(PlayerSteer()->GetAimPoint().z, 20.0f);
  EXPECT_EQ(oSound.GetNumCuesRequested(), 2);

  // Nothing left in view: the launcher's arrow goes to mode 4.
  Remove(pFar);
  for (int i = 0; i < 3; i++) m_oGroup.UpdateRetarget(0.1f);
  EXPECT_EQ(m_oGroup.GetTarget(), nullptr);
  EXPECT_EQ(m_oArrow.GetMode(), 4);

  // The plain squirt does not aim: the aim help goes, the arrows count down.
  Target(0.0f, 15.0f);
  m_oGroup.UpdateRetarget(1.1f);
  ASSERT_TRUE(PlayerSteer()->HasAimHelp());
  Aim(false);
  m_oGroup.UpdateRetarget(0.5f);
  EXPECT_FALSE(PlayerSteer()->HasAimHelp());
  EXPECT_EQ(m_oGroup.GetTarget(), nullptr);
  EXPECT_FLOAT_EQ(AGUI2TargetArrowGroup::GetActiveTimer(), 3.5f);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AGUI2TargetArrowGroupAimTest, LockOnHoldsItsTargetRetriesEveryHalfSecondAndLetsGoWhenAimingStops)
{
  Aim(true);
  // Nothing in view: no lock, and the next try half a second later.
  m_oGroup.UpdateLockOn(0.1f);
  EXPECT_FALSE(m_oGroup.IsLocked());
  EXPECT_EQ(m_oArrow.GetMode(), 4);
  EXPECT_FALSE(PlayerSteer()->HasAimHelp());
  ATargetGroupUnit* pNear = Target(0.0f, 10.0f);
  m_oGroup.AddTarget(pNear);
  m_oGroup.UpdateLockOn(0.25f);
  EXPECT_FALSE(m_oGroup.IsLocked());
  m_oGroup.UpdateLockOn(0.25f);
  ASSERT_TRUE(m_oGroup.IsLocked());
  EXPECT_EQ(m_pAimed->GetTargetUnit(), pNear);
  EXPECT_EQ(m_oGroup.GetTarget(), pNear);
  EXPECT_EQ(m_oArrow.GetMode(), 0);
  EXPECT_TRUE(PlayerSteer()->HasAimHelp());

  // A better target in view does not break the lock.
  ATargetGroupUnit* pCloser = Target(0.0f, 5.0f);
  m_oGroup.AddTarget(pCloser);
  for (int i = 0; i < 4; i++) m_oGroup.UpdateLockOn(0.5f);
  EXPECT_EQ(m_pAimed->GetTargetUnit(), pNear);
  // The locked target goes: the next one is taken in the same update.
  Remove(pNear);
  m_oGroup.UpdateLockOn(0.1f);
  EXPECT_TRUE(m_oGroup.IsLocked());
  EXPECT_EQ(m_pAimed->GetTargetUnit(), pCloser);
  EXPECT_EQ(m_oGroup.GetTarget(), pCloser);

  Aim(false);
  m_oGroup.UpdateLockOn(0.1f);
  EXPECT_FALSE(m_oGroup.IsLocked());
  EXPECT_FALSE(PlayerSteer()->HasAimHelp());
  EXPECT_EQ(m_oGroup.GetTarget(), nullptr);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

// A target the squirt's arc cannot reach (a body that is no target stands in
// its way) is no pick for the re-targeting update, which takes only what
// its arc can hit, but the lock-on takes it all the same and shows that
// its aim does not hit.
TEST_F(AGUI2TargetArrowGroupAimTest, AnUnreachableTargetIsLeftToTheLockOn)
{
  Aim(true);
  Target(0.0f, 10.0f, false, -1.25f);
  ATargetGroupUnit* pBlocked = Target(0.0f, 20.0f);
  m_oGroup.AddTarget(pBlocked);
  EXPECT_FALSE(m_pAimed->CanHitTarget(pBlocked));
  for (int i = 0; i < 3; i++) m_oGroup.UpdateRetarget(0.25f);
  EXPECT_EQ(m_pAimed->GetTargetUnit(), nullptr);
  EXPECT_EQ(m_oGroup.GetTarget(), nullptr);
  EXPECT_EQ(m_oArrow.GetMode(), 4);

  for (int i = 0; i < 5 && !m_oGroup.IsLocked(); i++) m_oGroup.UpdateLockOn(0.1f);
  ASSERT_TRUE(m_oGroup.IsLocked());
  EXPECT_EQ(m_pAimed->GetTargetUnit(), pBlocked);
  EXPECT_EQ(m_oArrow.GetMode(), 3);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

// A target the screen test lets through whose point maps past an edge of
// the GUI (with no view of its own the renderer maps a point's x and y
// straight onto the 640 x 480 GUI): its arrow's centre stays on the GUI,
// on whichever side it leaves.
TEST_F(AGUI2TargetArrowGroupAimTest, AnArrowsCentreStaysOnTheGUIOnEverySide)
{
  struct Case
  {
    const char* szName;
    TVector4 vAt;
    float fX, fY;
  };
  const Case aCases[] = {
      {"right", TVector4(700.0f, 100.0f, 2000.0f, 1.0f), 640.0f, 100.0f},
      {"bottom", TVector4(100.0f, 520.0f, 2000.0f, 1.0f), 100.0f, 480.0f},
      {"left and top", TVector4(-100.0f, -100.0f, 2000.0f, 1.0f), 0.0f, 0.0f},
      {"inside", TVector4(320.0f, 240.0f, 2000.0f, 1.0f), 320.0f, 240.0f},
  };
  for (const Case& rCase : aCases)
  {
    ATargetGroupUnit* pUnit = Target(rCase.vAt.x, rCase.vAt.z, true, rCase.vAt.y);
    TVector2 vScreen;
    ASSERT_TRUE(m_pRenderer->GetScreenPosition(rCase.vAt, vScreen)) << rCase.szName;
    m_oGroup.AddTarget(pUnit);
    const TINT32 iSlot = m_oGroup.GetNumSlots() - 1;
    ASSERT_EQ(m_oGroup.GetSlot(iSlot).GetUnit(), pUnit) << rCase.szName;
    m_oGroup.UpdateArrows(0.1f, TTRUE);
    EXPECT_FALSE(m_oGroup.GetSlot(iSlot).m_bOffScreen) << rCase.szName;
    TVector2 vCentre;
    m_oGroup.GetSlot(iSlot).m_oArrow.GetCentre(vCentre);
    EXPECT_NEAR(vCentre.x, rCase.fX, 1.0f) << rCase.szName;
    EXPECT_NEAR(vCentre.y, rCase.fY, 1.0f) << rCase.szName;
  }
}
