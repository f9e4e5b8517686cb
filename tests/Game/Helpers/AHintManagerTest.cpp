// The hint notes: hints dealt over the spots, reading a note in front,
// collecting and the spots' return, the recipes and the saved record.
#include "Game/Player/PlayerTestSupport.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Assets/AAssetLoader.h"
#include "Game/Helpers/HintTestSupport.h"
#include "Helpers/AHintManager.h"
#include "Terrain/ATerrainLocatorList.h"
#include "Units/Core/AUnitPlayer.h"

using namespace Vorlen;

// The base class matters: IsFacingHint answers only for players. The class is registered by name
// so that Reader can put that name in a type block.
TDEFINE_CLASS(AHintTestReader, AUnitPlayer, 0, 1)

namespace {

using HM = AHintManager;
using playertest::kFloorY;

fixtures::TerrainLocator HintNote(int a_iNumber, float a_fX, float a_fZ)
{
  return hinttest::HintNote(a_iNumber, a_fX, kFloorY, a_fZ);
}

// The hint record is static state of the manager class and outlives each manager, so the fixture
// clears it both before and after a test.
class HintTest : public playertest::PlayerTest
{
protected:
  void SetUp() override
  {
    PlayerTest::SetUp();
    HM::ResetState();
    m_pHints = new HM;
    m_pHints->Load();
    m_pHints->OnActivate();
  }
  void TearDown() override
  {
    delete m_pHints;
    delete m_pList;
    HM::ResetState();
    PlayerTest::TearDown();
  }
  // The spots of the locators, with the hints of a new game dealt.
  void Spots(const std::vector<fixtures::TerrainLocator>& a_rLocators, bool a_bDeal = true)
  {
    delete m_pList;
    // Each list gets a file name of its own, so a second call in one test does not meet the first
    // file.
    m_pList = hinttest::MakeHintList(a_rLocators, "hintloc" + std::to_string(m_iLists++) + ".kvz");
    ASSERT_NE(m_pList, nullptr);
    m_pHints->LoadSpots(m_pList);
    if (a_bDeal) m_pHints->SetNumHints(1000);
  }
  // A player standing at (x, floor, z) facing along (fx, fz).
  AUnit* Reader(float a_fX, float a_fZ, float a_fFacingX = 0.0f, float a_fFacingZ = 1.0f, const char* a_szClass = "AHintTestReader")
  {
    // The type is made once for a test, so a_szClass counts only on the first call.
    if (!m_pReaderType)
      m_pReaderType = m_pUnits->MakeType(unittest::TypeBlock("reader", "ABallSteer", a_szClass));
    AUnit* pUnit = m_pUnits->Spawn(m_pReaderType, playertest::Point(a_fX, kFloorY, a_fZ));
    if (pUnit) Place(pUnit, a_fX, a_fZ, a_fFacingX, a_fFacingZ);
    return pUnit;
  }
  static void Place(AUnit* a_pUnit, float a_fX, float a_fZ, float a_fFacingX = 0.0f, float a_fFacingZ = 1.0f)
  {
    a_pUnit->GetSteer()->SetPositionXYZ(a_fX, kFloorY, a_fZ);
    a_pUnit->GetSteer()->SetFacingFromPartsXYZ(a_fFacingX, 0.0f, a_fFacingZ);
  }

