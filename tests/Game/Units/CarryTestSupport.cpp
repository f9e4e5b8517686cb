/*
 * Builds unit types out of in-memory property blocks and runs them through the real unit manager,
 * so that carrying can be tested without data files of its own. SetUp adds a carrier model, its
 * object type, a game clock and the game services to the base fixture, and TearDown takes them
 * down in reverse. MakeItemType prepares an object type and passes on to MakeTypeWith, whose
 * result the spawn helpers take.
 */
#include "Game/Units/CarryTestSupport.h"

#include "Animation/AAnimatableObjectManager.h"
#include "Game/Animation/AnimationTestSupport.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/ACarryableUnit.h"
#include "Units/Core/AMovableUnit.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AUnitManager.h"
#include "support/TGameServices.h"

namespace carrytest {

// The extras go in after MaxCarry, so an extra with that same key stands second instead of
// replacing it.
PropertyBlock Traits(int a_iMaxCarry, const PropertyBlock& a_rExtras)
{
  PropertyBlock oTraits;
  oTraits.Add("MaxCarry", PropertyValue::Int(a_iMaxCarry));
  for (const auto& rProperty : a_rExtras.oProperties) oTraits.oProperties.push_back(rProperty);
  return oTraits;
}

void CarryTest::SetUp()
{
  UnitModelTest::SetUp();
  // The classes the types name, and so linked into the program.
  ASSERT_NE(TClass::Find(TGetClass(ACarryableUnit).GetName(), TNULL), nullptr);
  ASSERT_NE(TClass::Find(TGetClass(AMovableUnit).GetName(), TNULL), nullptr);
  assettest::WriteModel("data/models/carrier.kvz", animtest::TestModelWith({}, {"cb_rlocator"}));
  PropertyBlock oSet;
  oSet.Add("Name", PropertyValue::String("carry"));
  oSet.Add("NamedAnimation", PropertyValue::Block(animtest::Anim("idle_lp", "Idle")));
  oSet.Add("NamedAnimation", PropertyValue::Block(animtest::Anim("putaway", "Wave")));
  PropertyBlock oCarrier;
  oCarrier.Add("Model", PropertyValue::String("carrier")).Add("NamedAnimationSet", PropertyValue::Block(oSet));
  ASSERT_NE(MakeType("carrier", oCarrier), nullptr);
  m_pTime = std::make_unique<AGameTimeManager>();
  testsupport::TGameServices::Set();
}

void CarryTest::TearDown()
{
  testsupport::TGameServices::Clear();
  m_pTime.reset();
  UnitModelTest::TearDown();
}

// The given blocks become siblings of "Unit" and "Animations". A null steer leaves the key out,
// and a block that fails to load gives a null type.
AUnitType* CarryTest::MakeTypeWith(const char* a_szName, const char* a_szClass, const char* a_szSteer, const char* a_szModel, const Blocks& a_rBlocks)
{
  PropertyBlock oUnit;
  oUnit.Add("Name", PropertyValue::String(a_szName)).Add("TClass", PropertyValue::String(a_szClass));
  if (a_szSteer) oUnit.Add("Steer", PropertyValue::String(a_szSteer));
  PropertyBlock oType;
  oType.Add("Unit", PropertyValue::Block(oUnit));
  oType.Add("Animations", PropertyValue::Block(PropertyBlock().Add("Models", PropertyValue::Strings({a_szModel}))));
  for (const auto& rBlock : a_rBlocks) oType.Add(rBlock.first, PropertyValue::Block(rBlock.second));
  const PBProperties* pBlock = Load(oType);
  return pBlock ? m_pUnits->GetUnitFactory()->AddUnitType(a_szName, pBlock) : nullptr;
}

AUnitType* CarryTest::MakeItemType(const char* a_szName, const Blocks& a_rBlocks)
{
  // An object type already registered under the name is kept, so a test can supply its own model
  // first.
  if (!m_pObjects->FindAnimatableObjectType(TPString8(a_szName))) MakeType(a_szName, PropertyBlock().Add("Model", PropertyValue::String("cow")));
  return MakeTypeWith(a_szName, "ACarryableUnit", nullptr, a_szName, a_rBlocks);
}

AAnimatedUnit* CarryTest::SpawnAnimated(AUnitType* a_pType, const TVector4& a_rPosition)
{
  // The cast is unchecked: the type's class must derive from AAnimatedUnit.
  return static_cast<AAnimatedUnit*>(Spawn(a_pType, a_rPosition));
}

void CarryTest::UpdateUnits(TFLOAT a_fDeltaTime)
{
  m_pUnits->OnUpdate(a_fDeltaTime);
}

}  // namespace carrytest
