// Cow tipping: the data file and the checks of its programs, the program's
// run per update, the gravity it sets, a squirt that tips the marked cow, a
// lobbed cow's flight, and the game's end (mod event 8, the result text,
// the result screen, the level's chart and the card's grade).
#include "Game/GameInterface/PartyScreenSupport.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "FX/AMilkParticleManager.h"
#include "Fixtures/CowTippingWriter.h"
#include "Fixtures/ParticleWriter.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "GameInterface/Party/AAnticScoreState.h"
#include "GameInterface/Party/AAnticTrophyState.h"
#include "MiniGame/CowTipping/ACowTippingMiniGameState.h"
#include "Mod/AModEvents.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Services/AGameMode.h"
#include "Services/AStateStackService.h"
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"
#include "support/TLogRecord.h"
#include "support/TTempFolder.h"

using namespace Vorlen;
using fixtures::CowTippingInstruction;
using fixtures::CowTippingLevel;

namespace {

// Cow tipping whose squirts hit when the test says so.
class TCowTipping : public ACowTippingMiniGameState
{
public:
  // Stands in for the real squirt search: it answers false while m_bSquirting is off, wherever the
  // point is. Otherwise it compares squared distances over x, y and z, so w plays no part and a
  // point exactly a_fDistance away is no hit.
  Vorlen::TBOOL FindSquirtNear(const TVector4& a_rPoint, TFLOAT a_fDistance) override
  {
    const TVector4 d = a_rPoint - m_vSquirt;
    return m_bSquirting && d.x * d.x + d.y * d.y + d.z * d.z < a_fDistance * a_fDistance;
  }
  // Counts the ends of the countdown and then forwards to the base, whose work must still happen.
  // The count tells a second countdown from the first after "Play Again".
  void OnStartHudFinished() override
  {
    m_iHudFinished++;
    ACowTippingMiniGameState::OnStartHudFinished();
  }
  // The marked cow squirted: tipped at the next frame.
  void HitMarkedCow()
  {
    // Needs a marked cow, because the marked index goes straight into GetTarget. Shoot makes it
    // count as a shot as well. The squirt stays switched on until a test clears m_bSquirting, so
    // it would also hit a cow placed there later.
    Shoot();
    m_vSquirt = GetTarget(GetMarkedTarget()).m_vPosition;
    m_bSquirting = true;
  }
  // A point, hence w of 1; offsets added to it carry a w of 0.
  TVector4 m_vSquirt = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  bool m_bSquirting = false;
  int m_iHudFinished = 0;
};

void WriteCowTippingFile(const std::vector<uint8_t>& a_rBytes)
{
  // The folders are made from the outermost in, so each has its parent by the time it is made.
  testsupport::TTempFolder::MakeFolder("Data");
  testsupport::TTempFolder::MakeFolder("Data/MinigameData");
  testsupport::TTempFolder::MakeFolder("Data/MinigameData/CowTipping");
  testsupport::TTempFolder::WriteFile(ACowTippingData::FILE_NAME, std::string(a_rBytes.begin(), a_rBytes.end()));
}

// Place cow 0 at locator 1, mark it, wait 5 s for its hit (else lose), win.
CowTippingLevel OneCowLevel()
{
  // The third field of the wait is a jump target, counted from the level's start. If 5 s pass
  // without a hit the program goes to instruction 4, which loses; a hit lets it go on to
  // instruction 3, which wins. Adding or removing an instruction before the end means changing
  // that 4.
  return {{1, 0, 1, 0.0f}, {10, 0, 0, 0.0f}, {5, 0, 4, 5.0f}, {16, 0, 0, 0.0f}, {17, 0, 0, 0.0f}};
}

// Sets up one game, chosen as ID 0 at level 0, with one human player. A test writes its data file
// first, then calls Insert, then Start, and from there steps frames by hand.
class ACowTippingTest : public partyscreens::PartyScreenTest
{
protected:
  ACowTippingTest()
  {
    ReplaceGames({{"ACowTippingMiniGameState", "ACowTippingMiniGameState", 2, 3, 1, 1}});
    Games()->SetCurrentMiniGameID(0);
    Games()->SetLevelIndex(0);
    MiniGamePlayers().AddHumanPlayer(nullptr, -1);
  }
  void TearDown() override
  {
    // A test may have subscribed with the address of one of its locals, which is gone by now, so
    // the events are reset before the base tears anything down.
    AModEvents::Reset();
    partyscreens::PartyScreenTest::TearDown();
    // The gravity is static and outlives the game that set it; without this a test that loads a
    // file with 12 would leave 12 to the next one.
    ACowTippingMiniGameState::ms_fGravity = 9.8f;
  }
  // The data file must be on disk before this call, since gravity and outcome already reflect it
  // when the push returns. The stack gets the state, so tests never delete the pointer and must
  // not use it once the state has been popped and deleted.
  TCowTipping* Insert()
  {
    TCowTipping* pGame = new TCowTipping;
    m_oWorld.m_pStates->PushState(pGame);
    return pGame;
  }
  void Start(TCowTipping* a_pGame)
  {
    a_pGame->OnStart();
    // FramesUntil gives a negative number when the condition is not met within the limit. A failed
    // ASSERT here leaves only Start, not the test that called it.
    ASSERT_GE(FramesUntil([a_pGame] { return a_pGame->IsStartFinished(); }, 600), 0);
  }

