// Hint-note locators for the tests of the hints and of their readers: a
// locator list written into the test's folder and loaded; a player class
// without a model that reads them (its class record is in
// AHintManagerTest.cpp).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "Fixtures/KVZWriter.h"
#include "Fixtures/TerrainWriter.h"
#include "support/TTempFolder.h"
#include "Terrain/ATerrainLocatorList.h"
#include "Units/Core/AUnitPlayer.h"

class AHintTestReader : public AUnitPlayer
{
  TDECLARE_CLASS(AHintTestReader, AUnitPlayer)

public:
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override { return AVisibleUnit::OnSpawn(a_rParams); }
  AModelInstance* GetModelInstance() override { return TNULL; }
};

namespace hinttest {

// A locator of the name at world (x, y, z), facing -Z.
inline fixtures::TerrainLocator LocatorAt(const std::string& a_rName, float a_fX, float a_fY, float a_fZ)
{
  fixtures::TerrainLocator oLocator;
  oLocator.oName = a_rName;
  oLocator.afPosition[0] = a_fX;
  oLocator.afPosition[1] = a_fZ;
  oLocator.afPosition[2] = -a_fY;
  return oLocator;
}

// A note locator "hint%02d" at world (x, y, z), facing -Z.
inline fixtures::TerrainLocator HintNote(int a_iNumber, float a_fX, float a_fY, float a_fZ)
{
  char szName[16];
  snprintf(szName, sizeof(szName), "hint%02d", a_iNumber);
  return LocatorAt(szName, a_fX, a_fY, a_fZ);
}

// The list of the locators, read from a_rPath; the caller deletes it.
inline ATerrainLocatorList* MakeHintList(const std::vector<fixtures::TerrainLocator>& a_rLocators, const std::string& a_rPath)
{
  fixtures::LocatorFile oFile;
  oFile.oLocators = a_rLocators;
  oFile.oGroups = std::vector<fixtures::TerrainLocatorGroup>{{"undefined", 0, uint32_t(a_rLocators.size())}};
  fixtures::KVZWriter oWriter;
  fixtures::AddLocators(oWriter, oWriter.AddSection(), oFile);
  const std::vector<uint8_t> aBytes = oWriter.Write();
  testsupport::TTempFolder::WriteFile(a_rPath, std::string(aBytes.begin(), aBytes.end()));
  Vorlen::TKVZ* pFile = new Vorlen::TKVZ;
  if (pFile->Load(a_rPath.c_str(), 0) != Vorlen::TKVZ::LOAD_OK)
  {
    delete pFile;
    return nullptr;
  }
  ATerrainLocatorList* pList = new ATerrainLocatorList;
  pList->Create(pFile);
  return pList;
}

}  // namespace hinttest
