// The quick save: the buffers' encoding and their bounds, the slot image,
// and the save and load sequences over the managers that exist.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Game/Helpers/GameFlowSupport.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/ASimPersistData.h"
#include "Player/APlayerProfileManager.h"
#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "support/TAssertCounter.h"
#include "support/TLogRecord.h"

using namespace Vorlen;
typedef AHackedQuickSave::Buffer Buffer;
typedef std::vector<TUINT8> Bytes;

namespace {

Bytes Written(const Buffer& a_rBuffer)
{
  return Bytes(a_rBuffer.GetData(), a_rBuffer.GetData() + a_rBuffer.GetCursor());
}

std::u16string Text(const TString16& a_rText)
{
  return std::u16string(a_rText.GetString());
}

}  // namespace

TEST(AHackedQuickSaveBuffer, ValuesArePackedLittleEndian)
{
  Buffer oBuffer(64);
  oBuffer.WriteUInt8(1).WriteInt32(-1).WriteString("ab");
  EXPECT_EQ(Written(oBuffer), (Bytes{0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x61, 0x62, 0x00}));
  EXPECT_EQ(oBuffer.GetCursor(), 8u);

  Buffer oWide(16);
  oWide.WriteWString(u"A");
  EXPECT_EQ(Written(oWide), (Bytes{0x41, 0x00, 0x00, 0x00}));

  Buffer oMixed(64);
  oMixed.WriteUInt16(0x1234).WriteUInt32(0xA1B2C3D4);
  oMixed.WriteFloat(1.0f);
  oMixed.WriteBool(TTRUE);
  oMixed.WriteVector3(TVector3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(oMixed.GetCursor(), 2u + 4u + 4u + 1u + 12u);
  oMixed.SetCursor(0);
  EXPECT_EQ(oMixed.ReadUInt16(), 0x1234);
  EXPECT_EQ(oMixed.ReadUInt32(), 0xA1B2C3D4u);
  EXPECT_EQ(oMixed.ReadFloat(), 1.0f);
  EXPECT_TRUE(oMixed.ReadBool());
  TVector3 vRead;
  oMixed.ReadVector3(vRead);
  EXPECT_EQ(vRead.z, 3.0f);
  EXPECT_FALSE(oMixed.HasOverrun());
}

TEST(AHackedQuickSaveBuffer, TextsTagsAndPeeks)
{
  Buffer oBuffer(64);
  oBuffer.WriteString("GateManager").WriteString("abcdef");
  oBuffer.SetCursor(0);
  EXPECT_FALSE(oBuffer.ReadTag("GameTimeManager"));
  EXPECT_EQ(oBuffer.GetCursor(), 12u);

  char acPeek[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
  EXPECT_FALSE(oBuffer.PeekString(acPeek, 4));
  EXPECT_EQ(std::string(acPeek, 4), "abcd");
  EXPECT_EQ(acPeek[4], 'x');
  EXPECT_EQ(oBuffer.GetCursor(), 12u);
  EXPECT_TRUE(oBuffer.PeekString(acPeek, 8));
  EXPECT_STREQ(acPeek, "abcdef");

  // A caller's buffer smaller than the text gets its beginning; the cursor
  // passes the whole text.
  char acSmall[4];
  EXPECT_FALSE(oBuffer.ReadString(acSmall, sizeof(acSmall)));
  EXPECT_STREQ(acSmall, "abc");
  EXPECT_EQ(oBuffer.GetCursor(), 19u);
}

TEST(AHackedQuickSaveBuffer, PropertyValues)
{
  Buffer oBuffer(128);
  oBuffer.WriteValue(PPropertyValue(1.0f));
  EXPECT_EQ(Written(oBuffer), (Bytes{AHackedQuickSave::VALUECODE_FLOAT, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F}));
  oBuffer.WriteValue(PPropertyValue(true));
  oBuffer.WriteValue(PPropertyValue(TPString8("hay")));
  oBuffer.WriteValue(PPropertyValue());
  oBuffer.WriteValue(PPropertyValue(u"wide"));
  oBuffer.SetCursor(0);

  PPropertyValue oValue;
  oBuffer.ReadValue(oValue);
  EXPECT_EQ(oValue.GetFloat(), 1.0f);
  oBuffer.ReadValue(oValue);
  EXPECT_TRUE(oValue.IsType(&PPropertyValue::TYPE_INT));
  EXPECT_EQ(oValue.GetInteger(), 1);
  oBuffer.ReadValue(oValue);
  EXPECT_EQ(oValue.GetTPString8(), TPString8("hay"));
  oBuffer.ReadValue(oValue);
  EXPECT_FALSE(oValue.IsValid());
  // Another kind has a code of its own and no payload; reading it leaves
  // the value as it was.
  oValue = 7;
  oBuffer.ReadValue(oValue);
  EXPECT_EQ(oValue.GetInteger(), 7);
  EXPECT_FALSE(oBuffer.HasOverrun());
}

TEST(AHackedQuickSaveBuffer, NothingIsWrittenOrReadPastTheEnd)
{
  TUINT8 aStorage[12];
  memset(aStorage, 0xEE, sizeof(aStorage));
  Buffer oBuffer(aStorage, 10);
  oBuffer.WriteInt32(1).WriteInt32(2);
  oBuffer.WriteInt32(3);
  EXPECT_TRUE(oBuffer.HasOverrun());
  EXPECT_EQ(oBuffer.GetCursor(), 10u);
  // Once overrun, even a value that would have fitted is refused.
  oBuffer.WriteUInt8(9);
  EXPECT_EQ(aStorage[8], 0xEE);
  EXPECT_EQ(aStorage[10], 0xEE);
  oBuffer.WriteString("a long text");
  oBuffer.WriteWString(u"wide");
  EXPECT_EQ(aStorage[10], 0xEE);

  // Reads past the end give zero or the empty text.
  oBuffer.SetCursor(8);
  EXPECT_FALSE(oBuffer.HasOverrun());
  EXPECT_EQ(oBuffer.ReadInt32(), 0);
  EXPECT_TRUE(oBuffer.HasOverrun());
  TPString8 oName("kept");
  oBuffer.ReadPString(oName);
  EXPECT_TRUE(oName.IsEmpty());
  TString16 oWide(u"kept");
  oBuffer.ReadTString16(oWide);
  EXPECT_EQ(oWide.Length(), 0);

  // A text without its zero byte runs to the end and no further, and is
  // no text: every reader gives the empty text, and a tag that matches its
  // beginning is not met.
  TUINT8 aText[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
  Buffer oText(aText, sizeof(aText));
  char acOut[16];
  EXPECT_FALSE(oText.ReadString(acOut, sizeof(acOut)));
  EXPECT_STREQ(acOut, "");
  EXPECT_TRUE(oText.HasOverrun());
  EXPECT_EQ(oText.GetCursor(), 6u);
  oText.SetCursor(2);
  TPString8 oPartial("kept");
  oText.ReadPString(oPartial);
  EXPECT_TRUE(oPartial.IsEmpty());
  oText.SetCursor(2);
  EXPECT_FALSE(oText.ReadTag("cdef"));
  oText.SetCursor(2);
  EXPECT_FALSE(oText.ReadPStringEquals(TPString8("cdef")));
  // Past the end even the empty tag is not met.
  EXPECT_FALSE(oText.ReadTag(""));
  TUINT8 aWide[5] = {'A', 0, 'B', 0, 0};
  Buffer oWideText(aWide, sizeof(aWide));
  oWide = u"kept";
  oWideText.ReadTString16(oWide);
  EXPECT_EQ(oWide.Length(), 0);
  EXPECT_TRUE(oWideText.HasOverrun());

  // A text of more than 1023 characters is cut in the scratch area.
  Buffer oLong(3000);
  std::string oText2000(2000, 'q');
  oLong.WriteString(oText2000.c_str());
  oLong.WriteInt32(77);
  oLong.SetCursor(0);
  TPString8 oCut;
  oLong.ReadPString(oCut);
  EXPECT_EQ(strlen(oCut.GetCString()), 1023u);
  EXPECT_EQ(oLong.ReadInt32(), 77);

  // A wide text without a zero within 512 characters is cut to 511.
  Buffer oWideLong(2000);
  for (int i = 0; i < 600; i++) oWideLong.WriteUInt16(u'w');
  oWideLong.SetCursor(0);
  TString16 oWideCut;
  oWideLong.ReadTString16(oWideCut);
  EXPECT_EQ(oWideCut.Length(), 511);
  EXPECT_EQ(oWideLong.GetCursor(), 1024u);
}

TEST(AHackedQuickSave, TheSlotImageHoldsEveryBufferInOrder)
{
  testsupport::TAssertCounter oAsserts;
  AHackedQuickSave oQuickSave;
  EXPECT_EQ(AHackedQuickSave::GetSlotDataOffset(0), 8);
  EXPECT_EQ(AHackedQuickSave::GetSlotDataOffset(2), 26648);
  EXPECT_EQ(AHackedQuickSave::GetSlotDataOffset(7), 46648 + 8);

  oQuickSave.GetBuffer(2)->WriteString("Tamsin");
  oQuickSave.GetBuffer(2)->SetFull(TTRUE);
  oQuickSave.GetBuffer(6)->WriteInt32(0x01020304);
  std::vector<TUINT8> aImage(46648, 0xCC);
  ASSERT_TRUE(oQuickSave.SaveToSlotData(aImage.data(), TUINT32(aImage.size())));
  const TUINT8* pBuffer2 = aImage.data() + AHackedQuickSave::GetSlotDataOffset(2);
  EXPECT_STREQ(reinterpret_cast<const char*>(pBuffer2), "Tamsin");
  EXPECT_EQ(pBuffer2[-8], 1);  // flags
  EXPECT_EQ(pBuffer2[-4], 7);  // cursor
  EXPECT_EQ(aImage[AHackedQuickSave::GetSlotDataOffset(6)], 0x04);

  // Another length: refused, the destination zeroed.
  std::vector<TUINT8> aShort(100, 0xCC);
  EXPECT_FALSE(oQuickSave.SaveToSlotData(aShort.data(), 100));
  EXPECT_EQ(aShort[50], 0);

  oQuickSave.ResetBuffers(TTRUE);
  AHackedQuickSave& oOther = oQuickSave;
  ASSERT_TRUE(oOther.LoadFromSlotData(aImage.data(), TUINT32(aImage.size())));
  EXPECT_TRUE(oOther.GetBuffer(2)->IsFull());
  EXPECT_EQ(oOther.GetBuffer(2)->GetCursor(), 7u);
  oOther.GetBuffer(6)->SetCursor(0);
  EXPECT_EQ(oOther.GetBuffer(6)->ReadInt32(), 0x01020304);
  EXPECT_FALSE(oOther.LoadFromSlotData(aImage.data(), 46647));

  // An image whose cursor lies past its buffer, or with unknown flags, is
  // refused whole.
  std::vector<TUINT8> aDamaged = aImage;
  const TUINT32 uiCursor = 14337;
  memcpy(aDamaged.data() + AHackedQuickSave::GetSlotDataOffset(2) - 4, &uiCursor, 4);
  testsupport::TLogRecord oLog;
  EXPECT_FALSE(oOther.LoadFromSlotData(aDamaged.data(), TUINT32(aDamaged.size())));
  EXPECT_TRUE(oLog.Saw("cursor lies past its end"));
  aDamaged = aImage;
  aDamaged[AHackedQuickSave::GetSlotDataOffset(1) - 8] = 2;
  EXPECT_NE(AHackedQuickSave::CheckSlotData(aDamaged.data(), TUINT32(aDamaged.size())), nullptr);
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

TEST(AHackedQuickSave, SequencesRunTheManagersInTheirOrder)
{
  testsupport::TAssertCounter oAsserts;
  AHackedQuickSave oQuickSave;
  AGameTimeManager oTime;
  oTime.SetTime(7, 30, 15, TTRUE, TFALSE);
  oTime.ChangePhaseOfDay(4, TFALSE, TTRUE);
  APlayerProfileManager oProfiles;
  oProfiles.GetMainProfile()->SetName(u"Rowan");
  oProfiles.GetMainProfile()->SetPickups(1234, TFALSE, TFALSE);
  ASimPersistData oPersist;
  oPersist.CreatePlants();
  oPersist.SetFlags(0x21);
  oPersist.SetChampionRank(3);

  oQuickSave.SetCurrentBufferIndex(4);
  ASSERT_TRUE(oQuickSave.SaveWorld());
  // The night was noted for the barn's library; buffers 0 to 2 are full.
  EXPECT_EQ(oQuickSave.GetDayPhase(), 4);
  EXPECT_EQ(oQuickSave.GetCurrentBufferIndex(), 0);
  for (int i = 0; i < 3; i++) EXPECT_TRUE(oQuickSave.GetBuffer(i)->IsFull()) << i;
  EXPECT_FALSE(oQuickSave.GetBuffer(3)->IsFull());
  // The profile's record comes first in buffer 2, the persistent data's 33
  // bytes later.
  EXPECT_EQ(oQuickSave.GetBuffer(2)->GetData()[8], 'R');

  // The world changes; loading brings the saved one back.
  oTime.SetTime(20, 0, 0, TTRUE, TFALSE);
  oTime.ChangePhaseOfDay(1, TTRUE, TTRUE);
  oProfiles.GetMainProfile()->SetName(u"Someone");
  oPersist.SetFlags(0x3F);
  oPersist.SetChampionRank(-1);
  ASSERT_TRUE(oQuickSave.LoadDayState());
  EXPECT_EQ(oTime.GetCurrentHour(), 7);
  EXPECT_EQ(oTime.GetCurrentDayPhase(), 4);
  EXPECT_FALSE(oQuickSave.GetBuffer(1)->IsFull());
  ASSERT_TRUE(oQuickSave.LoadWorld());
  EXPECT_EQ(Text(oProfiles.GetMainProfile()->GetName()), u"Rowan");
  EXPECT_EQ(oProfiles.GetMainProfile()->GetPickups(), 1234);
  EXPECT_EQ(oPersist.GetFlags(), 0x21);
  EXPECT_EQ(oPersist.GetChampionRank(), 3);
  EXPECT_FALSE(oQuickSave.GetBuffer(0)->IsFull());
  EXPECT_FALSE(oQuickSave.GetBuffer(2)->IsFull());

  // Nothing saved: the loads do nothing.
  oProfiles.GetMainProfile()->SetName(u"Nobody");
  EXPECT_TRUE(oQuickSave.LoadWorld());
  EXPECT_EQ(Text(oProfiles.GetMainProfile()->GetName()), u"Nobody");

  // The barn's regrowth goes to buffer 5 or 6; both sequences answer false.
  EXPECT_FALSE(oQuickSave.SaveRegrowth(TTRUE));
  EXPECT_TRUE(oQuickSave.GetBuffer(6)->IsFull());
  EXPECT_FALSE(oQuickSave.GetBuffer(5)->IsFull());
  EXPECT_FALSE(oQuickSave.LoadRegrowth(TTRUE));
  EXPECT_FALSE(oQuickSave.GetBuffer(6)->IsFull());

  oQuickSave.ResetBuffers(TFALSE);
  EXPECT_EQ(oQuickSave.GetBuffer(2)->GetCursor(), 0u);
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

TEST(ASimPersistData, ItsRecordIs33Bytes)
{
  ASimPersistData oPersist;
  oPersist.CreatePlants();
  Buffer oBuffer(64);
  oPersist.Save(&oBuffer);
  EXPECT_EQ(Written(oBuffer), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}));

  oPersist.SetDepartureDate(31);
  oPersist.SetArrivalDate(62);
  oPersist.SetFlags(0x0F);
  oPersist.SetPlayerSectionIndex(5);
  oPersist.ResetForNewGame();
  EXPECT_EQ(oPersist.GetDepartureDate(), 31);
  EXPECT_EQ(oPersist.GetArrivalDate(), 62);
  EXPECT_EQ(oPersist.GetFlags(), 0);
  EXPECT_EQ(oPersist.GetPlayerSectionIndex(), -1);
  oPersist.SetFlags(0x12);
  EXPECT_TRUE(oPersist.TestFlags(0x03));
  EXPECT_FALSE(oPersist.TestFlags(0x05));
}
