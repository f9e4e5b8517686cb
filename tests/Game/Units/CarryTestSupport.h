// The carrying and inventory tests: units with models as in UnitModelTest,
// plus the model "carrier" (the test skeleton with a bone "cb_rlocator"),
// the object types "carrier" (named animations "idle_lp" and "putaway")
// and "egg", "apple" and "hat" items, a game clock, and unit types made
// with a steer class and data blocks of the test's choosing.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Game/Units/UnitModelsTestSupport.h"
#include "Helpers/AGameTimeManager.h"

class AAnimatedUnit;

namespace carrytest {

using namespace Vorlen;
using fixtures::PropertyBlock;
using fixtures::PropertyValue;

// A data block of the unit type: key and block.
typedef std::vector<std::pair<std::string, PropertyBlock>> Blocks;

// An object-traits block with a MaxCarry and the extras.
PropertyBlock Traits(int a_iMaxCarry, const PropertyBlock& a_rExtras = PropertyBlock());

class CarryTest : public unitmodels::UnitModelTest
{
protected:
  void SetUp() override;
  void TearDown() override;

  // A unit type of the class and steer (null: the default) drawn by the
  // object type of the model name, with the data blocks.
  AUnitType* MakeTypeWith(const char* a_szName, const char* a_szClass, const char* a_szSteer, const char* a_szModel, const Blocks& a_rBlocks = {});
  // An item type "ACarryableUnit" whose model is the object type of its own
  // name (made here when missing) with the data blocks.
  AUnitType* MakeItemType(const char* a_szName, const Blocks& a_rBlocks = {});
  AAnimatedUnit* SpawnAnimated(AUnitType* a_pType, const TVector4& a_rPosition = TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  // One update of the unit manager.
  void UpdateUnits(TFLOAT a_fDeltaTime = 0.0f);

  std::unique_ptr<AGameTimeManager> m_pTime;
};

}  // namespace carrytest