  HM* m_pHints = nullptr;
  ATerrainLocatorList* m_pList = nullptr;
  AUnitType* m_pReaderType = nullptr;
  int m_iLists = 0;
};

TEST_F(HintTest, SixtyFourHintsAreDealtFromTheHighestSpotDown)
{
  std::vector<fixtures::TerrainLocator> aNotes;
  // Numbers with gaps: the spots are compacted.
  for (int i = 0; i < 10; i++) aNotes.push_back(HintNote(i * 2 + 1, float(i) * 5.0f, 10.0f));
  Spots(aNotes);
  ASSERT_EQ(m_pHints->GetNumSpots(), 10);
  // Ten notes numbered 1 to 19 become spots 0 to 9 in order; number 19 is spot 9 at x = 45.
  EXPECT_FLOAT_EQ(m_pHints->GetSpotPosition(9).x, 45.0f);
  EXPECT_EQ(HM::GetState().m_iTotalHints, 64);
  for (int i = 0; i < HM::MAX_HINTS; i++)
  {
    const HM::HintSpot& rSpot = HM::GetState().m_aSpots[i];
    // From spot 9 down, dividing the hints left by the spots left gives 6 for 64 / 10, 58 / 9 and
    // so on to 34 / 5, then 28 / 4 = 7 for the last four spots: 6 x 6 + 4 x 7 = 64.
    EXPECT_EQ(rSpot.m_iNumHints, i < 4 ? 7 : i < 10 ? 6 : 0) << i;
    EXPECT_EQ(rSpot.m_bVisible, i < 10 ? 1 : 0) << i;
  }
  // A saved record that holds all its hints gets none; neither does a
  // lower total take any back.
  m_pHints->SetNumHints(1000);
  m_pHints->SetNumHints(3);
  EXPECT_EQ(HM::GetState().m_iTotalHints, 64);
  EXPECT_EQ(HM::GetState().m_aSpots[0].m_iNumHints, 7);

  // Without spots nothing is dealt.
  HM::ResetState();
  m_pHints->LoadSpots(nullptr);
  m_pHints->SetNumHints(1000);
  EXPECT_EQ(HM::GetState().m_iTotalHints, 0);
}

TEST_F(HintTest, APlayerInFrontOfANoteCloserThanThreeCanReadIt)
{
  Spots({HintNote(1, 0.0f, 10.0f)});
  const float fRad = 3.14159265f / 180.0f;
  struct Case
  {
    const char* szWhere;
    float fDistance, fDegrees;
    bool bBehind;
    bool bFacing;
  };
  // The distance limit is exclusive, as exactly 3.0 fails, and the angle limit lies between 60 and
  // 60.6 degrees. In the last row the reader looks straight at the note but stands at its back.
  const Case aCases[] = {
      {"2.9 in front", 2.9f, 0.0f, false, true},
      {"3.0 in front", 3.0f, 0.0f, false, false},
      {"2.9 at 60 degrees", 2.9f, 60.0f, false, true},
      {"2.9 at 60.6 degrees", 2.9f, 60.6f, false, false},
      {"2.9 behind, facing it", 2.9f, 0.0f, true, false},
  };
  AUnit* pReader = Reader(0.0f, 0.0f);
  ASSERT_NE(pReader, nullptr);
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szWhere);
    // The note faces -Z; the reader stands off its facing and looks at it.
    const float fSide = std::sin(rCase.fDegrees * fRad) * rCase.fDistance;
    // At 60 degrees the side is 2.51 and the distance along 1.45: the reader stands at (2.51,
    // 8.55) and faces (-2.51, 1.45), straight at the note at (0, 10). A negative distance along
    // puts it past z = 10, behind the note.
    const float fAlong = std::cos(rCase.fDegrees * fRad) * rCase.fDistance * (rCase.bBehind ? -1.0f : 1.0f);
    Place(pReader, fSide, 10.0f - fAlong, -fSide, fAlong);
    EXPECT_EQ(m_pHints->IsFacingHint(pReader), rCase.bFacing);
    // The question also sets the facing spot, and a refusal clears what the case before left
    // there.
    EXPECT_EQ(m_pHints->GetFacingSpot(), rCase.bFacing ? 0 : -1);
  }
  // Only a player reads; a disabled manager answers nothing.
  AUnitType* pCowType = m_pUnits->MakeType(unittest::TypeBlock("cow", "ABallSteer"));
  AUnit* pCow = m_pUnits->Spawn(pCowType, playertest::Point(0.0f, kFloorY, 8.0f));
  ASSERT_NE(pCow, nullptr);
  // The cow stands where a player could read, so its class alone decides.
  Place(pCow, 0.0f, 8.0f);
  EXPECT_FALSE(m_pHints->IsFacingHint(pCow));
  Place(pReader, 0.0f, 8.0f);
  m_pHints->OnDeactivate();
  EXPECT_FALSE(m_pHints->IsFacingHint(pReader));
  m_pHints->OnActivate();
  EXPECT_TRUE(m_pHints->IsFacingHint(pReader));
}