  testsupport::TLogRecord m_oLog;
};

}  // namespace

TEST_F(ACowTippingTest, AProgramRunsTheFirstAndEightyFurtherInstructionsPerUpdate)
{
  // 99 instructions that go on, and a jump back: every one goes on.
  std::vector<ACowTippingData::Instruction> aProgram(100, ACowTippingData::Instruction{ACowTippingData::OP_NOP, 0, 0, 0.0f});
  aProgram.back() = {ACowTippingData::OP_JUMP, 0, 0, 0.0f};
  TCowTipping oGame;
  ASSERT_TRUE(oGame.SetProgram(aProgram.data(), TINT32(aProgram.size())));
  // The first run executes instructions 0 to 80 and stops with the counter at 81. The cap is what
  // lets a program that loops for ever give the update back.
  EXPECT_EQ(oGame.RunProgram(0.1f), 81);
  EXPECT_EQ(oGame.GetProgramCounter(), 81);
  // The second run executes 81 to 99, which is 19 with the jump itself counted, and then 0 to 61,
  // which is 62 more: 81 again.
  EXPECT_EQ(oGame.RunProgram(0.1f), 81);
  EXPECT_EQ(oGame.GetProgramCounter(), 62) << "19 to the jump, then 62 from the top";
  // A wait stops the update where it stands until its time is up.
  const std::vector<ACowTippingData::Instruction> aWait = {{ACowTippingData::OP_WAIT, 0, 0, 1.0f}, {ACowTippingData::OP_WIN, 0, 0, 0.0f}};
  // A new program starts from its top, although the counter stood at 62 in the one before.
  ASSERT_TRUE(oGame.SetProgram(aWait.data(), 2));
  EXPECT_EQ(oGame.RunProgram(0.5f), 1);
  EXPECT_EQ(oGame.RunProgram(0.5f), 1);
  EXPECT_EQ(oGame.GetOutcome(), ACowTippingMiniGameState::OUTCOME_PLAYING);
  // Two updates of 0.5 s do not yet end a wait of 1 s. The third does, and it runs both the wait
  // and the win, hence 2.
  EXPECT_EQ(oGame.RunProgram(0.5f), 2);
  EXPECT_EQ(oGame.GetOutcome(), ACowTippingMiniGameState::OUTCOME_WON);
}

