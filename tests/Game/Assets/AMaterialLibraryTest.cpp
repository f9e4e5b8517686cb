// Material libraries: the texture slots, lookups by name, the library
// paths, the localised GUI library, texture overrides and damaged tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <unistd.h>

#include "Game/Assets/AssetTestSupport.h"
#include "Assets/AMaterialLibrary.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Assets/AModelLoader.h"
#include "Core/TMemory.h"
#include "Locale/ALocaleManager.h"
#include "D3D8/D3D8Layer.h"
#include "Platform/DX8/T2Texture.h"
#include "Platform/DX8/TTextureResourceHAL.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Render/ASkinMaterial.h"
#include "Render/ASkinShader.h"
#include "Vorlen/T2Allocator.h"

using namespace Vorlen;
using namespace assettest;

namespace {

// Tests the named texture libraries from the file on disk to the texture a material draws with.
// The helper turns names into small square images, whose size often tells which library or file a
// texture came from. Most tests write a library, load it by name, look its textures up and unload
// it, checking the slot and user counts and the log on the way. Loads are counted per name, so a
// library has to be unloaded as often as it was loaded before its slots come back and another
// source can be read under that name.
std::vector<fixtures::LibraryTexture> MaterialLibraryTextures(const std::vector<std::string>& a_rNames, uint32_t a_uiSize = 4)
{
  std::vector<fixtures::LibraryTexture> oTextures;
  for (const std::string& rName : a_rNames) oTextures.push_back({rName, fixtures::MakeDDS(a_uiSize, a_uiSize, fixtures::DDSFormat::DXT1)});
  return oTextures;
}

// A null texture gives 0, so a failed lookup shows up as a wrong width instead of a crash, and 0
// can be expected where no texture should exist.
TUINT32 Width(TTexture* a_pTexture)
{
  return a_pTexture ? a_pTexture->GetWidth() : 0;
}

class MaterialLibraries : public AssetTest
{
protected:
  AMaterialLibraryManager& Manager() { return *m_pMatLibs; }
};

}  // namespace

// The 700 textures need 100 slots more than the 600 at the start. One block of 256 covers them,
// which makes 856 slots and leaves 156 free.
TEST_F(MaterialLibraries, SlotsGrowByBlocksOf256)
{
  std::vector<std::string> oNames;
  for (int i = 0; i < 700; i++) oNames.push_back("tex" + std::to_string(i) + ".tga");
  WriteLibrary("data/matlibs/big.mlq", MaterialLibraryTextures(oNames));
  EXPECT_EQ(Manager().GetNumFreeTextures(), 600);

  Manager().LoadLibrary(TPString8("big"), TNULL, TFALSE);
  EXPECT_EQ(Manager().GetNumUsedTextures(), 700);
  EXPECT_EQ(Manager().GetNumExtraSlotBlocks(), 1);
  EXPECT_EQ(Manager().GetNumFreeTextures(), 156);
  EXPECT_EQ(m_pLog->Count("256 texture slots added past the 600 of the game"), 1);
  // The last name lies past the first 600 slots, so this lookup has to reach into the added block,
  // and it ignores case as well.
  EXPECT_NE(Manager().FindTexture("TEX699.TGA"), nullptr);

  Manager().UnloadLibrary(TPString8("big"), TFALSE);
  EXPECT_EQ(Manager().GetNumUsedTextures(), 0);
  // The added block is kept after the unload, so the free count is 600 + 256 and not 600.
  EXPECT_EQ(Manager().GetNumFreeTextures(), 856);
  EXPECT_EQ(Asserts().Count(), 0);
}

