/*
 * Checks how spheres read from terrain locators give a shade or light value at a point, and how
 * the update turns an instance's own values into its scene object's shade coefficient. The fixture
 * adds a helper to the shared test world; a locator list is built, CreateSpheres reads it, and the
 * lookups then answer from the spheres. The update test needs no spheres and drives the result
 * through the global coefficient and the instance's flag bits.
 */
#include <gtest/gtest.h>

#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "Game/Helpers/WorldTestSupport.h"
#include "Helpers/AInstanceLightingHelper.h"
#include "Render/TSceneObject.h"
#include "Terrain/ATerrainLocatorList.h"

namespace {

using namespace Vorlen;
using namespace worldtest;

// A sphere of radius code × 0.3 and value 1 - value code / 15.
fixtures::TerrainLocator Sphere(const char* a_szKind, float a_fX, uint8_t a_uiRadiusCode, uint8_t a_uiValueCode)
{
  // The low four bits hold the radius code, the high four the value code: codes 10 and 6 pack to
  // 0x6A, radius 3 and value 0.6. A radius code above 15 would run into the value.
  return WorldLocator(a_szKind, a_fX, 0.0f, 0.0f, uint8_t(a_uiRadiusCode | (a_uiValueCode << 4)));
}

class InstanceLighting : public WorldTest
{
protected:
  void SetUp() override
  {
    WorldTest::SetUp();
    m_pHelper = new AInstanceLightingHelper(4);
  }
  void TearDown() override
  {
    delete m_pHelper;
    WorldTest::TearDown();
  }

  AInstanceLightingHelper* m_pHelper = nullptr;
};

TEST_F(InstanceLighting, InsideTheInnerPartASpheresOwnValueBlendingToTheBaseAtItsRim)
{
  // Radius 3, value 0.6 (code 6); a second shade sphere of value 0.8 (code
  // 3) overlapping it; two light spheres of 0.6 and 0.4 (code 9).
  ATerrainLocatorList* pList = MakeList({Sphere("sphereshade", 0.0f, 10, 6), Sphere("SphereShade", 2.0f, 10, 3), Sphere("spherelight", 50.0f, 10, 6),
                                         Sphere("spherelight", 52.0f, 10, 9), WorldLocator("fence", 5.0f, 0.0f, 0.0f)});
  m_pHelper->CreateSpheres(pList);
  EXPECT_EQ(m_pHelper->GetNumShadeSpheres(), 2);
  EXPECT_EQ(m_pHelper->GetNumLightSpheres(), 2);
  // The full value holds out to 0.7 of the radius. At -2.55 the point is halfway between 2.1 and
  // the rim at 3, so 0.6 has dropped to 0.3. At 1.0 both spheres cover the point and the larger
  // shade value, 0.8, wins.
  const struct
  {
    float fX;
    float fShade;
  } aShade[] = {{-2.1f, 0.6f}, {-2.55f, 0.3f}, {-3.0f, 0.0f}, {1.0f, 0.8f}, {4.55f, 0.4f}, {5.0f, 0.0f}};
  for (const auto& rCase : aShade)
  {
    SCOPED_TRACE(rCase.fX);
    EXPECT_NEAR(m_pHelper->GetShadeValue(TVector4(rCase.fX, 0.0f, 0.0f, 1.0f)), rCase.fShade, 1e-4f);
  }
  EXPECT_NEAR(m_pHelper->GetLightValue(TVector4(51.0f, 0.0f, 0.0f, 1.0f)), 0.4f, 1e-4f) << "the smaller of two light spheres";
  EXPECT_NEAR(m_pHelper->GetLightValue(TVector4(47.9f, 0.0f, 0.0f, 1.0f)), 0.6f, 1e-4f);
  EXPECT_EQ(m_pHelper->GetLightValue(TVector4(0.0f, 0.0f, 0.0f, 1.0f)), 1.0f) << "outside every light sphere";
  EXPECT_TRUE(m_pHelper->WasFound() == false);
  m_pHelper->DestroySpheres(pList);
  EXPECT_EQ(m_pHelper->GetShadeValue(TVector4(0.0f, 0.0f, 0.0f, 1.0f)), 0.0f);
  delete pList;
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(InstanceLighting, SpheresBeyondTheCapacityAreDropped)
{
  std::vector<fixtures::TerrainLocator> oLocators;
  // Spheres 10 apart with radius 3 never overlap, so x 30 tests the fourth, the last one kept, and
  // x 50 the sixth, which was dropped.
  for (int i = 0; i < 6; i++) oLocators.push_back(Sphere("sphereshade", float(10 * i), 10, 0));
  ATerrainLocatorList* pList = MakeList(oLocators);
  m_pHelper->CreateSpheres(pList);
  EXPECT_EQ(m_pHelper->GetNumShadeSpheres(), 4);
  EXPECT_EQ(m_pHelper->GetShadeValue(TVector4(50.0f, 0.0f, 0.0f, 1.0f)), 0.0f);
  EXPECT_NEAR(m_pHelper->GetShadeValue(TVector4(30.0f, 0.0f, 0.0f, 1.0f)), 1.0f, 1e-6f);
  delete pList;
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// The global coefficient picks the set: at 0.02 and below the shade set
// alone, at 0.98 and above the light set alone, between them a blend.
TEST_F(InstanceLighting, TheUpdateLightsEveryVisibleInstanceByItsMode)
{
  assettest::WriteModel("data/models/post.kvz", assettest::SkinModel(1));
  AModelInstance* pFixed = m_pRepos->InstantiateNewModel(TPString8("data\\models\\post"), TNULL);
  AModelInstance* pHidden = m_pRepos->InstantiateNewModel(TPString8("data\\models\\post"), TNULL);
  ASSERT_NE(pFixed, nullptr);
  ASSERT_NE(pHidden, nullptr);
  pFixed->SetFlagBits(0x20);
  pFixed->SetLightingValues(0.25f, 0.75f);
  pFixed->SetVisible(TTRUE);
  // -1 is none of the expected results, so a write by Update would show.
  pHidden->GetSceneObject()->SetShadeCoeff(-1.0f);
  const struct
  {
    float fK;
    float fExpected;
  } aCases[] = {{0.0f, 0.25f}, {0.02f, 0.25f}, {0.5f, 0.5f}, {0.98f, 0.75f}, {1.0f, 0.75f}};
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.fK);
    m_pHelper->SetShadeCoeff(rCase.fK);
    m_pHelper->Update();
    EXPECT_NEAR(pFixed->GetSceneObject()->GetShadeCoeff(), rCase.fExpected, 1e-6f);
    EXPECT_EQ(pHidden->GetSceneObject()->GetShadeCoeff(), -1.0f) << "hidden instances are not touched";
  }
  // An unknown mode gives 0; a section that is none looks up nothing.
  pFixed->SetFlagBits(0xE0);
  m_pHelper->SetShadeCoeff(0.0f);
  m_pHelper->Update();
  EXPECT_EQ(pFixed->GetSceneObject()->GetShadeCoeff(), 0.0f);
  // 0x80 is contained in 0xE0, so the setter has to replace the mode bits; if it added to them the
  // mode would stay unknown and give 0.
  pFixed->SetFlagBits(0x80);
  pFixed->SetSectionIndex(7);
  m_pHelper->SetShadeCoeff(1.0f);
  m_pHelper->Update();
  EXPECT_EQ(pFixed->GetSceneObject()->GetShadeCoeff(), 1.0f) << "the base value";
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

}  // namespace
