/*
 * Loads, finds, windows and unloads keyframe libraries, and checks what is refused. Libraries are
 * built with a KVZWriter, mostly written into the fixture's temporary folder, and loaded through a
 * TKeyframeLibraryManager, which lists them and finds them by name. A TKeyframeLibraryInstance
 * opens a window onto a range of a library's keys and holds a reference to it, so windows must be
 * closed before the library can be unloaded. Refusals show as a null result, an unchanged library
 * count or an assertion whose text a TAssertCounter has seen.
 */
#include <gtest/gtest.h>

#include <string>

#include "AnimationTestSupport.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;
using animtest::StandardLibrary;

namespace {

class KeyframeLibraryTest : public animtest::FileTest
{
protected:
  // A ".kfb" file: the library under "keylib".
  static void WriteLibraryFile(const std::string& a_rPath, const fixtures::KeyLibrary& a_rLibrary)
  {
    fixtures::KVZWriter oWriter;
    auto& rSection = oWriter.AddSection();
    oWriter.AddSymbol("keylib", rSection, fixtures::AddKeyLibrary(rSection, a_rLibrary).uiHeader);
    Write(oWriter, a_rPath);
  }

  // TearDown destroys the file manager before this member is destroyed, so the tests unload what
  // they load through it themselves.
  TKeyframeLibraryManager m_oManager;
};

}  // namespace

TEST_F(KeyframeLibraryTest, LoadsAFileInPlaceAndUnloadsIt)
{
  WriteLibraryFile("anims.kfb", StandardLibrary());
  TKeyframeLibrary* pLibrary = m_oManager.LoadLibrary("anims.kfb");
  ASSERT_NE(pLibrary, nullptr);
  EXPECT_EQ(m_oManager.GetNumLibraries(), 1);
  EXPECT_EQ(std::string(pLibrary->GetName(), pLibrary->GetNameLength()), "Anims");
  // Loading takes no reference; only open windows count.
  EXPECT_EQ(pLibrary->GetReferenceCount(), 0);
  EXPECT_EQ(pLibrary->GetTKeyCount(), 4);
  EXPECT_EQ(pLibrary->GetQKeyCount(), 2);
  EXPECT_EQ(pLibrary->GetSKeyCount(), 1);
  // A library loaded by path keeps the resource file it came from, unlike one taken from a file
  // the caller owns, which returns null here.
  ASSERT_NE(pLibrary->GetKVZ(), nullptr);

  // The keys are read where the file holds them.
  TKVZ* pKVZ = pLibrary->GetKVZ();
  const auto* pHeader = pKVZ->CastSymbol<TKeyframeLibrary::Header>("keylib");
  EXPECT_EQ(pLibrary->GetTKeys(), pHeader->m_pTKeys.Get());
  EXPECT_EQ(pLibrary->GetQKeys(), pHeader->m_pQKeys.Get());
  EXPECT_EQ(pLibrary->GetSKeys(), pHeader->m_pSKeys.Get());
  EXPECT_EQ(pLibrary->GetTKeys()[1].x, 10.0f);
  EXPECT_EQ(pLibrary->GetSKeys()[0], 1.0f);

  EXPECT_EQ(m_oManager.GetLibrary("anims"), pLibrary);
  m_oManager.UnloadLibrary(pLibrary);
  EXPECT_EQ(m_oManager.GetNumLibraries(), 0);
  EXPECT_EQ(m_oManager.GetLibrary("Anims"), nullptr);
}

TEST_F(KeyframeLibraryTest, FilesThatDoNotLoadLeaveTheListAlone)
{
  testsupport::TAssertCounter oCounter;
  EXPECT_EQ(m_oManager.LoadLibrary("missing.kfb"), nullptr);

  // A resource file without "keylib".
  fixtures::KVZWriter oWriter;
  auto& rSection = oWriter.AddSection();
  // The library data is sound and only the symbol name differs, so the failed load can only come
  // from the missing "keylib".
  oWriter.AddSymbol("other", rSection, fixtures::AddKeyLibrary(rSection, StandardLibrary()).uiHeader);
  Write(oWriter, "nokeylib.kfb");
  EXPECT_EQ(m_oManager.LoadLibrary("nokeylib.kfb"), nullptr);

  EXPECT_EQ(m_oManager.GetNumLibraries(), 0);
  // A null path is reported by an assertion as well as by the null result.
  EXPECT_EQ(m_oManager.LoadLibrary(nullptr), nullptr);
  EXPECT_TRUE(oCounter.Saw("TDebug_IsValidAddress( a_szFilePath )"));
}

