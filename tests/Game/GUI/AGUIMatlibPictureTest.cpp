// Full-screen pictures from material libraries, on the asset tests' engine:
// the library's path and six tiles, a missing library or tile (logged once
// per name), and the GUI system's picture and its textures, released when a
// library's textures go and bound again once the libraries change.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Assets/AMaterialLibrary.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Game/Assets/AssetTestSupport.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUIMatlibPicture.h"
#include "GUI/AGUISystem.h"
#include "Plugins/PGUI/PGUITRDisplayContext.h"
#include "Plugins/PGUI/PGUITRTexture.h"
#include "Plugins/PGUI/PGUITRTextureFactory.h"
#include "support/TTempFolder.h"

using namespace Vorlen;
using namespace assettest;

namespace {

// The library "data/matlibs/<name>.mlq" of tiles <name>_1.tga to
// <name>_<count>.tga.
void WritePictureLibrary(const std::string& a_rName, int a_iTiles)
{
  // The tiles can be as small as 8 x 8, since the tests look at which tiles are found and where
  // they are placed, not at their pixels.
  std::vector<fixtures::LibraryTexture> aTextures;
  for (int i = 1; i <= a_iTiles; i++) aTextures.push_back({a_rName + "_" + std::to_string(i) + ".tga", fixtures::MakeDDS(8, 8, fixtures::DDSFormat::A8R8G8B8)});
  WriteLibrary("data/matlibs/" + a_rName + ".mlq", aTextures);
}

// The game GUI with its own renderer (textures found in the material
// libraries), on the recording device, for its lifetime.
class MatlibPictureGUI : public AGUI2
{
public:
  // Creation and destruction are tied to the object, so holding it in a unique_ptr is enough to
  // bring the GUI up and down at a chosen moment.
  MatlibPictureGUI() { OnCreate(); }
  ~MatlibPictureGUI() override { OnDestroy(); }
};

class MatlibPictures : public AssetTest
{
protected:
  void SetUp() override
  {
    // The engine has to be up before the GUI is created on it. TearDown goes the other way and
    // destroys the GUI while the engine is still there.
    AssetTest::SetUp();
    m_pGUI = std::make_unique<MatlibPictureGUI>();
  }
  void TearDown() override
  {
    m_pGUI.reset();
    AssetTest::TearDown();
  }
  // The tests compare this count with one taken earlier in the same test, so libraries that are
  // already loaded do not matter.
  static int NumLibraries() { return AMaterialLibraryManager::List::GetSingleton()->GetNumLibraries(); }

  std::unique_ptr<MatlibPictureGUI> m_pGUI;
};

}  // namespace