TEST_F(ACowTippingTest, TheDataFileIsCheckedWholeAndADamagedOneIsRefusedWithALogLine)
{
  ACowTippingData oData;
  // A gravity of 12 differs from the usual 9.8, so the check below cannot pass on a default.
  const std::vector<uint8_t> aGood = fixtures::WriteCowTippingData(12.0f, {OneCowLevel(), fixtures::DemoCowTippingLevel()});
  ASSERT_TRUE(oData.Read(aGood.data(), TUINT32(aGood.size())));
  EXPECT_EQ(oData.GetGravity(), 12.0f);
  EXPECT_EQ(oData.GetNumLevels(), 2);
  TINT32 iCount = 0;
  EXPECT_NE(oData.GetProgram(1, iCount), nullptr);
  EXPECT_EQ(iCount, TINT32(fixtures::DemoCowTippingLevel().size()));
  EXPECT_EQ(oData.GetProgram(2, iCount), nullptr);

  // Turns a braced list into a level, so that each case can be written in place.
  auto Level = [](std::initializer_list<CowTippingInstruction> a_aInstructions) { return CowTippingLevel(a_aInstructions); };
  // Follows the bad instruction in the cases that test a single instruction, so the program does
  // not also run off its end and get refused for that instead.
  const CowTippingInstruction oWin = {16, 0, 0, 0.0f};
  // Cases that break a limit go just one step past it: opcode 18, slot 8, thirteen levels, or a
  // jump to 2 in a level whose instructions are 0 and 1. NaN has its own case because it compares
  // false with everything, so a test for a wait below 0 would let it through.
  const struct
  {
    const char* szCase;
    std::vector<uint8_t> aBytes;
  } aCases[] = {
      {"an opcode past 17", fixtures::WriteCowTippingData(9.8f, {Level({{18, 0, 0, 0.0f}, oWin})})},
      {"a jump past the level", fixtures::WriteCowTippingData(9.8f, {Level({{6, 0, 2, 0.0f}, oWin})})},
      {"a jump into the next level", fixtures::WriteCowTippingData(9.8f, {Level({{6, 0, 1, 0.0f}}), Level({oWin})})},
      {"a negative jump", fixtures::WriteCowTippingData(9.8f, {Level({{7, 0, -1, 0.0f}, oWin})})},
      {"a target slot past the last", fixtures::WriteCowTippingData(9.8f, {Level({{3, 8, 0, 0.0f}, oWin})})},
      {"arrow mode 3", fixtures::WriteCowTippingData(9.8f, {Level({{9, 3, 0, 0.0f}, oWin})})},
      {"a negative wait", fixtures::WriteCowTippingData(9.8f, {Level({{4, 0, 0, -1.0f}, oWin})})},
      {"a wait of NaN", fixtures::WriteCowTippingData(9.8f, {Level({{4, 0, 0, std::nanf("")}, oWin})})},
      {"a program that runs off its end", fixtures::WriteCowTippingData(9.8f, {Level({{0, 0, 0, 0.0f}})})},
      {"no level", fixtures::WriteCowTippingData(9.8f, {})},
      {"thirteen levels", fixtures::WriteCowTippingData(9.8f, std::vector<CowTippingLevel>(13, Level({oWin})))},
      {"a gravity of 0", fixtures::WriteCowTippingData(0.0f, {Level({oWin})})},
  };
  // The same oData is used throughout and held a good file before the first case, so these checks
  // also show that a refused read drops the levels loaded earlier.
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szCase);
    // Without this, a line logged by an earlier case would satisfy the check for this one.
    m_oLog.Clear();
    EXPECT_FALSE(oData.Read(rCase.aBytes.data(), TUINT32(rCase.aBytes.size())));
    EXPECT_TRUE(m_oLog.Saw("ACowTippingData: "));
    EXPECT_FALSE(oData.IsLoaded());
    EXPECT_EQ(oData.GetProgram(0, iCount), nullptr);
  }
  // Every cut of a good file is refused.
  for (size_t uiSize = 0; uiSize < aGood.size(); uiSize++) EXPECT_FALSE(oData.Read(aGood.data(), TUINT32(uiSize))) << uiSize;
  // A level table that points past the instructions.
  std::vector<uint8_t> aOutside = fixtures::WriteCowTippingData(9.8f, {Level({oWin})});
  // The file is good until this one byte changes, so nothing else can cause the refusal.
  aOutside[16] = 5;
  EXPECT_FALSE(oData.Read(aOutside.data(), TUINT32(aOutside.size())));
}

