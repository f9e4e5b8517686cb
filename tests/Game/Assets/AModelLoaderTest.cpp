// The model loader: shared materials, their textures and properties, the
// levels of detail of skinned, world and grass models, collision groups, and
// damaged model data.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "AOptions.h"
#include "Game/Assets/AssetTestSupport.h"
#include "Assets/AAssetLoader.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Assets/AModelLoader.h"
#include "D3D8/D3D8Layer.h"
#include "Platform/DX8/AGrassMeshHAL.h"
#include "Platform/DX8/AWorldMaterialHAL.h"
#include "Platform/DX8/TTextureResourceHAL.h"
#include "Render/AFXMaterial.h"
#include "Render/AFXShader.h"
#include "Render/AGrassMaterial.h"
#include "Render/AGrassShader.h"
#include "Render/ASkinMaterial.h"
#include "Render/ASkinMesh.h"
#include "Render/ASkinShader.h"
#include "Render/AStaticInstanceShader.h"
#include "Render/AFOBShader.h"
#include "Render/AWorldMaterial.h"
#include "Render/AWorldMesh.h"
#include "Platform/DX8/AWorldShaderHAL.h"
#include "Render/AWorldShader.h"
#include "Render/TIndexPoolResourceInterface.h"
#include "Render/TModel.h"
#include "Render/TOrderTable.h"
#include "Render/TVertexPoolResourceInterface.h"
#include "World/AWorldDatabase.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using namespace assettest;

namespace {

// Tests how model files become levels, meshes and shared materials. The fixture loads a library
// with one texture per pixel format, writes models with the fixture writers and loads them through
// the renderer, whose callback runs the loader. Materials live in static nodes of the loader,
// keyed by a shader prefix and the material's name, so models and direct CreateMaterial calls
// share them and each user has to give its share back. Models from Load are deleted in TearDown
// unless a test unloads them earlier to check those counts.
class ModelLoader : public AssetTest
{
protected:
  void SetUp() override
  {
    // The base goes first, because it sets up the library manager and the working files used
    // below.
    AssetTest::SetUp();
    WriteLibrary("data/matlibs/models.mlq", {{"cow.tga", fixtures::MakeDDS(4, 4, fixtures::DDSFormat::DXT1)},
                                             {"glass.tga", fixtures::MakeDDS(4, 4, fixtures::DDSFormat::DXT5)},
                                             {"leaf.tga", fixtures::MakeDDS(4, 4, fixtures::DDSFormat::A8R8G8B8)},
                                             {"fence.tga", fixtures::MakeDDS(4, 4, fixtures::DDSFormat::A1R5G5B5)},
                                             {"flame.tga", fixtures::MakeDDS(4, 4, fixtures::DDSFormat::A4R4G4B4)}});
    m_pMatLibs->LoadLibrary(TPString8("models"), TNULL, TFALSE);
    testsupport::TGameServices::Set();
  }

  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    // The models go before the base is torn down, while the renderer and the loader that their
    // meshes and materials depend on still exist.
    for (TModel* pModel : m_oModels) pModel->Delete();
    m_oModels.clear();
    AssetTest::TearDown();
  }

  // Loads a model file through the render interface (the loader callback
  // builds its levels); the test deletes it at its end.
  TModel* Load(const std::string& a_rPath, const fixtures::Model& a_rModel, fixtures::ModelLayout* a_pLayout = nullptr)
  {
    fixtures::ModelLayout oLayout = WriteModel(a_rPath, a_rModel);
    // The layout holds the offsets of the written records, for tests that need to reach into the
    // data.
    if (a_pLayout) *a_pLayout = oLayout;
    TModel* pModel = Renderer()->CreateModelKVZ(a_rPath.c_str(), TTRUE, TNULL, 255);
    if (pModel) m_oModels.push_back(pModel);
    return pModel;
  }

  void Unload(TModel* a_pModel)
  {
    // Taken off the list first, so that TearDown does not delete the model a second time.
    std::erase(m_oModels, a_pModel);
    a_pModel->Delete();
  }

  // Returns null for a mesh index past the level or an empty mesh entry. The level itself is not
  // checked and must exist.
  static TMaterial* MeshMaterial(TModel* a_pModel, TUINT32 a_uiLOD, TINT32 a_iMesh)
  {
    const TModelLOD& rLOD = a_pModel->GetLOD(a_uiLOD);
    return (a_iMesh < rLOD.m_iNumMeshes && rLOD.m_ppMeshes[a_iMesh]) ? rLOD.m_ppMeshes[a_iMesh]->GetMaterial() : nullptr;
  }

  // The key is the shader's prefix and the material's name, such as "ss_cow_body". A material
  // without a node counts as 0, so a released one can be compared like any other.
  static TINT32 RefCount(const char* a_szKey)
  {
    const AModelLoader::MaterialNode* pNode = AModelLoader::FindMaterialNode(a_szKey);
    return pNode ? pNode->m_uiRefCount : 0;
  }

  // A database of one cell and node whose leaves list the given indices
  // into the node's meshes (one per material).
  static fixtures::WorldDatabase Database(const std::vector<std::string>& a_rMaterials, const std::vector<std::vector<uint16_t>>& a_rLeaves)
  {
    fixtures::WorldDatabase oDatabase;
    fixtures::WorldNode oNode;
    for (size_t i = 0; i < a_rMaterials.size(); i++)
    {
      // Mesh i gets the value 10 + i and the vertex fill 0x40 + i, so a test can tell which record
      // a built mesh came from: mesh 1 carries 11 and 0x41.
      oDatabase.oMeshes.push_back({a_rMaterials[i], 3, {0, 1, 2}, uint16_t(10 + i), uint8_t(0x40 + i)});
      // The node lists the meshes in database order, so an index in a leaf is also the index of
      // its material.
      oNode.oMeshes.push_back(uint32_t(i));
    }
    oNode.oLeaves = a_rLeaves;
    oDatabase.oCells = {{oNode}};
    return oDatabase;
  }

  std::vector<TModel*> m_oModels;
};

