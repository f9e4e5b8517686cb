// The hiding of the farm's named characters for a scene, with animated
// units.
#include <gtest/gtest.h>

#include "Game/Units/CarryTestSupport.h"
#include "Helpers/ASimTruck.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitNameManager.h"

using namespace Vorlen;

namespace {

// Hides and restores three named characters through the truck's static state, which the fixture
// allocates itself instead of creating a whole truck. The mask built on hiding decides who is
// shown again on restoring.
class SimTruckHiding : public carrytest::CarryTest
{
protected:
  void SetUp() override
  {
    CarryTest::SetUp();
    m_pNames = std::make_unique<AUnitNameManager>();
    AUnitType* pType = MakeTypeWith("villager", "AMovableUnit", nullptr, "carrier");
    ASSERT_NE(pType, nullptr);
    for (int i = 0; i < 3; i++)
    {
      m_apCharacters[i] = SpawnAnimated(pType, TVector4(float(i), 0.0f, 0.0f, 1.0f));
      ASSERT_NE(m_apCharacters[i], nullptr);
      // The characters take names 0, 5 and 10 of the table, and those indices are their bits in
      // the hidden mask.
      m_pNames->SetUnitName(TPString8(ASimTruck::ms_aszCharacterNames[i * 5]), m_apCharacters[i]->GetId());
    }
    ASimTruck::ms_pState = new ASimTruck::State;
  }
  void TearDown() override
  {
    delete ASimTruck::ms_pState;
    ASimTruck::ms_pState = nullptr;
    m_pNames.reset();
    CarryTest::TearDown();
  }

  std::unique_ptr<AUnitNameManager> m_pNames;
  AAnimatedUnit* m_apCharacters[3] = {};
};

TEST_F(SimTruckHiding, RestoringShowsExactlyThoseThatWereShown)
{
  m_apCharacters[1]->SetVisible(TFALSE);
  ASimTruck::SetCharactersHidden(TTRUE);
  for (AAnimatedUnit* pUnit : m_apCharacters) EXPECT_FALSE(pUnit->IsVisible());
  // Character 1 was already hidden, so its bit 5 stays clear.
  EXPECT_EQ(ASimTruck::ms_pState->m_uiHiddenMask, (1u << 0) | (1u << 10));
  // Hiding again changes nothing; one shown meanwhile is hidden again.
  ASimTruck::SetCharactersHidden(TTRUE);
  // A mask rebuilt now, with everyone hidden, would be empty and restoring would show nobody.
  EXPECT_EQ(ASimTruck::ms_pState->m_uiHiddenMask, (1u << 0) | (1u << 10));
  m_apCharacters[1]->SetVisible(TTRUE);
  ASimTruck::SetCharactersHidden(TFALSE);
  EXPECT_TRUE(m_apCharacters[0]->IsVisible());
  EXPECT_FALSE(m_apCharacters[1]->IsVisible());
  EXPECT_TRUE(m_apCharacters[2]->IsVisible());
  EXPECT_FALSE(ASimTruck::ms_pState->m_bCharactersHidden);
  // Restoring twice restores once.
  m_apCharacters[0]->SetVisible(TFALSE);
  ASimTruck::SetCharactersHidden(TFALSE);
  // Applying the mask a second time would show character 0 again, as its bit was set.
  EXPECT_FALSE(m_apCharacters[0]->IsVisible());
}

}  // namespace