TEST_F(ACowTippingTest, TheGravityIsTheFilesWhileTheGamePlaysAndNineEightOnTheNextInsertion)
{
  WriteCowTippingFile(fixtures::WriteCowTippingData(12.0f, {OneCowLevel()}));
  TCowTipping* pGame = Insert();
  EXPECT_EQ(ACowTippingMiniGameState::ms_fGravity, 12.0f);
  // Compares addresses, since two separate variables could both hold 12.
  EXPECT_EQ(&ACowTippingMiniGameState::ms_fGravity, &AProjectileGravity::ms_fGravity) << "one value with the projectiles'";
  EXPECT_EQ(pGame->GetOutcome(), ACowTippingMiniGameState::OUTCOME_PLAYING);
  // Nothing is checked between this pop and the next insertion, so the test promises nothing about
  // the gravity in that gap. The old pointer is not used again before Insert replaces it.
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
  // The next file is refused: the gravity is 9.8 again, and without a
  // program the game is lost at once.
  WriteCowTippingFile({'C', 'T', 'I', 'P'});
  m_oLog.Clear();
  pGame = Insert();
  EXPECT_EQ(ACowTippingMiniGameState::ms_fGravity, 9.8f);
  // Read straight after the insertion, with no frame in between: the loss does not wait for the
  // countdown.
  EXPECT_EQ(pGame->GetOutcome(), ACowTippingMiniGameState::OUTCOME_LOST);
  EXPECT_TRUE(m_oLog.Saw("ACowTippingData: not a cow-tipping file"));
}

namespace {

// Filled in by the event handler. It keeps what was true at the moment of the event, which the
// test can no longer see afterwards.
struct GameOverRecord
{
  int iEvents = 0;
  bool bResultTextBefore = false;
  ACowTippingMiniGameState* pState = nullptr;
};

void RecordCowTippingGameOver(ModEvent::ACowTippingMiniGameState::GameOver* a_pEvent, void* a_pUser)
{
  // The user pointer comes back as it was given to Subscribe, so whoever subscribes this handler
  // must pass a GameOverRecord that outlives the subscription.
  GameOverRecord* pRecord = static_cast<GameOverRecord*>(a_pUser);
  pRecord->iEvents++;
  pRecord->pState = a_pEvent->pState;
  // Must be read inside the handler: by the time the test looks, the text is already showing.
  pRecord->bResultTextBefore = a_pEvent->pState->IsResultTextShown();
}

}  // namespace

TEST_F(ACowTippingTest, ASquirtAtTheMarkedCowTipsItAndTheWonGameEndsInTheResultScreen)
{
  WriteCowTippingFile(fixtures::WriteCowTippingData(9.8f, {OneCowLevel()}));
  GameOverRecord oRecord;
  // Subscribed before the game exists, so that no event can be missed.
  AModEvents::Subscribe(&RecordCowTippingGameOver, &oRecord);
  TCowTipping* pGame = Insert();
  Start(pGame);
  // After this frame the program has placed and marked cow 0 and stands at its wait for the hit.
  Frame();
  ASSERT_EQ(pGame->GetMarkedTarget(), 0);
  EXPECT_TRUE(pGame->Shoot());
  EXPECT_EQ(pGame->GetNumShots(), 1);
  // One unit to the side of the cow rather than on it, so the hit also shows that the game's reach
  // is more than 1.
  pGame->m_vSquirt = pGame->GetTarget(0).m_vPosition + TVector4(1.0f, 0.0f, 0.0f, 0.0f);
  pGame->m_bSquirting = true;
  // One frame does it all: the squirt is found, the cow tips, the wait ends and the win
  // instruction runs. The event, the result text and the end of play follow on the next frame.
  Frame();
  EXPECT_TRUE(pGame->GetTarget(0).m_bTipped);
  EXPECT_EQ(pGame->GetNumTipped(), 1);
  EXPECT_EQ(pGame->GetOutcome(), ACowTippingMiniGameState::OUTCOME_WON);
  Frame();
  EXPECT_EQ(oRecord.iEvents, 1);
  EXPECT_EQ(oRecord.pState, pGame);
  EXPECT_FALSE(oRecord.bResultTextBefore) << "the event comes before the result text";
  EXPECT_TRUE(pGame->IsResultTextShown());
  EXPECT_FALSE(pGame->IsActive());
  ASSERT_GE(FramesUntil([pGame] { return pGame->FindChildState(&TGetClass(AAnticGameOverState)) != nullptr; }, 120), 0);
  // Asked again after the frames that brought the result screen, to show that the event is not
  // raised on each frame once the game is over.
  EXPECT_EQ(oRecord.iEvents, 1) << "once";
  const AMiniGameState::S1& rResults = pGame->GetResultTable();
  EXPECT_TRUE(rResults.IsWon());
  EXPECT_EQ(rResults.m_iWinner, 0);
  EXPECT_EQ(rResults.GetPlayer(0).m_aLines[0].m_iValue, 1);
  EXPECT_EQ(rResults.GetPlayer(0).m_aLines[1].m_iValue, 1) << "the shots";
  EXPECT_EQ(rResults.GetPlayer(0).m_iTotal, 2) << "a cow and its point, not the shot";
  EXPECT_STREQ(rResults.m_szName, "ACowTippingMiniGameState");
}

