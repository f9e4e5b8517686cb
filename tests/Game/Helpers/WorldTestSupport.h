// Shared by the static world's tests: the asset tests' engine with the game
// clock, the random source and the regrowth data file of the test, and
// locator lists built from locator descriptions.
#pragma once

#include <string>
#include <vector>

#include "Fixtures/RegrowthWriter.h"
#include "Fixtures/TerrainWriter.h"
#include "Game/Assets/AssetTestSupport.h"

class ACollisionManager;
class AGameTimeManager;
class ARandom;
class ARegrowthManager;
class ATerrainLocatorList;

namespace worldtest {

using namespace Vorlen;

// A locator at a world point (x, y, z), with its parameter and flag bytes.
fixtures::TerrainLocator WorldLocator(const std::string& a_rName, float a_fX, float a_fY, float a_fZ, uint8_t a_uiParameter = 5, uint8_t a_uiFlags = 0);

class WorldTest : public assettest::AssetTest
{
protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the regrowth file and makes the manager (active, collision
  // entries on, as the game's start and level load do).
  ARegrowthManager* MakeRegrowth(const fixtures::RegrowthFile& a_rFile, bool a_bActivate = true);
  // A list of the locators in one group "undefined"; the test deletes it.
  ATerrainLocatorList* MakeList(const std::vector<fixtures::TerrainLocator>& a_rLocators, bool a_bGroups = true);
  void SetTime(TFLOAT a_fTime);

  ACollisionManager* m_pCollision = nullptr;
  AGameTimeManager* m_pTime = nullptr;
  ARandom* m_pRandom = nullptr;
  ARegrowthManager* m_pRegrowth = nullptr;
  int m_iLists = 0;
};

}  // namespace worldtest
