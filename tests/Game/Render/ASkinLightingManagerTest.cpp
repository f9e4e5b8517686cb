/*
 * Writes small texture libraries, lighting files and models, then checks which textures the skin
 * lighting manager gives to skin materials. The manager reads its file when it is constructed, so
 * a test writes the file first. FindLight then picks a light by material name. Models are loaded
 * while the manager exists, because loading is what gives a material its lighting textures. A
 * missing file and counts that do not fit the data both leave materials unlit.
 */
#include <gtest/gtest.h>

#include <utility>

#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "Fixtures/SkinLightingWriter.h"
#include "Game/Helpers/WorldTestSupport.h"
#include "Render/ASkinLightingManager.h"
#include "Render/ASkinMaterial.h"
#include "Render/TMesh.h"
#include "Render/TModel.h"

namespace {

using namespace Vorlen;
using namespace worldtest;

class SkinLighting : public WorldTest
{
protected:
  void SetUp() override
  {
    WorldTest::SetUp();
    std::vector<fixtures::LibraryTexture> oTextures;
    // These are the textures the lights can name. "missing.dds" is left out of the list on
    // purpose, so the first light's fourth texture cannot be found.
    for (const char* szName : {"l0.dds", "l1.dds", "l2.dds", "m0.dds", "m1.dds", "m2.dds", "m3.dds"})
      oTextures.push_back({szName, fixtures::MakeDDS(4, 4, fixtures::DDSFormat::DXT1)});
    assettest::WriteLibrary("Data/MiscTextures/SkinLighttex.mlq", oTextures);
  }

  // Writes a one-mesh model, loads it through the repository and returns the material of its first
  // mesh, or null when loading fails. A lighting manager has to exist beforehand for the material
  // to be lit.
  ASkinMaterial* Material(const char* a_szModel, const char* a_szMaterial)
  {
    assettest::WriteModel(std::string("data/models/") + a_szModel + ".kvz", assettest::SkinModel(1, a_szMaterial));
    AModelInstance* pInstance = m_pRepos->InstantiateNewModel(TPString8((std::string("data\\models\\") + a_szModel).c_str()), TNULL);
    TModel* pModel = pInstance ? pInstance->GetLoadedModel() : nullptr;
    return pModel ? static_cast<ASkinMaterial*>(pModel->GetLOD(0).m_ppMeshes[0]->GetMaterial()) : nullptr;
  }
};

TEST_F(SkinLighting, MaterialsTakeTheTexturesOfTheLightNamingThem)
{
  // The first light lacks its fourth texture; the second names the coat.
  assettest::WriteFile("Data/MiscTextures/SkinLighting.kvz",
                       fixtures::WriteSkinLighting({fixtures::SkinLight{{"l0.dds", "l1.dds", "l2.dds", "missing.dds"}, {"hide"}},
                                                    fixtures::SkinLight{{"m0.dds", "m1.dds", "m2.dds", "m3.dds"}, {"tail", "SS_COAT"}}}));
  ASkinLightingManager oManager;
  ASSERT_EQ(oManager.GetNumLights(), 2);
  // Names match without regard to case: "Hide" finds "hide", and "ss_coat" finds "SS_COAT".
  const ASkinLightingManager::Light* pFirst = oManager.FindLight("Hide");
  const ASkinLightingManager::Light* pSecond = oManager.FindLight("ss_coat");
  EXPECT_NE(pFirst, pSecond);
  EXPECT_EQ(oManager.FindLight("fur"), pFirst) << "unnamed materials take the first light";
  EXPECT_EQ(oManager.GetLightTexture(pFirst, 3), oManager.GetLightTexture(pFirst, 1)) << "a missing fourth texture takes the second";
  ASSERT_NE(oManager.GetLightTexture(pSecond, 3), nullptr);

  // Loading a model applies them: slots 0..3 hold textures 1, 0, 3, 2.
  ASkinMaterial* pCoat = Material("cow", "coat");
  ASSERT_NE(pCoat, nullptr);
  EXPECT_STREQ(pCoat->GetName(), "ss_coat") << "as the model loader names skin materials";
  for (TUINT32 s = 0; s < 4; s++) EXPECT_EQ(pCoat->GetLightingTextureOf(s), oManager.GetLightTexture(pSecond, TINT32(s ^ 1))) << s;
  EXPECT_EQ(pCoat->GetTextureNum(), 5u);
  ASkinMaterial* pFur = Material("hen", "fur");
  ASSERT_NE(pFur, nullptr);
  // Slot 2 holds texture 2 ^ 1 = 3, which the first light lacks, so the stand-by texture 1 arrives
  // here.
  EXPECT_EQ(pFur->GetLightingTextureOf(2), oManager.GetLightTexture(pFirst, 1));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// Missing or damaged lighting data lights nothing.
TEST_F(SkinLighting, WithoutItsDataNothingIsLit)
{
  {
    ASkinLightingManager oManager;
    // Nothing has written the lighting file in this test, so opening it raises this assert. It is
    // cleared so that the final count covers the rest.
    EXPECT_TRUE(Asserts().Saw("eError == TKVZ::ERROR_OK"));
    Asserts().Clear();
    EXPECT_EQ(oManager.FindLight("coat"), nullptr);
    ASkinMaterial* pCoat = Material("cow", "coat");
    ASSERT_NE(pCoat, nullptr);
    EXPECT_EQ(pCoat->GetLightingTextureOf(0), nullptr);
  }
  // The light count, and the first light's material count (its field at 40).
  for (const auto& [uiAt, iCount] : {std::pair<uint32_t, int32_t>{0, 1000}, {40, 0x7FFFFFFF}, {40, -1}})
  {
    SCOPED_TRACE(testing::Message() << uiAt << " = " << iCount);
    fixtures::KVZWriter oWriter;
    fixtures::AddSkinLighting(oWriter, {fixtures::SkinLight{{"l0.dds", "l1.dds", "l2.dds", "l0.dds"}, {"hide"}}});
    // The fixture lays out a valid file with one light, and then a single count is overwritten, so
    // that field alone disagrees with the data.
    oWriter.GetSection(0).Set<int32_t>(uiAt, iCount);
    assettest::WriteFile("Data/MiscTextures/SkinLighting.kvz", oWriter);
    // Without this the message from an earlier pass would satisfy the check below.
    m_pLog->Clear();
    ASkinLightingManager oDamaged;
    EXPECT_EQ(oDamaged.GetNumLights(), 0);
    EXPECT_TRUE(m_pLog->Saw("SkinLighting.kvz are damaged"));
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

}  // namespace
