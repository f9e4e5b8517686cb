// The world map: its data file's entries (bounded to what the map can show),
// their layers and labels, the player's own name, the missing file, the
// mini-map's icons in their order, the two zoom levels, panning to the
// range's end, and the label pool.
#include "support/TScreenTest.h"

#include "File/TKVZ.h"
#include "Fixtures/MapDataWriter.h"
#include "GameInterface/Play/AMapData.h"
#include "GameInterface/Play/AMapState.h"
#include "HUD/ASimMiniMap.h"
#include "MiniGame/AReplayManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Quests/AQuestManager.h"
#include "support/TLogRecord.h"
#include "support/TFileScope.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

using fixtures::MapDataEntry;

// Writes the data file to the path the map loads. A count given here goes into the file in place
// of the real number of entries, so a test can make the two disagree.
void WriteMapFile(const std::vector<MapDataEntry>& a_rEntries, int32_t a_iCount = -1)
{
  // The folders are made from the outside in, one level per call.
  testsupport::TTempFolder::MakeFolder("Data");
  testsupport::TTempFolder::MakeFolder("Data/MinigameData");
  testsupport::TTempFolder::MakeFolder("Data/MinigameData/Map");
  const std::vector<uint8_t> oBytes = fixtures::WriteMapData(a_rEntries, a_iCount);
  testsupport::TTempFolder::WriteFile("Data/MinigameData/Map/mapdata.kvz", std::string(oBytes.begin(), oBytes.end()));
}

// Reads map data without any screen or state stack. The log record is there because dropped
// entries show up only as messages.
class AMapDataTest : public ::testing::Test
{
protected:
  testsupport::TTempFolder m_oFolder;
  testsupport::TFileScope m_oFiles;
  testsupport::TLogRecord m_oLog;
};

class AMapStateTest : public testsupport::TScreenTest
{
protected:
  AMapStateTest()
  {
    // The members are already built when the constructor's body runs, so the world and the
    // profiles can be used here.
    m_oWorld.m_pStates->PushState(new AGameState);
    // Label 153 shows this name, so it must be set before a map is opened.
    m_oProfiles.GetMainProfile()->SetName(u"Wren");
  }
  AMapState* OpenMap()
  {
    AMapState* pMap = new AMapState;
    m_oWorld.m_pStates->PushState(pMap);
    // The map passes through other states before it is shown. FramesUntil gives a negative number
    // when the condition is never met.
    EXPECT_GE(FramesUntil([pMap] { return pMap->GetState() == AMapState::MAPSTATE_SHOWN; }), 0);
    return pMap;
  }
  // The layer an icon or label hangs on, or -1.
  static int LayerOf(const AMapState* a_pMap, const T2GUIElement& a_rElement)
  {
    // Layers are told apart by address, so an element that hangs on another element, such as the
    // ring on the player's icon, gives -1.
    for (int i = 0; i < AMapState::NUM_LAYERS; i++)
      if (a_rElement.GetParent() == &a_pMap->GetLayer(i)) return i;
    return -1;
  }

  testsupport::TTempFolder m_oFolder;
  testsupport::TLogRecord m_oLog;
  APlayerProfileManager m_oProfiles;
};

}  // namespace

TEST_F(AMapDataTest, KeepsKnownIdsAndClampsTheCountToTheFile)
{
  // Eight entries with a count of 1000000. Ids 5, 16, 100 and 153 are kept; 17 and 99 fall in the
  // gap between icons and labels, and -1 and 154 lie outside both ends.
  WriteMapFile({{256, 128, 5, 0}, {0, 0, 16, 1}, {0, 0, 17, 0}, {0, 0, 99, 0}, {0, 0, -1, 0}, {512, 0, 100, 0}, {0, 0, 153, 2}, {0, 0, 154, 0}},
               /*count*/ 1000000);
  AMapData oData;
  ASSERT_TRUE(oData.Load(AMapData::FILE_NAME));
  ASSERT_EQ(oData.GetNumEntries(), 4);
  EXPECT_EQ(oData.GetEntry(0).m_iId, 5);
  // 256 and 128 both come out as 0.5, so the coordinates are taken against a map 512 wide and 256
  // high.
  EXPECT_FLOAT_EQ(AMapData::GetU(oData.GetEntry(0)), 0.5f);
  EXPECT_FLOAT_EQ(AMapData::GetV(oData.GetEntry(0)), 0.5f);
  EXPECT_EQ(oData.GetEntry(1).m_iId, 16);
  EXPECT_EQ(oData.GetEntry(2).m_iId, 100);
  EXPECT_EQ(oData.GetEntry(3).m_iId, 153);
  EXPECT_TRUE(m_oLog.Saw("AMapData: 1000000 entries counted, 8 in the file"));
  for (int iId : {17, 99, -1, 154}) EXPECT_TRUE(m_oLog.Saw("has the unknown id " + std::to_string(iId))) << iId;
}

