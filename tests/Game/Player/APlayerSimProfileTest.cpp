// The sim profile: pickups and their counting display, stamina, the phone's
// messages and their delivery, squirted units, hide textures, and its record
// in the quick save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Units/UnitTestSupport.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "HUD/AHudManager.h"
#include "HUD/ASimPlayerMainHudElement.h"
#include "HUD/ASimPlayerPickUpHudElement.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSimProfile.h"
#include "support/TRecordingSound.h"
#include "Units/Interaction/AInteractionManager.h"
#include "support/TAssertCounter.h"
#include "support/TFakeLocale.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using unittest::BlockBuilder;

namespace {

typedef AHackedQuickSave::Buffer Buffer;

std::vector<std::u16string> Texts()
{
  std::vector<std::u16string> aTexts(1800, u"");
  aTexts[100] = u"Come to the barn";
  aTexts[101] = u"The pump is fixed";
  aTexts[1748] = u"Well done, %1!";
  return aTexts;
}

class APlayerSimProfileTest : public ::testing::Test
{
protected:
  // Runs after each test but before the members are destroyed, so asserts raised while the world
  // or the sound is torn down are not counted.
  void TearDown() override { EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe(); }

  // The record's bytes after a save.
  std::vector<TUINT8> SaveRecord(APlayerSimProfile& a_rProfile)
  {
    Buffer oBuffer(4096);
    a_rProfile.Save(&oBuffer);
    // Copies just the bytes up to the cursor. The vector outlives the buffer, and its size is the
    // exact length of the record, which the offset sums below rely on.
    return std::vector<TUINT8>(oBuffer.GetData(), oBuffer.GetData() + oBuffer.GetCursor());
  }

  // Declared first, so it already exists when the world, the locale and the sound are built.
  testsupport::TAssertCounter m_oAsserts;
  unittest::UnitWorld m_oWorld;
  testsupport::TFakeLocale m_oLocale{Texts()};
  testsupport::TRecordingSound m_oSound;
};

}  // namespace

TEST_F(APlayerSimProfileTest, PickupsStayWithinTheirRange)
{
  APlayerSimProfile oProfile;
  oProfile.SetPickups(9998, TFALSE, TFALSE);
  // 9998 + 5 would be 10003, which is cut to 9999. Further down, 20 - 50 would be -30 and becomes
  // 0.
  oProfile.AddPickups(5);
  EXPECT_EQ(oProfile.GetPickups(), 9999);
  oProfile.SetPickups(20, TFALSE, TFALSE);
  oProfile.AddPickups(-50);
  EXPECT_EQ(oProfile.GetPickups(), 0);
  EXPECT_EQ(oProfile.GetDisplayedPickups(), 0);
  // Without the HUD counter every change is heard at once.
  EXPECT_EQ(m_oSound.GetLastCue(), APlayerSimProfile::PICKUP_SOUND_CUE);
  // Mini-game pickups have no lower limit at 0, unlike the ordinary ones.
  oProfile.AddMiniGamePickups(-3);
  EXPECT_EQ(oProfile.GetMiniGamePickups(), -3);
}

