// Subtitles on a subtitle file written by the fixture writer: what shows at
// a time, stretched lines, the pool of ten, timed subtitles, the language
// folders, and files and records that must give no subtitle.
#include <algorithm>
#include <functional>
#include <memory>

#include "File/TKVZ.h"
#include "Fixtures/SubtitleWriter.h"
#include "GameGUISupport.h"
#include "GUI/ASubtitleManager.h"
#include "support/TLogRecord.h"
#include "support/TTempFolder.h"

using namespace guigame;

namespace {

const TWCHAR* const kOne = u"One.";
const TWCHAR* const kTwo = u"Two.";
const TWCHAR* const kThree = u"Three.";

class ASubtitleManagerTest : public GameGUITest
{
protected:
  // Folders are made parent first, one level at a time. The subtitle file is written before a test
  // can load it, and it goes to the ENG folder, where the manager looks in these tests.
  ASubtitleManagerTest()
  {
    testsupport::TTempFolder::MakeFolder("Data");
    testsupport::TTempFolder::MakeFolder("Data/Subs");
    testsupport::TTempFolder::MakeFolder("Data/Subs/ENG");
    // A line is its start and end in milliseconds and its text. The three lines of "intro" follow
    // one another without a gap, so some line shows at every time from 0 up to 2500.
    fixtures::SubtitleWriter oWriter;
    // The last line ends at 2500.
    oWriter.AddRecording("intro", {{0, 1000, kOne}, {1000, 2000, kTwo}, {2000, 2500, kThree}});
    // Nothing shows during the first 500 ms, which tells a waiting subtitle from one that starts
    // at once.
    oWriter.AddRecording("late", {{500, 1000, kOne}});
    // No line covers 500 to 800, the hole in which a timed subtitle is released.
    oWriter.AddRecording("gap", {{0, 500, kOne}, {800, 1000, kTwo}});
    // "empty" has no last line and the last line of "zero" ends at 0. Neither has a length that a
    // duration could be divided by.
    oWriter.AddRecording("empty", {});
    oWriter.AddRecording("zero", {{0, 0, kOne}});
    // Out of order: stretched to 5 s, the first line ends past the 32-bit range.
    oWriter.AddRecording("wild", {{0, 2000000000, kOne}, {0, 1, kTwo}});
    oWriter.WriteFile("Data/Subs/ENG/farm.kvz");
    m_pManager = std::make_unique<ASubtitleManager>();
  }

  // A null subtitle and a subtitle without a line both read as "(none)", so comparisons work on
  // the characters and do not build a string from a null pointer.
  static std::u16string Text(const ASubtitle* a_pSubtitle) { return a_pSubtitle && a_pSubtitle->GetText() ? a_pSubtitle->GetText() : u"(none)"; }

  // Declared before the manager, so the folder with the subtitle files outlives it.
  testsupport::TTempFolder m_oFolder;
  std::unique_ptr<ASubtitleManager> m_pManager;
};

}  // namespace

TEST_F(ASubtitleManagerTest, AFirstLineAtZeroShowsAtOnceAndALaterOneWaits)
{
  ASSERT_TRUE(m_pManager->LoadSubtitles("farm"));
  // A duration of -1 keeps the recorded times. The last argument picks who moves the subtitle:
  // TFALSE makes it driven, moved by SetTime, and TTRUE makes it timed, moved by the manager's
  // OnUpdate.
  ASubtitle* pIntro = m_pManager->CreateSubtitle("intro", -1.0f, TFALSE);
  ASSERT_NE(pIntro, nullptr);
  EXPECT_EQ(Text(pIntro), kOne);
  AGUI2TextBox& rBox = pIntro->GetTextBox();
  T2GUIElement* pRoot = m_pGUI->GetRootElement();
  EXPECT_EQ(rBox.GetParent(), pRoot);
  EXPECT_EQ(pRoot->ChildBegin(), &rBox) << "drawn over the root's earlier children";
  EXPECT_EQ(rBox.GetWidth(), pRoot->GetWidth() - 24.0f);
  EXPECT_EQ(rBox.GetAnchor(), T2GUIATTACHMENT_BOTTOMCENTER);
  EXPECT_EQ(rBox.GetTransform().GetTranslation().y, -16.0f);
  // This compares pointers: the box shows the very text the subtitle holds, not a copy of it.
  EXPECT_EQ(rBox.GetText(), pIntro->GetText());

  ASubtitle* pLate = m_pManager->CreateSubtitle("late", -1.0f, TFALSE);
  EXPECT_EQ(Text(pLate), u"(none)");
  // The start of a line is included, so it shows at exactly 500.
  pLate->SetTime(500);
  EXPECT_EQ(Text(pLate), kOne);
  EXPECT_EQ(m_pManager->GetNumDriven(), 2);
}

