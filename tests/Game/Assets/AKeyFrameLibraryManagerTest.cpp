// Keyframe libraries by name: where they come from and how long they stay.
#include <gtest/gtest.h>

#include <string>

#include "Game/Assets/AssetTestSupport.h"
#include "Assets/AKeyFrameLibraryManager.h"
#include "File/TKVZ.h"
#include "Fixtures/AnimationWriter.h"
#include "Render/TKeyframeLibrary.h"
#include "Render/TKeyframeLibraryManager.h"

using namespace Vorlen;
using namespace assettest;

namespace {

// Checks which source a keyframe library is read from and when it leaves memory. The helpers write
// small packed or loose files whose inner library names differ, so a test can tell which one was
// read. The tests load and release by name through the game's manager, and watch the library count
// in the renderer's own list to see whether data was really built or freed. A successful load
// counts one user, UnrefLibrary takes one off, and the library goes with the last of them.
void AddLibrary(fixtures::KVZWriter& a_rWriter, const std::string& a_rSymbol, const std::string& a_rName)
{
  auto& rSection = a_rWriter.AddSection();
  fixtures::KeyLibrary oLibrary{a_rName, {{0.0f, 0.0f, 0.0f}}, {TQuaternion::IDENTITY}, {1.0f}};
  a_rWriter.AddSymbol(a_rSymbol, rSection, fixtures::AddKeyLibrary(rSection, oLibrary).uiHeader);
}

// A loose file holds its library under the plain symbol "keylib", while a pack uses the library's
// name in front, as in "chicken_keylib".
void WriteLibraryFile(const std::string& a_rPath, const std::string& a_rName)
{
  fixtures::KVZWriter oWriter;
  AddLibrary(oWriter, "keylib", a_rName);
  WriteFile(a_rPath, oWriter);
}

class KeyFrameLibraries : public AssetTest
{
protected:
  AKeyFrameLibraryManager& Manager() { return *m_pKeyLibs; }
  TKeyframeLibraryManager& EngineList() { return Renderer()->GetKeyframeLibraryManager(); }
};

}  // namespace

TEST_F(KeyFrameLibraries, PackedSymbolsArePreferredToFiles)
{
  fixtures::KVZWriter oPack;
  AddLibrary(oPack, "chicken_keylib", "PackedChicken");
  WriteFile("Data/lib_farm.kvz", oPack);
  TKVZ oFile;
  ASSERT_EQ(oFile.Load("Data/lib_farm.kvz", 0), TKVZ::LOAD_OK);
  WriteLibraryFile("data/models/chicken.kfb", "LooseChicken");

  // Counts are compared with this starting value, so libraries the renderer already holds do not
  // matter.
  const TINT32 iEngineLibraries = EngineList().GetNumLibraries();
  EXPECT_TRUE(Manager().LoadLibrary(TPString8("chicken"), &oFile));
  ASSERT_NE(Manager().GetLibrary(TPString8("chicken")), nullptr);
  EXPECT_STREQ(Manager().GetLibrary(TPString8("chicken"))->GetName(), "PackedChicken");
  // The library has to go before the next load, which would otherwise just count another user and
  // keep the packed one.
  Manager().UnrefLibrary(TPString8("chicken"));
  EXPECT_EQ(EngineList().GetNumLibraries(), iEngineLibraries);

  // Without the file, or without the symbol in it, the loose file is read.
  EXPECT_TRUE(Manager().LoadLibrary(TPString8("chicken"), TNULL));
  EXPECT_STREQ(Manager().GetLibrary(TPString8("chicken"))->GetName(), "LooseChicken");
  Manager().UnrefLibrary(TPString8("chicken"));
  fixtures::KVZWriter oOtherPack;
  AddLibrary(oOtherPack, "duck_keylib", "Duck");
  WriteFile("Data/lib_pond.kvz", oOtherPack);
  TKVZ oOtherFile;
  ASSERT_EQ(oOtherFile.Load("Data/lib_pond.kvz", 0), TKVZ::LOAD_OK);
  // A file is given but holds only "duck_keylib", so the search for "chicken_keylib" fails and
  // falls through to the loose file.
  EXPECT_TRUE(Manager().LoadLibrary(TPString8("chicken"), &oOtherFile));
  EXPECT_STREQ(Manager().GetLibrary(TPString8("chicken"))->GetName(), "LooseChicken");
  EXPECT_EQ(Asserts().Count(), 0);
}