TEST_F(APlayerSimProfileTest, TheHudCounterCountsOverASecond)
{
  AHudManager oHud;
  testsupport::TGameServices oServices;
  ASimPlayerPickUpHudElement oElement;
  // With the element on the HUD the displayed amount trails behind the real one. Without it, as in
  // the test before, a change shows and sounds at once.
  oHud.AddElement(&oElement, false, true, true);
  APlayerSimProfile oProfile;
  oProfile.AddPickups(30);
  EXPECT_EQ(oProfile.GetPickups(), 30);
  EXPECT_EQ(oProfile.GetDisplayedPickups(), 0);

  // A save taken while it counts stores the real amount.
  oProfile.Update(0.1f);
  // A tenth of a second into a count of one second the counter must have left 0 but not reached
  // 30.
  EXPECT_GT(oElement.GetCount(), 0);
  EXPECT_LT(oElement.GetCount(), 30);
  EXPECT_EQ(m_oSound.GetLastCue(), APlayerSimProfile::COUNTING_SOUND_CUE);
  EXPECT_NE(oProfile.GetCountingCue(), -1);
  APlayerSimProfile oCopy;
  Buffer oBuffer(2048);
  // A second profile is brought into the same half-counted state for the save, so oProfile's own
  // count goes on undisturbed below.
  APlayerSimProfile oCounting;
  oCounting.AddPickups(30);
  oCounting.Update(0.1f);
  oCounting.Save(&oBuffer);
  // Save leaves the cursor behind the record and Load reads from the cursor, so it has to go back
  // to the start.
  oBuffer.SetCursor(0);
  oCopy.Load(&oBuffer);
  EXPECT_EQ(oCopy.GetPickups(), 30);

  // Starts at 1 for the update of 0.1 seconds above. The remaining 0.9 seconds take about 27
  // frames of 1/30 second, so the total stays below the limit of 31. The cap of 100 only ends the
  // loop if the count never arrives.
  int iFrames = 1;
  while (oProfile.GetDisplayedPickups() != 30 && iFrames < 100)
  {
    oProfile.Update(1.0f / 30.0f);
    iFrames++;
  }
  EXPECT_LE(iFrames, 31);
  EXPECT_EQ(oElement.GetCount(), 30);
  // The next update stops the counting sound and plays the end cue once.
  const TINT32 iCounting = oProfile.GetCountingCue();
  // The cue index was copied beforehand because the next update resets the profile's own to -1.
  ASSERT_TRUE(m_oSound.IsCueUsed(iCounting));
  oProfile.Update(1.0f / 30.0f);
  EXPECT_FALSE(m_oSound.IsCueUsed(iCounting));
  EXPECT_EQ(m_oSound.GetLastCue(), APlayerSimProfile::PICKUP_SOUND_CUE);
  EXPECT_EQ(oProfile.GetCountingCue(), -1);
  const TINT32 iEnd = m_oSound->GetLastCueIndex();
  const TINT32 iCues = m_oSound.GetNumCuesRequested();
  // A further update must neither request another cue nor stop the one that ends the count.
  oProfile.Update(1.0f / 30.0f);
  EXPECT_TRUE(m_oSound.IsCueUsed(iEnd)) << "the end cue is not stopped";
  EXPECT_EQ(m_oSound.GetNumCuesRequested(), iCues);

  // Mini-game pickups show on the counter, unhidden.
  oElement.SetHidden(TTRUE);
  oProfile.AddMiniGamePickups(4);
  EXPECT_FALSE(oElement.IsHidden());
  EXPECT_EQ(oElement.GetCount(), 4);
  // oElement is destroyed before oHud, so it is taken off while both still exist.
  oElement.RemoveFromHud();
}

TEST_F(APlayerSimProfileTest, StaminaAndTheDays)
{
  APlayerSimProfile oProfile;
  oProfile.SetStamina(2.0f);
  oProfile.Update(2.0f);
  // Stamina recovers by a quarter point per second: 2.0 + 2 * 0.25 = 2.5.
  EXPECT_FLOAT_EQ(oProfile.GetStamina(), 2.5f);
  oProfile.SetUpdateStamina(TFALSE);
  // Switching stamina updates off blocks AddStamina but not SetStamina, which still takes effect
  // below and is cut to the maximum of 5.
  oProfile.AddStamina(1.0f);
  EXPECT_FLOAT_EQ(oProfile.GetStamina(), 2.5f);
  oProfile.SetStamina(9.0f);
  EXPECT_FLOAT_EQ(oProfile.GetStamina(), 5.0f);

  // Each new day costs a point of max stamina, never below 1; the stamina
  // follows it down. Other date changes cost nothing.
  const AGameTimeManager::DateChangeEvent oDay(2, 0, 0, 2, 1, 1);
  const AGameTimeManager::DateChangeEvent oPhase(1, 3, 2, 1, 1, 1);
  EXPECT_TRUE(oProfile.OnDateChanged(&oPhase));
  EXPECT_FLOAT_EQ(oProfile.GetMaxStamina(), 5.0f);
  // The maximum goes 4, 3, 2, 1 and then stays. Stamina stood at 5, so it is pulled down each time
  // the maximum drops below it.
  for (int i = 0; i < 6; i++) oProfile.OnDateChanged(&oDay);
  EXPECT_FLOAT_EQ(oProfile.GetMaxStamina(), 1.0f);
  EXPECT_FLOAT_EQ(oProfile.GetStamina(), 1.0f);
  // 1 + 10 would be 11, so the maximum has an upper limit of 5 as well.
  oProfile.AddMaxStamina(10.0f);
  EXPECT_FLOAT_EQ(oProfile.GetMaxStamina(), 5.0f);

  oProfile.SetEnableUpdates(TFALSE);
  EXPECT_FALSE(oProfile.Update(1.0f));
}