TEST_F(AMapDataTest, LabelIdsMapToTheirLocaleStrings)
{
  // The cases sit at the ends of runs: 101 to 115 go with 1757 to 1771, 118 to 124 with 492 to
  // 498, and 125 to 152 with 130 to 157. Ids 116 and 117 have strings of their own, and 153 gives
  // a marker in place of a locale string.
  const std::pair<int, int> aCases[] = {{100, 0}, {101, 1757}, {115, 1771}, {116, 265}, {117, 339}, {118, 492},
                                        {124, 498}, {125, 130}, {152, 157}, {153, AMapData::PLAYER_NAME_STRING}};
  for (const auto& [iId, iString] : aCases) EXPECT_EQ(AMapData::GetLabelString(iId), iString) << iId;
}

TEST_F(AMapDataTest, FilesWithoutEntriesReadAsNone)
{
  AMapData oData;
  EXPECT_FALSE(oData.Load(AMapData::FILE_NAME)) << "missing";
  WriteMapFile({}, -5);
  // A negative count is still a readable file, so Load succeeds with no entries; a missing or cut
  // file makes it fail.
  EXPECT_TRUE(oData.Load(AMapData::FILE_NAME));
  EXPECT_EQ(oData.GetNumEntries(), 0) << "negative count";
  // Cut inside the count: the symbol's record no longer fits.
  fixtures::KVZWriter oWriter;
  fixtures::KVZWriter::Section& rMain = oWriter.AddSection();
  // Two bytes are all the section holds, too few for the count.
  rMain.Put<int16_t>(3);
  oWriter.AddSymbol("Main", rMain, 0);
  oWriter.WriteFile("Data/MinigameData/Map/mapdata.kvz");
  EXPECT_FALSE(oData.Load(AMapData::FILE_NAME));
  // The same object is loaded three times, so a failed load must not leave entries behind.
  EXPECT_EQ(oData.GetNumEntries(), 0);
}