// Builds a mesh with one sub-mesh whose fields all hold different values, so that a field read
// from the wrong offset shows. Room for 6 indices with 3 in use keeps the pool's size and its fill
// apart.
fixtures::SkinMesh SkinMesh(const std::string& a_rMaterial, uint16_t a_uiVertices = 3)
{
  fixtures::SkinMesh oMesh;
  oMesh.oMaterial = a_rMaterial;
  oMesh.uiMaxIndices = 6;
  oMesh.uiMaxVertices = a_uiVertices;
  fixtures::SkinSubMesh oSubMesh;
  oSubMesh.uiNumVertices = a_uiVertices;
  oSubMesh.uiValue = 77;
  oSubMesh.oBones = {4, 9, 2};
  oSubMesh.oIndices = {0, 1, 2};
  for (uint32_t k = 0; k < 6; k++) oSubMesh.auiValues[k] = 100 + k;
  oSubMesh.uiVertexFill = 0x3C;
  oMesh.oSubMeshes = {oSubMesh};
  return oMesh;
}

}  // namespace

// The level's two mesh counts, 3 and 2, are added up, and its five meshes are taken from the
// records of level 0 in order.
TEST_F(ModelLoader, SkinLevelsTakeTheirMeshRecords)
{
  fixtures::Model oModel = SkinModel(3, "cow_body", "cow.tga");
  oModel.oLODs[0].uiSecondMeshCount = 2;
  oModel.oSkinMeshes = {{0, {SkinMesh("cow_body"), SkinMesh("cow_body"), SkinMesh("cow_body"), SkinMesh("cow_body"), SkinMesh("cow_body")}}};
  TModel* pModel = Load("Data/Models/cow.kvz", oModel);
  ASSERT_NE(pModel, nullptr);
  ASSERT_EQ(pModel->GetNumLODs(), 1);
  const TModelLOD& rLOD = pModel->GetLOD(0);
  ASSERT_EQ(rLOD.m_iNumMeshes, 5) << "A + B meshes";
  for (TINT32 i = 0; i < 5; i++) ASSERT_NE(rLOD.m_ppMeshes[i], nullptr);

  // Mesh 4 belongs to the second count, so its contents show that the records are still matched
  // correctly past the first three.
  ASkinMesh* pMesh = static_cast<ASkinMesh*>(rLOD.m_ppMeshes[4]);
  ASSERT_EQ(pMesh->GetNumSubMeshes(), 1u);
  ASkinSubMesh* pSubMesh = pMesh->GetSubMesh(0);
  EXPECT_EQ(pSubMesh->uiNumBones, 3u);
  EXPECT_EQ(pSubMesh->auiBones[1], 9u);
  // This is the 77 the helper wrote as the sub-mesh's uiValue.
  EXPECT_EQ(pSubMesh->uiVertexRangeEnd, 77);
  EXPECT_EQ(pSubMesh->auiValues[5], 105u);
  ASSERT_NE(pSubMesh->pIndexPool, nullptr);
  EXPECT_EQ(pSubMesh->pIndexPool->GetNumIndices(), 3);
  EXPECT_EQ(pSubMesh->pIndexPool->GetMaxIndices(), 6);
  ASSERT_NE(pMesh->GetVertexPool(), nullptr);
  EXPECT_EQ(pMesh->GetVertexPool()->GetNumVertices(), 3);
  TVertexPoolResourceInterface::LockBuffer oLock;
  ASSERT_TRUE(pMesh->GetVertexPool()->Lock(&oLock));
  EXPECT_EQ(oLock.apStreams[0][0], 0x3C);
  // A skin vertex takes 40 bytes, so the three vertices fill 120 and this is the last of them. The
  // first and last byte together show that the whole range was copied.
  EXPECT_EQ(oLock.apStreams[0][3 * 40 - 1], 0x3C);
  pMesh->GetVertexPool()->Unlock(3);

  // One material for the five meshes.
  EXPECT_EQ(RefCount("ss_cow_body"), 5);
  EXPECT_EQ(AModelLoader::GetNumCreatedMaterials(), 1);
  Unload(pModel);
  EXPECT_EQ(AModelLoader::GetNumCreatedMaterials(), 0);
  EXPECT_EQ(Asserts().Count(), 0);
}

// A bone count of zero is valid: the sub-mesh keeps no bones but still gets its index pool.
TEST_F(ModelLoader, ASkinSubMeshWithoutBonesHasNone)
{
  fixtures::Model oModel = SkinModel(1, "cow_body", "cow.tga");
  fixtures::SkinMesh oMesh = SkinMesh("cow_body");
  oMesh.oSubMeshes[0].oBones.clear();
  oModel.oSkinMeshes = {{0, {oMesh}}};
  TModel* pModel = Load("Data/Models/cow.kvz", oModel);
  ASSERT_NE(pModel, nullptr);
  ASkinMesh* pMesh = static_cast<ASkinMesh*>(pModel->GetLOD(0).m_ppMeshes[0]);
  ASSERT_NE(pMesh, nullptr);
  EXPECT_EQ(pMesh->GetSubMesh(0)->uiNumBones, 0u);
  ASSERT_NE(pMesh->GetSubMesh(0)->pIndexPool, nullptr);
  Unload(pModel);
  EXPECT_EQ(Asserts().Count(), 0);
}