TEST_F(ASubtitleManagerTest, ADurationScalesEveryLineTime)
{
  ASSERT_TRUE(m_pManager->LoadSubtitles("farm"));
  ASubtitle* pIntro = m_pManager->CreateSubtitle("intro", 5.0f, TFALSE);
  ASSERT_NE(pIntro, nullptr);
  // 5000 ms over the last end, 2500, gives a scale of 2.
  EXPECT_EQ(pIntro->GetTimeScale(), 2.0f);
  // The line recorded at 1000-2000 shows at 2000 up to, not including, 4000.
  const std::pair<TINT32, std::u16string> aTimes[] = {{1999, kOne}, {2000, kTwo}, {3999, kTwo}, {4000, kThree}, {5000, u"(none)"}};
  for (const auto& rTime : aTimes)
  {
    // The times rise, so the scan moves forward through the lines. At 5000 the last line has just
    // ended and nothing shows.
    pIntro->SetTime(rTime.first);
    EXPECT_EQ(Text(pIntro), rTime.second) << rTime.first;
  }
  EXPECT_EQ(pIntro->GetLine(), 2) << "the scan never passes the last line";

  // A duration equal to the last end, or data without a length, stays 1.0.
  EXPECT_EQ(m_pManager->CreateSubtitle("intro", 2.5f, TFALSE)->GetTimeScale(), 1.0f);
  EXPECT_EQ(m_pManager->CreateSubtitle("empty", 3.0f, TFALSE)->GetTimeScale(), 1.0f);
  EXPECT_EQ(m_pManager->CreateSubtitle("zero", 3.0f, TFALSE)->GetTimeScale(), 1.0f);

  // Scaled times past the 32-bit range stay at its end.
  ASubtitle* pWild = m_pManager->CreateSubtitle("wild", 5.0f, TFALSE);
  ASSERT_NE(pWild, nullptr);
  // The last line, not the longest, sets the scale: it ends at 1 ms, so 5 s gives 5000. The first
  // line would then end at 2000000000 x 5000, far beyond 2147483647, and is held there.
  EXPECT_EQ(pWild->GetTimeScale(), 5000.0f);
  // One below the largest 32-bit value, the latest time at which a line ending at that value still
  // shows, as ends are not included.
  pWild->SetTime(0x7FFFFFFE);
  EXPECT_EQ(Text(pWild), kOne);
}

TEST_F(ASubtitleManagerTest, AClockThatGoesBackRescansFromTheFirstLine)
{
  ASSERT_TRUE(m_pManager->LoadSubtitles("farm"));
  ASubtitle* pIntro = m_pManager->CreateSubtitle("intro", -1.0f, TFALSE);
  pIntro->SetTime(4000);
  EXPECT_EQ(Text(pIntro), u"(none)");
  EXPECT_EQ(pIntro->GetTextBox().GetText(), nullptr);
  pIntro->SetTime(1000);
  EXPECT_EQ(Text(pIntro), kTwo);
  EXPECT_EQ(pIntro->GetLine(), 1);
  // Driven subtitles do not move with the manager's clock.
  m_pManager->OnUpdate(10.0f);
  EXPECT_EQ(Text(pIntro), kTwo);
}

TEST_F(ASubtitleManagerTest, ATimedSubtitleGoesAtItsFirstGap)
{
  ASSERT_TRUE(m_pManager->LoadSubtitles("farm"));
  ASubtitle* pGap = m_pManager->CreateSubtitle("gap", -1.0f, TTRUE);
  // A second timed subtitle runs alongside, so releasing "gap" in the middle of an update must
  // leave the other one in place.
  ASubtitle* pIntro = m_pManager->CreateSubtitle("intro", -1.0f, TTRUE);
  m_pManager->OnUpdate(0.3f);
  EXPECT_EQ(Text(pGap), kOne);
  m_pManager->OnUpdate(0.3f);
  EXPECT_EQ(pGap->GetData(), nullptr) << "released in the gap at 600 ms";
  EXPECT_EQ(pGap->GetTextBox().GetParent(), nullptr);
  EXPECT_EQ(m_pManager->GetNumTimed(), 1);
  // Lines without gaps run to the end, and go in the frame the last one ends.
  for (int i = 0; i < 3; i++) m_pManager->OnUpdate(0.6f);
  EXPECT_EQ(Text(pIntro), kThree);
  m_pManager->OnUpdate(0.6f);
  EXPECT_EQ(m_pManager->GetNumTimed(), 0);
  EXPECT_EQ(m_pManager->GetNumFree(), ASubtitleManager::NUM_SUBTITLES);

  // A first line that starts later than the first frame goes at once.
  m_pManager->CreateSubtitle("late", -1.0f, TTRUE);
  m_pManager->OnUpdate(0.1f);
  EXPECT_EQ(m_pManager->GetNumTimed(), 0);
}

