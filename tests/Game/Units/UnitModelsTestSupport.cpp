/*
 * Builds and takes down the surroundings in which units with models are spawned, and makes their
 * types and units. SetUp loads two animatable-object types, creates the pools and managers and
 * then the unit manager, and publishes the game services last. A test then passes the result of
 * MakeUnitType to Spawn, and both work through that unit manager. TearDown goes backwards through
 * the same chain, so the units go while the managers are still there.
 */
#include "Game/Units/UnitModelsTestSupport.h"

#include "Animation/AAnimatableObjectManager.h"
#include "Cameras/ACameraManager.h"
#include "FX/AAniEffectManager.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "Render/AShadowManager.h"
#include "UnitMovement/Steering/AKinematicsPool.h"
#include "UnitMovement/Steering/ASteerPool.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AUnitManager.h"
#include "support/TGameServices.h"

namespace unitmodels {

void UnitModelTest::SetUp()
{
  ObjectTest::SetUp();
  WriteModelFiles();
  // Classes initialised meanwhile (unit classes, script tables) are taken down with the test.
  m_pClasses = std::make_unique<testsupport::TClassInitialisationScope>(&TGetClass(TObject));
  PropertyBlock oSet;
  oSet.Add("Name", PropertyValue::String("farm"));
  // Both animations are added under the same key, so a block holds a list of entries in which keys
  // may repeat.
  oSet.Add("NamedAnimation", PropertyValue::Block(animtest::Anim("wave", "Wave")));
  oSet.Add("NamedAnimation", PropertyValue::Block(animtest::Anim("idle_lp", "Idle")));
  PropertyBlock oCow;
  oCow.Add("Model", PropertyValue::String("cow")).Add("NamedAnimationSet", PropertyValue::Block(oSet));
  m_pCowType = MakeType("cowtype", oCow);
  // Shares the cow's model but has no named animation set.
  m_pHatType = MakeType("hat", PropertyBlock().Add("Model", PropertyValue::String("cow")));
  ASSERT_NE(m_pCowType, nullptr);
  ASSERT_NE(m_pHatType, nullptr);

  m_pSteers = std::make_unique<ASteerPool>();
  m_pKinematics = std::make_unique<AKinematicsPool>();
  m_pShadows = std::make_unique<AShadowManager>();
  m_pCameras = std::make_unique<ACameraManager>();
  m_pSequences = std::make_unique<ASSeqController>();
  m_pEffects = std::make_unique<AAniEffectManager>();
  m_pParticles = std::make_unique<AParticleEffectManager>();
  // Held by a plain pointer and deleted by hand in TearDown. If an assertion above ends SetUp
  // early it is still null, which TearDown's delete accepts.
  m_pUnits = new AUnitManager;
  m_pUnits->Create();
  testsupport::TGameServices::Set();
}

void UnitModelTest::TearDown()
{
  testsupport::TGameServices::Clear();
  delete m_pUnits;
  m_pUnits = nullptr;
  m_pParticles.reset();
  m_pEffects.reset();
  m_pSequences.reset();
  m_pCameras.reset();
  m_pShadows.reset();
  m_pKinematics.reset();
  m_pSteers.reset();
  m_pClasses.reset();
  // Counted after the managers are gone, so asserts raised while they are destroyed fail the test
  // too.
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
  ObjectTest::TearDown();
}

// The name goes both into the "Unit" block and to the factory as the key. Without models the
// "Animations" block is left out altogether. Gives null when the block does not load.
AUnitType* UnitModelTest::MakeUnitType(const char* a_szName, const char* a_szClass, const std::vector<std::string>& a_rModels,
                                       const std::vector<std::pair<std::string, PropertyBlock>>& a_rExtra)
{
  PropertyBlock oUnit;
  oUnit.Add("Name", PropertyValue::String(a_szName)).Add("TClass", PropertyValue::String(a_szClass));
  PropertyBlock oType;
  oType.Add("Unit", PropertyValue::Block(oUnit));
  if (!a_rModels.empty()) oType.Add("Animations", PropertyValue::Block(PropertyBlock().Add("Models", PropertyValue::Strings(a_rModels))));
  for (const auto& rExtra : a_rExtra) oType.Add(rExtra.first, PropertyValue::Block(rExtra.second));
  const PBProperties* pBlock = Load(oType);
  return pBlock ? m_pUnits->GetUnitFactory()->AddUnitType(a_szName, pBlock) : nullptr;
}

AUnit* UnitModelTest::Spawn(AUnitType* a_pType, const TVector4& a_rPosition, TINT32 a_iModelIndex)
{
  AUnitSpawnParams oParams(a_rPosition, TVector4(0.0f, 0.0f, 1.0f, 1.0f), 0, a_iModelIndex, -1, TTRUE);
  AUnit* pUnit = m_pUnits->SpawnUnit(a_pType, oParams);
  // EXPECT is used because ASSERT cannot stand in a function that returns a value. A failed spawn
  // is therefore reported but still returns null to the test.
  EXPECT_NE(pUnit, nullptr);
  return pUnit;
}

}  // namespace unitmodels