TEST_F(MatlibPictures, APictureIsSixTilesOfItsOwnLibrary)
{
  WritePictureLibrary("farm_pic", 6);
  const int iLibraries = NumLibraries();
  {
    // The inner scope ends the picture's life before the last count, which is how the destructor's
    // unloading is seen.
    AGUIMatlibPicture oPicture;
    oPicture.SetName(TPString8("farm_pic"));
    oPicture.Load();
    ASSERT_TRUE(oPicture.IsLoaded());
    EXPECT_EQ(oPicture.GetNumQuads(), AGUIPicture::NUM_TILES);
    EXPECT_EQ(oPicture.GetNumTextures(), AGUIPicture::NUM_TILES);
    // The picture loads one library of its own, so the count rises by one and has to fall by one
    // when it unloads.
    EXPECT_EQ(NumLibraries(), iLibraries + 1);
    ASSERT_NE(oPicture.GetMaterialLibrary(), nullptr);
    EXPECT_STREQ(oPicture.GetMaterialLibrary()->GetPath().GetString(), "data/matlibs/farm_pic.mlq");
    for (int i = 0; i < AGUIPicture::NUM_TILES; i++)
    {
      // Each quad needs an entry with both a texture and a material, and has to start at the
      // corner that GetTile gives for the same index. A wrong tile order would show up here.
      const AGUIPicture::Quad& rQuad = oPicture.GetQuads()[i];
      ASSERT_NE(rQuad.pEntry, nullptr) << i;
      EXPECT_NE(rQuad.pEntry->pTexture, nullptr) << i;
      EXPECT_NE(rQuad.pEntry->pMaterial, nullptr) << i;
      EXPECT_EQ(rQuad.vMin.x, AGUIPicture::GetTile(i).vMin.x) << i;
    }
    // A second load keeps it; another name unloads it.
    oPicture.Load();
    EXPECT_EQ(NumLibraries(), iLibraries + 1);
    // Changing the name is enough to unload: the library pointer is cleared and the count is back
    // at its start before any new Load. The picture can then be loaded again under its first name.
    oPicture.SetName(TPString8("other"));
    EXPECT_FALSE(oPicture.IsLoaded());
    EXPECT_EQ(oPicture.GetMaterialLibrary(), nullptr);
    EXPECT_EQ(NumLibraries(), iLibraries);
    oPicture.SetName(TPString8("farm_pic"));
    oPicture.Load();
    EXPECT_TRUE(oPicture.IsLoaded());
  }
  EXPECT_EQ(NumLibraries(), iLibraries) << "the destructor unloads";
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(MatlibPictures, AMissingLibraryOrTileLeavesItUnloadedAndIsLoggedOncePerName)
{
  // One tile short of six. The library itself is found here, so this covers the failure after a
  // successful library load, while "no_pic" covers the failure before it.
  WritePictureLibrary("short_pic", 5);
  const int iLibraries = NumLibraries();
  AGUIMatlibPicture oPicture;
  for (const char* szName : {"no_pic", "short_pic"})
  {
    oPicture.SetName(TPString8(szName));
    // Three tries with one name may log only one message. The second name still gets its own
    // message, so the once-only rule starts afresh when the name changes.
    for (int i = 0; i < 3; i++) oPicture.Load();
    EXPECT_FALSE(oPicture.IsLoaded()) << szName;
    EXPECT_EQ(oPicture.GetMaterialLibrary(), nullptr) << szName;
    // For "short_pic" this shows that a library loaded for an incomplete picture is unloaded
    // again.
    EXPECT_EQ(NumLibraries(), iLibraries) << szName;
    EXPECT_EQ(m_pLog->Count(std::string("the picture '") + szName + "' is missing its library or a tile"), 1) << szName;
  }
  // Nothing happens without a name.
  oPicture.SetName(TPString8());
  oPicture.Load();
  EXPECT_FALSE(oPicture.IsLoaded());
}

TEST_F(MatlibPictures, TheGUISystemsPictureChangesByName)
{
  WritePictureLibrary("first_pic", 6);
  WritePictureLibrary("second_pic", 6);
  AGUISystem oSystem;
  // Counted after the system is made, so that only the libraries of its pictures make a difference
  // below.
  const int iLibraries = NumLibraries();
  oSystem.SetPicture(TPString8("first_pic"));
  EXPECT_STREQ(oSystem.GetPicture().GetString(), "first_pic");
  EXPECT_TRUE(oSystem.GetPictureElement().IsLoaded());
  EXPECT_TRUE(oSystem.GetPictureElement().m_bVisible);
  // Kept only to compare addresses: the same library object after the second call means that
  // nothing was reloaded. It is compared before "second_pic" replaces the library.
  const AMaterialLibrary* pFirst = oSystem.GetPictureElement().GetMaterialLibrary();
  // The same name again keeps the picture; another replaces it.
  oSystem.SetPicture(TPString8("first_pic"));
  EXPECT_EQ(oSystem.GetPictureElement().GetMaterialLibrary(), pFirst);
  oSystem.SetPicture(TPString8("second_pic"));
  EXPECT_STREQ(oSystem.GetPicture().GetString(), "second_pic");
  EXPECT_TRUE(oSystem.GetPictureElement().IsLoaded());
  // One more than at the start, not two: the first picture's library has gone when the second one
  // is in.
  EXPECT_EQ(NumLibraries(), iLibraries + 1);
  // No name hides it.
  oSystem.SetPicture(TPString8());
  EXPECT_FALSE(oSystem.GetPictureElement().IsLoaded());
  EXPECT_FALSE(oSystem.GetPictureElement().m_bVisible);
  EXPECT_EQ(NumLibraries(), iLibraries);
  oSystem.SetPicture(TPString8("first_pic"));
  // Has the same effect as setting an empty name: the name is cleared and the picture unloaded.
  oSystem.ResetPicture();
  EXPECT_STREQ(oSystem.GetPicture().GetString(), "");
  EXPECT_FALSE(oSystem.GetPictureElement().IsLoaded());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(MatlibPictures, TheScreensTexturesGoWithTheirLibraryAndComeBackWithIt)
{
  WriteLibrary("data/matlibs/gui_sheet.mlq", {{"sheet.tga", fixtures::MakeDDS(16, 16, fixtures::DDSFormat::A8R8G8B8)}});
  // Loaded before the definition file, whose texture section can only be bound if "sheet.tga" is
  // found in a loaded library.
  m_pMatLibs->LoadLibrary(TPString8("gui_sheet"), TNULL, TTRUE);
  AGUISystem oSystem;
  ASSERT_TRUE(oSystem.OnCreate());
  ASSERT_TRUE(oSystem.CreateScreen());
  // The section's reference to "sheet.tga" is what gives the texture factory an entry to watch.
  // The dialog is a bare panel that gives the screen something to open.
  testsupport::TTempFolder::WriteFile("sheet.gui", "[texturesections]\n\t\"Tile\" \"sheet.tga\" 0 0 16 16 0 false false false;\n"
                                                   "[dialog]\ntype = PGUIPanel;\nname = Plain;\nwidth = 16;\nheight = 16;\n");
  ASSERT_TRUE(oSystem.LoadDefinitionFile("sheet.gui"));
  ASSERT_NE(oSystem.CreateDialog(TPString8("Plain")), nullptr);
  PGUITRTextureFactory* pTextures = oSystem.GetDisplayContext()->GetTextureFactory();
  // Looks the entry up afresh at each call and counts a missing entry as not bound.
  auto fnBound = [pTextures] {
    PGUITRTexture* pEntry = pTextures->GetTexture(TPString8("sheet.tga"));
    return pEntry && pEntry->IsBound();
  };
  EXPECT_TRUE(fnBound()) << "bound by the definition's load";

  // The library's textures go: the entry lets go of its texture at once.
  m_pMatLibs->UnloadLibrary(TPString8("gui_sheet"), TTRUE);
  EXPECT_FALSE(fnBound());
  // Loaded again: bound again at the next drawing.
  m_pMatLibs->LoadLibrary(TPString8("gui_sheet"), TNULL, TTRUE);
  // Loading the library does not bind by itself. The entry stays unbound until something is drawn.
  EXPECT_FALSE(fnBound());
  Renderer()->BeginScene();
  // This drawing does the binding, which is why the check comes after it and not after
  // LoadLibrary.
  oSystem.Render();
  Renderer()->EndScene();
  EXPECT_TRUE(fnBound());
  // Taken down in the reverse order of OnCreate and CreateScreen, and before the asserts are
  // counted, so that a failure in the shutdown counts too.
  oSystem.DestroyScreen();
  oSystem.OnDestroy();
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}
