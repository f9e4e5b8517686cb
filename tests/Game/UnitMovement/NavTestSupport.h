// Support of the interior network tests: networks written with the fixture
// writer into "Data/Networks" of a temporary folder and loaded, a pooled
// string pool and the game's random source, a terrain whose collision is
// flat floors, units spawned by a unit world where a fixture asks for them,
// and a count of assertion reports that a test must expect.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ARandom.h"
#include "Fixtures/NetworkWriter.h"
#include "Game/Physics/CollisionTestSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "support/TAssertCounter.h"
#include "support/TStringPoolScope.h"
#include "support/TTempFolder.h"

namespace navtest {

// An axis-aligned rectangle area.
fixtures::NetworkArea Box(float a_fX0, float a_fZ0, float a_fX1, float a_fZ1, const std::string& a_rName = "box", float a_fFloor = 0.0f,
                          uint32_t a_uiFlags = 0);

// Areas side by side along x, each a_fWidth wide and a_fDepth deep, linked
// through their shared edges with cost 1.
fixtures::Network Row(int a_iCount, float a_fWidth = 4.0f, float a_fDepth = 4.0f);

class NavTest : public ::testing::Test
{
protected:
  NavTest();
  ~NavTest() override;
  void SetUp() override;
  void TearDown() override;

  // Writes "Data/Networks/<name>.kvz".
  void Write(const std::string& a_rName, const fixtures::Network& a_rNetwork);
  void WriteBytes(const std::string& a_rName, const std::vector<uint8_t>& a_rBytes);
  // A network of the test loaded from its file, written first from the
  // description; a_pLoaded receives Load's answer.
  AInteriorNetwork* Load(const std::string& a_rName, const fixtures::Network& a_rNetwork, bool* a_pLoaded = nullptr);
  AInteriorNetwork* LoadFile(const std::string& a_rName, bool* a_pLoaded = nullptr);
  std::string Path(const std::string& a_rName) const { return "Data/Networks/" + a_rName + ".kvz"; }

  // The terrain interface exists from this call on, with a floor at y
  // a_fY over [-50, 50]^2 in x and z for each value given.
  void MakeTerrain(const std::vector<float>& a_rFloors = {});
  // One mesh more in that terrain (a wall), which is made when needed.
  void AddTerrainMesh(const collisiontest::MeshDesc& a_rMesh);
  void DestroyTerrain();

  // A visible unit (with its kinematics obstruction) spawned by the unit
  // manager, standing at the place; the fixture must have set
  // m_bWithUnits in its constructor.
  TTestVisibleUnit* SpawnUnit(const Vorlen::TVector4& a_rPosition);

  // The assertion reports so far contain the text; they are forgotten.
  void ExpectAssert(const char* a_szText);

  std::unique_ptr<testsupport::TTempFolder> m_pFolder;
  // The string pool, when there is no unit world to bring one.
  std::unique_ptr<testsupport::TStringPoolScope> m_pStrings;
  std::unique_ptr<testsupport::TAssertCounter> m_pAsserts;
  // The game's random source (the unit world's when there is one), seeded 11.
  ARandom* m_pRandom = nullptr;
  // Made before any network when set, so that names share its string pool.
  bool m_bWithUnits = false;
  std::unique_ptr<unittest::UnitWorld> m_pUnits;
  std::vector<std::unique_ptr<AInteriorNetwork>> m_oNetworks;

private:
  std::unique_ptr<ARandom> m_pOwnRandom;
  std::unique_ptr<collisiontest::TestTerrain> m_pTerrain;
  AUnitType* m_pUnitType = nullptr;
};

}  // namespace navtest