TEST_F(AMapStateTest, EntriesLandOnTheirLayersAndIdOneFiftyThreeNamesThePlayer)
{
  // The last number works differently for icons and labels. Icon 7 with a 1 lands on the zoomed
  // layer 2, while label 102 with a 1 is a highlighted label on layer 0. Label 153 with a 2 lands
  // on layer 2.
  WriteMapFile({{256, 128, 6, 0}, {128, 64, 7, 1}, {100, 50, 101, 0}, {100, 50, 102, 1}, {300, 60, 153, 2}});
  AMapState* pMap = OpenMap();
  EXPECT_TRUE(AGameStateController::ms_bPausedByMenu);
  int iCabbage = -1, iGopher = -1;
  // The icons are searched by kind because the map adds others, such as the player's, and their
  // places are not fixed here.
  for (int i = 0; i < pMap->GetNumIcons(); i++)
  {
    if (pMap->GetIconKind(i) == 6) iCabbage = i;
    if (pMap->GetIconKind(i) == 7) iGopher = i;
  }
  ASSERT_GE(iCabbage, 0);
  ASSERT_GE(iGopher, 0);
  EXPECT_EQ(LayerOf(pMap, pMap->GetIcon(iCabbage)), 0);
  EXPECT_EQ(LayerOf(pMap, pMap->GetIcon(iGopher)), 2);
  // The fake locale has no language (-1): the whole map's plain label
  // (101) is left out, the highlighted one and the zoomed one stay.
  ASSERT_EQ(pMap->GetNumLabels(), 2);
  EXPECT_EQ(LayerOf(pMap, pMap->GetLabel(0)), 0);
  EXPECT_EQ(LayerOf(pMap, pMap->GetLabel(1)), 2);
  EXPECT_EQ(std::u16string(pMap->GetLabel(1).GetText()), u"Wren");
  // The player's two icons sit on layers 1 and 3, the ring on the first.
  const int iPlayer = pMap->GetPlayerIconIndex();
  // The player's two icons are neighbours in the list, the whole map's first and the zoomed map's
  // right after it.
  EXPECT_EQ(LayerOf(pMap, pMap->GetIcon(iPlayer)), 1);
  EXPECT_EQ(LayerOf(pMap, pMap->GetIcon(iPlayer + 1)), 3);
  EXPECT_EQ(pMap->GetRing().GetParent(), &pMap->GetIcon(iPlayer));
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  // Closing takes some frames, and the pause flag is checked only after the map has left the
  // stack.
  EXPECT_GE(FramesUntil([&] { return Current() != pMap; }), 0);
  EXPECT_FALSE(AGameStateController::ms_bPausedByMenu);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

// No file is written in this test. The map must treat the failed load as an empty list and still
// reach the shown state.
TEST_F(AMapStateTest, AMissingFileIsLoggedAndTheMapStillOpens)
{
  AMapState* pMap = OpenMap();
  EXPECT_TRUE(m_oLog.Saw("AMapState: couldn't load Data\\MinigameData\\Map\\mapdata.kvz\n"));
  EXPECT_EQ(pMap->GetNumLabels(), 0);
  EXPECT_EQ(pMap->GetState(), AMapState::MAPSTATE_SHOWN);
}

// The mini-map's icons are copied in the order they were added (the order
// of its active list), not by their records' places in the pool.
TEST_F(AMapStateTest, TheMiniMapsIconsComeInTheirActiveOrder)
{
  ASimMiniMap oMiniMap;
  ASSERT_TRUE(oMiniMap.AttachToHud());
  const TINT32 iFirst = oMiniMap.AddPositionIcon(TVector4(10.0f, 0.0f, 10.0f, 1.0f), ASimMiniMap::ICON_CHALLENGE, 0.0f, TFALSE);
  const TINT32 iSecond = oMiniMap.AddPositionIcon(TVector4(20.0f, 0.0f, 20.0f, 1.0f), ASimMiniMap::ICON_MISSION, 0.0f, TFALSE);
  ASSERT_GE(iFirst, 0);
  ASSERT_GE(iSecond, 0);
  // The second icon gets the lower index, so walking the pool by index would give the mission
  // first. This check makes sure the two orders really differ.
  ASSERT_GT(iFirst, iSecond) << "records are taken from the pool's end";
  AMapState* pMap = OpenMap();
  ASSERT_GE(pMap->GetNumIcons(), 4);
  // Each mini-map icon becomes two map icons, which gives challenge twice and then mission twice.
  const int aiKinds[4] = {AMapState::ICON_CHALLENGE, AMapState::ICON_CHALLENGE, AMapState::ICON_MISSION, AMapState::ICON_MISSION};
  for (int i = 0; i < 4; i++) EXPECT_EQ(pMap->GetIconKind(i), aiKinds[i]) << i;
  // The map is closed and given a frame before the mini-map it copied from leaves the HUD.
  pMap->Remove();
  Frame();
  oMiniMap.DetachFromHud();
}

TEST_F(AMapStateTest, LabelsBeyondThePoolAreDropped)
{
  // One label more than the pool of 40. The 2 puts them on the zoomed map, so the rule that leaves
  // out plain labels on the whole map does not thin them out first.
  std::vector<MapDataEntry> oEntries(41, MapDataEntry{10, 10, 110, 2});
  WriteMapFile(oEntries);
  AMapState* pMap = OpenMap();
  EXPECT_EQ(pMap->GetNumLabels(), AMapState::MAX_LABELS);
  // The message comes once, however many labels are dropped.
  EXPECT_EQ(m_oLog.Count("more than 40 labels"), 1);
}

TEST_F(AMapStateTest, ZoomOutZoomsInAndLeftStopsAtTheRange)
{
  AMapState* pMap = OpenMap();
  EXPECT_EQ(pMap->GetZoomLevel(), 0);
  EXPECT_TRUE(pMap->GetZoomOutPrompt().IsVisible());
  EXPECT_FALSE(pMap->GetZoomInPrompt().IsVisible());
  const float fPanX = pMap->GetPanX();
  Command(AInputCommand_Left);
  // The exact comparison is meant: the pan must not change at all at level 0.
  EXPECT_EQ(pMap->GetPanX(), fPanX) << "no panning on the whole map";
  for (int i = 0; i < 4; i++) EXPECT_FALSE(pMap->GetArrow(i).IsVisible()) << i;
  // ZoomOut is the command that goes from the whole map at level 0 to the closer view at level 1,
  // and ZoomIn goes back.
  EXPECT_TRUE(Command(AInputCommand_ZoomOut));
  ASSERT_EQ(pMap->GetZoomLevel(), 1);
  EXPECT_FALSE(pMap->GetZoomOutPrompt().IsVisible());
  EXPECT_TRUE(pMap->GetZoomInPrompt().IsVisible());
  // A further press is still taken, but the level stays at 1.
  EXPECT_TRUE(Command(AInputCommand_ZoomOut));
  EXPECT_EQ(pMap->GetZoomLevel(), 1) << "clamped";
  float fLast = pMap->GetPanX();
  int iSteps = 0;
  for (; iSteps < 500; iSteps++)
  {
    EXPECT_TRUE(Command(AInputCommand_Left));
    // The pan stops changing once it is held at the end of its range. The limit of 500 steps keeps
    // the loop finite if that never happens.
    if (pMap->GetPanX() == fLast) break;
    fLast = pMap->GetPanX();
  }
  EXPECT_LT(iSteps, 500);
  EXPECT_GT(fLast, 0.0f);
  EXPECT_FALSE(pMap->GetArrow(0).IsVisible()) << "the left arrow hides at the range's end";
  EXPECT_TRUE(pMap->GetArrow(2).IsVisible());
  EXPECT_TRUE(Command(AInputCommand_ZoomIn));
  EXPECT_EQ(pMap->GetZoomLevel(), 0);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST(AMapStateHeadingTest, HeadingsTurnClockwiseFromPlusZ)
{
  EXPECT_FLOAT_EQ(AMapState::GetHeading(0.0f, 1.0f), 0.0f);
  EXPECT_NEAR(AMapState::GetHeading(1.0f, 0.0f), 1.5707964f, 1e-6f);
  // West comes out as three quarters of a turn, not minus a quarter, so headings stay within 0 to
  // 2 pi.
  EXPECT_NEAR(AMapState::GetHeading(-1.0f, 0.0f), 4.712389f, 1e-5f);
  // A z of -2 counts as -1, which gives half a turn.
  EXPECT_NEAR(AMapState::GetHeading(0.0f, -2.0f), 3.1415927f, 1e-6f) << "z clamped";
}

TEST_F(AMapStateTest, ReachedChallengesOfTheReplayNodesShowOutsideTheStoryWindow)
{
  AQuestManager oQuests;
  AReplayManager oReplays;
  AReplayableGame* pCowTipping = oReplays.FindReplay(TPString8("cowtipping_replay"));
  ASSERT_NE(pCowTipping, nullptr);
  // The table: cow tipping from act 1 tier 0, honey from act 1 tier 5, both
  // challenges; the barn's game is no challenge.
  const struct
  {
    // A challenge shows only after the story has passed its starting tier: none at 1/0, cow
    // tipping at 1/1, honey as well at 1/6. A gone status removes cow tipping alone, and 3/16
    // falls in the story window, which hides both.
    int iAct, iTier, iStatus, iChallenges;
  } aCases[] = {{1, 0, 0, 0}, {1, 1, 0, 1}, {1, 6, 0, 2}, {2, 0, 0, 2}, {2, 0, AReplayableGame::STATUS_GONE, 1}, {3, 16, 0, 0}};
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(testing::Message() << rCase.iAct << "/" << rCase.iTier << " status " << rCase.iStatus);
    oQuests.SetQuestTier(rCase.iAct, rCase.iTier);
    // The status is set for each case, so the gone status of one row does not carry over to the
    // next.
    pCowTipping->SetStatus(rCase.iStatus);
    AMapState* pMap = OpenMap();
    std::vector<int> aLayers;
    for (int i = 0; i < pMap->GetNumIcons(); i++)
      if (pMap->GetIconKind(i) == AMapState::ICON_CHALLENGE) aLayers.push_back(LayerOf(pMap, pMap->GetIcon(i)));
    // Each challenge has an icon on the whole map (layer 0) and one on the zoomed map (layer 2),
    // and these alternate in the list.
    EXPECT_EQ(int(aLayers.size()), 2 * rCase.iChallenges);
    for (size_t i = 0; i < aLayers.size(); i++) EXPECT_EQ(aLayers[i], i % 2 == 0 ? 0 : 2);
    EXPECT_TRUE(Command(AInputCommand_Cancel));
    EXPECT_GE(FramesUntil([&] { return Current() != pMap; }), 0);
  }
}