TEST_F(HintTest, CollectedNotesReturnAfterTenSecondsUntilTheHintsAreAllRead)
{
  Spots({HintNote(1, 0.0f, 10.0f)});
  AUnit* pReader = Reader(0.0f, 8.0f);
  ASSERT_NE(pReader, nullptr);
  // The reader is in place, but no IsFacingHint call has set a spot yet.
  EXPECT_EQ(m_pHints->CollectHint(), -1) << "no note faced";
  for (TINT32 iHint = 0; iHint < HM::MAX_HINTS; iHint++)
  {
    // One spot holds all 64 hints. Collecting clears the facing spot, so each round must ask again
    // before it can collect.
    ASSERT_TRUE(m_pHints->IsFacingHint(pReader)) << iHint;
    ASSERT_EQ(m_pHints->CollectHint(), iHint);
    EXPECT_EQ(m_pHints->GetFacingSpot(), -1);
    EXPECT_EQ(HM::GetState().m_aSpots[0].m_bVisible, 0) << "the note goes";
    // 9.9 s and then 0.2 s straddle the 10 s wait; the checks between them run only in the first
    // round.
    m_pHints->OnUpdate(9.9f);
    if (iHint == 0)
    {
      EXPECT_FALSE(m_pHints->IsFacingHint(pReader)) << "not back before 10 s";
      EXPECT_EQ(m_pHints->CollectHint(), -1);
    }
    m_pHints->OnUpdate(0.2f);
  }
  EXPECT_EQ(HM::GetNumCollectedHints(), 64);
  EXPECT_EQ(HM::GetState().m_aSpots[0].m_bVisible, 0) << "no hints left: it stays away";
  EXPECT_FALSE(m_pHints->IsFacingHint(pReader));

  // A record whose count is spent: a note still showing gives nothing.
  HM::State oState;
  oState.m_iTotalHints = 64;
  oState.m_iNumCollectedHints = 64;
  oState.m_aSpots[0].m_iNumHints = 3;
  ASSERT_TRUE(HM::LoadState(&oState, HM::STATE_SIZE));
  // The total in the record is already 64, so this deals nothing more and the spot keeps its 3.
  m_pHints->SetNumHints(1000);
  ASSERT_TRUE(m_pHints->IsFacingHint(pReader));
  EXPECT_EQ(m_pHints->CollectHint(), -1);
  EXPECT_EQ(HM::GetState().m_aSpots[0].m_iNumHints, 3);
}

TEST_F(HintTest, RecipesAreLearnedInOrderUpToTheDatasNumberAndTheRecord)
{
  // The limit is the smaller of the library's number and MAX_RECIPES, so a low and a high number
  // are tried.
  for (int32_t iNumber : {3, 45})
  {
    SCOPED_TRACE(iNumber);
    fixtures::KVZWriter oWriter;
    auto& rSection = oWriter.AddSection();
    oWriter.AddSymbol("cooking_NumberOfRecipes", rSection, rSection.Put<int32_t>(iNumber));
    const std::vector<uint8_t> aBytes = oWriter.Write();
    testsupport::TTempFolder::WriteFile("lib_cooking.kvz", std::string(aBytes.begin(), aBytes.end()));
    // The library must be open before Load reads the number, and closing it at the end of the
    // round makes way for the next file of the same name.
    ASSERT_TRUE(AAssetLoader::Load("lib_cooking.kvz", AAssetType_Library, TFALSE));
    HM::ResetState();
    m_pHints->Load();
    const int iLearned = std::min(iNumber, HM::MAX_RECIPES);
    for (int i = 0; i < iLearned; i++) ASSERT_EQ(m_pHints->AddRecipe(), i);
    EXPECT_EQ(m_pHints->AddRecipe(), -1);
    EXPECT_EQ(HM::GetNumRecipes(), iLearned);
    EXPECT_TRUE(HM::HasFirstRecipe());
    EXPECT_EQ(HM::GetRecipes()[iLearned - 1], 1);
    AAssetLoader::Close(AAssetType_Library);
  }
}