// A material is found again by shader and name together, so two skin models share one, while a
// world model with the same name gets its own.
TEST_F(ModelLoader, MaterialsAreSharedPerShaderAndName)
{
  TModel* pCow = Load("Data/Models/cow.kvz", SkinModel(2, "cow_body", "cow.tga"));
  TModel* pCow2 = Load("Data/Models/cow2.kvz", SkinModel(1, "cow_body", "cow.tga"));
  ASSERT_TRUE(pCow && pCow2);
  EXPECT_EQ(MeshMaterial(pCow, 0, 0), MeshMaterial(pCow2, 0, 0));
  // Two meshes of the first model and one of the second.
  EXPECT_EQ(RefCount("ss_cow_body"), 3);

  fixtures::Model oWorld;
  // The third value is the shader kind: 2 asks for world meshes, which are built from the database
  // instead of from skin records.
  oWorld.oLODs = {{1, 0, 2, {0.0f, 0.0f, 0.0f, 1.0f}}};
  oWorld.oMaterials = {{"cow_body", "cow.tga"}};
  oWorld.oDatabase = Database({"cow_body"}, {{0}});
  TModel* pStatue = Load("Data/Models/statue.kvz", oWorld);
  ASSERT_NE(pStatue, nullptr);
  TMaterial* pWorldMaterial = MeshMaterial(pStatue, 0, 0);
  ASSERT_NE(pWorldMaterial, nullptr);
  // The prefixes "ws_" and "ss_" keep the two apart in the node list, although both use the same
  // texture.
  EXPECT_NE(pWorldMaterial, MeshMaterial(pCow, 0, 0));
  EXPECT_STREQ(pWorldMaterial->GetName(), "ws_cow_body");
  EXPECT_STREQ(MeshMaterial(pCow, 0, 0)->GetName(), "ss_cow_body");
  EXPECT_TRUE(pWorldMaterial->IsA(&TGetClass(AWorldMaterial)));
  EXPECT_EQ(pWorldMaterial->GetTexture(0), m_pMatLibs->FindTexture("cow.tga"));
  EXPECT_EQ(pWorldMaterial->GetTextureNum(), 1u);
  EXPECT_EQ(static_cast<ASkinMaterial*>(MeshMaterial(pCow, 0, 0))->GetTexture(), m_pMatLibs->FindTexture("cow.tga"));

  Unload(pCow);
  // Unloading the first model takes its two users away and leaves the one of the second model.
  EXPECT_EQ(RefCount("ss_cow_body"), 1);
  Unload(pCow2);
  // The node itself goes with its last user; it is not kept with a count of zero.
  EXPECT_EQ(AModelLoader::FindMaterialNode("ss_cow_body"), nullptr);
  Unload(pStatue);
  EXPECT_EQ(AModelLoader::GetNumCreatedMaterials(), 0);
  EXPECT_EQ(Asserts().Count(), 0);
}

// Blending is chosen from the pixel format: DXT5, A8R8G8B8 and A4R4G4B4 blend, while DXT1 and
// A1R5G5B5, with at most one bit of alpha, do not. A texture that is not found does not blend
// either.
TEST_F(ModelLoader, AlphaFollowsTheTextureFormat)
{
  fixtures::Model oModel = SkinModel(1, "wood", "cow.tga");
  oModel.oMaterials = {{"wood", "cow.tga"}, {"glass", "glass.tga"}, {"leaf", "leaf.tga"}, {"fence", "fence.tga"}, {"flame", "flame.tga"},
                       {"ghost", "missing.tga"}};
  // The load makes the model's six material records known, and CreateMaterial below finds the
  // texture for each name in them. The model stays loaded until TearDown.
  ASSERT_NE(Load("Data/Models/props.kvz", oModel), nullptr);

  struct Case
  {
    const char* szName;
    bool bAlpha;
  };
  for (const Case& rCase : {Case{"wood", false}, Case{"glass", true}, Case{"leaf", true}, Case{"fence", false}, Case{"flame", true},
                            Case{"ghost", false}})
  {
    SCOPED_TRACE(rCase.szName);
    TMaterial* pSkin = AModelLoader::CreateMaterial(m_pSkinShader, rCase.szName);
    TMaterial* pWorld = AModelLoader::CreateMaterial(m_pWorldShader, rCase.szName);
    TMaterial* pGrass = AModelLoader::CreateMaterial(m_pGrassShader, rCase.szName);
    TMaterial* pFX = AModelLoader::CreateMaterial(m_pFXShader, rCase.szName);
    ASSERT_TRUE(pSkin && pWorld && pGrass && pFX);
    EXPECT_EQ(pSkin->IsBlending(), rCase.bAlpha);
    EXPECT_EQ(pWorld->IsBlending(), rCase.bAlpha);
    EXPECT_FALSE(pGrass->IsBlending()) << "grass is never blended";
    EXPECT_FALSE(pFX->IsBlending());
    // Each create counted a user, so each material is given back, including "wood", which the
    // model's own mesh shares.
    for (TMaterial* pMaterial : {pSkin, pWorld, pGrass, pFX}) AModelLoader::DestroyMaterial(pMaterial);
  }
  // A texture that is not registered: the invalid one, the name kept.
  TMaterial* pGhost = AModelLoader::CreateMaterial(m_pWorldShader, "ghost");
  EXPECT_EQ(pGhost->GetTexture(0), Renderer()->GetInvalidTexture());
  EXPECT_STREQ(AModelLoader::FindMaterialNode(pGhost)->m_szTextureName, "missing.tga");
  AModelLoader::DestroyMaterial(pGhost);

  // Checked here because the next step raises an assertion on purpose.
  EXPECT_EQ(Asserts().Count(), 0);

  // A shader of no family makes no material.
  struct TOtherShader : public TShader
  {
    // The empty bodies exist so that the type can be instantiated; no rendering takes place.
    void StartFlush() override {}
    void EndFlush() override {}
    void Render(TRenderPacket*) override {}
  } oOther;
  EXPECT_EQ(AModelLoader::CreateMaterial(&oOther, "wood"), nullptr);
  EXPECT_TRUE(Asserts().Saw("!\"Unknown shader\""));
}