// "Shoot" squirts once a press: its release neither squirts nor counts, and
// a press that squirts nothing (the launcher out of milk) is no shot.
TEST_F(ACowTippingTest, OnePressOfShootIsOneShot)
{
  WriteCowTippingFile(fixtures::WriteCowTippingData(9.8f, {OneCowLevel()}));
  TCowTipping* pGame = Insert();
  Start(pGame);
  Frame();
  ASSERT_EQ(pGame->GetMarkedTarget(), 0);
  // Press and release arrive as the same command, and only the event type tells them apart.
  const TInputInterface::InputEvent oPress(Keyboard(), 0, TInputInterface::EVENT_TYPE_DOWN);
  const TInputInterface::InputEvent oRelease(Keyboard(), 0, TInputInterface::EVENT_TYPE_UP);
  TBOOL bStop = TFALSE;
  // The count is read after the release, so a release that counted would already show 2 on the
  // first lap.
  for (int iPresses = 1; iPresses <= 2; iPresses++)
  {
    EXPECT_TRUE(pGame->ProcessCommand(AInputCommand_Shoot, &oPress, bStop));
    EXPECT_TRUE(pGame->ProcessCommand(AInputCommand_Shoot, &oRelease, bStop));
    EXPECT_EQ(pGame->GetNumShots(), iPresses);
  }
  ASSERT_NE(pGame->GetLauncher(), nullptr);
  pGame->GetLauncher()->GetMilkAmmo()->SetAmount(0);
  // The command is still reported as handled with no milk left; only the count of shots shows that
  // nothing was squirted.
  EXPECT_TRUE(pGame->ProcessCommand(AInputCommand_Shoot, &oPress, bStop));
  EXPECT_EQ(pGame->GetNumShots(), 2);
}

