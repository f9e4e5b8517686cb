// The target arrow group over units of the world: which units it tracks,
// how it ranks and walks its candidates, the lock-on sound, and the timers
// after aiming stops.
#include <gtest/gtest.h>

#include "Game/Units/InteractionServicesSupport.h"
#include "Game/Units/UnitsTestSupport.h"
#include "GUI/AGUI2TargetArrowGroup.h"
#include "GUI/T2GUIElement.h"
#include "Units/AUnitManager.h"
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

  ATargetGroupUnit* Target(float a_fX, float a_fZ, bool a_bMarked = true)
  {
    ATargetGroupUnit* pUnit = static_cast<ATargetGroupUnit*>(Spawn("target", unitstest::Point(a_fX, 0.0f, a_fZ)));
    pUnit->Mark(a_bMarked);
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