// The most slots there can be are 600 + 64 * 256 = 16984, and the library asks for one more.
TEST_F(MaterialLibraries, OutOfSlotsFailsTheLibrary)
{
  // Records of another format build no image, so this is cheap to load.
  std::vector<fixtures::LibraryTexture> oTextures(600 + 64 * 256 + 1);
  for (size_t i = 0; i < oTextures.size(); i++)
  {
    oTextures[i].oName = "t" + std::to_string(i);
    oTextures[i].uiFormat = 2;
  }
  WriteLibrary("data/matlibs/huge.mlq", oTextures);
  WriteLibrary("data/matlibs/small.mlq", MaterialLibraryTextures({"a.tga"}));

  Manager().LoadLibrary(TPString8("huge"), TNULL, TFALSE);
  EXPECT_TRUE(Asserts().Saw("out of texture slots"));
  EXPECT_TRUE(Asserts().Saw("No support of other texture types"));
  EXPECT_EQ(Manager().GetNumLoadedLibraries(), 0);
  // The load fails on its last texture, after the others took their slots, so both the slots and
  // the user count must be given back.
  EXPECT_EQ(Manager().GetRefCount(TPString8("huge")), 0);
  EXPECT_EQ(Manager().GetNumUsedTextures(), 0);
  // The 64 blocks stay allocated after the failure, as they do after a normal unload.
  EXPECT_EQ(Manager().GetNumExtraSlotBlocks(), 64);
  EXPECT_EQ(m_pLog->Count("out of texture slots for the"), 1);
  // The slots are all still there for the next library.
  Manager().LoadLibrary(TPString8("small"), TNULL, TFALSE);
  EXPECT_EQ(Manager().GetNumUsedTextures(), 1);
}

// The two barn textures are 4 and 8 wide, so the width tells which library answered.
TEST_F(MaterialLibraries, FindTextureIgnoresCaseAndPrefersTheNewest)
{
  WriteLibrary("data/matlibs/farm.mlq", MaterialLibraryTextures({"Barn.TGA", "hay.tga"}, 4));
  WriteLibrary("data/matlibs/farm2.mlq", MaterialLibraryTextures({"barn.tga"}, 8));
  Manager().LoadLibrary(TPString8("farm"), TNULL, TFALSE);
  EXPECT_EQ(Width(Manager().FindTexture("barn.tga")), 4u);
  Manager().LoadLibrary(TPString8("farm2"), TNULL, TFALSE);
  EXPECT_EQ(Width(Manager().FindTexture("BARN.tga")), 8u);
  EXPECT_EQ(Manager().FindTexture("silo.tga"), nullptr);
  // Equal names do not share a slot: two textures from the first library and one from the second
  // make 3.
  EXPECT_EQ(Manager().GetNumUsedTextures(), 3);

  // The list finds the first library in load order.
  AMaterialLibrary* pLibrary = nullptr;
  TINT32 iIndex = -1;
  // The list and the manager search in opposite directions: the list returns the oldest match,
  // with its library and its index there, and the manager the newest.
  ASSERT_NE(AMaterialLibraryManager::List::GetSingleton()->FindTexture("barn.TGA", &pLibrary, &iIndex), nullptr);
  EXPECT_EQ(pLibrary, Manager().GetLibrary(TPString8("farm")));
  EXPECT_EQ(iIndex, 0);

  Manager().UnloadLibrary(TPString8("farm2"), TFALSE);
  // With the newer library gone, the older texture of the same name is found again.
  EXPECT_EQ(Width(Manager().FindTexture("barn.tga")), 4u);
  EXPECT_EQ(Asserts().Count(), 0);
}

