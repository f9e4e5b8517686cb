// The bike's control component: the commands of a frame folded into the
// bike steer's input, the bell and the tricks, and the pickup scan with its
// timing and what it leaves alone.
#include "Game/Units/CarryTestSupport.h"
#include "Helpers/ABikeManager.h"
#include "support/TBikeRideState.h"
#include "Input/TInputInterface.h"
#include "UnitMovement/Steering/ABikeSteer.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Player/ABikeControlComponent.h"
#include "Units/Core/ACarryableUnitHelper.h"
#include "Units/Player/AControlComponentManager.h"
#include "Units/Core/AUnitManager.h"
#include "support/TGameClock.h"
#include "support/TGameServices.h"

using namespace carrytest;

namespace {

typedef TInputInterface::InputEvent Event;

class BikeControl : public CarryTest
{
protected:
  void SetUp() override
  {
    CarryTest::SetUp();
    ASSERT_NE(TClass::Find(TGetClass(ABikeControlComponent).GetName(), TNULL), nullptr);
    ASSERT_NE(TClass::Find(TGetClass(ABikeSteer).GetName(), TNULL), nullptr);
    m_pRider = SpawnAnimated(MakeTypeWith("rider", "AMovableUnit", "ABikeSteer", "carrier"));
    ASSERT_NE(m_pRider, nullptr);
    m_pSteer = static_cast<ABikeSteer*>(m_pRider->GetSteer());
    ASSERT_TRUE(m_pSteer->IsA(&TGetClass(ABikeSteer)));
    m_pControl = static_cast<ABikeControlComponent*>(
        AControlComponentManager::GetSingleton()->CreateComponent(&TGetClass(ABikeControlComponent), nullptr));
    ASSERT_NE(m_pControl, nullptr);
    m_pRider->AddComponent(m_pControl);
    m_pControl->SetEnabled(TTRUE);
    testsupport::TGameServices::Set();
  }

  void Press(AInputCommand a_eCommand, TInputInterface::EVENT_TYPE a_eType = TInputInterface::EVENT_TYPE_DOWN)
  {
    Event oEvent(nullptr, 0, a_eType);
    EXPECT_TRUE(m_pControl->ProcessCommand(a_eCommand, &oEvent));
  }
  // One update; the input the steer got.
  TVector4 Frame(TFLOAT a_fDeltaTime = 0.0f)
  {
    m_pControl->Update(a_fDeltaTime);
    return m_pSteer->GetBikeInput();
  }