TEST_F(KeyFrameLibraries, LoadedOnceAndUnloadedWithTheLastUser)
{
  WriteLibraryFile("data/models/chicken.kfb", "Chicken");
  const TINT32 iEngineLibraries = EngineList().GetNumLibraries();
  Manager().LoadLibrary(TPString8("chicken"), TNULL);
  Manager().LoadLibrary(TPString8("chicken"), TNULL);
  // Two loads add one library to the renderer, and the second is seen only in the user count.
  EXPECT_EQ(EngineList().GetNumLibraries(), iEngineLibraries + 1);
  EXPECT_EQ(Manager().GetRefCount(TPString8("chicken")), 2);

  Manager().UnrefLibrary(TPString8("chicken"));
  EXPECT_NE(Manager().GetLibrary(TPString8("chicken")), nullptr);
  EXPECT_EQ(Manager().GetRefCount(TPString8("chicken")), 1);
  Manager().UnrefLibrary(TPString8("chicken"));
  EXPECT_EQ(Manager().GetLibrary(TPString8("chicken")), nullptr);
  // A name without an entry gives -1, which keeps it apart from a real count.
  EXPECT_EQ(Manager().GetRefCount(TPString8("chicken")), -1);
  EXPECT_EQ(EngineList().GetNumLibraries(), iEngineLibraries);
  EXPECT_TRUE(Manager().UnrefLibrary(TPString8("never")));

  // Unloading everything leaves both maps empty.
  Manager().LoadLibrary(TPString8("chicken"), TNULL);
  Manager().LoadLibrary(TPString8("chicken"), TNULL);
  // Two users are still counted here; unloading everything does not wait for them.
  Manager().UnloadAllLibraries();
  EXPECT_EQ(Manager().GetNumLibraries(), 0);
  EXPECT_EQ(Manager().GetNumRefCounts(), 0);
  // A user that releases late, after everything was unloaded, must not free anything twice.
  Manager().UnrefLibrary(TPString8("chicken"));
  EXPECT_EQ(EngineList().GetNumLibraries(), iEngineLibraries);
  EXPECT_EQ(Asserts().Count(), 0);
}

TEST_F(KeyFrameLibraries, AMissingLibraryIsTriedAgain)
{
  // The return value is true even though nothing was found; the failure shows in the assertion,
  // the log and the null lookup.
  EXPECT_TRUE(Manager().LoadLibrary(TPString8("ghost"), TNULL));
  EXPECT_TRUE(Asserts().Saw("TDebug_IsValidAddress( pKeyFrameLibrary )"));
  EXPECT_EQ(m_pLog->Count("the keyframe library 'ghost' was not found"), 1);
  EXPECT_EQ(Manager().GetLibrary(TPString8("ghost")), nullptr);
  EXPECT_EQ(Manager().GetRefCount(TPString8("ghost")), 1);
  Manager().UnrefLibrary(TPString8("ghost"));
  EXPECT_EQ(Manager().GetRefCount(TPString8("ghost")), 1) << "ignored: the library is not loaded";

  WriteLibraryFile("data/models/ghost.kfb", "Ghost");
  Manager().LoadLibrary(TPString8("ghost"), TNULL);
  EXPECT_NE(Manager().GetLibrary(TPString8("ghost")), nullptr);
  // The failed load already left a count of 1, and the successful retry keeps it at 1 instead of
  // raising it to 2, so a single release is enough.
  EXPECT_EQ(Manager().GetRefCount(TPString8("ghost")), 1);
}