// A library's textures can be held by materials, so unloading its last user has to take them out
// of those materials before they are freed.
TEST_F(MaterialLibraries, CountsUsersAndResolvesModelTexturesWhenTheLastGoes)
{
  WriteLibrary("data/matlibs/farm.mlq", MaterialLibraryTextures({"barn.tga"}));
  Manager().LoadLibrary(TPString8("farm"), TNULL, TFALSE);
  Manager().LoadLibrary(TPString8("farm"), TNULL, TFALSE);
  EXPECT_EQ(Manager().GetRefCount(TPString8("farm")), 2);
  // The second load of a name adds a user, not a second library.
  EXPECT_EQ(AMaterialLibraryManager::List::GetSingleton()->GetNumLibraries(), 1);

  // A material of a model that uses the texture.
  TMaterial* pMaterial = AModelLoader::CreateMaterial(m_pSkinShader, "barn");
  ASSERT_NE(pMaterial, nullptr);
  // The node is handed out as const, so the cast is needed to clear its texture name. The name the
  // node holds afterwards can then only come from the ChangeMaterialTexture call below.
  const_cast<AModelLoader::MaterialNode*>(AModelLoader::FindMaterialNode(pMaterial))->m_szTextureName[0] = '\0';
  AModelLoader::ChangeMaterialTexture(pMaterial, "barn.tga");
  TTexture* pBarn = Manager().FindTexture("barn.tga");
  EXPECT_EQ(static_cast<ASkinMaterial*>(pMaterial)->GetTexture(), pBarn);

  Manager().UnloadLibrary(TPString8("farm"), TFALSE);
  EXPECT_EQ(Manager().FindTexture("barn.tga"), pBarn) << "one user is left";
  Manager().UnloadLibrary(TPString8("farm"), TFALSE);
  EXPECT_EQ(Manager().FindTexture("barn.tga"), nullptr);
  EXPECT_EQ(Manager().GetRefCount(TPString8("farm")), 0);
  // The last unload puts the renderer's invalid texture into the material, so it keeps no pointer
  // to a freed one.
  EXPECT_EQ(static_cast<ASkinMaterial*>(pMaterial)->GetTexture(), Renderer()->GetInvalidTexture());
  // One unload more than there were loads; it must neither assert nor take the count below zero.
  Manager().UnloadLibrary(TPString8("farm"), TFALSE);

  // Loaded again, the material gets the real texture back.
  Manager().LoadLibrary(TPString8("farm"), TNULL, TFALSE);
  // The material still knows its texture by name, and this call looks that name up again among the
  // libraries now loaded.
  AModelLoader::UpdateMaterials();
  EXPECT_EQ(static_cast<ASkinMaterial*>(pMaterial)->GetTexture(), Manager().FindTexture("barn.tga"));
  AModelLoader::DestroyMaterial(pMaterial);
  EXPECT_EQ(Asserts().Count(), 0);
}

TEST_F(MaterialLibraries, PathsPackedTablesAndSixteenBitDevices)
{
  // A table packed into the given file is preferred to the file of its own.
  fixtures::KVZWriter oPack;
  auto& rSection = oPack.AddSection();
  // In a pack the table's symbol is the library's name with "_MLQ" behind it, while a file of its
  // own uses plain "MLQ". That lets one pack hold several tables.
  oPack.AddSymbol("farm_MLQ", rSection, fixtures::AddMaterialLibrary(rSection, MaterialLibraryTextures({"packed.tga"})).uiTable);
  oPack.AddSymbol("farm16_MLQ", rSection, fixtures::AddMaterialLibrary(rSection, MaterialLibraryTextures({"packed16.tga"})).uiTable);
  WriteFile("Data/lib_farm.kvz", oPack);
  TKVZ oFile;
  ASSERT_EQ(oFile.Load("Data/lib_farm.kvz", 0), TKVZ::LOAD_OK);
  WriteLibrary("data/matlibs/farm.mlq", MaterialLibraryTextures({"loose.tga"}));

  Manager().LoadLibrary(TPString8("farm"), &oFile, TFALSE);
  EXPECT_NE(Manager().FindTexture("packed.tga"), nullptr);
  EXPECT_EQ(Manager().FindTexture("loose.tga"), nullptr);
  // Unloaded between the steps, because a library already in memory would only gain a user and the
  // other source would never be read.
  Manager().UnloadLibrary(TPString8("farm"), TFALSE);
  Manager().LoadLibrary(TPString8("farm"), TNULL, TFALSE);
  EXPECT_NE(Manager().FindTexture("loose.tga"), nullptr);
  Manager().UnloadLibrary(TPString8("farm"), TFALSE);

  // Without 32-bit textures the library's name ends in "16".
  D3D8Layer::FailNext("CheckDeviceFormat", D3DERR_NOTAVAILABLE);
  // The load asks the device for its formats, so the failure has to be set up right before it. The
  // name becomes "farm16", and the pack is searched for "farm16_MLQ".
  Manager().LoadLibrary(TPString8("farm"), &oFile, TFALSE);
  EXPECT_NE(Manager().FindTexture("packed16.tga"), nullptr);
  // The library is still looked up by the name it was asked for; only its path carries the "16".
  EXPECT_STREQ(Manager().GetLibrary(TPString8("farm"))->GetPath().GetString(), "data/matlibs/farm16.mlq");
  Manager().UnloadLibrary(TPString8("farm"), TFALSE);

  // A library found nowhere leaves nothing behind.
  m_pLog->Clear();
  Manager().LoadLibrary(TPString8("nowhere"), &oFile, TFALSE);
  EXPECT_EQ(Manager().GetNumLoadedLibraries(), 0);
  EXPECT_EQ(Manager().GetRefCount(TPString8("nowhere")), 0);
  // The path has no "16" again, as the device failure above applied to a single call.
  EXPECT_EQ(m_pLog->Count("'data/matlibs/nowhere.mlq' cannot be read"), 1);
  EXPECT_EQ(Asserts().Count(), 0);
}