// Started where nobody chose the players (its replay marker), the player
// takes part, once. The squirts' milk has particles while the game plays,
// and the program's time limit shows on the clock until the game is over.
TEST_F(ACowTippingTest, ThePlayerTakesPartTheMilkHasItsParticlesAndTheLimitItsClock)
{
  // Sets the limit of 30 s first, then places and marks a cow. Nobody squirts, so after 2 s the
  // wait jumps to instruction 5 and the game is lost, long before the limit could run out.
  WriteCowTippingFile(fixtures::WriteCowTippingData(9.8f, {{{15, 0, 0, 30.0f}, {1, 0, 1, 0.0f}, {10, 0, 0, 0.0f}, {5, 0, 5, 2.0f}, {16, 0, 0, 0.0f}, {17, 0, 0, 0.0f}}}));
  testsupport::TTempFolder::MakeFolder("Data/MilkParticles");
  const std::vector<uint8_t> aMilk = fixtures::WriteMilkParticles(fixtures::MilkParticleDesc{});
  testsupport::TTempFolder::WriteFile(ACowTippingMiniGameState::MILK_PARTICLES, std::string(aMilk.begin(), aMilk.end()));
  // The first lap has no player, and the game must add one; the second already has one, and the
  // game must not add another. Both end with a count of 1.
  for (bool bChosen : {false, true})
  {
    SCOPED_TRACE(bChosen);
    // The fixture's constructor has already added a player, and the first lap needs none.
    MiniGamePlayers().Reset();
    if (bChosen) MiniGamePlayers().AddHumanPlayer(nullptr, -1);
    TCowTipping* pGame = Insert();
    EXPECT_EQ(MiniGamePlayers().GetHumanPlayerCount(), 1);
    EXPECT_NE(AMilkParticleManager::GetSingleton(), nullptr);
    EXPECT_TRUE(pGame->GetTimeLeftHud().IsHidden()) << "no limit yet";
    Start(pGame);
    Frame();
    EXPECT_NEAR(pGame->GetTimeLimit(), 30.0f, 0.1f);
    EXPECT_FALSE(pGame->GetTimeLeftHud().IsHidden());
    ASSERT_GE(FramesUntil([pGame] { return pGame->IsGameOver(); }, 120), 0);
    Frame();
    EXPECT_TRUE(pGame->GetTimeLeftHud().IsHidden());
    // The particle manager is looked at only after the stack is emptied and the dying states are
    // deleted. The game is gone after that, so pGame must not be used again in this lap.
    m_oWorld.m_pStates->ResetStack();
    AGameState::DeleteDyingStates();
    EXPECT_EQ(AMilkParticleManager::GetSingleton(), nullptr) << "they go with the game";
  }
}

TEST_F(ACowTippingTest, ALobRaisesTheCowAndLandsItWhereItStood)
{
  WriteCowTippingFile(fixtures::WriteCowTippingData(9.8f, {OneCowLevel()}));
  TCowTipping* pGame = Insert();
  // The wait of 10 s keeps the win away while the cow flies: at speed 5 against 9.8 the flight
  // takes about 2 * 5 / 9.8, roughly 1 s.
  const ACowTippingData::Instruction aProgram[] = {
      {ACowTippingData::OP_PLACE, 0, 1, 0.0f},
      {ACowTippingData::OP_LOB, 0, 0, 5.0f},
      {ACowTippingData::OP_WAIT, 0, 0, 10.0f},
      {ACowTippingData::OP_WIN, 0, 0, 0.0f}};
  ASSERT_TRUE(pGame->SetProgram(aProgram, 4));
  // With no time passing, this runs the place and the lob and stops at the wait, so the cow is in
  // the air before any frame moves it.
  pGame->RunProgram(0.0f);
  // A reference, so the condition below sees the cow's position change from frame to frame.
  const ACowTippingMiniGameState::Target& rCow = pGame->GetTarget(0);
  ASSERT_TRUE(rCow.m_bInAir);
  const float fGround = rCow.m_fGround;
  float fHighest = fGround;
  ASSERT_GE(FramesUntil(
                [&] {
                  // The condition is called as the frames pass and doubles as the recorder. The
                  // smallest y is the highest point.
                  fHighest = std::min(fHighest, rCow.m_vPosition.y);
                  return !rCow.m_bInAir;
                },
                120),
            0);
  // Up is -y: 5 units a second against 9.8 rise about 1.3.
  EXPECT_LT(fHighest, fGround - 1.0f);
  // Exact equality is meant: a step of flight would hardly end precisely on the ground, so landing
  // has to put the cow back at its ground height.
  EXPECT_EQ(rCow.m_vPosition.y, fGround);
}

TEST_F(ACowTippingTest, AMissedCowLosesWhenItsWaitRunsOut)
{
  WriteCowTippingFile(fixtures::WriteCowTippingData(9.8f, {OneCowLevel()}));
  TCowTipping* pGame = Insert();
  Start(pGame);
  // m_bSquirting is still off, so this shot finds no cow and the wait runs its full 5 s.
  pGame->Shoot();
  ASSERT_GE(FramesUntil([pGame] { return pGame->IsGameOver(); }, 400), 0);
  EXPECT_EQ(pGame->GetOutcome(), ACowTippingMiniGameState::OUTCOME_LOST);
  // Shows that the loss did not come early; the limit on the frames above shows that it did not
  // come late.
  EXPECT_GT(pGame->GetElapsedTime(), 5.0f);
  EXPECT_FALSE(pGame->GetTarget(0).m_bTipped);
}

