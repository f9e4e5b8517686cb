// Material libraries and models whose bytes were damaged at random (a fixed
// seed): every load ends, reading and writing nothing outside the file or
// its buffers (the sanitizer build checks that).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Game/Assets/AssetTestSupport.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Assets/AModelLoader.h"
#include "Render/TModel.h"

using namespace Vorlen;
using namespace assettest;

namespace {

// a_iCount copies of the file, each with a few bytes changed or cut.
std::vector<std::vector<uint8_t>> Damaged(const std::vector<uint8_t>& a_rBytes, int a_iCount, uint32_t a_uiSeed)
{
  // The standard fixes the output of mt19937, and the draws are reduced with % instead of a
  // distribution, so one seed gives the same files with every standard library and a failing file
  // can be made again. Adding or reordering a draw changes the files that follow it.
  std::mt19937 oRandom(a_uiSeed);
  std::vector<std::vector<uint8_t>> oFiles;
  for (int i = 0; i < a_iCount; i++)
  {
    std::vector<uint8_t> oFile = a_rBytes;
    const int iChanges = 1 + int(oRandom() % 4);
    for (int c = 0; c < iChanges; c++)
    {
      // The input must hold at least one byte, since the modulo would otherwise divide by zero.
      // The same byte may be picked twice.
      const size_t uiAt = oRandom() % oFile.size();
      switch (oRandom() % 3)
      {
      case 0: oFile[uiAt] = uint8_t(oRandom()); break;
      case 1: oFile[uiAt] ^= uint8_t(1u << (oRandom() % 8)); break;
      // Zero becomes 0xFF and anything else becomes 0, so this case always changes the byte, while
      // case 0 may draw the value already there.
      default: oFile[uiAt] = oFile[uiAt] ? 0 : 0xFF; break;
      }
    }
    // About one file in eight is also cut, to between 0 and size - 1 bytes, so an empty file is
    // possible. It comes after the changes because they need a size above zero.
    if (oRandom() % 8 == 0) oFile.resize(oRandom() % oFile.size());
    oFiles.push_back(std::move(oFile));
  }
  return oFiles;
}

class DamagedAssets : public AssetTest
{
};

}  // namespace

TEST_F(DamagedAssets, MaterialLibraries)
{
  fixtures::KVZWriter oWriter;
  auto& rSection = oWriter.AddSection();
  oWriter.AddSymbol("MLQ", rSection,
                    fixtures::AddMaterialLibrary(rSection, {{"a.tga", fixtures::MakeDDS(4, 4, fixtures::DDSFormat::DXT5)},
                                                            {"b.tga", fixtures::MakeDDS(2, 2, fixtures::DDSFormat::A8R8G8B8)}})
                        .uiTable);
  for (const std::vector<uint8_t>& rFile : Damaged(oWriter.Write(false), 400, 17))
  {
    WriteFile("data/matlibs/dmg.mlq", rFile);
    m_pMatLibs->LoadLibrary(TPString8("dmg"), TNULL, TFALSE);
    // The result is not checked, because the damage decides whether the name survives; the call is
    // there to walk the names that were loaded.
    m_pMatLibs->FindTexture("a.tga");
    // Called whether or not the load succeeded, so the unload must also accept a library that was
    // refused.
    m_pMatLibs->UnloadLibrary(TPString8("dmg"), TFALSE);
  }
  // Checked once after the 400 files: a slot kept by a refused or half-read library would still be
  // counted here.
  EXPECT_EQ(m_pMatLibs->GetNumUsedTextures(), 0);
}

TEST_F(DamagedAssets, Models)
{
  fixtures::Model oModel = SkinModel(1, "hide", "cow.tga");
  fixtures::SkinMesh oMesh;
  oMesh.oMaterial = "hide";
  oMesh.uiMaxIndices = 3;
  oMesh.uiMaxVertices = 3;
  oMesh.oSubMeshes = {{3, 1, {0, 1}, {0, 1, 2}, {}, 7}};
  oModel.oSkinMeshes = {{0, {oMesh}}};
  // The second level counts 2 + 1 meshes of the world kind, which matches the database below: its
  // leaves list one and two meshes.
  oModel.oLODs.push_back({2, 1, 2, {0.0f, 0.0f, 0.0f, 1.0f}});
  fixtures::WorldDatabase oDatabase;
  oDatabase.oMeshes = {{"stone", 3, {0, 1, 2}, 1, 9}, {"moss", 3, {2, 1, 0}, 2, 8}};
  oDatabase.oCells = {{{{0, 1}, {{0}, {1, 0}}}}};
  oModel.oDatabase = oDatabase;
  fixtures::CollisionMesh oCollision;
  oCollision.oVertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  oCollision.oIndices = {0, 1, 2};
  oCollision.oGroups = {{"coll_hay", 0, 1, {}}};
  oModel.oCollision = {oCollision};

  fixtures::KVZWriter oWriter;
  fixtures::AddModel(oWriter, oWriter.AddSection(), oModel);
  const std::vector<uint8_t> oBytes = oWriter.Write(false);
  WriteFile("data/models/good.kvz", oBytes);
  TModel* pGood = Renderer()->CreateModelKVZ("data/models/good.kvz", TTRUE, TNULL, 255);
  ASSERT_NE(pGood, nullptr);
  // If the undamaged bytes did not load, the damaged ones might be refused for the same reason and
  // the loop would show nothing.
  EXPECT_EQ(pGood->GetNumLODs(), 2) << "the undamaged file loads whole";
  pGood->Delete();

  for (const std::vector<uint8_t>& rFile : Damaged(oBytes, 400, 29))
  {
    WriteFile("data/models/dmg.kvz", rFile);
    // Both outcomes are accepted: no model, or a model with whatever levels could be built.
    if (TModel* pModel = Renderer()->CreateModelKVZ("data/models/dmg.kvz", TTRUE, TNULL, 255)) pModel->Delete();
    Renderer()->FlushDyingResources();
  }
  // A load that stops halfway must also give back the materials it had already made.
  EXPECT_EQ(AModelLoader::GetNumCreatedMaterials(), 0);
}