TEST_F(KeyframeLibraryTest, NamesAreFoundRegardlessOfCaseNewestFirst)
{
  WriteLibraryFile("a.kfb", StandardLibrary("Anims"));
  WriteLibraryFile("b.kfb", StandardLibrary("ANIMS"));
  WriteLibraryFile("c.kfb", StandardLibrary("AnimsExtra"));
  TKeyframeLibrary* pFirst = m_oManager.LoadLibrary("a.kfb");
  TKeyframeLibrary* pSecond = m_oManager.LoadLibrary("b.kfb");
  TKeyframeLibrary* pLonger = m_oManager.LoadLibrary("c.kfb");
  ASSERT_TRUE(pFirst && pSecond && pLonger);

  // The names from a.kfb and b.kfb differ only in case, so both match; the one loaded last wins
  // and hides the other until it is unloaded.
  EXPECT_EQ(m_oManager.GetLibrary("anims"), pSecond);
  EXPECT_EQ(m_oManager.GetLibrary("animsextra"), pLonger);
  // The whole name has to match: "Anim" is only the start of a stored name, and "AnimsExtraMore"
  // runs past the end of one.
  EXPECT_EQ(m_oManager.GetLibrary("Anim"), nullptr);
  EXPECT_EQ(m_oManager.GetLibrary("AnimsExtraMore"), nullptr);

  m_oManager.UnloadLibrary(pSecond);
  EXPECT_EQ(m_oManager.GetLibrary("ANIMS"), pFirst);
  m_oManager.UnloadLibrary(pFirst);
  m_oManager.UnloadLibrary(pLonger);
}

TEST_F(KeyframeLibraryTest, NamesOfThirtyOneCharactersAndLonger)
{
  const std::string oName31(31, 'k');
  WriteLibraryFile("long.kfb", StandardLibrary(oName31));
  TKeyframeLibrary* pLibrary = m_oManager.LoadLibrary("long.kfb");
  ASSERT_NE(pLibrary, nullptr);
  EXPECT_EQ(pLibrary->GetNameLength(), 31);
  EXPECT_EQ(std::string(pLibrary->GetName()), oName31);
  // The search in capitals shows that case is still ignored at the longest name length accepted.
  EXPECT_EQ(m_oManager.GetLibrary(std::string(31, 'K').c_str()), pLibrary);

  // A longer name could never be found: the library is refused.
  WriteLibraryFile("longer.kfb", StandardLibrary(std::string(32, 'k')));
  EXPECT_EQ(m_oManager.LoadLibrary("longer.kfb"), nullptr);
  EXPECT_EQ(m_oManager.GetNumLibraries(), 1);
  m_oManager.UnloadLibrary(pLibrary);
}