namespace {

// The state stack as the story's last level sees it: what it pushes and
// whether it saves.
class TEndingStates : public AStateStackService
{
public:
  // From here until the destructor, calls to the state stack service land in this object. It is
  // therefore created only once the game has been inserted and started through the real stack.
  TEndingStates() { AStateStackService::Set(this); }
  ~TEndingStates() override { AStateStackService::Set(nullptr); }
  void PushState(AGameState* a_pState) override
  {
    // The name is copied into a string before the state is deleted. A state pushed here never
    // runs.
    m_aPushed.push_back(a_pState->GetClass()->GetName());
    a_pState->Delete();
  }
  // Counts only the saves that are forced; the other two flags are ignored.
  void SaveCurrentGameState(TBOOL, TBOOL a_bForce, TBOOL) override { m_iForcedSaves += a_bForce ? 1 : 0; }

  std::vector<std::string> m_aPushed;
  int m_iForcedSaves = 0;
};

}  // namespace

TEST_F(ACowTippingTest, TheStorysLastLevelWonEndsInTheCreditsAndASave)
{
  // The final level is looked up by index, so the file needs a program there; without one the game
  // would be lost at insertion.
  WriteCowTippingFile(fixtures::WriteCowTippingData(9.8f, {OneCowLevel(), OneCowLevel(), OneCowLevel()}));
  AGameMode::SetStoryMode(TTRUE);
  Games()->SetLevelIndex(ACowTippingMiniGameState::FINAL_LEVEL);
  TCowTipping* pGame = Insert();
  Start(pGame);
  TEndingStates oStates;
  Frame();
  pGame->Shoot();
  pGame->m_vSquirt = pGame->GetTarget(0).m_vPosition;
  pGame->m_bSquirting = true;
  ASSERT_GE(FramesUntil([&] { return !oStates.m_aPushed.empty(); }, 120), 0);
  EXPECT_EQ(oStates.m_aPushed, (std::vector<std::string>{"ACreditsState"}));
  EXPECT_EQ(oStates.m_iForcedSaves, 1);
  EXPECT_EQ(pGame->FindChildState(&TGetClass(AAnticGameOverState)), nullptr) << "no result screen";
}