TEST_F(ASubtitleManagerTest, TheEleventhIsRefusedAndTheLastReleasedIsReusedFirst)
{
  ASSERT_TRUE(m_pManager->LoadSubtitles("farm"));
  std::vector<ASubtitle*> aSubtitles;
  // Even entries are timed and odd ones driven, so both kinds draw on the same pool of ten.
  for (int i = 0; i < ASubtitleManager::NUM_SUBTITLES; i++) aSubtitles.push_back(m_pManager->CreateSubtitle("intro", -1.0f, i % 2 == 0));
  EXPECT_EQ(std::count(aSubtitles.begin(), aSubtitles.end(), nullptr), 0);
  EXPECT_EQ(m_pManager->CreateSubtitle("intro", -1.0f, TFALSE), nullptr);
  m_pManager->ReleaseSubtitle(aSubtitles[3]);
  m_pManager->ReleaseSubtitle(aSubtitles[6]);
  // Entry 6 was released last and comes back first. It was timed and now returns as a driven one:
  // a slot is not tied to a kind.
  EXPECT_EQ(m_pManager->CreateSubtitle("intro", -1.0f, TFALSE), aSubtitles[6]);
  EXPECT_EQ(m_pManager->CreateSubtitle("intro", -1.0f, TFALSE), aSubtitles[3]);

  // Releasing a free subtitle only resets it.
  m_pManager->ReleaseSubtitle(aSubtitles[0]);
  // A second release must not put the subtitle on the free list twice, or two later calls would
  // hand out the same object. The free count therefore stays 1.
  m_pManager->ReleaseSubtitle(aSubtitles[0]);
  EXPECT_EQ(m_pManager->GetNumFree(), 1);
  EXPECT_EQ(m_pManager->GetNumTimed() + m_pManager->GetNumDriven(), ASubtitleManager::NUM_SUBTITLES - 1);
}

TEST_F(ASubtitleManagerTest, LanguageFolders)
{
  // Numbers outside the table, here -1 and 99, fall back to ENG, the same folder that 0 gives.
  const std::pair<TINT32, const char*> aFolders[] = {{1, "GBR"}, {3, "DEU"}, {0, "ENG"}, {-1, "ENG"}, {99, "ENG"}, {6, "FRE"}};
  for (const auto& rFolder : aFolders) EXPECT_STREQ(ASubtitleManager::GetLanguageFolder(rFolder.first), rFolder.second) << rFolder.first;
}

TEST_F(ASubtitleManagerTest, UnloadingReleasesTheActiveSubtitlesFirst)
{
  ASSERT_TRUE(m_pManager->LoadSubtitles("farm"));
  ASubtitle* pTimed = m_pManager->CreateSubtitle("intro", -1.0f, TTRUE);
  ASubtitle* pDriven = m_pManager->CreateSubtitle("gap", -1.0f, TFALSE);
  m_pManager->UnloadSubtitles();
  EXPECT_EQ(m_pManager->GetSubtitleFile(), nullptr);
  EXPECT_EQ(m_pManager->GetNumFree(), ASubtitleManager::NUM_SUBTITLES);
  // The pointers stay usable after the unload because the subtitles belong to the manager's pool;
  // they are reset, not deleted.
  EXPECT_EQ(pTimed->GetData(), nullptr);
  EXPECT_EQ(pDriven->GetTextBox().GetParent(), nullptr);
  m_pManager->OnUpdate(1.0f);
  EXPECT_EQ(m_pManager->CreateSubtitle("intro", -1.0f, TFALSE), nullptr) << "no file";
}

TEST_F(ASubtitleManagerTest, NamesWithPathPartsAndMissingFilesLoadNothing)
{
  testsupport::TLogRecord oLog;
  // "../ENG/farm" leads to a file that exists, so it fails because of its path parts and not for
  // want of a file. "missing" is the opposite case, a plain name with no file behind it.
  for (const char* szName : {"../ENG/farm", "Subs/farm", "ENG\\farm", "..", "missing"})
  {
    // Cleared for each name, so exactly one warning has to come from this load.
    oLog.Clear();
    EXPECT_FALSE(m_pManager->LoadSubtitles(szName)) << szName;
    EXPECT_EQ(m_pManager->GetSubtitleFile(), nullptr) << szName;
    EXPECT_EQ(oLog.Lines(TUtil::LogType_Warning).size(), 1u) << szName;
  }
  EXPECT_FALSE(m_pManager->LoadSubtitles(std::string(300, 'a').c_str())) << "a path that does not fit";
  EXPECT_EQ(m_pManager->CreateSubtitle("intro", -1.0f, TFALSE), nullptr);
  // After all the refused names a good one still loads. The unknown recording below then gives
  // null without using up a slot of the pool.
  ASSERT_TRUE(m_pManager->LoadSubtitles("farm"));
  EXPECT_EQ(m_pManager->CreateSubtitle("nobody", -1.0f, TFALSE), nullptr);
  EXPECT_EQ(m_pManager->GetNumFree(), ASubtitleManager::NUM_SUBTITLES);
}

