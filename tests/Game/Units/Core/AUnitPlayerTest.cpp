// The player's unit: launchers made from its type's data at spawn, their
// selection and the ammunition handed over, and the manual control's flags.
#include "Game/Units/CarryTestSupport.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Render/AShadowManager.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Player/AControlComponentData.h"
#include "Units/Player/AManualPlayerControlComponent.h"
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AMilkComponent.h"
#include "Units/Projectiles/AMilkSquirtProjectileLauncher.h"
#include "Units/Projectiles/APlayerLauncherData.h"
#include "support/TGameServices.h"

using namespace carrytest;

namespace {

// Tests how a player unit gets its launchers from type data at spawn, which one is active, and how
// movement and control switches reach its manual control. Each test builds property blocks,
// SpawnPlayer turns them into a unit type and spawns it, and the results are read back from the
// unit. The milk squirt sits in launcher slot 0 and the aimed squirt in slot 1. The helper here
// leaves out the key of a launcher name passed as null. The barn mini-game switch is global state,
// so the fixture turns it off after each test.
PropertyBlock Launchers(const std::vector<std::string>& a_rEnabled, const char* a_szPrimary, const char* a_szSecondary)
{
  PropertyBlock oData;
  oData.Add("EnabledLaunchers", PropertyValue::Strings(a_rEnabled));
  if (a_szPrimary) oData.Add("PrimaryLauncher", PropertyValue::String(a_szPrimary));
  if (a_szSecondary) oData.Add("SecondaryLauncher", PropertyValue::String(a_szSecondary));
  return oData;
}

class PlayerUnits : public CarryTest
{
protected:
  void SetUp() override
  {
    CarryTest::SetUp();
    // Type data refers to classes by name only. Taking each class here makes sure it is part of
    // the program, and the lookup stops the test early if its name is not registered.
    for (const TClass* pClass : {&TGetClass(AUnitPlayer), &TGetClass(APlayerLauncherData), &TGetClass(AMilkComponent),
                                 &TGetClass(AAimedSquirtProjectileLauncher), &TGetClass(AManualPlayerControlComponent), &TGetClass(AControlComponentData)})
      ASSERT_NE(TClass::Find(pClass->GetName(), TNULL), nullptr);
    testsupport::TGameServices::Set();
  }
  void TearDown() override
  {
    // Taken down in the reverse order of SetUp. The mini-game switch is reset here too, because a
    // failed ASSERT would leave a test before its own reset.
    testsupport::TGameServices::Clear();
    AGameLoader::SetBarnExploreMiniGame(TFALSE);
    CarryTest::TearDown();
  }