TEST_F(APlayerSimProfileTest, SquirtedUnitsAndHideTextures)
{
  APlayerSimProfile oProfile;
  // Neither "chick_03" nor the default-constructed name is recorded.
  oProfile.AddSquirtedUnit(TPString8("chick_03"));
  oProfile.AddSquirtedUnit(TPString8());
  EXPECT_EQ(oProfile.GetNumSquirtedUnits(), 0);
  for (int i = 0; i < 25; i++) oProfile.AddSquirtedUnit(TPString8(("cow_" + std::to_string(i)).c_str()));
  oProfile.AddSquirtedUnit(TPString8("cow_0"));
  // Of the 25 names only cow_0 to cow_18 fit. A full list drops newcomers instead of pushing out
  // older names, and adding cow_0 again changes nothing.
  EXPECT_EQ(oProfile.GetNumSquirtedUnits(), 19);
  EXPECT_TRUE(oProfile.HasSquirtedUnit(TPString8("cow_18")));
  EXPECT_FALSE(oProfile.HasSquirtedUnit(TPString8("cow_19")));
  oProfile.ClearSquirtedUnits();
  EXPECT_EQ(oProfile.GetNumSquirtedUnits(), 0);

  oProfile.SetGender(1);
  oProfile.SetCostume(4);
  EXPECT_STREQ(oProfile.GetHideTextureName(-1, 2), "Hide_Girl_Longhorn");
  EXPECT_STREQ(oProfile.GetHideTextureName(6, 0), "Hide_Holsien");
  EXPECT_STREQ(oProfile.GetHideTextureName(0, 5), "Hide_Girl_American");
  // An index without a texture gives null and no fallback name, so callers have to check the
  // result.
  EXPECT_EQ(oProfile.GetHideTextureName(7, 0), nullptr);
}

TEST_F(APlayerSimProfileTest, MessagesThroughTheirLists)
{
  AHudManager oHud;
  testsupport::TGameServices oServices;
  ASimPlayerMainHudElement oMain;
  oHud.AddElement(&oMain, false, true, true);
  APlayerSimProfile oProfile;
  const TPString8 oTovin("tovin"), oOrla("orla");
  oProfile.AddUsedItem(u"one", oTovin, 100, TTRUE);
  // The first message is added with its last argument set, and the HUD's message icon is showing
  // afterwards.
  EXPECT_TRUE(oMain.GetMessageIcon().IsVisible());
  oProfile.AddUsedItem(u"two", oOrla, 101, TFALSE);
  EXPECT_EQ(oProfile.GetNumUsedItems(), 2);
  const TWCHAR* wszText = nullptr;
  TPString8 oCharacter;
  // Messages are numbered from 1, so 2 is the later one and 3 lies past the end and gives null.
  oProfile.GetUsedItemInfo(2, wszText, oCharacter);
  EXPECT_EQ(std::u16string(wszText), u"two");
  EXPECT_EQ(oCharacter, oOrla);
  EXPECT_EQ(oProfile.GetUsedItem(3), nullptr);

  // A character keeps one pending message: the later replaces the earlier.
  oProfile.AddPendingItem(u"first", oTovin, 100);
  oProfile.AddPendingItem(u"second", oTovin, 101);
  EXPECT_EQ(oProfile.GetNumPendingItems(), 1);
  EXPECT_EQ(std::u16string(oProfile.GetPendingItem(1)->m_wszText), u"second");
  EXPECT_FLOAT_EQ(oProfile.GetPendingItemDelay(), 10.0f);
  // A message without text or without a character is refused, so the pending count stays at 1.
  oProfile.AddPendingItem(nullptr, oOrla, 5);
  oProfile.AddPendingItem(u"x", TPString8(), 5);
  EXPECT_EQ(oProfile.GetNumPendingItems(), 1);

  // Releasing a character clears both lists: Tovin's used message "one" and his pending "second"
  // go, and Orla's "two" stays.
  oProfile.ReleaseItem(oTovin);
  EXPECT_EQ(oProfile.GetNumUsedItems(), 1);
  EXPECT_EQ(oProfile.GetNumPendingItems(), 0);

  // Twelve records in all: the thirteenth is dropped (with a warning).
  for (int i = 0; i < 12; i++) oProfile.AddUsedItem(u"more", oOrla, -1, TFALSE);
  // Orla's message was still there, so eleven of the twelve additions found room.
  EXPECT_EQ(oProfile.GetNumUsedItems(), 12);
  oProfile.ReleaseAllItems();
  EXPECT_EQ(oProfile.GetNumFreeItems(), 12);
  oMain.RemoveFromHud();
}

