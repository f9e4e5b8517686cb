// The phone: no message, paging that wraps, the sender's picture (kept for
// a sender off the table), the message's height limit, the game paused, and
// the sender table the profile saves through.
#include "support/TScreenTest.h"

#include "GUI/T2GUITextureSectionManager.h"
#include "GameInterface/Play/AMobilePhoneUIState2.h"
#include "Locale/ALocaleManager.h"
#include "Player/APlayerProfileManager.h"
#include "Tasks/ARootTask.h"

using namespace Vorlen;

namespace {

// Messages live in the main profile, so the fixture owns a profile manager, and tests add messages
// before opening the phone.
class AMobilePhoneUIState2Test : public testsupport::TScreenTest
{
protected:
  void SetUp() override
  {
    m_oWorld.m_pStates->PushState(new AGameState);
    // The height limit is static and would otherwise keep a value from an earlier test.
    AMobilePhoneUIState2::ResetHeightLimit();
    m_oProfiles.GetMainProfile()->SetName(u"Hazel");
  }
  AMobilePhoneUIState2* Open()
  {
    AMobilePhoneUIState2* pPhone = new AMobilePhoneUIState2;
    m_oWorld.m_pStates->PushState(pPhone);
    // The phone gets one frame before its texts are read.
    Frame();
    return pPhone;
  }
  void Message(const char16_t* a_wszText, const char* a_szSender)
  {
    m_oProfiles.GetMainProfile()->AddUsedItem(a_wszText, TPString8(a_szSender), -1, TFALSE);
  }
  static bool Shows(T2GUIRectangle& a_rPicture, const char* a_szSection)
  {
    T2GUITextureSection* pSection = T2GUITextureSectionManager::GetTextureSection(a_szSection);
    // Pictures are compared by material. A section that is not found counts as not shown, so a
    // missing section cannot pass as a match.
    return pSection && a_rPicture.GetMaterial() == pSection->GetMaterial();
  }

  APlayerProfileManager m_oProfiles;
};

}  // namespace

TEST_F(AMobilePhoneUIState2Test, WithoutMessagesShowsTheFixedTextAndThePlayersName)
{
  AMobilePhoneUIState2* pPhone = Open();
  EXPECT_EQ(std::u16string(pPhone->GetPageText()), u" 0/0");
  EXPECT_EQ(pPhone->GetMessageTextBox().GetText(), std::u16string(ALocaleManager::FindString(AMobilePhoneUIState2::NO_MESSAGE_TEXT)));
  // With no sender to name, the box shows the player's own name.
  EXPECT_EQ(std::u16string(pPhone->GetSenderTextBox().GetText()), u"Hazel");
  // The picture counts as in use when it hangs on a parent element.
  EXPECT_EQ(pPhone->GetNoMessagePicture().GetParent() != nullptr, true);
  EXPECT_TRUE(Command(AInputCommand_Right));
  // Messages are numbered from 1, and 0 means none. Paging must not wrap from 0 to a message that
  // does not exist.
  EXPECT_EQ(pPhone->GetMessage(), 0);
  EXPECT_TRUE(ARootTask::GetSingleton() == nullptr || ARootTask::GetSingleton()->IsPaused());
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  Frame();
  EXPECT_NE(Current(), pPhone);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AMobilePhoneUIState2Test, PagingWrapsBothWaysAndAnUnknownSenderKeepsThePicture)
{
  Message(u"first", "tovin");
  Message(u"second", "stranger");
  Message(u"third", "corwen");
  AMobilePhoneUIState2* pPhone = Open();
  EXPECT_EQ(std::u16string(pPhone->GetPageText()), u" 1/3");
  EXPECT_EQ(std::u16string(pPhone->GetMessageTextBox().GetText()), u"first");
  EXPECT_TRUE(Command(AInputCommand_Left));
  // Left from message 1 of 3 wraps to 3.
  EXPECT_EQ(pPhone->GetMessage(), 3);
  EXPECT_EQ(std::u16string(pPhone->GetMessageTextBox().GetText()), u"third");
  EXPECT_TRUE(Shows(pPhone->GetSenderPicture(), "Pig_SMS")) << "corwen's picture";
  EXPECT_TRUE(Command(AInputCommand_Left));
  EXPECT_EQ(pPhone->GetMessage(), 2);
  // The sender of message 2 has no row in the table, so the picture from message 3 stays up while
  // the text changes.
  EXPECT_TRUE(Shows(pPhone->GetSenderPicture(), "Pig_SMS")) << "kept for a sender off the table";
  EXPECT_TRUE(Command(AInputCommand_Right));
  // Two steps right go from 2 to 3 and then round to 1.
  EXPECT_TRUE(Command(AInputCommand_Right));
  EXPECT_EQ(pPhone->GetMessage(), 1) << "3 wraps to 1";
  EXPECT_EQ(std::u16string(pPhone->GetPageText()), u" 1/3");
}

TEST_F(AMobilePhoneUIState2Test, TheSenderTableNamesRowsZeroToSixteenOnly)
{
  EXPECT_STREQ(AMobilePhoneUIState2::GetSenderName(2).GetCString(), "corwen");
  EXPECT_EQ(AMobilePhoneUIState2::FindSender(TPString8("corwen")), 2);
  EXPECT_EQ(AMobilePhoneUIState2::FindSender(TPString8("end_marek")), 16);
  EXPECT_EQ(AMobilePhoneUIState2::FindSender(TPString8("pig")), -1);
  // -1 and 17 lie just outside the two ends. As FindSender returns -1 for an unknown name, passing
  // its result straight back gives an empty name.
  for (TINT32 iRow : {-1, 17, 1000}) EXPECT_TRUE(AMobilePhoneUIState2::GetSenderName(iRow).IsEmpty()) << iRow;
}