TEST_F(HintTest, TheRecordSavesAsItLiesAndALoadedOneIsBroughtIntoRange)
{
  Spots({HintNote(1, 0.0f, 10.0f), HintNote(2, 5.0f, 10.0f)});
  AUnit* pReader = Reader(0.0f, 8.0f);
  ASSERT_TRUE(m_pHints->IsFacingHint(pReader));
  ASSERT_EQ(m_pHints->CollectHint(), 0);
  // The extra byte holds 0xEE to show up a write past the end of the block.
  std::vector<TUINT8> aBlock(HM::STATE_SIZE + 1, 0xEE);
  ASSERT_TRUE(HM::SaveState(aBlock.data(), HM::STATE_SIZE));
  EXPECT_EQ(aBlock[HM::STATE_SIZE], 0xEE) << "nothing past the block";
  EXPECT_EQ(std::memcmp(aBlock.data(), &HM::GetState(), HM::STATE_SIZE), 0);
  EXPECT_FALSE(HM::SaveState(aBlock.data(), 100)) << "another size";
  TINT32 iValue = 0;
  // 64 spots of 12 bytes end at 768, where the total lies; the collected count is at 772, the
  // recipe count at 776, and the recipe flags start at 780.
  std::memcpy(&iValue, aBlock.data() + 772, 4);
  EXPECT_EQ(iValue, 1) << "one hint collected";
  std::memcpy(&iValue, aBlock.data() + 768, 4);
  EXPECT_EQ(iValue, 64);
  EXPECT_EQ(aBlock[9], 0) << "padding is zero";

  HM::ResetState();
  ASSERT_TRUE(HM::LoadState(aBlock.data(), HM::STATE_SIZE));
  EXPECT_EQ(std::memcmp(aBlock.data(), &HM::GetState(), HM::STATE_SIZE), 0) << "a sound record loads as it was";

  // Counts past their ranges, flags that are not 0 or 1, padding.
  const auto Put = [&](size_t a_uiAt, int32_t a_iValue) { std::memcpy(aBlock.data() + a_uiAt, &a_iValue, 4); };
  // Offsets 0 and 12 are the hint counts of spots 0 and 1, 8 is the first spot's visible flag and
  // 10 lies in its padding. Loading clamps counts, 1000 to 64 and -5 to 0, turns a nonzero flag
  // into 1 and zeroes the padding.
  Put(0, 1000);
  Put(12, -5);
  Put(768, 99);
  Put(772, 500);
  Put(776, -3);
  aBlock[8] = 7;
  aBlock[10] = 0x55;
  aBlock[780] = 9;
  ASSERT_TRUE(HM::LoadState(aBlock.data(), HM::STATE_SIZE));
  const HM::State& rState = HM::GetState();
  EXPECT_EQ(rState.m_aSpots[0].m_iNumHints, 64);
  EXPECT_EQ(rState.m_aSpots[1].m_iNumHints, 0);
  EXPECT_EQ(rState.m_iTotalHints, 64);
  EXPECT_EQ(rState.m_iNumCollectedHints, 64);
  EXPECT_EQ(rState.m_iNumRecipes, 0);
  EXPECT_EQ(rState.m_aSpots[0].m_bVisible, 1);
  EXPECT_EQ(rState.m_aSpots[0].m_aPadding[0], 0);
  EXPECT_EQ(rState.m_abRecipes[0], 1);
  // A block of the wrong size is refused outright, not brought into range.
  EXPECT_FALSE(HM::LoadState(aBlock.data(), 819));
  // A new game's record is all zero.
  HM::ResetState();
  const std::vector<TUINT8> aZero(HM::STATE_SIZE, 0);
  // The comparison is byte for byte, so the padding has to be zero as well.
  EXPECT_EQ(std::memcmp(aZero.data(), &HM::GetState(), HM::STATE_SIZE), 0);
}

}  // namespace