TEST_F(APlayerSimProfileTest, PendingMessagesWaitForAFreePlayer)
{
  AInteractionManager oInteractions;
  APlayerManager oPlayers;
  oPlayers.GetPlayerSet(0)->AddHumanPlayer(nullptr, 0);
  // The interaction block gives the unit what CanInteract needs, which is checked before the
  // delivery is tried.
  AUnitType* pType = m_oWorld.MakeType(unittest::TypeBlock("player").Block("AInteractionComponentData", BlockBuilder()));
  AUnit* pPlayer = m_oWorld.Spawn(pType);
  ASSERT_NE(pPlayer, nullptr);
  ASSERT_TRUE(pPlayer->CanInteract());

  APlayerSimProfile oProfile;
  const TPString8 oTovin("tovin");
  oProfile.AddUsedItem(u"old", oTovin, 100, TFALSE);
  // Tovin now has a used and a pending message at once. The older one goes only when the newer is
  // delivered.
  oProfile.AddPendingItem(u"new", oTovin, 101);
  oProfile.AddPendingItem(u"other", TPString8("marek"), 100);

  // No player, then no main game: the messages wait past their delay.
  oProfile.Update(11.0f);
  EXPECT_EQ(oProfile.GetNumPendingItems(), 2);
  oPlayers.GetPlayerSet(0)->SetPlayerUnit(pPlayer, 0);
  oProfile.Update(1.0f);
  EXPECT_EQ(oProfile.GetNumPendingItems(), 2);

  AGameLoader::SetMainGameLoaded(TTRUE);
  oProfile.Update(0.1f);
  // The flag is static and would carry over into other tests. It is set back before the checks
  // because a failing ASSERT leaves the function at once.
  AGameLoader::SetMainGameLoaded(TFALSE);
  // One short update delivers both messages together, since their delay had already run out.
  EXPECT_EQ(oProfile.GetNumPendingItems(), 0);
  // Tovin's older message made way for the newer one.
  ASSERT_EQ(oProfile.GetNumUsedItems(), 2);
  EXPECT_EQ(std::u16string(oProfile.GetUsedItem(1)->m_wszText), u"new");
  EXPECT_EQ(std::u16string(oProfile.GetUsedItem(2)->m_wszText), u"other");
  // The set lets go of the unit while the player manager and the fixture's world both still exist.
  oPlayers.GetPlayerSet(0)->SetPlayerUnit(nullptr, 0);
}

