// The skin texture swap on loaded models: which tables install the render
// method, the swap material it builds, the materials the model's meshes hold
// during and after a draw (level 0 only), moving between targets, an index
// outside the table, and the record after Detach.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectType.h"
#include "Game/Assets/AssetTestSupport.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "File/TKVZ.h"
#include "Fixtures/AnimationWriter.h"
#include "Platform/DX8/ASkinMaterialHAL.h"
#include "Platform/DX8/TRenderContextD3D.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Render/ASkinTextureSwap.h"
#include "Render/TMesh.h"
#include "Render/TModel.h"
#include "Render/TOrderTable.h"
#include "Render/TSceneObject.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using namespace assettest;

namespace {

// A cow of two levels: level 0 holds its eyes and two body meshes, level 1
// one body mesh; a skeleton of two bones.
fixtures::Model SkinTextureSwapCow()
{
  fixtures::Model oModel;
  oModel.oLODs = {{3, 0, 0, {0.0f, 0.0f, 0.0f, 2.0f}}, {1, 0, 0, {0.0f, 0.0f, 0.0f, 2.0f}}};
  // Both materials draw cow.tga, so the texture cannot tell a body mesh from the eyes; the
  // difference lies in the material names.
  oModel.oMaterials = {{"cow_body", "cow.tga"}, {"cow_eyes", "cow.tga"}};
  fixtures::SkinMesh oBody{"cow_body", 6, 4, {}};
  fixtures::SkinMesh oEyes{"cow_eyes", 6, 4, {}};
  // The order of the meshes matters to the tests: in level 0 index 0 is the eyes and indices 1 and
  // 2 are the body, and the draw test takes index 1 as the shared body material.
  oModel.oSkinMeshes = {{0, {oEyes, oBody, oBody}}, {1, {oBody}}};
  fixtures::Skeleton oSkeleton;
  oSkeleton.oBones = {{"Root", -1, TQuaternion::IDENTITY, {0.0f, 0.0f, 0.0f}}, {"Head", 0, TQuaternion::IDENTITY, {0.0f, 1.0f, 0.0f}}};
  oModel.oSkeleton = std::make_pair(fixtures::KeyWindow{}, oSkeleton);
  return oModel;
}

// What the standard method saw when the swap called it.
struct TProbe
{
  std::vector<TMaterial*> aLevel0, aLevel1;
  void* pUserData = nullptr;
  int iCalls = 0;
};
// A render method is a plain function pointer whose user data is already taken by the model
// instance, so Probe reaches its record through this static. It is null outside a test, and Probe
// does not check it.
TProbe* s_pProbe = nullptr;

TModel* ModelOf(AAnimatableObject& a_rObject)
{
  return a_rObject.GetModelInstance().Get()->GetLoadedModel();
}

// Lists the material pointers of one level in mesh order. Comparing two such lists with ==
// therefore checks which material each mesh holds, by identity and not by content. The pointers
// are borrowed.
std::vector<TMaterial*> Materials(TModel* a_pModel, TUINT32 a_uiLOD)
{
  std::vector<TMaterial*> aMaterials;
  const TModelLOD& rLOD = a_pModel->GetLOD(a_uiLOD);
  for (TINT32 i = 0; i < rLOD.m_iNumMeshes; i++) aMaterials.push_back(rLOD.m_ppMeshes[i]->GetMaterial());
  return aMaterials;
}

// Stands in for the standard render method. It draws nothing and overwrites the lists on each
// call, so they describe the last call, while iCalls shows whether there was more than one.
void Probe(TModelInstance* a_pInstance, void* a_pUserData)
{
  s_pProbe->aLevel0 = Materials(a_pInstance->GetModel(), 0);
  s_pProbe->aLevel1 = Materials(a_pInstance->GetModel(), 1);
  s_pProbe->pUserData = a_pUserData;
  s_pProbe->iCalls++;
}

class SkinTextureSwap : public AssetTest
{
protected:
  void SetUp() override
  {
    AssetTest::SetUp();
    WriteLibrary("data/matlibs/cows.mlq", {{"cow.tga", fixtures::MakeDDS(4, 4, fixtures::DDSFormat::DXT1)},
                                           {"spots.tga", fixtures::MakeDDS(4, 4, fixtures::DDSFormat::DXT1)},
                                           {"brown.tga", fixtures::MakeDDS(4, 4, fixtures::DDSFormat::DXT1)},
                                           {"light.tga", fixtures::MakeDDS(4, 4, fixtures::DDSFormat::DXT1)}});
    // The library has to be on disk before this call and loaded before a test asks FindTexture for
    // one of its textures.
    m_pMatLibs->LoadLibrary(TPString8("cows"), TNULL, TFALSE);
    WriteModel("data/models/cow.kvz", SkinTextureSwapCow());
    s_pProbe = &m_oProbe;
    testsupport::TGameServices::Set();
  }
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    // Taken down in the reverse order of creation: objects go before the types they were created
    // from, and types before the property files whose blocks they were given.
    m_apObjects.clear();
    m_apTypes.clear();
    for (auto& rpFile : m_apFiles) rpFile->Close();
    m_apFiles.clear();
    s_pProbe = nullptr;
    AssetTest::TearDown();
  }