TEST_F(MaterialLibraries, TheGUITextsLibraryFollowsTheLanguage)
{
  WriteLibrary("data/matlibs/gui_loc.mlq", MaterialLibraryTextures({"english.tga"}));
  WriteLibrary("data/matlibs/gui_loc_fre.mlq", MaterialLibraryTextures({"french.tga"}));
  fixtures::PropertyBlock oMain;
  oMain.Add("matlib", fixtures::PropertyValue::Strings({"gui_loc"}));
  WriteProperties("Data/lib_gui.kvz", oMain);
  TKVZ oFile;
  ASSERT_EQ(oFile.Load("Data/lib_gui.kvz", 0), TKVZ::LOAD_OK);
  // The names lie in the loaded file's data, so oFile has to outlive each use of pNames.
  const PBPropertyValue* pNames = static_cast<const PBProperties*>(oFile.GetSymbolAddress("Main"))->GetProperty("matlib");

  ALocaleManager* pLocale = new ALocaleManager;
  pLocale->SetLanguage(ALocaleManager::Lang_EnglishUK);
  Manager().LoadLibrariesFromProperties(pNames, TNULL, TTRUE);
  EXPECT_NE(Manager().FindTexture("english.tga"), nullptr);
  // The unload receives only the plain names, like the load, so both run under the same language
  // before it is changed.
  Manager().UnloadLibrariesFromProperties(pNames, TTRUE);
  EXPECT_EQ(Manager().GetNumLoadedLibraries(), 0);

  pLocale->SetLanguage(ALocaleManager::Lang_French);
  Manager().LoadLibrariesFromProperties(pNames, TNULL, TTRUE);
  EXPECT_NE(Manager().FindTexture("french.tga"), nullptr);
  // The user is counted under the localised name, not under the "gui_loc" that the properties
  // list.
  EXPECT_EQ(Manager().GetRefCount(TPString8("gui_loc_fre")), 1);
  Manager().UnloadLibrariesFromProperties(pNames, TTRUE);
  EXPECT_EQ(Manager().GetNumLoadedLibraries(), 0);

  // The buffer is not freed with the locale manager, so its address is fetched before the delete
  // and given back to the allocator afterwards.
  void* pBuffer = pLocale->GetBuffer();
  delete pLocale;
  GetGlobalAllocator()->Free(pBuffer);
}