TEST_F(APlayerSimProfileTest, TheRecordKeepsTenUsedMessagesWithTexts)
{
  APlayerSimProfile oProfile;
  oProfile.SetGender(1);
  oProfile.SetCostume(3);
  oProfile.SetName(u"Rue");
  oProfile.AddSquirtedUnit(TPString8("goat"));
  for (int i = 0; i < 11; i++) oProfile.AddUsedItem(u"t", TPString8(i % 2 ? "tovin" : "nobody"), 100, TFALSE);
  // Fills the twelfth and last place. It has no text id, and as the record stores ids and not the
  // text itself, it could not be restored.
  oProfile.AddUsedItem(u"untitled", TPString8("orla"), -1, TFALSE);

  const std::vector<TUINT8> aRecord = SaveRecord(oProfile);
  // gender, costume, "Rue" and its zero, pickups, three floats and a byte,
  // the attachment byte, the names (one of 5 bytes, 19 empty).
  const size_t uiCount = 4 + 4 + 8 + 4 + 4 + 4 + 1 + 4 + 1 + 5 + 19;
  // The sum is 58, the offset of the message count. The size is checked first because memcpy is
  // about to read four bytes there.
  ASSERT_GE(aRecord.size(), uiCount + 4);
  TINT32 iCount;
  // The offset is not a multiple of four, so the number is copied out and not read through a
  // TINT32 pointer.
  memcpy(&iCount, aRecord.data() + uiCount, 4);
  // 200 is added to the ten messages to mark that a block of pending messages follows the pairs.
  EXPECT_EQ(iCount, 210);
  // Ten pairs, then no pending message.
  EXPECT_EQ(aRecord.size(), uiCount + 4 + 10 * 8 + 4);
  TINT32 aiPair[2];
  memcpy(aiPair, aRecord.data() + uiCount + 4, 8);
  // A pair is the text id and then the sender's number. "nobody" is not a known sender and is
  // stored as -1, while "tovin" in the second pair is 1.
  EXPECT_EQ(aiPair[0], 100);
  EXPECT_EQ(aiPair[1], -1);
  memcpy(aiPair, aRecord.data() + uiCount + 12, 8);
  EXPECT_EQ(aiPair[1], 1);

  // Loaded into another profile: the name, and the messages with their
  // texts looked up again; the name message is filled with the name.
  Buffer oBuffer(const_cast<TUINT8*>(aRecord.data()), TUINT32(aRecord.size()));
  APlayerSimProfile oLoaded;
  oLoaded.Load(&oBuffer);
  // Load must stop exactly where Save did, or whatever is stored next would be read from the wrong
  // place.
  EXPECT_EQ(oBuffer.GetCursor(), aRecord.size());
  EXPECT_EQ(std::u16string(oLoaded.GetName().GetString()), u"Rue");
  EXPECT_EQ(oLoaded.GetGender(), 1);
  EXPECT_EQ(oLoaded.GetCostume(), 3);
  EXPECT_TRUE(oLoaded.HasSquirtedUnit(TPString8("goat")));
  EXPECT_EQ(oLoaded.GetNumUsedItems(), 10);
  // The message was added with the text "t". What comes back is the locale's text 100, because
  // only the id was saved.
  EXPECT_EQ(std::u16string(oLoaded.GetUsedItem(1)->m_wszText), u"Come to the barn");
  oLoaded.SetName(u"Rue");
  EXPECT_EQ(std::u16string(oLoaded.GetItemText(1748)), u"Well done, Rue!");
}

TEST_F(APlayerSimProfileTest, ARecordWithoutPendingBlockAndDamagedCounts)
{
  APlayerSimProfile oProfile;
  oProfile.AddUsedItem(u"t", TPString8("tovin"), 101, TFALSE);
  std::vector<TUINT8> aRecord = SaveRecord(oProfile);
  // Counted from the end: 4 bytes for the pending count, 8 for the single pair and 4 for the
  // message count itself.
  const size_t uiCount = aRecord.size() - 4 - 8 - 4;

  // A count below 200: the record ends after its pairs.
  TINT32 iCount = 1;
  memcpy(aRecord.data() + uiCount, &iCount, 4);
  // Cuts off the pending count. The 1 written over the stored 201 says that no such block follows.
  aRecord.resize(aRecord.size() - 4);
  {
    Buffer oBuffer(aRecord.data(), TUINT32(aRecord.size()));
    APlayerSimProfile oLoaded;
    oLoaded.Load(&oBuffer);
    EXPECT_EQ(oBuffer.GetCursor(), aRecord.size());
    EXPECT_FALSE(oBuffer.HasOverrun());
    EXPECT_EQ(oLoaded.GetNumUsedItems(), 1);
    // CheckRecord also reads from the cursor. It returns null for a sound record and otherwise a
    // text naming the problem.
    oBuffer.SetCursor(0);
    const char* szProblem = APlayerSimProfile::CheckRecord(&oBuffer);
    EXPECT_EQ(szProblem, nullptr) << szProblem;
  }

  // Counts and senders the lists cannot hold: the rest is not read.
  for (TINT32 iBad : {13, 213, -1, 0x7FFFFFFF})
  {
    // 13 is one more than the twelve records a profile has, 213 is the same count with the pending
    // mark, and the other two are a negative and the largest positive number.
    memcpy(aRecord.data() + uiCount, &iBad, 4);
    Buffer oBuffer(aRecord.data(), TUINT32(aRecord.size()));
    APlayerSimProfile oLoaded;
    oLoaded.Load(&oBuffer);
    EXPECT_EQ(oLoaded.GetNumUsedItems(), 0) << iBad;
    oBuffer.SetCursor(0);
    EXPECT_NE(APlayerSimProfile::CheckRecord(&oBuffer), nullptr) << iBad;
  }
  iCount = 1;
  // The count is made valid again, so the sender alone can be the reason for the refusal.
  memcpy(aRecord.data() + uiCount, &iCount, 4);
  const TINT32 iSender = 17;
  // Skips 4 bytes of count and 4 of text id to reach the sender in the first pair.
  memcpy(aRecord.data() + uiCount + 8, &iSender, 4);
  Buffer oBuffer(aRecord.data(), TUINT32(aRecord.size()));
  APlayerSimProfile oLoaded;
  oLoaded.Load(&oBuffer);
  EXPECT_EQ(oLoaded.GetNumUsedItems(), 0);
  oBuffer.SetCursor(0);
  EXPECT_NE(APlayerSimProfile::CheckRecord(&oBuffer), nullptr);
}