  // A type of the cow whose swap table is "Tex" (none when empty).
  AAnimatableObjectType* Type(const std::vector<std::string>& a_rTex)
  {
    fixtures::PropertyBlock oMain;
    oMain.Add("Model", fixtures::PropertyValue::String("cow"));
    if (!a_rTex.empty()) oMain.Add("Skins", fixtures::PropertyValue::Block(fixtures::PropertyBlock().Add("Tex", fixtures::PropertyValue::Strings(a_rTex))));
    // The number of files so far makes the path unique: the first type of a test goes to
    // type0.kvz, the second to type1.kvz.
    const std::string oPath = "data/types/type" + std::to_string(m_apFiles.size()) + ".kvz";
    WriteProperties(oPath, oMain);
    m_apFiles.push_back(std::make_unique<TKVZ>());
    // EXPECT is used because the fatal ASSERT macros of googletest return without a value and do
    // not compile in a function that returns a pointer. After a failure here the helper runs on.
    EXPECT_EQ(m_apFiles.back()->Load(oPath.c_str(), 0), TKVZ::LOAD_OK);
    const PBProperties* pMain = PBProperties::GetMainFromKVZ(*m_apFiles.back());
    EXPECT_NE(pMain, nullptr);
    m_apTypes.push_back(std::make_unique<AAnimatableObjectType>());
    m_apTypes.back()->Create(pMain, TPString8("cow"));
    return m_apTypes.back().get();
  }
  AAnimatableObject& Object(AAnimatableObjectType* a_pType)
  {
    // The fixture owns the object. The reference returned stays valid when the vector grows, since
    // growth moves the unique_ptr and not the object it points to.
    m_apObjects.push_back(std::make_unique<AAnimatableObject>());
    EXPECT_TRUE(m_apObjects.back()->Create(a_pType, nullptr, 0));
    return *m_apObjects.back();
  }
  static TModelInstance* EngineInstance(AAnimatableObject& a_rObject)
  {
    return a_rObject.GetModelInstance().Get()->GetSceneObject()->GetInstance();
  }

  TProbe m_oProbe;
  std::vector<std::unique_ptr<TKVZ>> m_apFiles;
  std::vector<std::unique_ptr<AAnimatableObjectType>> m_apTypes;
  std::vector<std::unique_ptr<AAnimatableObject>> m_apObjects;
};

}  // namespace