TEST_F(MaterialLibraries, TextureOverrides)
{
  // The records' images are 4 wide and the override files 16, so the width tells which was used.
  // The second to fourth names climb out of the directory, start at a root or name a drive, which
  // makes the 3 refusals counted below.
  WriteLibrary("data/matlibs/farm.mlq", MaterialLibraryTextures({"farm/barn.tga", "../escape.tga", "\\root.tga", "c:drive.tga", "farm/huge.tga"}, 4));
  WriteFile("Data/Textures/farm/barn.tga", fixtures::MakeDDS(16, 16, fixtures::DDSFormat::A8R8G8B8));
  WriteFile("escape.tga", fixtures::MakeDDS(16, 16, fixtures::DDSFormat::A8R8G8B8));
  // An override larger than the heap is refused as a missing one.
  WriteFile("Data/Textures/farm/huge.tga", fixtures::MakeDDS(16, 16, fixtures::DDSFormat::A8R8G8B8));
  // The file grows to twice the heap with its valid header untouched, so its size is the one
  // reason to refuse it.
  ASSERT_EQ(truncate("Data/Textures/farm/huge.tga", off_t(TMemory::kGameHeapSize) * 2), 0);

  Manager().LoadLibrary(TPString8("farm"), TNULL, TFALSE);
  EXPECT_EQ(Width(Manager().FindTexture("farm/barn.tga")), 16u) << "the override file replaces the record's image";
  EXPECT_EQ(Width(Manager().FindTexture("../escape.tga")), 4u);
  EXPECT_EQ(m_pLog->Count("cannot name an override"), 3);
  EXPECT_EQ(Width(Manager().FindTexture("farm/huge.tga")), 4u);
  EXPECT_EQ(m_pLog->Count("more than the memory can hold"), 1);
  Manager().UnloadLibrary(TPString8("farm"), TFALSE);

  AMaterialLibrary::SetTextureOverrides(TFALSE);
  // The library was unloaded first, because the setting is applied while textures are being loaded
  // and would not change those in memory.
  Manager().LoadLibrary(TPString8("farm"), TNULL, TFALSE);
  EXPECT_EQ(Width(Manager().FindTexture("farm/barn.tga")), 4u);
  EXPECT_EQ(Asserts().Count(), 0);
}

// A texture without room is left out on its own: the library still loads, and a later load with
// free memory brings the texture in.
TEST_F(MaterialLibraries, ATextureTheRenderersBlockCannotHoldIsLeftOut)
{
  // The image takes 64 * 64 * 4 = 16384 bytes, far more than the 2048 kept free for the table and
  // names.
  WriteLibrary("data/matlibs/farm.mlq", {{"farm/big.tga", fixtures::MakeDDS(64, 64, fixtures::DDSFormat::A8R8G8B8)}});
  TMemory* pMemory = TMemory::GetMemory();
  TMemory::MemBlock* pBlock = Renderer()->GetMemBlock();
  ASSERT_NE(pBlock, nullptr);
  // The block full but for room for the library's table and names.
  void* pRoom = pMemory->TryAlloc(2048, TMemory::kMinAlignment, pBlock);
  ASSERT_NE(pRoom, nullptr);
  std::vector<void*> apFill;
  // Each size is allocated until it fails and then halved, down to 4 bytes, so that hardly a gap
  // is left in the block.
  for (TUINT32 uiSize = 1u << 30; uiSize >= 4; uiSize /= 2)
    while (void* pFill = pMemory->TryAlloc(uiSize, TMemory::kMinAlignment, pBlock)) apFill.push_back(pFill);
  // Freed only after the filling, which would otherwise have used up this room too.
  pMemory->Free(pRoom);

  Manager().LoadLibrary(TPString8("farm"), TNULL, TFALSE);
  EXPECT_EQ(Width(Manager().FindTexture("farm/big.tga")), 0u);
  EXPECT_EQ(m_pLog->Count("the texture 'farm/big.tga' of "), 1);
  EXPECT_EQ(m_pLog->Count("is more than the memory can hold, not loaded"), 1);
  Manager().UnloadLibrary(TPString8("farm"), TFALSE);
  // The filling has to go before the second load, which needs the space for the image.
  for (void* pFill : apFill) pMemory->Free(pFill);

  Manager().LoadLibrary(TPString8("farm"), TNULL, TFALSE);
  EXPECT_EQ(Width(Manager().FindTexture("farm/big.tga")), 64u);
  EXPECT_EQ(Asserts().Count(), 0);
}

