// The developer tools' commands: fsm.call's argument parsing, usage and
// waiting calls, the story jumps, the game's commands and the screenshots
// (a fake capture into a temporary folder).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <stb_image.h>

#include "../GameTestSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "Debug/AClassNameWarmUp.h"
#include "Debug/APrimeDebug.h"
#include "Fixtures/StoryWriter.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Player/APlayerManager.h"
#include "Quests/AQuestManager.h"
#include "Render/TRenderCapture.h"
#include "Tasks/ADevDriverTask.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Win32/Win32Layer.h"
#include "support/TFakeRenderer.h"
#include "support/TSaveFolderScope.h"
#include "support/TStringPoolScope.h"

using namespace Vorlen;

namespace {

// Runs the debug tools the way the game does: StartTools sets a command line, then
// APrimeDebug::Initialise and OnRendererCreated follow, Update passes the time and
// OnRendererDestroyed ends the run. The tests that start the tools do so in a child process,
// because the command line, the queue and the registered commands are shared by a whole process.
// The child returns its failure count as the exit code, and the parent expects 0 and then searches
// the printed log for the expected lines. The screenshot test also swaps in a fake renderer and a
// clock set by hand, so that frames and seconds are exact.
TEST(APrimeDebugToolsTest, CallArgumentsAreReadWholeOrRefused)
{
  struct IntCase
  {
    const char* szText;
    bool bAccepted;
    TINT32 iValue;
  };
  // The prefix picks the base, so "0x10" gives 16 and "010" is octal and gives 8. One character
  // left over refuses the whole text, and so does a text without digits, be it empty or a single
  // blank.
  for (const IntCase& rCase : {IntCase{"0x10", true, 16}, IntCase{"010", true, 8}, IntCase{"-1", true, -1}, IntCase{"12abc", false, 0},
                               IntCase{"", false, 0}, IntCase{" ", false, 0}})
  {
    TINT32 iValue = 0;
    EXPECT_EQ(bool(APrimeDebug::ParseInt(rCase.szText, iValue)), rCase.bAccepted) << rCase.szText;
    // The value is compared only for accepted texts, so the test sets no rule for what a refused
    // one leaves in iValue.
    if (rCase.bAccepted)
    {
      EXPECT_EQ(iValue, rCase.iValue) << rCase.szText;
    }
  }
  struct BoolCase
  {
    const char* szText;
    bool bAccepted;
    bool bValue;
  };
  // Words match in either case but must match whole: "ON" is true, "yess" is refused. A number
  // other than 0 is not simply taken as true, since "2" is refused too.
  for (const BoolCase& rCase : {BoolCase{"Yes", true, true}, BoolCase{"ON", true, true}, BoolCase{"off", true, false}, BoolCase{"No", true, false},
                                BoolCase{"0", true, false}, BoolCase{"2", false, false}, BoolCase{"yess", false, false}})
  {
    TBOOL bValue = TFALSE;
    EXPECT_EQ(bool(APrimeDebug::ParseBool(rCase.szText, bValue)), rCase.bAccepted) << rCase.szText;
    if (rCase.bAccepted)
    {
      EXPECT_EQ(bool(bValue), rCase.bValue) << rCase.szText;
    }
  }
  TFLOAT fValue = 0.0f;
  // The value is looked at only after the parse succeeded. 2.5 has an exact binary form, so
  // comparing with == is sound here.
  EXPECT_TRUE(APrimeDebug::ParseFloat("2.5", fValue) && fValue == 2.5f);
  EXPECT_FALSE(APrimeDebug::ParseFloat("2.5m", fValue));
}

// The executor and the game's tools started as at the renderer's creation,
// the log echoed.
void StartTools(const char* a_szCommandLine)
{
  // The result is ignored on purpose: a folder that exists already makes mkdir fail and does no
  // harm.
  mkdir("Logs", 0700);
  // Has to come before Initialise, since the "+" commands on this line are expected in the queue
  // once StartTools returns.
  Win32Layer::SetCommandLine(a_szCommandLine);
  TUtil::VorlenCreate(TUtil::VORLENParams());
  // Made once per process and never deleted, so the echo still works while the child shuts down
  // and its last lines reach the parent.
  static gametest::TLogEcho* s_pEcho = new gametest::TLogEcho;
  (void)s_pEcho;
  APrimeDebug::Initialise();
  APrimeDebug::OnRendererCreated();
}

TEST(APrimeDebugToolsTest, CallsWaitForTheWorldAndGiveUpWithTheirMessages)
{
  testsupport::TSaveFolderScope oFolder;
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    StartTools("pastrel +fsm.call AMiscFunctions IsVOPlaying +game.cheat 7 +player.teleport @dev_start");
    // All three "+" commands are still queued after the start: each needs a world, and none has
    // run or been dropped yet.
    CHILD_CHECK(APrimeDebug::GetQueuedCount() == 3);
    CHILD_CHECK(APrimeDebug::HasWorldWaiters());
    // No player ever: every entry gives up after 600 s of waiting.
    APrimeDebug::Update(300.0f);
    // 300 s is half of the allowed wait, so nothing may have been dropped.
    CHILD_CHECK(APrimeDebug::GetQueuedCount() == 3);
    // Brings the wait to exactly 600 s, which already counts as too long.
    APrimeDebug::Update(300.0f);
    CHILD_CHECK(APrimeDebug::GetQueuedCount() == 0);
    // After the first update a call runs at once; without a class and
    // native it is refused with the usage.
    CHILD_CHECK(!crExecutor_ExecuteLine("fsm.call AMiscFunctions"));
    // "@player" is read as the unit, which leaves "AMiscFunctions" as the class and no function.
    // Two words after the command are therefore not always enough.
    CHILD_CHECK(!crExecutor_ExecuteLine("fsm.call @player AMiscFunctions"));
    // Class and function are both there, so this one fails later, at the lookup, with the message
    // about natives that aren't registered instead of the usage.
    CHILD_CHECK(!crExecutor_ExecuteLine("fsm.call AMiscFunctions IsVOPlaying"));
    // An empty table is not an error for the list: it prints "0 native(s)" and succeeds.
    CHILD_CHECK(crExecutor_ExecuteLine("fsm.list"));
    APrimeDebug::OnRendererDestroyed();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  // Waiting entries are logged with each argument in quotes, while the command's own name stays
  // bare.
  for (const char* szLine : {"[fsm] fsm.call \"AMiscFunctions\" \"IsVOPlaying\" waits for the world",
                             "[primedebug] game.cheat \"7\" waits for the world", "[primedebug] player.teleport \"@dev_start\" waits for the world",
                             "[fsm] gave up waiting for: fsm.call \"AMiscFunctions\" \"IsVOPlaying\"",
                             "[primedebug] gave up waiting for: game.cheat \"7\"", "[fsm] usage: fsm.call [@unit] <Class> <Function> [args...]",
                             "[fsm] the FSM natives aren't registered yet", "[fsm] 0 native(s)"})
    EXPECT_TRUE(oResult.Has(szLine)) << szLine << "\n" << oResult.m_oOutput;
  // Exactly two usage lines, from the calls with a missing function. A third would mean that the
  // complete call was refused for its form.
  EXPECT_EQ(oResult.Lines("LOG: [fsm] usage:").size(), size_t(2)) << oResult.m_oOutput;
}

TEST(APrimeDebugToolsTest, StoryJumpsAreClampedAndTheInformationStartsEmpty)
{
  testsupport::TSaveFolderScope oFolder;
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    StartTools("pastrel");
    APrimeDebug::Update(0.1f);
    // No quest manager exists in this child, so the information has nothing to read and must show
    // its placeholders, 0 and "-".
    CHILD_CHECK(crExecutor_FindVariable("story.info.act")->GetInt() == 0);
    CHILD_CHECK(strcmp(crExecutor_FindVariable("story.info.quest")->GetString(), "-") == 0);
    CHILD_CHECK(strcmp(crExecutor_FindVariable("story.info.tier_quest3")->GetString(), "-") == 0);
    struct Jump
    {
      const char* szLine;
      TINT32 iAct;
      TINT32 iTier;
    };
    // Each row runs on the state the row before left. Act 5 is clamped to 3 and tier 99 to the
    // last tier of act 2. story.advance takes a position counted from the start of the story, not
    // a step: 0 leads from the end of act 2 back to act 1, tier 1, and 16 leads to act 2, tier 1.
    const Jump aJumps[] = {{"story.goto 5 1", 3, 1},
                           {"story.goto 2 99", 2, ADevDriverTask::Dev_GetNumTiersInAct(2)},
                           {"story.advance 0", 1, 1},
                           {"story.advance 16", 2, 1},
                           {"story.reset", 1, 1}};
    for (const Jump& rJump : aJumps)
    {
      CHILD_CHECK(crExecutor_ExecuteLine(rJump.szLine));
      CHILD_CHECK(APrimeDebug::GetStoryAct() == rJump.iAct && APrimeDebug::GetStoryTier() == rJump.iTier);
    }
    // The act alone is not enough; story.goto does not fill in a tier by itself.
    CHILD_CHECK(!crExecutor_ExecuteLine("story.goto 1"));
    APrimeDebug::OnRendererDestroyed();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

// quest.assign joins its words into the name; an unknown quest, one
// assigned already and a missing quest manager are refused.
TEST(APrimeDebugToolsTest, QuestAssignTakesTheWholeNameOnce)
{
  testsupport::TSaveFolderScope oFolder;
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    StartTools("pastrel");
    APrimeDebug::Update(0.1f);
    // Tried before any AQuestManager is made, with the very name that succeeds further down, so
    // only the missing manager can be the reason for the refusal.
    CHILD_CHECK(!crExecutor_ExecuteLine("quest.assign TAMSIN Gopher Treasure"));
    testsupport::TStringPoolScope oPool;
    using fixtures::PropertyNode;
    mkdir("Data", 0700);
    mkdir("Data/Quests", 0700);
    const char* szName = "TAMSIN Gopher Treasure";
    // The smallest data that yields one quest: the list names "story", story.kvz holds the quest
    // and its giver, and the tier data refers to the quest by the same name.
    const std::pair<const char*, std::vector<uint8_t>> aFiles[] = {
        {"Data/QuestLst.kvz", fixtures::QuestListFile({"story"})},
        {"Data/Quests/story.kvz",
         fixtures::QuestFile({{"q1", PropertyNode::Block({{"name", PropertyNode::String(szName)}, {"qgiver", PropertyNode::String("hen")}})}})},
        {"Data/Quests/tier_data.kvz", fixtures::TierDataFile({{0, 0, szName}})}};
    for (const auto& rFile : aFiles)
    {
      FILE* pFile = fopen(rFile.first, "wb");
      // A failed fopen is recorded as a failure and skips the fwrite, which must not get a null
      // file.
      CHILD_CHECK(pFile && fwrite(rFile.second.data(), 1, rFile.second.size(), pFile) == rFile.second.size());
      if (pFile) fclose(pFile);
    }
    // Created only after the files are written, because Create is expected to find the quest data
    // in place. It is deleted by hand below, while oPool still exists.
    AQuestManager* pQuests = new AQuestManager;
    CHILD_CHECK(pQuests->Create());
    CHILD_CHECK(!crExecutor_ExecuteLine("quest.assign"));
    // The start of a name is no match: "TAMSIN Gopher" is refused though the full name begins with
    // it.
    CHILD_CHECK(!crExecutor_ExecuteLine("quest.assign TAMSIN Gopher"));
    // The executor splits the line at its blanks, so the command gets three words and has to join
    // them with single blanks to match szName.
    CHILD_CHECK(crExecutor_ExecuteLine("quest.assign TAMSIN Gopher Treasure"));
    CHILD_CHECK(pQuests->FindAssignedQuest(TPString8(szName), 1) != TNULL);
    CHILD_CHECK(!crExecutor_ExecuteLine("quest.assign TAMSIN Gopher Treasure"));
    // The refused repeat must not have added a second entry.
    CHILD_CHECK(pQuests->GetNumAssignedQuests() == 1);
    delete pQuests;
    APrimeDebug::OnRendererDestroyed();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  EXPECT_TRUE(oResult.Has("[primedebug] quest 'TAMSIN Gopher Treasure' assigned")) << oResult.m_oOutput;
  // The message quotes the joined words, which shows that the search used "TAMSIN Gopher" and not
  // just the first word.
  EXPECT_TRUE(oResult.Has("[primedebug] quest.assign: cannot assign 'TAMSIN Gopher'")) << oResult.m_oOutput;
}

TEST(APrimeDebugToolsTest, CommandsRefuseBadArgumentsAndMissingPlayers)
{
  testsupport::TSaveFolderScope oFolder;
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    StartTools("pastrel");
    APrimeDebug::Update(0.1f);
    // 11 lies outside the accepted cheat numbers, while 7 is inside, as the next two lines show.
    CHILD_CHECK(!crExecutor_ExecuteLine("game.cheat 11"));
    CHILD_CHECK(crExecutor_ExecuteLine("game.cheat 07"));
    // The cheat number is read less strictly than by ParseInt, which refuses trailing characters:
    // "7x" passes here as 7 does.
    CHILD_CHECK(crExecutor_ExecuteLine("game.cheat 7x"));
    // This command and the two after it are well formed and fail only because no player exists.
    CHILD_CHECK(!crExecutor_ExecuteLine("money.add 1000"));
    CHILD_CHECK(!crExecutor_ExecuteLine("player.teleport 10 0 20 90"));
    CHILD_CHECK(!crExecutor_ExecuteLine("player.pos.copy"));
    // Closing succeeds even though this test never opened the menu.
    CHILD_CHECK(crExecutor_ExecuteLine("debug.menu.close"));
    // The refused teleport must not have started a hold, or a player made later could be pulled to
    // its place.
    CHILD_CHECK(APrimeDebug::GetTeleportHoldSeconds() == 0.0f);
    APrimeDebug::OnRendererDestroyed();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  EXPECT_TRUE(oResult.Has("[primedebug] player.teleport: no player")) << oResult.m_oOutput;
}

// The teleport holds the player it moved at its place for a while; a player
// made meanwhile (the farm left for the barn and back) is not moved there.
TEST(APrimeDebugToolsTest, TheTeleportHoldsOnlyThePlayerItMoved)
{
  testsupport::TSaveFolderScope oFolder;
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    StartTools("pastrel");
    APrimeDebug::Update(0.1f);
    {
      // The inner block makes the players and the unit world go away before OnRendererDestroyed
      // runs.
      unittest::UnitWorld oWorld;
      AUnitType* pType = oWorld.MakeType(unittest::TypeBlock("farmer", "AStationarySteer"));
      AUnit* pFirst = oWorld.Spawn(pType);
      // Starts at (1, 2), away from both the teleport's target and the first unit, so that any
      // move of it would show.
      AUnit* pSecond = oWorld.Spawn(pType, TVector4(1.0f, 0.0f, 2.0f, 1.0f));
      CHILD_CHECK(pFirst && pSecond && pFirst->GetSteer() && pSecond->GetSteer());
      APlayerManager oPlayers;
      APlayerSet* pSet = oPlayers.GetCurrentPlayerSet();
      pSet->AddHumanPlayer(nullptr, -1);
      CHILD_CHECK(pSet->SetPlayerUnit(pFirst, 0));
      CHILD_CHECK(crExecutor_ExecuteLine("player.teleport 10 0 20 90"));
      // Pushes the player off the target, so that the next update has something to undo. Without
      // this the position check would pass even with no hold at all.
      pFirst->GetSteer()->SetPosition(TVector4(3.0f, 0.0f, 3.0f, 1.0f));
      APrimeDebug::Update(0.5f);
      TVector4 vAt;
      pFirst->GetSteer()->GetPosition(vAt);
      CHILD_CHECK(vAt.x == 10.0f && vAt.z == 20.0f);
      // The half second just passed is shorter than the hold, so the change of unit below happens
      // while it is still running.
      CHILD_CHECK(APrimeDebug::GetTeleportHoldSeconds() > 0.0f);
      // Player 0 is now another unit, which is the case the hold has to notice.
      CHILD_CHECK(pSet->SetPlayerUnit(pSecond, 0));
      APrimeDebug::Update(0.5f);
      pSecond->GetSteer()->GetPosition(vAt);
      CHILD_CHECK(vAt.x == 1.0f && vAt.z == 2.0f);
      // On finding another unit the hold ends at once instead of waiting for the first one to come
      // back.
      CHILD_CHECK(APrimeDebug::GetTeleportHoldSeconds() == 0.0f);
      // Empties the set while the units still exist: oWorld is declared before oPlayers and so
      // outlives it.
      pSet->Reset();
    }
    APrimeDebug::OnRendererDestroyed();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

// A capture of RGBA pixels (pixel i: i, 2i, 3i, 255) that comes after a
// number of scenes.
class FakeCapture : public TRenderCapture
{
public:
  // The pattern is written here and not in Capture, so its size is fixed by the width and height
  // given at creation. Values wrap at 256; the 5 by 3 image used below reaches only 42 (3 * 14).
  TBOOL Create(TUINT32, TUINT32 a_uiWidth, TUINT32 a_uiHeight) override
  {
    m_aPixels.assign(size_t(a_uiWidth) * a_uiHeight * 4, 0);
    for (size_t i = 0; i < size_t(a_uiWidth) * a_uiHeight; i++)
    {
      m_aPixels[4 * i] = TUINT8(i);
      m_aPixels[4 * i + 1] = TUINT8(2 * i);
      m_aPixels[4 * i + 2] = TUINT8(3 * i);
      m_aPixels[4 * i + 3] = 255;
    }
    return TTRUE;
  }
  void Destroy() override {}
  TBOOL Capture() override { return TTRUE; }
  TBOOL Update() override { return TTRUE; }
  // Each question uses up one count. With 0 the first answer is yes; with 1 the first is no and
  // the second yes. The count goes on below zero, so later answers stay yes until a test sets it
  // again.
  TBOOL IsReady() override { return s_iScenesToReady-- <= 0; }
  // The vector keeps ownership, which is why FreeData does nothing. The pointer holds until the
  // capture is deleted or created again.
  TUINT8* GetData() override { return m_aPixels.data(); }
  void FreeData() override {}

  // Static because the renderer makes the capture objects itself: a test can set the delay before
  // the object exists.
  static int s_iScenesToReady;
  std::vector<TUINT8> m_aPixels;
};
int FakeCapture::s_iScenesToReady = 0;

class CaptureRenderer : public testsupport::TFakeRenderer
{
public:
  TRenderCapture* CreateCapture() override { return new FakeCapture; }
  void DestroyCapture(TRenderCapture* a_pCapture) override { delete a_pCapture; }
};

float s_fShotSeconds = 0.0f;
// A plain function, as SetShotClock takes its address; the tests move the time by writing
// s_fShotSeconds.
TFLOAT ShotClock() { return s_fShotSeconds; }

bool DecodesToTheCapture(const char* a_szPath, int a_iWidth, int a_iHeight)
{
  int iWidth = 0, iHeight = 0, iChannels = 0;
  // The last 0 asks for the file's own channel count, so the test for 3 below proves that the
  // alpha channel was not written.
  unsigned char* pPixels = stbi_load(a_szPath, &iWidth, &iHeight, &iChannels, 0);
  bool bSame = pPixels && iWidth == a_iWidth && iHeight == a_iHeight && iChannels == 3;
  // Uses the same narrowing to TUINT8 as FakeCapture, so both wrap alike. A failed load or a wrong
  // size makes bSame false and the loop never touches the pixels.
  for (int i = 0; bSame && i < iWidth * iHeight; i++)
    bSame = pPixels[3 * i] == TUINT8(i) && pPixels[3 * i + 1] == TUINT8(2 * i) && pPixels[3 * i + 2] == TUINT8(3 * i);
  stbi_image_free(pPixels);
  return bSame;
}

void EndScenes(int a_iCount)
{
  // The screenshot work is driven by this hook alone; the screenshot test never calls Update after
  // the start.
  for (int i = 0; i < a_iCount; i++) APrimeDebug::OnEndScene(nullptr, nullptr, nullptr);
}

TEST(APrimeDebugToolsTest, ShotsAreTakenOnceEachAtTheirTimesAndOnCommand)
{
  testsupport::TSaveFolderScope oFolder;
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    StartTools("pastrel");
    APrimeDebug::SetShotClock(&ShotClock);
    CaptureRenderer oRenderer;
    // Width and height differ, so an image saved with the two swapped would not pass
    // DecodesToTheCapture.
    oRenderer.GetCurrentDisplayParams()->uiWidth = 5;
    oRenderer.GetCurrentDisplayParams()->uiHeight = 3;
    CHILD_CHECK(crExecutor_ExecuteLine("set dev.screenshot_times \"5,10,10.5\""));
    // One second before the earliest time: ten scenes pass and none may begin a capture.
    s_fShotSeconds = 4.0f;
    EndScenes(10);
    CHILD_CHECK(!APrimeDebug::GetShots().pCapture);
    // All three due: taken one after the other, smallest first, each once.
    s_fShotSeconds = 11.0f;
    EndScenes(10);
    // The names carry the listed times, "5" or "10.5", not the clock's 11 at which the shots are
    // really taken.
    for (const char* szPath : {"Screenshots/screenshot_5.png", "Screenshots/screenshot_10.png", "Screenshots/screenshot_10.5.png"})
      CHILD_CHECK(DecodesToTheCapture(szPath, 5, 3));
    // Two commands in one second: the second name gets "_2".
    CHILD_CHECK(crExecutor_ExecuteLine("screenshot"));
    EndScenes(2);
    CHILD_CHECK(crExecutor_ExecuteLine("screenshot"));
    // The name is settled when the command runs, before any scene has ended.
    CHILD_CHECK(strcmp(APrimeDebug::GetShots().acRequested, "Screenshots/screenshot_11_2.png") == 0);
    EndScenes(2);
    CHILD_CHECK(DecodesToTheCapture("Screenshots/screenshot_11_2.png", 5, 3));
    CHILD_CHECK(!crExecutor_ExecuteLine("screenshot a b"));
    // A capture that never comes is dropped after 30 scenes.
    FakeCapture::s_iScenesToReady = 1000;
    CHILD_CHECK(crExecutor_ExecuteLine("screenshot late.png"));
    // 31 scenes still hold the capture and the 32nd drops it: one scene to start it, 30 to wait
    // and one to give up.
    EndScenes(31);
    CHILD_CHECK(APrimeDebug::GetShots().pCapture != nullptr);
    EndScenes(1);
    CHILD_CHECK(APrimeDebug::GetShots().pCapture == nullptr);
    // The display changes size while the capture waits: no file.
    FakeCapture::s_iScenesToReady = 1;
    // With a count of 1 the capture is not ready at the first question, which leaves room to
    // change the width from 5 to 640 between its start and its saving.
    CHILD_CHECK(crExecutor_ExecuteLine("screenshot resized.png"));
    EndScenes(1);
    oRenderer.GetCurrentDisplayParams()->uiWidth = 640;
    EndScenes(2);
    struct stat oStat;
    // A non-zero stat means no such file: neither the dropped capture nor the resized one may
    // leave anything on disk.
    CHILD_CHECK(stat("resized.png", &oStat) != 0 && stat("late.png", &oStat) != 0);
    APrimeDebug::OnRendererDestroyed();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  EXPECT_TRUE(oResult.Has("[screenshot] late.png: the capture didn't come")) << oResult.m_oOutput;
  EXPECT_TRUE(oResult.Has("[screenshot] 11.0s: couldn't save resized.png")) << oResult.m_oOutput;
}

TEST(AClassNameWarmUpTest, EveryRowTakesItsNameOnce)
{
  WarmUpClassNames();
  EXPECT_EQ(GetWarmUpNamesTaken(), 181);
  WarmUpClassNames();
  // Neither the repeat nor this call raises the count, so the names it covers were all taken by
  // the first WarmUpClassNames.
  WarmUpUnitClassNames();
  EXPECT_EQ(GetWarmUpNamesTaken(), 181);
  // The classes of the mini-games not built yet.
  EXPECT_EQ(GetWarmUpPendingCount(), 0);
}

}  // namespace