  AAnimatedUnit* m_pRider = nullptr;
  ABikeSteer* m_pSteer = nullptr;
  ABikeControlComponent* m_pControl = nullptr;
};

TEST_F(BikeControl, ACommandsFrameBecomesOneClampedInput)
{
  Press(AInputCommand_Left);
  Press(AInputCommand_Right);
  Press(AInputCommand_Forward);
  TVector4 vInput = Frame();
  EXPECT_EQ(vInput.x, 0.0f) << "left and right cancel";
  EXPECT_EQ(vInput.y, 1.0f);

  // An analogue 0.8 with Right: 1.8 before the clamp, 1.0 after.
  Event oMove(nullptr, 0, TInputInterface::EVENT_TYPE_POSITION, 0.8f, 0.5f);
  EXPECT_TRUE(m_pControl->ProcessCommand(AInputCommand_Move, &oMove));
  EXPECT_EQ(m_pControl->GetInput().x, 0.8f);
  EXPECT_EQ(m_pControl->GetInput().y, -0.5f);
  Press(AInputCommand_Right);
  EXPECT_FLOAT_EQ(m_pControl->GetInput().x, 1.8f);
  vInput = Frame();
  EXPECT_EQ(vInput.x, 1.0f);
  EXPECT_EQ(vInput.y, -0.5f);
  EXPECT_EQ(m_pControl->GetInput().x, 0.0f) << "cleared after each update";

  // Two jump presses count; a held key's repeats do not.
  Press(AInputCommand_Jump);
  Press(AInputCommand_Jump);
  Press(AInputCommand_Jump, TInputInterface::EVENT_TYPE_REPEAT);
  EXPECT_EQ(Frame().w, 2.0f);
  Event oOther(nullptr, 0, TInputInterface::EVENT_TYPE_DOWN);
  EXPECT_FALSE(m_pControl->ProcessCommand(AInputCommand_Shoot, &oOther));

  // Leaving is asked of the bike manager, which keeps it only while riding.
  testsupport::TBikeRideState oBikes;
  oBikes.SetPlayerUnit(m_pRider);
  oBikes.SetActive(TTRUE);
  oBikes.SetState(2);
  Press(AInputCommand_Leave);
  EXPECT_FALSE(oBikes.IsDismountRequested());
  oBikes.SetState(3);
  Press(AInputCommand_Leave);
  EXPECT_TRUE(oBikes.IsDismountRequested());
  oBikes.SetActive(TFALSE);
}

TEST_F(BikeControl, TheBoostDoublesOnlyAPositiveThrottle)
{
  Press(AInputCommand_Trick1);
  EXPECT_EQ(Frame().z, 2.0f);
  Press(AInputCommand_Trick1, TInputInterface::EVENT_TYPE_REPEAT);
  Press(AInputCommand_Brake);
  EXPECT_EQ(Frame().z, -1.0f) << "a brake after the boost wins";
  Press(AInputCommand_Accelerator);
  EXPECT_EQ(Frame().z, 2.0f) << "still held";
  Press(AInputCommand_Trick1, TInputInterface::EVENT_TYPE_UP);
  Press(AInputCommand_Accelerator);
  EXPECT_EQ(Frame().z, 1.0f);

  // Disabling ends the boost without a release.
  Press(AInputCommand_Trick1);
  m_pControl->SetEnabled(TFALSE);
  EXPECT_FALSE(m_pControl->IsBoostHeld());
  m_pControl->SetEnabled(TTRUE);
  Press(AInputCommand_Accelerator);
  EXPECT_EQ(Frame().z, 1.0f);
}

TEST_F(BikeControl, TricksAndTheBell)
{
  EXPECT_EQ(m_pSteer->GetBellCooldown(), 0.0f);
  Frame();
  EXPECT_EQ(m_pSteer->GetBellCooldown(), 0.0f) << "no ring without a request";
  Press(AInputCommand_Bell);
  Frame();
  EXPECT_GT(m_pSteer->GetBellCooldown(), 0.0f) << "rung";

  // No ground below: the bike is in the air, where tricks may start.
  ASSERT_TRUE(m_pSteer->CanStartTrick());
  Press(AInputCommand_Trick3);
  Frame();
  EXPECT_TRUE(m_pSteer->IsTrickHeld());
  EXPECT_EQ(m_pSteer->GetTrickKind(), 0);

  // Both tricks: kind 2; trick 4 alone: kind 1; no request: off.
  Press(AInputCommand_Trick3, TInputInterface::EVENT_TYPE_REPEAT);
  Press(AInputCommand_Trick4, TInputInterface::EVENT_TYPE_REPEAT);
  Frame();
  EXPECT_EQ(m_pSteer->GetTrickKind(), 2);
  Press(AInputCommand_Trick3, TInputInterface::EVENT_TYPE_UP);
  Press(AInputCommand_Trick4, TInputInterface::EVENT_TYPE_REPEAT);
  Frame();
  EXPECT_EQ(m_pSteer->GetTrickKind(), 1);
  Frame();
  EXPECT_FALSE(m_pSteer->IsTrickHeld());
}

TEST_F(BikeControl, PickupsAreScannedAfterFiveSecondsThenEveryTenth)
{
  PropertyBlock oAuto;
  oAuto.Add("AutoPickup", PropertyValue::Bool(true));
  MakeItemType("buck_1", {{"AObjectTraits", Traits(1, oAuto)}});
  AUnitType* pFlying = MakeTypeWith("pie", "AMovableUnit", "AThrowItemSteer", "pie", {{"AObjectTraits", Traits(1, oAuto)}});
  MakeType("pie", PropertyBlock().Add("Model", PropertyValue::String("cow")));
  MakeItemType("stone", {{"AObjectTraits", Traits(1)}});
  auto Near = [this](const char* a_szType, float a_fX) {
    return m_pUnits->SpawnUnitByNameAt(a_szType, TVector4(a_fX, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 1.0f));
  };
  auto Presented = [](AUnit* a_pUnit) { return (a_pUnit->GetFlags() & AUnit::STATE_HIDDEN) != 0; };
  AUnit* pBuck = Near("buck_1", 1.0f);
  AUnit* pStone = Near("stone", 0.5f);
  AUnit* pFar = Near("buck_1", 20.0f);
  AUnit* pThrown = Spawn(pFlying, TVector4(0.5f, 0.0f, 0.5f, 1.0f));
  AUnit* pResting = Spawn(pFlying, TVector4(-0.5f, 0.0f, 0.5f, 1.0f));
  pThrown->GetSteer()->SetVelocity(TVector4(0.0f, -3.0f, 1.0f, 0.0f));
  ASSERT_FALSE(static_cast<AThrowItemSteer*>(pThrown->GetSteer())->IsAtRest());
  UpdateUnits();  // into the unit hash
  testsupport::TGameClock::SetTotalTime(*m_pTime, 1.0f);  // past the fresh units' pick-up deadline of 0

  for (int i = 0; i < 10; i++) Frame(0.5f);
  EXPECT_FALSE(Presented(pBuck)) << "five seconds, not more";
  Frame(0.05f);
  EXPECT_TRUE(Presented(pBuck));
  EXPECT_TRUE(Presented(pResting));
  EXPECT_FALSE(Presented(pStone)) << "no AutoPickup";
  EXPECT_FALSE(Presented(pFar));
  EXPECT_FALSE(Presented(pThrown)) << "not caught in flight";
  EXPECT_FLOAT_EQ(m_pControl->GetPickupTimer(), 0.1f);

  // The next scan: 0.1 s later; a unit whose pick-up delay runs is left.
  AUnit* pDropped = Near("buck_1", -1.0f);
  pDropped->GetCarryableHelper()->SetPickupDelay(3.0f);
  AUnit* pLate = Near("buck_1", 0.2f);
  UpdateUnits();
  Frame(0.06f);
  EXPECT_FALSE(Presented(pLate));
  Frame(0.06f);
  EXPECT_TRUE(Presented(pLate));
  EXPECT_FALSE(Presented(pDropped));
}

}  // namespace