TEST_F(KeyframeLibraryTest, LibrariesPackedInAFileTheCallerOwns)
{
  fixtures::KVZWriter oWriter;
  auto& rSection = oWriter.AddSection();
  oWriter.AddSymbol("walk_keylib", rSection, fixtures::AddKeyLibrary(rSection, StandardLibrary("walk")).uiHeader);
  oWriter.AddSymbol("run_keylib", rSection, fixtures::AddKeyLibrary(rSection, StandardLibrary("run")).uiHeader);
  TKVZ oKVZ;
  ASSERT_TRUE(Load(oKVZ, oWriter, "pack.kvz"));

  TKeyframeLibrary* pWalk = m_oManager.LoadLibraryFromKVZ(&oKVZ, "walk_keylib");
  TKeyframeLibrary* pRun = m_oManager.LoadLibraryFromKVZ(&oKVZ, "run_keylib");
  ASSERT_TRUE(pWalk && pRun);
  // The file belongs to the caller, so the library keeps no pointer to it and unloading cannot
  // close it.
  EXPECT_EQ(pWalk->GetKVZ(), nullptr);
  EXPECT_EQ(m_oManager.GetLibrary("RUN"), pRun);
  EXPECT_EQ(m_oManager.LoadLibraryFromKVZ(&oKVZ, "jump_keylib"), nullptr);
  EXPECT_EQ(m_oManager.GetNumLibraries(), 2);

  // And from a header in memory.
  TKeyframeLibrary* pCopy = m_oManager.LoadLibraryFromHeader(oKVZ.CastSymbol<TKeyframeLibrary::Header>("walk_keylib"));
  ASSERT_NE(pCopy, nullptr);
  // pCopy carries the name "walk" as well, and being newer it is found before pWalk. Both read the
  // same keys, since loading from a header copies none.
  EXPECT_EQ(m_oManager.GetLibrary("walk"), pCopy);
  EXPECT_EQ(pCopy->GetQKeys(), pWalk->GetQKeys());

  // Unloading leaves the caller's file loaded.
  m_oManager.UnloadLibrary(pWalk);
  m_oManager.UnloadLibrary(pRun);
  m_oManager.UnloadLibrary(pCopy);
  EXPECT_EQ(m_oManager.GetNumLibraries(), 0);
  EXPECT_NE(oKVZ.GetSymbolAddress("run_keylib"), nullptr);

  testsupport::TAssertCounter oCounter;
  EXPECT_EQ(TKeyframeLibrary::CreateFromKVZ(nullptr, "keylib"), nullptr);
  EXPECT_EQ(TKeyframeLibrary::CreateFromKVZ(&oKVZ, nullptr), nullptr);
  EXPECT_EQ(TKeyframeLibrary::CreateFromHeader(nullptr), nullptr);
  EXPECT_TRUE(oCounter.Saw("TDebug_IsValidAddress( a_pKVZ )"));
  EXPECT_TRUE(oCounter.Saw("TDebug_IsValidAddress( a_szSymbolName )"));
  EXPECT_TRUE(oCounter.Saw("TDebug_IsValidAddress( a_pKVZHeader )"));
}

TEST_F(KeyframeLibraryTest, DamagedHeadersFailTheLoad)
{
  // One 32-bit header field to overwrite, and the value to put there.
  struct Damage
  {
    const char* szName;
    uint32_t uiOffset;  // in the header
    int32_t iValue;
  };
  // Each row spoils one field of an otherwise good header, so a failed load points to the check
  // for that field. Offsets 16, 20 and 24 hold the translation, rotation and scale counts; 0 holds
  // the name pointer, and 40, 44 and 48 hold the pointers to the three key arrays.
  const Damage aDamage[] = {
      {"negative translation count", 16, -1},
      {"rotation count past the pool", 20, 1000},
      {"scale count past the section", 24, 100000},
      {"huge translation count", 16, 0x7FFFFFFF},
      {"name outside the section", 0, 0x100000},
      {"translation keys outside", 40, 0x100000},
      {"rotation keys misaligned", 44, 2},
      {"scale keys outside", 48, -64},
  };
  for (const Damage& d : aDamage)
  {
    SCOPED_TRACE(d.szName);
    fixtures::KVZWriter oWriter;
    auto& rSection = oWriter.AddSection();
    const fixtures::KeyLibraryLayout oAt = fixtures::AddKeyLibrary(rSection, StandardLibrary());
    oWriter.AddSymbol("keylib", rSection, oAt.uiHeader);
    // Pointer fields hold an offset that the relocation turns into an address.
    const bool bPointer = d.uiOffset == 0 || d.uiOffset >= 40;
    // The misaligned case starts from the real place of the rotation keys, so the pointer lands 2
    // bytes into them and alignment is all that is wrong. The other pointer rows use their value
    // as the whole offset.
    const uint32_t uiBase = d.uiOffset == 44 ? oAt.uiQKeys : 0;
    if (bPointer)
      rSection.Set<uint32_t>(oAt.uiHeader + d.uiOffset, uint32_t(int64_t(uiBase) + d.iValue));
    else
      rSection.Set<int32_t>(oAt.uiHeader + d.uiOffset, d.iValue);
    Write(oWriter, "damaged.kfb");
    EXPECT_EQ(m_oManager.LoadLibrary("damaged.kfb"), nullptr);
    EXPECT_EQ(m_oManager.GetNumLibraries(), 0);
  }

  // The header itself must fit: a symbol at the very end of the section.
  fixtures::KVZWriter oWriter;
  auto& rSection = oWriter.AddSection();
  fixtures::AddKeyLibrary(rSection, StandardLibrary());
  // Only 8 bytes remain from here to the end of the section, while the header has fields at offset
  // 48 and beyond.
  oWriter.AddSymbol("keylib", rSection, rSection.Size() - 8);
  Write(oWriter, "short.kfb");
  EXPECT_EQ(m_oManager.LoadLibrary("short.kfb"), nullptr);
}