TEST_F(ACowTippingTest, ThePartyVariantsWinStaysOnItsCardAndPlayAgainStartsTheLevelAfresh)
{
  WriteCowTippingFile(fixtures::WriteCowTippingData(9.8f, {OneCowLevel(), OneCowLevel(), OneCowLevel()}));
  // The level index comes from the variant here, which is why the chart is looked up through
  // GetLevelIndex rather than a fixed number.
  Games()->SetMiniGameVariant(2);
  // The chart of the variant's level, empty, whose limits make a total of 2
  // a B.
  const TINT32 iChart = ACowTippingMiniGameState::GetHighScoreTable(Games()->GetLevelIndex());
  ASSERT_GE(iChart, 0);
  AHighScoreRecord& rChart = *AHighScoreManager::GetRecord(iChart);
  rChart.m_iScoreOrder = 1;
  // Scores of 0 throughout let a total of 2 take first place, which is checked further down.
  for (TINT32 i = 0; i < AHighScoreManager::NUM_SCORES; i++)
  {
    rChart.m_aiPlayers[i] = AHighScoreManager::PLAYER_1;
    rChart.m_afScores[i] = 0.0f;
  }
  // Grades are indices into these limits. A total of 2 misses 4 and 3 and meets the 2 at index 2,
  // which is the grade expected of the card.
  const TFLOAT afLimits[AHighScoreManager::NUM_GRADES] = {4.0f, 3.0f, 2.0f, 1.0f, 1.0f, 0.0f};
  std::copy(std::begin(afLimits), std::end(afLimits), AHighScoreManager::ms_aGradeLimits[iChart]);
  TCowTipping* pGame = Insert();
  Start(pGame);
  Frame();
  pGame->HitMarkedCow();
  ASSERT_GE(FramesUntil([pGame] { return pGame->FindChildState(&TGetClass(AAnticGameOverState)) != nullptr; }, 120), 0);
  // The squirt would otherwise still lie where the cow stands, and the replayed level would be won
  // as soon as the cow was marked again.
  pGame->m_bSquirting = false;
  AAnticGameOverState* pGameOver = static_cast<AAnticGameOverState*>(pGame->FindChildState(&TGetClass(AAnticGameOverState)));

  // The party variant plays its win sequence under the results: the game
  // plays no further, the card keeps the win, and no second result screen
  // comes.
  ASSERT_GE(PartyFramesUntil([&] { return pGameOver->GetPhase() == AAnticGameOverState::PHASE_RESULTS; }), 0);
  // Goes on well past the result phase, so that a second result screen would have time to appear
  // and raise the child count above 1.
  for (int i = 0; i < 240; i++) PartyFrame();
  EXPECT_EQ(pGame->GetNumChildStates(), 1);
  EXPECT_TRUE(pGame->GetResultTable().IsWon());
  EXPECT_EQ(pGame->GetResultTable().GetPlayer(0).m_iTotal, 2);
  EXPECT_EQ(pGame->GetOutcome(), ACowTippingMiniGameState::OUTCOME_WON);
  AAnticScoreState* pCard = static_cast<AAnticScoreState*>(pGameOver->FindChildState(&TGetClass(AAnticScoreState)));
  ASSERT_NE(pCard, nullptr);
  EXPECT_EQ(std::u16string(pCard->GetHeadlineTextBox().GetText()), std::u16string(ALocaleManager::FindStringOrEmpty(325))) << "won";
  EXPECT_EQ(pCard->GetGrade(), 2) << "the level's chart grades the total";
  EXPECT_EQ(rChart.m_afScores[0], 2.0f);

  // The card, the chart, then "Play Again" on the trophy screen.
  ASSERT_TRUE(PressPlayAgain(pGameOver));
  ASSERT_GE(PartyFramesUntil([pGame] { return pGame->GetNumChildStates() == 0; }), 0);

  // The same state from the level's start: clock, counts and outcome, and
  // its countdown again, whose end shows the HUD again.
  EXPECT_EQ(pGame->GetElapsedTime(), 0.0f);
  EXPECT_EQ(pGame->GetTimeLimit(), 0.0f);
  EXPECT_EQ(pGame->GetOutcome(), ACowTippingMiniGameState::OUTCOME_PLAYING);
  EXPECT_EQ(pGame->GetNumTipped(), 0);
  EXPECT_EQ(pGame->GetNumShots(), 0);
  EXPECT_EQ(pGame->GetProgramCounter(), 0);
  EXPECT_TRUE(pGame->IsActive());
  EXPECT_FALSE(pGame->IsStartFinished());
  // Still 1, from the first countdown; it becomes 2 only when the new one ends.
  EXPECT_EQ(pGame->m_iHudFinished, 1);
  ASSERT_GE(FramesUntil([pGame] { return pGame->IsStartFinished(); }, 600), 0);
  EXPECT_EQ(pGame->m_iHudFinished, 2);
  EXPECT_TRUE(pGame->GetHudLayer().IsVisible());
  Frame();
  ASSERT_EQ(pGame->GetMarkedTarget(), 0);
  for (int i = 0; i < 60; i++) Frame();
  EXPECT_EQ(pGame->GetOutcome(), ACowTippingMiniGameState::OUTCOME_PLAYING) << "the card does not roll again at once";
  // A second win shows that the restarted level can be played through to its result screen, not
  // just that its values were reset.
  pGame->HitMarkedCow();
  ASSERT_GE(FramesUntil([pGame] { return pGame->FindChildState(&TGetClass(AAnticGameOverState)) != nullptr; }, 120), 0);
  EXPECT_TRUE(pGame->GetResultTable().IsWon());
}