// Shader kind 4 asks for grass, but grass meshes are built only if the device has pixel shaders
// and the option is on. In either other case the level falls back to world meshes with "ws_"
// materials.
TEST_F(ModelLoader, GrassLevelsNeedPixelShadersAndHighDetailGrass)
{
  fixtures::Model oModel;
  oModel.oLODs = {{2, 0, 4, {0.0f, 0.0f, 0.0f, 1.0f}}};
  oModel.oMaterials = {{"grass", "leaf.tga"}};
  // Both meshes use the same material, each in a leaf of its own.
  oModel.oDatabase = Database({"grass", "grass"}, {{0}, {1}});

  // Without the options, high-detail grass counts as off: world meshes.
  TModel* pModel = Load("Data/Models/meadow.kvz", oModel);
  ASSERT_NE(pModel, nullptr);
  ASSERT_EQ(pModel->GetLOD(0).m_iNumMeshes, 2);
  EXPECT_TRUE(pModel->GetLOD(0).m_ppMeshes[0]->IsA(&TGetClass(AWorldMesh)));
  EXPECT_STREQ(MeshMaterial(pModel, 0, 0)->GetName(), "ws_grass");
  Unload(pModel);

  // With pixel shaders (1.4 here) and high-detail grass on: grass meshes.
  AOptions* pOptions = new AOptions;
  // The option is on by default, so creating the options object is what switches the loader to
  // grass here.
  ASSERT_TRUE(pOptions->IsHighDetailGrassEnabled());
  fixtures::ModelLayout oLayout;
  pModel = Load("Data/Models/meadow.kvz", oModel, &oLayout);
  ASSERT_NE(pModel, nullptr);
  const TModelLOD& rLOD = pModel->GetLOD(0);
  ASSERT_TRUE(rLOD.m_ppMeshes[0]->IsA(&TGetClass(AGrassMeshHAL)));
  // The same record now gives a material under the grass prefix, so the two forms never share one.
  EXPECT_STREQ(MeshMaterial(pModel, 0, 1)->GetName(), "gs_grass");
  EXPECT_TRUE(MeshMaterial(pModel, 0, 1)->IsA(&TGetClass(AGrassMaterial)));
  const AGrassMeshHAL* pGrass = static_cast<const AGrassMeshHAL*>(rLOD.m_ppMeshes[1]);
  ASSERT_NE(pGrass->GetCellMeshSphere(), nullptr);
  EXPECT_EQ(pGrass->GetCellMeshSphere()->m_pMesh->m_pMesh.Get(), rLOD.m_ppMeshes[1]) << "the mesh is written into the file's data";
  // The model goes before the options, so that it is taken down under the setting it was built
  // with.
  Unload(pModel);
  delete pOptions;

  // A device without pixel shaders (in a child process of its own, where
  // the render interface can be made again with other capabilities).
  EXPECT_EXIT(
      {
        m_pMatLibs->UnloadAllLibraries(TFALSE);
        D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
        oScript.aAdapters[0].oHALCaps.PixelShaderVersion = 0;
        RecreateRenderer(oScript);
        new AOptions;
        TModel* pOld = CreateModelForChild("Data/Models/meadow.kvz");
        const bool bWorld = pOld && pOld->GetNumLODs() == 1 && pOld->GetLOD(0).m_ppMeshes[0]->IsA(&TGetClass(AWorldMesh)) &&
                            AModelLoader::FindMaterialNode("ws_grass") != nullptr;
        _exit(bWorld ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // The child worked on its own copy of the process, so the parent's libraries and renderer are
  // untouched and this count covers the parent alone.
  EXPECT_EQ(Asserts().Count(), 0);
}

// The loader follows the chain of leaves and builds a mesh for each index it meets. The leaves
// list 1 + 1 + 2 = 4 meshes, which matches the level's counts of 3 and 1.
TEST_F(ModelLoader, WorldLevelsWalkTheRenderGroups)
{
  fixtures::Model oModel;
  oModel.oLODs = {{3, 1, 2, {0.0f, 0.0f, 0.0f, 1.0f}}};
  oModel.oMaterials = {{"stone", "cow.tga"}, {"moss", "leaf.tga"}};
  // Three leaves in a chain; the last lists mesh 1 again.
  oModel.oDatabase = Database({"stone", "moss"}, {{0}, {1}, {0, 1}});
  fixtures::ModelLayout oLayout;
  TModel* pModel = Load("Data/Models/wall.kvz", oModel, &oLayout);
  ASSERT_NE(pModel, nullptr);
  const TModelLOD& rLOD = pModel->GetLOD(0);
  ASSERT_EQ(rLOD.m_iNumMeshes, 4);
  // The order is that of the walk: {0}, then {1}, then {0, 1}.
  const char* aMaterials[4] = {"ws_stone", "ws_moss", "ws_stone", "ws_moss"};
  for (TINT32 i = 0; i < 4; i++)
  {
    SCOPED_TRACE(i);
    ASSERT_NE(rLOD.m_ppMeshes[i], nullptr);
    EXPECT_STREQ(MeshMaterial(pModel, 0, i)->GetName(), aMaterials[i]);
  }
  // A mesh listed twice is built twice; its definition keeps the second.
  const auto* pDefinition = static_cast<const TZMVWorldMesh*>(pModel->GetSymbol("Database"));
  ASSERT_NE(pDefinition, nullptr);
  // Mesh 3 of the level is the second one built from mesh 1 of the database.
  AWorldMesh* pMesh = static_cast<AWorldMesh*>(rLOD.m_ppMeshes[3]);
  AWorldMesh::SubMesh* pSubMesh = pMesh->GetSubMesh(0);
  EXPECT_EQ(pSubMesh->pMesh, pMesh);
  // The helper gives mesh 1 the value 10 + 1.
  EXPECT_EQ(pSubMesh->uiValue, 11);
  EXPECT_EQ(pSubMesh->pIndexPool->GetNumIndices(), 3);
  EXPECT_EQ(pMesh->GetVertexPool()->GetNumVertices(), 3);
  TVertexPoolResourceInterface::LockBuffer oLock;
  ASSERT_TRUE(pMesh->Lock(oLock));
  // A world vertex takes 44 bytes, so offset 131 is the last byte of three vertices, and 0x41 is
  // the fill of mesh 1.
  EXPECT_EQ(oLock.apStreams[0][3 * 44 - 1], 0x41);
  pMesh->Unlock(3);
  // Two of the four meshes use this material, because a mesh built twice counts twice.
  EXPECT_EQ(RefCount("ws_stone"), 2);
  EXPECT_EQ(Asserts().Count(), 0);
}

TEST_F(ModelLoader, CollisionGroupsByName)
{
  EXPECT_EQ(AModelLoader::GetCollisionGroup("coll_hay"), 11);
  // 0 is a real group, so a caller has to compare with -1 to find out that there is none.
  EXPECT_EQ(AModelLoader::GetCollisionGroup("coll_support"), 0);
  EXPECT_EQ(AModelLoader::GetCollisionGroup("collision_camera"), 19);
  // "default" has no group either, but it is expected and therefore not logged.
  EXPECT_EQ(AModelLoader::GetCollisionGroup("default"), -1);
  EXPECT_EQ(m_pLog->Count("unknown collision type"), 0);
  // Group names are matched with their case, unlike texture names, so this one is unknown and is
  // logged.
  EXPECT_EQ(AModelLoader::GetCollisionGroup("Coll_Hay"), -1);
  EXPECT_EQ(m_pLog->Count("Asked for an unknown collision type 'Coll_Hay'"), 1);
  // A dart plate's group names its colour and value: no surface, no error;
  // a name that only looks like one is unknown.
  for (const char* szPlate : {"coll_y_25", "coll_b_05", "coll_b_10x"}) EXPECT_EQ(AModelLoader::GetCollisionGroup(szPlate), -1) << szPlate;
  // Still the one message from "Coll_Hay": the three plates added none, not even the one with a
  // letter after its digits.
  EXPECT_EQ(m_pLog->Count("unknown collision type"), 1);
  // These miss the plate pattern by another colour letter, a letter in place of a digit, a single
  // digit, and no value at all. Each adds a message, which brings the count from 1 to 5.
  for (const char* szOther : {"coll_g_25", "coll_y_2x", "coll_y_5", "coll_y"}) EXPECT_EQ(AModelLoader::GetCollisionGroup(szOther), -1) << szOther;
  EXPECT_EQ(m_pLog->Count("unknown collision type"), 5);

  fixtures::Model oModel = SkinModel(1);
  fixtures::CollisionMesh oMesh;
  oMesh.oVertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  oMesh.oIndices = {0, 1, 2, 0, 2, 1};
  oMesh.oGroups = {{"coll_hay", 0, 1, {}}, {"coll_mud", 0, 1, {}}};
  oModel.oCollision = {oMesh};
  TModel* pModel = Load("Data/Models/stack.kvz", oModel);
  ASSERT_NE(pModel, nullptr);
  ASSERT_EQ(pModel->GetNumCollisionMeshes(), 1);
  // The number that the lookup by name gives is stored in the loaded group.
  EXPECT_EQ(pModel->GetCollisionMeshes()[0].m_Groups[0].m_iCollisionKind, 11);
  EXPECT_EQ(pModel->GetCollisionMeshes()[0].m_Groups[1].m_iCollisionKind, 10);
}

// The chicken range's surfaces load with no kind and no error; a name that
// merely starts like one is still unknown.
TEST_F(ModelLoader, ChickenRangeGroupsLoadWithoutAKind)
{
  fixtures::Model oModel = SkinModel(1);
  fixtures::CollisionMesh oMesh;
  oMesh.oVertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // Eighteen indices make six triangles, as many as there are groups below.
  oMesh.oIndices = {0, 1, 2, 0, 2, 1, 0, 1, 2, 0, 2, 1, 0, 1, 2, 0, 2, 1};
  oMesh.oGroups = {{"board", 0, 1, {}},          {"success_10", 0, 1, {}}, {"col_tower", 0, 1, {}},
                   {"collision_barn", 0, 1, {}}, {"coll_hay", 0, 1, {}},   {"board2", 0, 1, {}}};
  oModel.oCollision = {oMesh};
  TModel* pModel = Load("Data/Models/range.kvz", oModel);
  ASSERT_NE(pModel, nullptr);
  ASSERT_EQ(pModel->GetNumCollisionMeshes(), 1);
  const auto& rGroups = pModel->GetCollisionMeshes()[0].m_Groups;
  ASSERT_EQ(rGroups.Size(), 6);
  // The first four names are known to have no kind, so they get -1 without a message.
  for (int i = 0; i < 4; i++) EXPECT_EQ(rGroups[i].m_iCollisionKind, -1) << rGroups[i].m_Name.GetString();
  // An ordinary group among them still gets its number, so the special names do not affect their
  // neighbours.
  EXPECT_EQ(rGroups[4].m_iCollisionKind, 11);
  EXPECT_EQ(m_pLog->Count("unknown collision type"), 1);
  // Together with the total of 1 this shows that "board2" was the only name reported: a known name
  // has to match as a whole, not just at its start.
  EXPECT_EQ(m_pLog->Count("unknown collision type 'board2'"), 1);
}

// The tables list material names per property, and CreateMaterial applies them to each new
// material whose name is listed. They may come from a file of their own or from a library's asset
// file.
TEST_F(ModelLoader, MaterialPropertiesTables)
{
  fixtures::MaterialProperties oTables;
  // Written "Lamp" here and "lamp" in the next table, yet both apply to the material "lamp", so
  // the tables are matched without regard to case.
  oTables.oGlow = {"Lamp"};
  oTables.oDoubleSided = {"leaves", "lamp"};
  // Clamped along U and not along V, so swapped directions would show.
  oTables.oClamped = {{"sign", 1, 0}};
  oTables.oAlphaRef = {{"leaves", 128}};
  oTables.oWorldEndRender = {"water"};
  // "water" stands in both the start and the end list, to check which one wins.
  oTables.oWorldStartRender = {"sky", "water"};
  oTables.oUVOffsets = {{"WATER", 0.25f, -0.5f}};
  fixtures::KVZWriter oWriter;
  fixtures::AddMaterialProperties(oWriter, oWriter.AddSection(), oTables);
  WriteFile("Data/MiscTextures/MaterialProperties.kvz", oWriter);
  // The loader reads the tables when it is constructed, so a new one is made after the file is
  // written.
  delete m_pLoader;
  m_pLoader = new AModelLoader;
  TOrderTable* pEndTable = m_pWorldShader->GetOrderTable(5);

  TMaterial* pLamp = AModelLoader::CreateMaterial(m_pSkinShader, "lamp");
  // The mask leaves out the other flags, so only the two set by these tables are compared.
  EXPECT_EQ(pLamp->GetFlags() & (TMaterial::FLAGS_GLOW | TMaterial::FLAGS_DOUBLESIDED), TMaterial::FLAGS_GLOW | TMaterial::FLAGS_DOUBLESIDED);
  TMaterial* pLeaves = AModelLoader::CreateMaterial(m_pFOBShader, "leaves");
  EXPECT_EQ(pLeaves->GetFlags() & (TMaterial::FLAGS_GLOW | TMaterial::FLAGS_DOUBLESIDED), TMaterial::FLAGS_DOUBLESIDED);
  TMaterial* pSign = AModelLoader::CreateMaterial(m_pStaticInstanceShader, "sign");
  auto* pSignTexture = static_cast<TTextureResourceHAL*>(pSign->GetTexture(0));
  EXPECT_EQ(pSignTexture->GetAddressUState(), ADDRESSINGMODE_CLAMP);
  EXPECT_EQ(pSignTexture->GetAddressVState(), ADDRESSINGMODE_WRAP);
  // The address mode belongs to the texture and not to the material, and textures are shared, so
  // the test puts it back for later users.
  pSignTexture->SetAddressUState(ADDRESSINGMODE_WRAP);

  auto* pWater = static_cast<AWorldMaterialHAL*>(AModelLoader::CreateMaterial(m_pWorldShader, "water"));
  EXPECT_EQ(pWater->GetOrderTable(), pEndTable) << "drawn last";
  EXPECT_EQ(pWater->GetBlendMode(), 0) << "the end list wins over the start list";
  EXPECT_EQ(pWater->GetUSpeed(), 0.25f);
  EXPECT_EQ(pWater->GetVSpeed(), -0.5f);
  auto* pSky = static_cast<AWorldMaterialHAL*>(AModelLoader::CreateMaterial(m_pWorldShader, "sky"));
  EXPECT_EQ(pSky->GetOrderTable(), m_pWorldShader->GetOrderTable(7)) << "drawn first";
  EXPECT_EQ(pSky->GetBlendMode(), 7);
  for (TMaterial* pMaterial : {pLamp, pLeaves, pSign, static_cast<TMaterial*>(pWater), static_cast<TMaterial*>(pSky)})
    AModelLoader::DestroyMaterial(pMaterial);

  // The tables of the library's asset file, under "materialproperties_",
  // are preferred; a damaged one is dropped.
  fixtures::KVZWriter oPack;
  auto& rSection = oPack.AddSection();
  fixtures::MaterialProperties oPackTables;
  oPackTables.oGlow = {"ember"};
  const fixtures::MaterialPropertiesLayout oLayout = fixtures::AddMaterialProperties(oPack, rSection, oPackTables, "materialproperties_");
  // The first value of a table is its count, and 1000 entries would reach past the data. Just this
  // table is dropped, and the others in the file still apply.
  rSection.Set<int32_t>(oLayout.uiWorldEndRender, 1000);
  WriteFile("Data/lib_fire.kvz", oPack);
  // The asset file must be loaded before the new loader is made, because that is when the loader
  // looks for the prefixed tables.
  ASSERT_TRUE(AAssetLoader::Load("Data/lib_fire.kvz", AAssetType_Library, TFALSE));
  delete m_pLoader;
  m_pLoader = new AModelLoader;
  EXPECT_EQ(m_pLog->Count("the material properties \"WorldEndRender\" are damaged"), 1);
  TMaterial* pEmber = AModelLoader::CreateMaterial(m_pFXShader, "ember");
  TMaterial* pLamp2 = AModelLoader::CreateMaterial(m_pFXShader, "lamp");
  EXPECT_TRUE(pEmber->GetFlags() & TMaterial::FLAGS_GLOW);
  // The library's glow table replaces the one from the separate file and is not merged with it, so
  // "lamp" glows no longer.
  EXPECT_FALSE(pLamp2->GetFlags() & TMaterial::FLAGS_GLOW);
  AModelLoader::DestroyMaterial(pEmber);
  AModelLoader::DestroyMaterial(pLamp2);
  EXPECT_EQ(Asserts().Count(), 0);
}

// The nodes come from a fixed pool, so a new material fails with null once the pool is empty.
TEST_F(ModelLoader, AtMost512LiveMaterials)
{
  std::vector<TMaterial*> oMaterials;
  for (int i = 0; i < AModelLoader::MAX_NUM_ALLOCATED_MATERIALS; i++)
  {
    oMaterials.push_back(AModelLoader::CreateMaterial(m_pFXShader, ("m" + std::to_string(i)).c_str()));
    ASSERT_NE(oMaterials.back(), nullptr);
  }
  EXPECT_EQ(AModelLoader::CreateMaterial(m_pFXShader, "one_more"), nullptr);
  EXPECT_TRUE(Asserts().Saw("!ms_oFreeMaterials.IsEmpty()"));
  // A name that already has a node needs no free one, so sharing still works with the pool
  // exhausted. It adds a second user, which the next line takes off before the loop drops the
  // first.
  EXPECT_EQ(AModelLoader::CreateMaterial(m_pFXShader, "m7"), oMaterials[7]) << "existing ones are still shared";
  AModelLoader::DestroyMaterial(oMaterials[7]);
  for (TMaterial* pMaterial : oMaterials) AModelLoader::DestroyMaterial(pMaterial);
  EXPECT_EQ(AModelLoader::GetNumCreatedMaterials(), 0);

  // Destroying a material no node holds is reported.
  Asserts().Clear();
  // Made directly and not by CreateMaterial, so the loader has no node for it and must leave it
  // alone.
  AFXMaterial oStray;
  AModelLoader::DestroyMaterial(&oStray);
  EXPECT_TRUE(Asserts().Saw("Trying to destroy some unknown material"));
}

// Materials keep the name of their texture even when it cannot be found, so they can be connected
// once a library with that name is loaded.
TEST_F(ModelLoader, TexturesAreResolvedAgainAfterLibrariesChange)
{
  fixtures::Model oModel = SkinModel(1, "barn", "barn.tga");
  oModel.oMaterials.push_back({"fire", "barn.tga"});
  ASSERT_NE(Load("Data/Models/barn.kvz", oModel), nullptr);
  TMaterial* pFire = AModelLoader::CreateMaterial(m_pFXShader, "fire");
  // The material takes its texture name from the record of the model loaded above, though under
  // the world shader.
  TMaterial* pWall = AModelLoader::CreateMaterial(m_pWorldShader, "barn");
  EXPECT_EQ(pWall->GetTexture(0), Renderer()->GetInvalidTexture()) << "no library has the texture yet";

  WriteLibrary("data/matlibs/barn.mlq", {{"barn.tga", fixtures::MakeDDS(4, 4, fixtures::DDSFormat::DXT1)}});
  m_pMatLibs->LoadLibrary(TPString8("barn"), TNULL, TFALSE);
  // Needed after a load: it looks the stored names up again and replaces the invalid texture where
  // one is now found.
  AModelLoader::UpdateMaterials();
  TTexture* pBarn = m_pMatLibs->FindTexture("barn.tga");
  ASSERT_NE(pBarn, nullptr);
  EXPECT_EQ(pWall->GetTexture(0), pBarn);
  EXPECT_EQ(pFire->GetTexture(0), pBarn) << "effect materials too";

  m_pMatLibs->UnloadLibrary(TPString8("barn"), TFALSE);
  // No UpdateMaterials is needed in this direction, as the unload itself takes its textures out of
  // the materials.
  EXPECT_EQ(pWall->GetTexture(0), Renderer()->GetInvalidTexture());
  EXPECT_EQ(pFire->GetTexture(0), Renderer()->GetInvalidTexture()) << "no texture left dangling";

  // Changing a material's texture by name: only to a registered one.
  AModelLoader::ChangeMaterialTexture(pWall, "cow.tga");
  EXPECT_EQ(pWall->GetTexture(0), m_pMatLibs->FindTexture("cow.tga"));
  EXPECT_STREQ(AModelLoader::FindMaterialNode(pWall)->m_szTextureName, "cow.tga");
  AModelLoader::ChangeMaterialTexture(pWall, "nothing.tga");
  // An unknown texture changes nothing, so the material keeps the last name that worked instead of
  // losing its picture.
  EXPECT_STREQ(AModelLoader::FindMaterialNode(pWall)->m_szTextureName, "cow.tga");
  AModelLoader::ChangeMaterialTexture(pFire, "cow.tga");
  EXPECT_EQ(pFire->GetTexture(0), Renderer()->GetInvalidTexture()) << "effect materials keep theirs";
  AModelLoader::DestroyMaterial(pFire);
  AModelLoader::DestroyMaterial(pWall);
  EXPECT_EQ(Asserts().Count(), 0);
}

// Keys hold at most 63 characters and the names of material objects at most 31, and longer ones
// are cut without an error.
TEST_F(ModelLoader, KeysAndNamesAreCut)
{
  const std::string oName(37, 'k');
  TMaterial* pMaterial = AModelLoader::CreateMaterial(m_pSkinShader, oName.c_str());
  const AModelLoader::MaterialNode* pNode = AModelLoader::FindMaterialNode(pMaterial);
  // The prefix and the name make 3 + 37 = 40 characters. That fits the key, but the object's own
  // name is cut to 31.
  EXPECT_EQ(std::string(pNode->m_szKey), "ss_" + oName) << "a key of 40 characters is kept whole";
  EXPECT_EQ(std::string(pMaterial->GetName()), ("ss_" + oName).substr(0, 31));
  AModelLoader::DestroyMaterial(pMaterial);

  // Longer names share the key's first 63 characters.
  TMaterial* pLong1 = AModelLoader::CreateMaterial(m_pSkinShader, (std::string(70, 'x') + "1").c_str());
  TMaterial* pLong2 = AModelLoader::CreateMaterial(m_pSkinShader, (std::string(70, 'x') + "2").c_str());
  // The full keys would be 74 characters and differ in the last. Cut at 63, both are "ss_" and 60
  // times 'x', so the second call finds the first one's node.
  EXPECT_EQ(pLong1, pLong2);
  EXPECT_EQ(strlen(AModelLoader::FindMaterialNode(pLong1)->m_szKey), 63u);
  AModelLoader::DestroyMaterial(pLong1);
  // One material, but created twice, so it has to be destroyed twice before its node is free.
  AModelLoader::DestroyMaterial(pLong2);
  EXPECT_EQ(AModelLoader::GetNumCreatedMaterials(), 0);
}

// The loader copies a model's material records into a table of 150 and reports how many were left
// over.
TEST_F(ModelLoader, AtMost150MaterialRecordsAreCopied)
{
  fixtures::Model oModel = SkinModel(1);
  oModel.oMaterials.clear();
  for (int i = 0; i < 160; i++) oModel.oMaterials.push_back({"mat" + std::to_string(i), "cow.tga"});
  // Record 155 lies past the last one copied, 149, so the mesh's material is not found there.
  oModel.oMeshMaterial = "mat155";
  TModel* pModel = Load("Data/Models/busy.kvz", oModel);
  ASSERT_NE(pModel, nullptr);
  EXPECT_EQ(AModelLoader::GetNumCurrentModelMaterials(), 150);
  EXPECT_EQ(m_pLog->Count("the 10 past the first 150 are not used"), 1);
  // The material is still created, under the texture name "invalid" and not the "cow.tga" of the
  // dropped record, so the mesh can be drawn.
  EXPECT_EQ(AModelLoader::FindMaterialNode(MeshMaterial(pModel, 0, 0))->m_szTextureName, std::string("invalid"));
  EXPECT_EQ(Asserts().Count(), 0);
}

TEST_F(ModelLoader, AMissingMeshFailsItsLevel)
{
  fixtures::Model oModel = SkinModel(1);
  // The second level counts two meshes and only one record is written for it, so its second mesh
  // is not found.
  oModel.oLODs.push_back({2, 0, 0, {0.0f, 0.0f, 0.0f, 1.0f}});
  oModel.oSkinMeshes = {{1, {SkinMesh("cow_body")}}};
  TModel* pModel = Load("Data/Models/half.kvz", oModel);
  ASSERT_NE(pModel, nullptr);
  EXPECT_EQ(pModel->GetNumLODs(), 1) << "the level built before stays";
  EXPECT_EQ(m_pLog->Count("has no \"LOD1_Mesh_1\""), 1);
  // The one user left is the mesh of level 0. Without the clean-up the first mesh of level 1 would
  // make it 2.
  EXPECT_EQ(RefCount("ss_cow_body"), 1) << "the failed level's mesh gave its material back";

  // An unknown shader kind stops the loop the same way.
  fixtures::Model oOdd = SkinModel(1);
  // Kind 3 belongs to none of the shaders, so level 1 is refused while level 0 stays.
  oOdd.oLODs.push_back({1, 0, 3, {0.0f, 0.0f, 0.0f, 1.0f}});
  TModel* pOdd = Load("Data/Models/odd.kvz", oOdd);
  ASSERT_NE(pOdd, nullptr);
  EXPECT_EQ(pOdd->GetNumLODs(), 1);
  EXPECT_TRUE(Asserts().Saw("The model is using an unknown shader"));
}

// Each case changes one value in an otherwise valid model and expects a model without levels, one
// message and no material left over.
TEST_F(ModelLoader, DamagedModelDataFailTheLoad)
{
  struct Case
  {
    const char* szName;
    // Builds the model and damages its data.
    void (*fnBuild)(fixtures::Model& a_rModel);
    // Runs on the finished section, where the layout gives the offset of each record to change.
    void (*fnDamage)(fixtures::KVZWriter::Section& a_rSection, const fixtures::ModelLayout& a_rLayout);
    const char* szLog;
  };
  // Neither lambda captures anything, so both convert to the function pointers of the table.
  auto Skin = [](fixtures::Model& a_rModel) { a_rModel.oSkinMeshes = {{0, {SkinMesh("cow_body")}}}; };
  auto World = [](fixtures::Model& a_rModel) {
    a_rModel.oLODs[0].uiShaderKind = 2;
    a_rModel.oDatabase = Database({"stone", "moss"}, {{0}, {1}});
    // Two meshes, to match the two leaves of one mesh each, so that an undamaged world model would
    // load.
    a_rModel.oLODs[0].uiFirstMeshCount = 2;
  };
  const Case aCases[] = {
      {"level count", Skin, [](auto& s, auto& l) { s.template Set<int32_t>(l.uiHeader, 6); }, "a level count out of range"},
      {"negative level count", Skin, [](auto& s, auto& l) { s.template Set<int32_t>(l.uiHeader, -1); }, "a level count out of range"},
      {"huge mesh count", Skin, [](auto& s, auto& l) { s.template Set<uint32_t>(l.uiHeader + 8, 0xFFFFFFF0u); }, "a level with too many meshes"},
      {"materials outside", Skin, [](auto& s, auto& l) { s.template Set<uint32_t>(l.uiMaterials + 8, 1000); s.template Set<uint32_t>(l.uiMaterials + 12, 296000); }, "material records outside the file"},
      {"sub-meshes outside", Skin, [](auto& s, auto& l) { s.template Set<uint32_t>(l.oMeshes[0], 5000); }, "skin sub-meshes outside the file"},
      {"material name outside", Skin, [](auto& s, auto& l) { s.template Set<uint32_t>(l.oMeshes[0] + 12, 0x7FFFFF); }, "material name outside the file"},
      {"too many bones", Skin, [](auto& s, auto& l) { s.template Set<uint32_t>(l.oSubMeshes[0] + 12, 33); }, "too many bones"},
      {"bones outside", Skin, [](auto& s, auto& l) { s.template Set<uint32_t>(l.oSubMeshes[0] + 16, 0x7FFFFF); }, "bones outside the file"},
      {"more vertices than the mesh", Skin, [](auto& s, auto& l) { s.template Set<uint32_t>(l.oSubMeshes[0], 4); }, "more vertices than its mesh"},
      {"vertices outside", Skin, [](auto& s, auto& l) { s.template Set<uint32_t>(l.oSubMeshes[0] + 20, 0x7FFFFF); }, "skin vertices outside the file"},
      {"indices past the pool", Skin, [](auto& s, auto& l) { s.template Set<uint32_t>(l.oSubMeshes[0] + 8, 7); }, "more indices than its index pool"},
      {"no database", World, [](auto& s, auto& l) { s.template Set<uint32_t>(l.uiDatabase + 4, 0x7FFFFF); }, "cells outside the file"},
      {"cell count", World, [](auto& s, auto& l) { s.template Set<int32_t>(l.uiDatabase, -2); }, "a cell count out of range"},
      {"group loops", World, [](auto& s, auto& l) {
         // The node's group follows itself, its front leaf listing nothing.
         s.template Set<uint32_t>(l.oRenderGroups[0] + 16, l.oRenderGroups[0]);
         // With nothing listed in the leaf, going round the loop builds no meshes. Otherwise the
         // level's mesh count would be exceeded first, and the check for endless trees would not
         // be the one to stop the walk.
         s.template Set<uint32_t>(l.oRenderGroups[1] + 20, 0);
       }, "a render-group tree that does not end"},
      {"mesh index", World, [](auto& s, auto& l) { s.template Set<uint32_t>(l.oRenderGroups[1] + 20, 100000); }, "mesh indices outside the file"},
      {"world vertices", World, [](auto& s, auto& l) { s.template Set<uint32_t>(l.oWorldMeshes[1] + 8, 70000); }, "a world mesh too large"},
      {"world indices outside", World, [](auto& s, auto& l) { s.template Set<uint32_t>(l.oWorldMeshes[0] + 24, 0x7FFFFF); }, "world indices outside the file"},
      {"more meshes than counted", [](fixtures::Model& a_rModel) {
         // The file is intact here: the model itself is wrong, its leaf listing three meshes while
         // the level counts two.
         a_rModel.oLODs[0].uiShaderKind = 2;
         a_rModel.oDatabase = Database({"stone", "moss"}, {{0, 1, 0}});
         a_rModel.oLODs[0].uiFirstMeshCount = 2;
       }, [](auto&, auto&) {}, "more world meshes than its level counts"},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szName);
    fixtures::Model oModel = SkinModel(1);
    // The world cases use this record; the material "moss" has none, which does not stop a load.
    oModel.oMaterials.push_back({"stone", "cow.tga"});
    rCase.fnBuild(oModel);
    fixtures::KVZWriter oWriter;
    auto& rSection = oWriter.AddSection();
    const fixtures::ModelLayout oLayout = fixtures::AddModel(oWriter, rSection, oModel);
    // The order matters: AddModel fixes the offsets, the damage uses them, and the file is written
    // last. This is why the fixture's Load, which does it all in one step, is not used.
    rCase.fnDamage(rSection, oLayout);
    WriteFile("Data/Models/bad.kvz", oWriter);
    m_pLog->Clear();
    TModel* pModel = Renderer()->CreateModelKVZ("Data/Models/bad.kvz", TTRUE, TNULL, 255);
    // Damaged level data still give a model object. The failure shows in its level count, so a
    // caller cannot rely on a null check.
    ASSERT_NE(pModel, nullptr);
    EXPECT_EQ(pModel->GetNumLODs(), 0);
    EXPECT_EQ(m_pLog->Count(rCase.szLog), 1);
    // Not created through Load, so TearDown does not know this model and the test deletes it.
    pModel->Delete();
    // Checked within the loop, so that a material left behind is reported under the name of the
    // case that made it.
    EXPECT_EQ(AModelLoader::GetNumCreatedMaterials(), 0);
  }
  EXPECT_EQ(Asserts().Count(), 0);
}