TEST_F(KeyframeLibraryTest, WindowsCountReferencesAndKeepTheLibraryLoaded)
{
  WriteLibraryFile("anims.kfb", StandardLibrary());
  TKeyframeLibrary* pLibrary = m_oManager.LoadLibrary("anims.kfb");
  ASSERT_NE(pLibrary, nullptr);

  TKeyframeLibraryInstance oWhole, oPart;
  // Create and CreateEx return the library the window was bound to before, so null here means the
  // window was unbound, not that the call failed.
  EXPECT_EQ(oWhole.Create(pLibrary), nullptr);
  // The counts come first, then the starts, each in the order translation, rotation, scale. This
  // window covers translation keys 2 and 3 and rotation key 1. Its scale part is empty and starts
  // at 1, the library's scale count, which is allowed because 1 + 0 does not pass the end.
  EXPECT_EQ(oPart.CreateEx(pLibrary, 2, 1, 0, 2, 1, 1), nullptr);
  EXPECT_EQ(pLibrary->GetReferenceCount(), 2);
  EXPECT_EQ(oWhole.GetQKeyCount(), 2);
  EXPECT_EQ(oPart.GetTKeys(), pLibrary->GetTKeys() + 2);
  EXPECT_EQ(oPart.GetQKeys(), pLibrary->GetQKeys() + 1);
  EXPECT_EQ(oPart.GetSKeys(), pLibrary->GetSKeys() + 1);
  // Indices count from the start of the window: 0 is library key 2, (0, 10, 0), and 1 is library
  // key 3, (0, 0, 10).
  EXPECT_EQ(oPart.GetTKey(0)->y, 10.0f);
  EXPECT_EQ(oPart.GetTKey(1)->z, 10.0f);

  testsupport::TAssertCounter oCounter;
  // Keys past the window are refused.
  EXPECT_EQ(oPart.GetQKey(1), nullptr);
  EXPECT_EQ(oPart.GetTKey(2), nullptr);
  EXPECT_TRUE(oCounter.Saw("a_iIndex < m_iQKeyCount"));
  EXPECT_TRUE(oCounter.Saw("a_iIndex < m_iTKeyCount"));

  // A library with open windows stays loaded.
  oCounter.Clear();
  m_oManager.UnloadLibrary(pLibrary);
  EXPECT_TRUE(oCounter.Saw("m_iReferenceCount == 0"));
  EXPECT_EQ(m_oManager.GetLibrary("Anims"), pLibrary);
  EXPECT_EQ(m_oManager.GetNumLibraries(), 1);

  // Rebinding to null closes the window and hands back the old library;
  // the other fields stay.
  EXPECT_EQ(oPart.CreateEx(nullptr, 0, 0, 0, 0, 0, 0), pLibrary);
  EXPECT_EQ(oPart.GetLibrary(), nullptr);
  EXPECT_EQ(oPart.GetTKeyCount(), 2);
  // The counts survive the rebinding, but without a library even an index inside them gives null.
  EXPECT_EQ(oPart.GetQKey(0), nullptr);
  EXPECT_EQ(pLibrary->GetReferenceCount(), 1);
  oWhole.Destroy();
  // Destroying a closed window again must do nothing; a second release would take the count below
  // zero.
  oWhole.Destroy();
  EXPECT_EQ(pLibrary->GetReferenceCount(), 0);

  m_oManager.UnloadLibrary(pLibrary);
  EXPECT_EQ(m_oManager.GetNumLibraries(), 0);
  EXPECT_EQ(m_oManager.GetLibrary("Anims"), nullptr);
}