TEST_F(ASubtitleManagerTest, DamagedRecordsGiveNoSubtitle)
{
  struct Case
  {
    const char* szName;
    // Runs after the good recording is built and before the bytes are written, so a case changes
    // one thing in an otherwise valid file.
    std::function<void(fixtures::KVZWriter&)> fnDamage;
  };
  // The writer's layout: section 0 holds the version word, then "good"'s
  // count (at 4) and line (at 8, its text pointer at 16).
  const Case aCases[] = {
      {"count past the section", [](fixtures::KVZWriter& w) { w.GetSection(0).Set<int32_t>(4, 2); }},
      {"negative count", [](fixtures::KVZWriter& w) { w.GetSection(0).Set<int32_t>(4, -1); }},
      {"huge count", [](fixtures::KVZWriter& w) { w.GetSection(0).Set<int32_t>(4, 0x7FFFFFFF); }},
      {"text outside the file", [](fixtures::KVZWriter& w) { w.DropRelocation(0, 16); }},
      {"unterminated text", [](fixtures::KVZWriter& w) {
         // Two 16-bit characters, A and B, with no zero after them: a reader looking for the end
         // of the text would run out of the section.
         auto& rTexts = w.GetSection(1);
         rTexts.Bytes().assign({'A', 0, 'B', 0});
       }},
      {"record across the section's end", [](fixtures::KVZWriter& w) {
         // The text pointer is cleared and its relocation dropped first, so that none refers to
         // the bytes cut off next. At 18 bytes the section ends inside the pointer that starts at
         // 16.
         w.GetSection(0).Set<int32_t>(16, 0);
         w.DropRelocation(0, 16);
         w.GetSection(0).Bytes().resize(18);
       }},
  };
  for (const Case& rCase : aCases)
  {
    // New writers for each case keep the damage of one from reaching the next.
    fixtures::SubtitleWriter oSubtitles;
    oSubtitles.AddRecording("good", {{0, 1000, kOne}});
    fixtures::KVZWriter oWriter;
    oSubtitles.Build(oWriter);
    rCase.fnDamage(oWriter);
    std::vector<uint8_t> oBytes;
    // An exception from the writer is reported under the name of its case, and the remaining cases
    // still run.
    try
    {
      oBytes = oWriter.Write();
    }
    catch (const std::exception& e)
    {
      ADD_FAILURE() << rCase.szName << ": " << e.what();
      continue;
    }
    testsupport::TTempFolder::WriteFile("Data/Subs/ENG/bad.kvz", std::string(oBytes.begin(), oBytes.end()));
    // The load itself must succeed. The damage sits in the record, and it is CreateSubtitle that
    // has to notice it and leave all ten slots free.
    ASSERT_TRUE(m_pManager->LoadSubtitles("bad")) << rCase.szName;
    EXPECT_EQ(m_pManager->CreateSubtitle("good", -1.0f, TFALSE), nullptr) << rCase.szName;
    EXPECT_EQ(m_pManager->GetNumFree(), ASubtitleManager::NUM_SUBTITLES) << rCase.szName;
  }

  // Cut anywhere, the file either fails to load or gives no bad record.
  fixtures::SubtitleWriter oSubtitles;
  oSubtitles.AddRecording("good", {{0, 1000, kOne}, {1000, 2000, kTwo}});
  const std::vector<uint8_t> oWhole = oSubtitles.Write();
  // The cuts start at an empty file and grow by 7 bytes, ending at different places within the
  // data.
  for (size_t uiSize = 0; uiSize < oWhole.size(); uiSize += 7)
  {
    testsupport::TTempFolder::WriteFile("Data/Subs/ENG/cut.kvz", std::string(oWhole.begin(), oWhole.begin() + std::ptrdiff_t(uiSize)));
    if (!m_pManager->LoadSubtitles("cut")) continue;
    // 1500 lies in the second line, so a subtitle that was accepted has to move beyond its first
    // line. Nothing is compared here; the step just has to get through without reading outside the
    // file.
    if (ASubtitle* pSubtitle = m_pManager->CreateSubtitle("good", -1.0f, TFALSE)) pSubtitle->SetTime(1500);
  }
  m_pManager->UnloadSubtitles();
}
