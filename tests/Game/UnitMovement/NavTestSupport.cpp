/*
 * Builds the surroundings in which interior network tests run and tears them down again. SetUp
 * starts the file manager, then takes the string pool and random source from a unit world or makes
 * its own. The helpers turn a described network into a file under Data/Networks and load it back
 * through the engine's own Load, so tests cover the file format as well as the result. Terrain and
 * units are added on request, and TearDown checks that no unexpected assertion report is left.
 */
#include "Game/UnitMovement/NavTestSupport.h"

#include <filesystem>

#include "File/TFileManager.h"
#include "Fixtures/JWFWriter.h"
#include "Win32/Win32File.h"
#include "support/TGameServices.h"

using namespace Vorlen;

namespace navtest {

fixtures::NetworkArea Box(float a_fX0, float a_fZ0, float a_fX1, float a_fZ1, const std::string& a_rName, float a_fFloor, uint32_t a_uiFlags)
{
  // The corners run x0z0, x0z1, x1z1, x1z0. Two boxes side by side therefore walk their common
  // edge in opposite directions.
  return fixtures::PolygonArea({{a_fX0, a_fZ0}, {a_fX0, a_fZ1}, {a_fX1, a_fZ1}, {a_fX1, a_fZ0}}, a_rName, a_fFloor, a_uiFlags);
}

fixtures::Network Row(int a_iCount, float a_fWidth, float a_fDepth)
{
  fixtures::Network oNetwork;
  // Both sides of a seam come from the same product, so neighbours meet exactly: a width of 4
  // gives 0 to 4, 4 to 8, 8 to 12.
  for (int i = 0; i < a_iCount; i++)
    oNetwork.oAreas.push_back(Box(float(i) * a_fWidth, 0.0f, float(i + 1) * a_fWidth, a_fDepth, "area" + std::to_string(i)));
  fixtures::LinkSharedEdges(oNetwork);
  return oNetwork;
}

NavTest::NavTest() = default;
NavTest::~NavTest() = default;

void NavTest::SetUp()
{
  m_pFolder = std::make_unique<testsupport::TTempFolder>();
  ASSERT_TRUE(TFileManager::Create());
  m_pAsserts = std::make_unique<testsupport::TAssertCounter>();
  if (m_bWithUnits)
  {
    // The world brings its string pool and random source.
    m_pUnits = std::make_unique<unittest::UnitWorld>();
    m_pRandom = ARandom::GetSingleton();
  }
  else
  {
    m_pStrings = std::make_unique<testsupport::TStringPoolScope>();
    m_pOwnRandom = std::make_unique<ARandom>();
    m_pRandom = m_pOwnRandom.get();
  }
  // The fixed seed applies to either source, so random choices repeat from run to run.
  m_pRandom->m_oRandom.SetSeed(11);
  std::filesystem::create_directories("Data/Networks");
  testsupport::TGameServices::Set();
}

void NavTest::TearDown()
{
  testsupport::TGameServices::Clear();
  // The world despawns and frees its units, which leave their networks.
  m_pUnits.reset();
  m_pUnitType = nullptr;
  m_oNetworks.clear();
  DestroyTerrain();
  m_pOwnRandom.reset();
  m_pRandom = nullptr;
  // Checked after units, networks and terrain are gone, so reports raised by their destruction
  // count too.
  EXPECT_EQ(m_pAsserts->Count(), 0) << m_pAsserts->Describe();
  m_pAsserts.reset();
  m_pStrings.reset();
  TFileManager::Destroy();
  m_pFolder.reset();
}

void NavTest::Write(const std::string& a_rName, const fixtures::Network& a_rNetwork)
{
  WriteBytes(a_rName, fixtures::NetworkFile(a_rNetwork));
}

void NavTest::WriteBytes(const std::string& a_rName, const std::vector<uint8_t>& a_rBytes)
{
  fixtures::WriteBytes(Path(a_rName), a_rBytes);
  Win32Layer::FlushPathCache();
}

AInteriorNetwork* NavTest::Load(const std::string& a_rName, const fixtures::Network& a_rNetwork, bool* a_pLoaded)
{
  Write(a_rName, a_rNetwork);
  return LoadFile(a_rName, a_pLoaded);
}

AInteriorNetwork* NavTest::LoadFile(const std::string& a_rName, bool* a_pLoaded)
{
  // Held by pointer, so networks handed out earlier stay valid while the list grows. A network
  // whose load failed is kept and returned as well.
  m_oNetworks.push_back(std::make_unique<AInteriorNetwork>());
  AInteriorNetwork* pNetwork = m_oNetworks.back().get();
  const bool bLoaded = pNetwork->Load(TPString8(a_rName.c_str()), Path(a_rName).c_str());
  if (a_pLoaded) *a_pLoaded = bLoaded;
  return pNetwork;
}

void NavTest::MakeTerrain(const std::vector<float>& a_rFloors)
{
  // A terrain that already exists is kept, so repeated calls add floors to it. An empty list just
  // makes the terrain.
  if (!m_pTerrain) m_pTerrain = std::make_unique<collisiontest::TestTerrain>();
  for (float fY : a_rFloors)
  {
    collisiontest::MeshDesc oMesh;
    const TVector3 a(-50, fY, -50), b(50, fY, -50), c(50, fY, 50), d(-50, fY, 50);
    // Both windings: rays from above and below hit it.
    oMesh.AddTriangle(a, b, c);
    oMesh.AddTriangle(a, c, d);
    oMesh.AddTriangle(a, c, b);
    oMesh.AddTriangle(a, d, c);
    m_pTerrain->AddMesh(oMesh);
  }
}

void NavTest::AddTerrainMesh(const collisiontest::MeshDesc& a_rMesh)
{
  MakeTerrain();
  m_pTerrain->AddMesh(a_rMesh);
}

void NavTest::DestroyTerrain()
{
  m_pTerrain.reset();
}

TTestVisibleUnit* NavTest::SpawnUnit(const TVector4& a_rPosition)
{
  if (!m_pUnits)
  {
    ADD_FAILURE() << "units were not asked for";
    return nullptr;
  }
  // The type is made once and shared by the later spawns of a test.
  if (!m_pUnitType) m_pUnitType = m_pUnits->MakeType(unittest::TypeBlock("placed", nullptr, "TTestVisibleUnit"));
  AUnit* pUnit = m_pUnits->Spawn(m_pUnitType, a_rPosition);
  EXPECT_TRUE(pUnit && pUnit->GetKinematicsObstruction());
  return static_cast<TTestVisibleUnit*>(pUnit);
}

void NavTest::ExpectAssert(const char* a_szText)
{
  // The clearing below also drops reports other than the expected one, so TearDown does not see
  // them.
  EXPECT_TRUE(m_pAsserts->Saw(a_szText)) << a_szText << "\n" << m_pAsserts->Describe();
  m_pAsserts->Clear();
}

}  // namespace navtest