TEST_F(KeyframeLibraryTest, WindowsThatDoNotFitAreRefused)
{
  WriteLibraryFile("anims.kfb", StandardLibrary());
  TKeyframeLibrary* pLibrary = m_oManager.LoadLibrary("anims.kfb");
  ASSERT_NE(pLibrary, nullptr);

  struct Window
  {
    TINT32 aiCount[3];
    TINT32 aiStart[3];
  };
  // The library has 4 translation, 2 rotation and 1 scale keys. Row two fails because 1 + 4 = 5
  // passes 4, and row three because 2 + 1 = 3 passes 2. In the last row, start plus count does not
  // fit in 32 signed bits, so a plain sum could wrap to a negative number and seem to fit.
  const Window aBad[] = {
      {{5, 2, 1}, {0, 0, 0}},
      {{4, 2, 1}, {1, 0, 0}},
      {{0, 1, 0}, {0, 2, 0}},
      {{0, 0, -1}, {0, 0, 0}},
      {{0, 0, 0}, {-1, 0, 0}},
      {{1, 1, 1}, {0x7FFFFFFF, 0, 0}},
  };
  TKeyframeLibraryInstance oWindow;
  for (const Window& w : aBad)
  {
    testsupport::TAssertCounter oCounter;
    oWindow.CreateEx(pLibrary, w.aiCount[0], w.aiCount[1], w.aiCount[2], w.aiStart[0], w.aiStart[1], w.aiStart[2]);
    EXPECT_EQ(oWindow.GetLibrary(), nullptr);
    // Each bad window is reported exactly once, even though CreateEx has three ranges to check.
    EXPECT_EQ(oCounter.Count(), 1);
  }
  EXPECT_EQ(pLibrary->GetReferenceCount(), 0);
  m_oManager.UnloadLibrary(pLibrary);
}

TEST(KeyframeLibraryInstance, MustBeClosedBeforeItGoes)
{
  static const char s_szName[] = "mem";
  // The library reads this key in place, so the array has to outlive it. The header's other counts
  // and pointers stay zero.
  static const TQuaternion s_aQKeys[1] = {TQuaternion::IDENTITY};
  TKeyframeLibrary::Header oHeader{};
  oHeader.m_szName = s_szName;
  oHeader.m_iQKeyCount = 1;
  oHeader.m_pQKeys = const_cast<TQuaternion*>(s_aQKeys);

  TKeyframeLibraryManager oManager;
  TKeyframeLibrary* pLibrary = oManager.LoadLibraryFromHeader(&oHeader);
  ASSERT_NE(pLibrary, nullptr);
  // The counter is set up before the inner scope so that it sees the assertion raised when the
  // open window is destroyed.
  testsupport::TAssertCounter oCounter;
  {
    TKeyframeLibraryInstance oWindow;
    oWindow.Create(pLibrary);
    EXPECT_EQ(oWindow.GetQKey(0), s_aQKeys);
  }
  EXPECT_TRUE(oCounter.Saw("m_pLibrary == TNULL"));
  EXPECT_EQ(pLibrary->GetReferenceCount(), 1);
  // The destroyed window never gave its reference back. Dropping it by hand lets the manager
  // unload the library when it goes.
  pLibrary->DecRefCount();
}

TEST_F(KeyframeLibraryTest, TheManagerUnloadsWhatIsLeftWhenItGoes)
{
  WriteLibraryFile("a.kfb", StandardLibrary("a"));
  WriteLibraryFile("b.kfb", StandardLibrary("b"));
  // Declared outside the scope below so that the window outlives the manager.
  TKeyframeLibraryInstance oWindow;
  testsupport::TAssertCounter oCounter;
  {
    TKeyframeLibraryManager oManager;
    ASSERT_NE(oManager.LoadLibrary("a.kfb"), nullptr);
    TKeyframeLibrary* pInUse = oManager.LoadLibrary("b.kfb");
    ASSERT_NE(pInUse, nullptr);
    oWindow.Create(pInUse);
  }
  // The library still read through a window is left alone (reported).
  EXPECT_EQ(oCounter.Count(), 1);
  EXPECT_TRUE(oCounter.Saw("m_iReferenceCount == 0"));
  TKeyframeLibrary* pLeft = oWindow.GetLibrary();
  ASSERT_NE(pLeft, nullptr);
  EXPECT_EQ(oWindow.GetQKey(1)->w, StandardLibrary().oQKeys[1].w);
  oWindow.Destroy();
  // With its manager gone, nothing else will free this library, so the test deletes it once the
  // window is closed.
  EXPECT_TRUE(pLeft->Delete());
}