TEST_F(SkinTextureSwap, TablesOfOneEntryInstallNothing)
{
  // A table is the material's name, then the textures, then as many further names. Three strings
  // make (3 - 1) / 2 = 1 entry, which leaves nothing to swap to.
  AAnimatableObject& rCow = Object(Type({"SS_Cow_Body", "spots.tga", "light_a"}));
  const auto fnStandard = EngineInstance(rCow)->GetCustomRenderMethod();
  ASSERT_NE(fnStandard, nullptr);
  ASkinTextureSwap oSwap;
  // The swap material exists from construction, before any Attach, and starts with a texture count
  // of 1.
  ASSERT_NE(oSwap.GetSwapMaterial(), nullptr);
  EXPECT_STREQ(oSwap.GetSwapMaterial()->GetName(), "swap");
  EXPECT_EQ(oSwap.GetSwapMaterial()->GetTextureNum(), 1u);
  oSwap.Attach(&rCow, 0);
  EXPECT_FALSE(oSwap.IsInstalled());
  EXPECT_EQ(EngineInstance(rCow)->GetCustomRenderMethod(), fnStandard);
  // The target is recorded even though no render method was installed for it.
  EXPECT_EQ(oSwap.GetTarget(), &rCow);

  // Nor does a type without a table.
  AAnimatableObject& rPlain = Object(Type({}));
  oSwap.Attach(&rPlain, 1);
  EXPECT_FALSE(oSwap.IsInstalled());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(SkinTextureSwap, ADrawSwapsLevelZeroAndPutsTheSharedMaterialsBack)
{
  AAnimatableObjectType* pType = Type({"SS_Cow_Body", "spots.tga", "brown.tga", "light_a", "light_b"});
  AAnimatableObject& rCow = Object(pType);
  TModel* pModel = ModelOf(rCow);
  const std::vector<TMaterial*> aLevel0 = Materials(pModel, 0);
  // Index 1 is the first body mesh. Its name differs from the table's "SS_Cow_Body" in case alone,
  // and the swap must still find it.
  auto* pShared = static_cast<ASkinMaterialHAL*>(aLevel0[1]);
  ASSERT_STREQ(pShared->GetName(), "ss_cow_body");
  // The shared material lit as the skin-lighting manager leaves it.
  TTexture* pLight = m_pMatLibs->FindTexture("light.tga");
  // A single filled slot among four shows that the lighting textures are taken over slot by slot:
  // slot 2 must come out as slot 2. This is done before Attach, because the copies are checked
  // straight after it.
  for (TUINT32 i = 0; i < 4; i++) pShared->SetLightingTexture(i, i == 2 ? pLight : nullptr);
  // 5 differs from the count of 1 that a new swap material has, so finding 5 there later proves
  // that the count was copied.
  pShared->SetTextureNum(5);
  TTexture* pSharedTexture = pShared->GetTexture();

  // The standard method, as the record finds it.
  AModelInstance* pInstance = rCow.GetModelInstance().Get();
  // The probe has to be in place before Attach, which remembers the method and user data it finds
  // and calls them from its own. Set afterwards, the probe would replace the swap's method
  // instead.
  EngineInstance(rCow)->SetCustomRenderMethod(&Probe, pInstance);
  ASkinTextureSwap oSwap;
  // Five strings make (5 - 1) / 2 = 2 entries; index 1 is the second texture, brown.tga.
  oSwap.Attach(&rCow, 1);
  EXPECT_TRUE(oSwap.IsInstalled());
  EXPECT_EQ(oSwap.GetSharedMaterial(), pShared);
  ASkinMaterial* pSwapMaterial = oSwap.GetSwapMaterial();
  EXPECT_EQ(pSwapMaterial->GetTexture(), m_pMatLibs->FindTexture("brown.tga"));
  EXPECT_EQ(pSwapMaterial->GetTextureNum(), 5u);
  EXPECT_EQ(pSwapMaterial->GetLightingTextureOf(2), pLight);
  EXPECT_EQ(pShared->GetTexture(), pSharedTexture) << "the shared material is not touched";

  EngineInstance(rCow)->Render();
  ASSERT_EQ(m_oProbe.iCalls, 1);
  EXPECT_EQ(m_oProbe.pUserData, pInstance);
  EXPECT_EQ(m_oProbe.aLevel0, (std::vector<TMaterial*>{aLevel0[0], pSwapMaterial, pSwapMaterial}));
  EXPECT_EQ(m_oProbe.aLevel1, Materials(pModel, 1)) << "lower levels draw with the shared material";
  EXPECT_EQ(Materials(pModel, 0), aLevel0) << "after the draw the meshes hold their own materials";

  // Through the standard drawing of the game: the packets go under the swap.
  oSwap.Detach();
  AAnimatableObject& rOther = Object(pType);
  ASkinTextureSwap oDrawn;
  oDrawn.Attach(&rOther, 0);
  rOther.GetModelInstance().Get()->SetVisible(TTRUE);
  // The skin shader draws in a Direct3D context.
  TRenderContextD3D oContext(m_pRenderer);
  TRenderContext::VIEWPORTPARAMS oViewport = {0.0f, 0.0f, 640.0f, 480.0f, 0.0f, 1.0f};
  oContext.SetViewportParameters(oViewport);
  TRenderContext::PROJECTIONPARAMS oProjection;
  oProjection.SetFromFOV(640.0f, 480.0f, 0.6f, 1.0f, 200.0f);
  oContext.SetProjectionParams(oProjection);
  oContext.SetCameraMode(0);
  oContext.Update();
  m_pRenderer->SetCurrentRenderContext(&oContext);
  m_pRepos->Update(1.0f / 30.0f);
  m_pRenderer->BeginScene();
  m_pRepos->RenderModels(3);
  ASSERT_NE(oDrawn.GetSwapMaterial()->GetRegMaterial(), nullptr);
  // Looked at before FlushShaders, while the packets are still queued under the swap material. The
  // meshes already hold their own materials again at this point.
  EXPECT_NE(oDrawn.GetSwapMaterial()->GetRegMaterial()->GetFirstPacket(), nullptr);
  EXPECT_EQ(Materials(pModel, 0), aLevel0);
  TRenderD3DInterface::FlushShaders();
  m_pRenderer->EndScene();
  // oContext is a local of this test, so the renderer must be given the fixture's context back
  // before it goes out of scope.
  m_pRenderer->SetCurrentRenderContext(m_pContext);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(SkinTextureSwap, MovingAndDetachingGiveTheStandardMethodBack)
{
  AAnimatableObjectType* pType = Type({"ss_cow_body", "spots.tga", "brown.tga", "a", "b"});
  AAnimatableObject& rFirst = Object(pType);
  AAnimatableObject& rSecond = Object(pType);
  const auto fnStandard = EngineInstance(rFirst)->GetCustomRenderMethod();
  ASkinTextureSwap oSwap;
  oSwap.Attach(&rFirst, 0);
  EXPECT_NE(EngineInstance(rFirst)->GetCustomRenderMethod(), fnStandard);
  // The user data is the swap itself, which is how a plain function finds the record it draws for.
  EXPECT_EQ(EngineInstance(rFirst)->GetCustomRenderUserData(), &oSwap);

  oSwap.Attach(&rSecond, 1);
  EXPECT_EQ(EngineInstance(rFirst)->GetCustomRenderMethod(), fnStandard);
  // Method and user data are restored as a pair: the standard method expects the model instance,
  // not the swap.
  EXPECT_EQ(EngineInstance(rFirst)->GetCustomRenderUserData(), rFirst.GetModelInstance().Get());
  EXPECT_NE(EngineInstance(rSecond)->GetCustomRenderMethod(), fnStandard);

  // Back to the first target: it gets the record again.
  oSwap.Attach(&rFirst, 0);
  EXPECT_EQ(EngineInstance(rSecond)->GetCustomRenderMethod(), fnStandard);
  EXPECT_EQ(EngineInstance(rFirst)->GetCustomRenderUserData(), &oSwap);
  EXPECT_EQ(oSwap.GetSwapMaterial()->GetTexture(), m_pMatLibs->FindTexture("spots.tga"));

  // An index outside the table: no main texture.
  oSwap.Attach(&rFirst, 2);
  EXPECT_EQ(oSwap.GetSwapMaterial()->GetTexture(), nullptr);

  // Detach: the standard method back and the material gone; a later Attach
  // does nothing.
  oSwap.Detach();
  EXPECT_EQ(EngineInstance(rFirst)->GetCustomRenderMethod(), fnStandard);
  EXPECT_EQ(oSwap.GetSwapMaterial(), nullptr);
  oSwap.Attach(&rSecond, 1);
  EXPECT_EQ(EngineInstance(rSecond)->GetCustomRenderMethod(), fnStandard);
  EXPECT_FALSE(oSwap.IsInstalled());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}