TEST_F(MaterialLibraries, DamagedTablesAreRefused)
{
  struct Case
  {
    const char* szName;
    // The cases are lambdas without captures, which convert to this plain function pointer. Their
    // parameters are auto, so calling the member template needs the form s.template Set.
    void (*fnDamage)(fixtures::KVZWriter::Section& a_rSection, const fixtures::MaterialLibraryLayout& a_rLayout);
    const char* szProblem;
  };
  const Case aCases[] = {
      {"negative count", [](auto& s, auto& l) { s.template Set<int32_t>(l.uiTable, -1); }, "a texture count out of range"},
      {"count past the most", [](auto& s, auto& l) { s.template Set<int32_t>(l.uiTable, AMaterialLibrary::MAX_NUM_TEXTURES + 1); },
       "a texture count out of range"},
      {"count past the records", [](auto& s, auto& l) { s.template Set<int32_t>(l.uiTable, 50000); }, "texture records outside the file"},
      {"records outside", [](auto& s, auto& l) { s.template Set<uint32_t>(l.uiTable + 4, 0x100000); }, "texture records outside the file"},
      {"name outside", [](auto& s, auto& l) { s.template Set<uint32_t>(l.uiRecords + 4, 0x100000); }, "a texture name outside the file"},
      {"image too long", [](auto& s, auto& l) { s.template Set<uint32_t>(l.uiRecords + 8, 0x100000); }, "texture data outside the file"},
      {"image empty", [](auto& s, auto& l) { s.template Set<uint32_t>(l.uiRecords + 8, 0); }, "texture data outside the file"},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szName);
    fixtures::KVZWriter oWriter;
    auto& rSection = oWriter.AddSection();
    const fixtures::MaterialLibraryLayout oLayout = fixtures::AddMaterialLibrary(rSection, MaterialLibraryTextures({"a.tga", "b.tga"}));
    oWriter.AddSymbol("MLQ", rSection, oLayout.uiTable);
    // The damage overwrites one value at an offset taken from the layout, after the table is
    // complete and before the file is written, so the rest of the file stays valid and just the
    // one check can refuse it.
    rCase.fnDamage(rSection, oLayout);
    WriteFile("data/matlibs/bad.mlq", oWriter);
    // Cleared for each case, so the count of 1 belongs to this case's message and not to an
    // earlier one.
    m_pLog->Clear();
    Manager().LoadLibrary(TPString8("bad"), TNULL, TFALSE);
    EXPECT_EQ(Manager().GetNumLoadedLibraries(), 0);
    EXPECT_EQ(m_pLog->Count(rCase.szProblem), 1);
  }

  // A whole file cut short, and an image that is no image.
  std::vector<uint8_t> oBytes;
  {
    fixtures::KVZWriter oWriter;
    auto& rSection = oWriter.AddSection();
    oWriter.AddSymbol("MLQ", rSection, fixtures::AddMaterialLibrary(rSection, MaterialLibraryTextures({"a.tga"})).uiTable);
    oBytes = oWriter.Write(false);
  }
  // One cut takes half the file and the other just its last 3 bytes, since a small loss must be
  // refused as well.
  for (size_t uiCut : {oBytes.size() / 2, oBytes.size() - 3})
  {
    WriteFile("data/matlibs/cut.mlq", std::vector<uint8_t>(oBytes.begin(), oBytes.begin() + long(uiCut)));
    Manager().LoadLibrary(TPString8("cut"), TNULL, TFALSE);
    EXPECT_EQ(Manager().GetNumLoadedLibraries(), 0);
  }
  // The table is valid here and only the image bytes are not, so the texture alone is left out and
  // reported.
  WriteLibrary("data/matlibs/noise.mlq", {{"noise.tga", std::vector<uint8_t>(200, 0x5A)}});
  m_pLog->Clear();
  Manager().LoadLibrary(TPString8("noise"), TNULL, TFALSE);
  EXPECT_EQ(m_pLog->Count("cannot be decoded"), 1);
  EXPECT_EQ(Manager().FindTexture("noise.tga"), nullptr);
  // Bad file data is reported in the log and never as an assertion.
  EXPECT_EQ(Asserts().Count(), 0);
}