TEST_F(APlayerSimProfileTest, AQuickSavedPlayerOfAnotherTypeEndsTheWorldsLoad)
{
  APlayerManager oPlayers;
  oPlayers.GetPlayerSet(0)->AddHumanPlayer(nullptr, 0);
  AHackedQuickSave oQuickSave;
  AUnit* pPlayer = m_oWorld.Spawn(m_oWorld.MakeType(unittest::TypeBlock("player", "AStationarySteer")), TVector4(3.0f, 0.0f, 4.0f, 1.0f));
  AUnit* pOther = m_oWorld.Spawn(m_oWorld.MakeType(unittest::TypeBlock("player_girl", "AStationarySteer")));
  ASSERT_TRUE(pPlayer && pOther && pPlayer->GetSteer());
  oPlayers.GetPlayerSet(0)->SetPlayerUnit(pPlayer, 0);
  oQuickSave.SaveWorld();
  // The type's name and its zero byte, then the steer's two vectors.
  const TUINT32 uiWorld = oQuickSave.GetBuffer(0)->GetCursor();
  // "player" with its zero takes 7 bytes, and two vectors of four floats take 32, which makes 39.
  EXPECT_EQ(uiWorld, 7u + 32u);

  // Another player: the record is left after its type's name.
  oPlayers.GetPlayerSet(0)->SetPlayerUnit(pOther, 0);
  // SaveWorld left the cursor at 39 and nobody moved it, so ending at 7 shows that LoadWorld
  // starts from the front by itself.
  oQuickSave.LoadWorld();
  EXPECT_EQ(oQuickSave.GetBuffer(0)->GetCursor(), 7u);
  // With a type name that does not match, the stored position must not reach the other unit's
  // steer.
  EXPECT_FALSE(pOther->GetSteer()->GetPositionRef().IsEqual(TVector4(3.0f, 0.0f, 4.0f, 1.0f)));

  // The same player takes its place back.
  oQuickSave.SaveWorld();
  oPlayers.GetPlayerSet(0)->SetPlayerUnit(pPlayer, 0);
  pPlayer->GetSteer()->SetPosition(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  oQuickSave.GetBuffer(0)->SetCursor(0);
  // Removes what was just saved for the other player, so the load below finds only the record
  // written for pPlayer.
  oQuickSave.GetBuffer(0)->Clear();
  oPlayers.GetPlayerSet(0)->SetPlayerUnit(pPlayer, 0);
  oQuickSave.SaveWorld();
  // Moved away after saving, so finding the origin again below can only come from the load.
  pPlayer->GetSteer()->SetPosition(TVector4(9.0f, 0.0f, 9.0f, 1.0f));
  oQuickSave.LoadWorld();
  EXPECT_EQ(oQuickSave.GetBuffer(0)->GetCursor(), uiWorld);
  EXPECT_TRUE(pPlayer->GetSteer()->GetPositionRef().IsEqual(TVector4(0.0f, 0.0f, 0.0f, 1.0f)));
  oPlayers.GetPlayerSet(0)->SetPlayerUnit(nullptr, 0);
}