  AUnitPlayer* SpawnPlayer(const char* a_szName, const Blocks& a_rBlocks)
  {
    AUnitType* pType = MakeTypeWith(a_szName, "AUnitPlayer", nullptr, "carrier", a_rBlocks);
    // Null when the type could not be made, so callers check before use. The cast relies on the
    // type having been built with the class AUnitPlayer just above.
    return pType ? static_cast<AUnitPlayer*>(Spawn(pType)) : nullptr;
  }
};

TEST_F(PlayerUnits, LaunchersComeFromTheTypesDataAndThePrimaryIsActive)
{
  PropertyBlock oMilk;
  // These values are read back from the launcher below. The angle is given in degrees and kept in
  // radians: 90 becomes 1.5707964.
  oMilk.Add("milkrechargerate", PropertyValue::Float(2.0f)).Add("milkfiredelay", PropertyValue::Float(0.25f));
  oMilk.Add("milkmaxammo", PropertyValue::Int(12)).Add("milkfirespeed", PropertyValue::Float(30.0f));
  oMilk.Add("milkverticalangle", PropertyValue::Float(90.0f));
  AUnitPlayer* pPlayer = SpawnPlayer("farmer", {{"APlayerLauncherData", Launchers({"AMilkSquirtProjectileLauncher", "AAimedSquirtProjectileLauncher"},
                                                                                  "AMilkSquirtProjectileLauncher", "AAimedSquirtProjectileLauncher")},
                                                {"AMilkComponent", oMilk}});
  ASSERT_NE(pPlayer, nullptr);
  // A player is not entered in the unit hash, although its components are updated.
  EXPECT_FALSE(pPlayer->GetFlags() & AUnit::STATE_HASHED);
  EXPECT_TRUE(pPlayer->GetFlags() & AUnit::STATE_UPDATE_COMPONENTS);
  EXPECT_EQ(pPlayer->GetUserValue(), 1.0f);

  AMilkSquirtProjectileLauncher* pSquirt = static_cast<AMilkSquirtProjectileLauncher*>(pPlayer->GetLauncher(0));
  ASSERT_NE(pSquirt, nullptr);
  ASSERT_TRUE(pPlayer->GetLauncher(1) && pPlayer->GetLauncher(1)->IsA(&TGetClass(AAimedSquirtProjectileLauncher)));
  EXPECT_EQ(pPlayer->GetActiveLauncher(), pSquirt);
  EXPECT_EQ(pSquirt->GetOwnerUnit(), pPlayer);
  EXPECT_EQ(pSquirt->GetFireDelay(), 0.25f);
  EXPECT_EQ(pSquirt->GetFireSpeed(), 30.0f);
  EXPECT_NEAR(pSquirt->GetVerticalAngle(), 1.5707964f, 1e-6f);
  EXPECT_EQ(pSquirt->GetAmmo()->GetMaxAmount(), 12);
  // The ammunition starts full, at the maximum of 12 from the data.
  EXPECT_EQ(pSquirt->GetAmmo()->GetAmount(), 12.0f);
  EXPECT_EQ(pSquirt->GetAmmo()->GetRechargeRate(), 2.0f);
  EXPECT_EQ(pPlayer->GetSecondaryLauncher(), pPlayer->GetLauncher(1));

  // Switching hands the ammunition over; the old launcher is deactivated
  // (its fire timer back at the delay), the new one activated (the aimed
  // squirt's speed). The unit's own update leaves the active launcher to
  // its owner.
  ALaunchAmmo oThrown;
  // The launchers keep the address of this local object. The unit is despawned at the end of the
  // test, before the object goes out of scope.
  pSquirt->SetUnitAmmo(&oThrown);
  pPlayer->UpdateComponents(0.5f);
  EXPECT_EQ(pSquirt->GetFireTimer(), 0.25f);
  // Only the launcher's own update moves the timer, from 0.25 to 0.75. The reset to 0.25 after the
  // switch can therefore be told from a timer that never moved.
  pSquirt->Update(0.5f);
  EXPECT_NEAR(pSquirt->GetFireTimer(), 0.75f, 1e-6f);
  // TTRUE asks for the secondary launcher, which is slot 1 here.
  pPlayer->SelectDefaultLauncher(TTRUE);
  AProjectileLauncher* pAimed = pPlayer->GetLauncher(1);
  EXPECT_EQ(pPlayer->GetActiveLauncher(), pAimed);
  // Both launchers now point at the same ammunition object; nothing is copied or refilled by the
  // switch.
  EXPECT_EQ(pAimed->GetAmmo(), pSquirt->GetAmmo());
  EXPECT_EQ(pAimed->GetUnitAmmo(), &oThrown);
  EXPECT_EQ(pSquirt->GetFireTimer(), 0.25f);
  EXPECT_EQ(pAimed->GetLaunchSpeed(), 20.0f);

  // Index 2 does nothing; -1 deactivates; a foreign launcher may be active.
  pPlayer->SelectLauncher(2, TTRUE);
  EXPECT_EQ(pPlayer->GetActiveLauncher(), pAimed);
  pPlayer->UpdateComponents(0.5f);
  pPlayer->SelectLauncher(-1, TTRUE);
  EXPECT_EQ(pPlayer->GetActiveLauncher(), nullptr);
  // Deactivation puts the fire timer back to the launcher's own delay, also when no other launcher
  // takes over.
  EXPECT_EQ(pAimed->GetFireTimer(), pAimed->GetFireDelay());
  AMilkSquirtProjectileLauncher oForeign;
  // A launcher outside both slots can be set directly, and the unit becomes its owner. It is a
  // local object, so it is replaced by pSquirt before the test ends.
  pPlayer->SetActiveLauncher(&oForeign, TFALSE);
  EXPECT_EQ(pPlayer->GetActiveLauncher(), &oForeign);
  EXPECT_EQ(oForeign.GetOwnerUnit(), pPlayer);
  pPlayer->UpdateComponents(0.5f);
  pPlayer->SetActiveLauncher(pSquirt, TFALSE);
  EXPECT_EQ(oForeign.GetFireTimer(), 1.0f);

  // Despawn: the launchers go, and no pointer to them is kept.
  m_pUnits->DestroyUnit(pPlayer);
  // The launchers are dropped during DestroyUnit itself, while the unit's memory stays until
  // marked units are deleted; that is why pPlayer can still be read here.
  EXPECT_EQ(pPlayer->GetLauncher(0), nullptr);
  EXPECT_EQ(pPlayer->GetActiveLauncher(), nullptr);
}

TEST_F(PlayerUnits, NoDataOrTheBarnGameGivesNoLaunchers)
{
  AUnitPlayer* pPlain = SpawnPlayer("plain", {});
  ASSERT_NE(pPlain, nullptr);
  EXPECT_EQ(pPlain->GetLauncher(0), nullptr);
  EXPECT_EQ(pPlain->GetPrimaryLauncherIndex(), -1);
  // With the index at -1 there is nothing to select, and the call leaves the unit without an
  // active launcher.
  pPlain->SelectDefaultLauncher(TFALSE);
  EXPECT_EQ(pPlain->GetActiveLauncher(), nullptr);

  // The switch has to be on before the spawn, because that is when launchers are made. The data
  // would otherwise fill slot 0.
  AGameLoader::SetBarnExploreMiniGame(TTRUE);
  AUnitPlayer* pBarn = SpawnPlayer("barn", {{"APlayerLauncherData", Launchers({"AMilkSquirtProjectileLauncher"}, "AMilkSquirtProjectileLauncher", nullptr)}});
  EXPECT_EQ(pBarn->GetLauncher(0), nullptr);
  EXPECT_EQ(pBarn->GetSecondaryLauncher(), nullptr);
  AGameLoader::SetBarnExploreMiniGame(TFALSE);

  // A primary index whose launcher is not enabled selects nothing.
  AUnitPlayer* pOdd = SpawnPlayer("odd", {{"APlayerLauncherData", Launchers({"AAimedSquirtProjectileLauncher"}, "AMilkSquirtProjectileLauncher",
                                                                            "AAimedSquirtProjectileLauncher")}});
  // The slots are fixed by launcher class: the aimed squirt stays in slot 1 even though slot 0 is
  // empty.
  EXPECT_EQ(pOdd->GetLauncher(0), nullptr);
  ASSERT_NE(pOdd->GetLauncher(1), nullptr);
  EXPECT_EQ(pOdd->GetPrimaryLauncherIndex(), -1);
  EXPECT_EQ(pOdd->GetActiveLauncher(), nullptr);
  // The secondary index is still valid, so asking for it works although the primary selected
  // nothing.
  pOdd->SelectDefaultLauncher(TTRUE);
  EXPECT_EQ(pOdd->GetActiveLauncher(), pOdd->GetLauncher(1));
}

TEST_F(PlayerUnits, MovementAndControlFlagsReachTheManualControl)
{
  PropertyBlock oControl;
  // The control data names the component class to create, and the spawned unit is then asked for
  // exactly that component.
  oControl.Add("type", PropertyValue::String("AManualPlayerControlComponent"));
  AUnitPlayer* pPlayer = SpawnPlayer("walker", {{"AControlComponentData", oControl}});
  AManualPlayerControlComponent* pControl = pPlayer->GetComponent<AManualPlayerControlComponent>();
  ASSERT_NE(pControl, nullptr);
  TVector4 vForward;
  pControl->GetForwardDirection(vForward);
  EXPECT_TRUE(vForward.IsEqual(TVector4::VEC_POSZ)) << "world +Z whatever the camera";

  // The return value is the earlier state: movement was on after spawning. Switching it off also
  // stops input and jumping, but leaves the control's own movement flag set.
  EXPECT_TRUE(pPlayer->SetMovement(TFALSE));
  EXPECT_FALSE(pControl->IsInputEnabled());
  EXPECT_FALSE(pControl->IsJumpEnabled());
  EXPECT_TRUE(pControl->IsMovementEnabled());
  EXPECT_FALSE(pPlayer->GetFlags() & AUnit::STATE_MOVEMENT);
  // Unlike SetMovement, this call changes all three of the control's flags together, in both
  // directions.
  pPlayer->SetControlFlags(TFALSE);
  EXPECT_FALSE(pControl->IsMovementEnabled());
  pPlayer->SetControlFlags(TTRUE);
  EXPECT_TRUE(pControl->IsMovementEnabled() && pControl->IsInputEnabled() && pControl->IsJumpEnabled());
  // Disabled: the components stop and the control takes no input.
  pPlayer->SetEnabled(TFALSE);
  EXPECT_FALSE(pPlayer->GetFlags() & AUnit::STATE_UPDATE_COMPONENTS);
  EXPECT_FALSE(pControl->IsInputEnabled());
  pPlayer->SetEnabled(TTRUE);
  EXPECT_TRUE(pPlayer->GetFlags() & AUnit::STATE_UPDATE_COMPONENTS);
  EXPECT_TRUE(pControl->IsInputEnabled());
  pPlayer->SetUserValue(0.5f);
  EXPECT_EQ(pPlayer->GetUserValue(), 0.5f);
  pPlayer->SetLandMode(TTRUE);
  EXPECT_TRUE(pPlayer->IsVisible()) << "without a model swap nothing changes";
}

}  // namespace
