/*
 * Puts a phone-shaped message reader on top of the GUI root. Insertion pauses the game, reads the
 * message count from the main profile, writes the counter text, builds pictures and texts in
 * unscaled phone units, then scales the container, fills in the first message and links it all.
 * Mouse motion sets a flag that OnUpdate turns into hover states, a click becomes an OK, Left or
 * Right command, and paging goes through ChangeMessage to RefreshMessage. m_iMessage counts from
 * 1, with 0 for no messages. Removal resumes the game, takes the phone out of the equipment and
 * frees the cloned message font.
 */
#include "GameInterface/Play/AMobilePhoneUIState2.h"

#include <cfloat>

#include "GUI/AGUI2.h"
#include "GUI/AGUI2Menu.h"
#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUIFontManager.h"
#include "GameInterface/Stack/AKnownInputMap.h"
#include "Helpers/AGameTimeManager.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "Player/APhoneSenders.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Services/ASoundService.h"
#include "Tasks/ARootTask.h"
#include "Units/Components/AInventoryComponent.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Components/AInventoryItem.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitType.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;

TDEFINE_CLASS(AMobilePhoneUIState2, AGameState, 0, 1)


TFLOAT AMobilePhoneUIState2::ms_fHeightLimit = FLT_MAX;

namespace {

// Text ids indexed by GetWeekDay. They rise with the index except for the last: day 0 gives 1169,
// day 5 gives 1174, day 6 gives 1168.
constexpr TINT32 kPhoneWeekdayTexts[7] = {1169, 1170, 1171, 1172, 1173, 1174, 1168};
constexpr TINT32 kPhoneMorningText = 1176;
constexpr TINT32 kPhoneAfternoonText = 1175;
constexpr TUINT32 kPhoneBlue = 0xFF8F99F0;
constexpr TINT32 kPhoneCueMove = 166;
constexpr TINT32 kPhoneCueClose = 168;
constexpr TINT32 kPhoneMouseButton = 0x30001;

// Null while there is no profile manager, so callers must test the result.
APlayerSimProfile* PhoneProfile()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  return pProfiles ? pProfiles->GetMainProfile() : TNULL;
}

// A null or unknown section name leaves the rectangle as it is, so BuildScreen can pass null when
// there is no profile. The scale multiplies the size just taken from the section, so a second call
// does not compound it.
void PhoneSection(T2GUIRectangle& a_rRectangle, const char* a_szSection, TFLOAT a_fScale)
{
  T2GUITextureSection* pSection = a_szSection ? AGUI2Sections::Find(a_szSection) : TNULL;
  if (!pSection) return;
  a_rRectangle.SetTextureSectionAndSize(pSection);
  if (a_fScale != 1.0f) a_rRectangle.SetDimensions(a_rRectangle.GetWidth() * a_fScale, a_rRectangle.GetHeight() * a_fScale);
}

// The element is fixed by the same point of itself and of its parent. The offsets start there, so
// they are negative when measured from a right or bottom edge.
void PhonePlace(T2GUIElement& a_rElement, T2GUIATTACHMENT a_eAttachment, TFLOAT a_fX, TFLOAT a_fY)
{
  a_rElement.SetAttachment(a_eAttachment, a_eAttachment);
  a_rElement.SetTranslation(a_fX, a_fY);
}

// A box as wide as its text at scale 1.
void PhoneFittedBox(AGUI2TextBox& a_rBox, T2GUIFont* a_pFont, const TWCHAR* a_wszText, TFLOAT a_fScale, TUINT32 a_uiColour)
{
  // The width is measured at scale 1 and the scale is set afterwards, so the caller's scale is not
  // counted twice. Without a font the width is 0.
  a_rBox.Create(a_pFont, a_pFont ? a_pFont->GetTextWidth(a_wszText, 1.0f) : 0.0f);
  a_rBox.SetText(a_wszText);
  a_rBox.SetScale(a_fScale);
  a_rBox.SetColour(a_uiColour);
}

}  // namespace

AMobilePhoneUIState2::AMobilePhoneUIState2()
    : m_iNumMessages(0), m_iMessage(0), m_pMessageFont(TNULL), m_fNameScale(1.0f), m_bMouseMoved(TFALSE), m_bOKHovered(TFALSE),
      m_bLeftArrowHovered(TFALSE), m_bRightArrowHovered(TFALSE)
{
  // A zero in the first place makes each buffer an empty string until OnInsertion and BuildTexts
  // fill it.
  m_awcPageText[0] = m_awcDateText[0] = m_awcOKPrompt[0] = 0;
}

AMobilePhoneUIState2::~AMobilePhoneUIState2()
{
  // OnRemoval unlinks only the container; the background stays linked until this point.
  m_oBackground.RemoveSelf();
  // OnRemoval has already set this to null if it ran. The delete here covers a state destroyed
  // without having been removed.
  delete m_pMessageFont;
}

TPString8 AMobilePhoneUIState2::GetSenderName(TINT32 a_iRow)
{
  return APhoneSenders::GetName(a_iRow);
}

TINT32 AMobilePhoneUIState2::FindSender(const TPString8& a_rName)
{
  return APhoneSenders::Find(a_rName);
}

// The limit is shared by all instances and outlives them. RefreshMessage only ever sets it to 106
// or 85, so this is the way back to no limit.
void AMobilePhoneUIState2::ResetHeightLimit()
{
  ms_fHeightLimit = FLT_MAX;
}

// Needs m_iNumMessages set beforehand, since it decides whether the no-message picture is
// prepared. Positions are fractions of the phone size, in units before the container's scale.
void AMobilePhoneUIState2::BuildScreen(TFLOAT a_fPhoneWidth, TFLOAT a_fPhoneHeight)
{
  T2GUITextureSection* pScreen = AGUI2Sections::Find("Phone_Screen");
  // One section serves both halves, the left one mirrored. The phone is 2 * width - 1 wide, so the
  // halves overlap by one unit in the middle: a section 128 wide gives a phone of 255, with the
  // left half over 0 to 128 and the right over 127 to 255.
  const TFLOAT fHalf = pScreen ? pScreen->GetWidth() : 0.0f;
  for (T2GUIRectangle* pHalf : {&m_oScreenRight, &m_oScreenLeft})
  {
    if (pScreen) pHalf->SetTextureSection(pScreen);
    pHalf->SetDimensions(fHalf, a_fPhoneHeight);
  }
  m_oScreenLeft.MirrorUVs();
  PhonePlace(m_oScreenRight, T2GUIATTACHMENT_MIDDLERIGHT, 0.0f, 0.0f);
  PhonePlace(m_oScreenLeft, T2GUIATTACHMENT_MIDDLELEFT, 0.0f, 0.0f);
  m_oContainer.SetDimensions(a_fPhoneWidth, a_fPhoneHeight);

  PhoneSection(m_aoArrows[0], "left_arrow", 0.6f);
  PhoneSection(m_aoArrows[1], "left_arrow2", 0.6f);
  PhonePlace(m_aoArrows[0], T2GUIATTACHMENT_TOPLEFT, 0.18f * a_fPhoneWidth, 0.18f * a_fPhoneHeight);
  PhonePlace(m_aoArrows[1], T2GUIATTACHMENT_TOPRIGHT, -0.18f * a_fPhoneWidth, 0.18f * a_fPhoneHeight);
  PhoneSection(m_oSMSIcon, "SMS_Message", 1.0f);
  PhonePlace(m_oSMSIcon, T2GUIATTACHMENT_TOPLEFT, 0.23f * a_fPhoneWidth, 0.15f * a_fPhoneHeight);
  PhoneSection(m_oSenderPicture, "Player_SMS", 1.0f);
  PhonePlace(m_oSenderPicture, T2GUIATTACHMENT_TOPLEFT, 0.18f * a_fPhoneWidth, 0.35f * a_fPhoneHeight);
  // Takes the same spot as the sender's picture. OnInsertion links it under the same condition.
  if (m_iNumMessages == 0)
  {
    APlayerSimProfile* pProfile = PhoneProfile();
    PhoneSection(m_oNoMessagePicture, pProfile ? pProfile->GetHideTextureName(-1, 2) : TNULL, 1.0f);
    PhonePlace(m_oNoMessagePicture, T2GUIATTACHMENT_TOPLEFT, 0.18f * a_fPhoneWidth, 0.35f * a_fPhoneHeight);
  }
}

// Run after m_awcPageText has been formatted, because the counter's box is fitted to that text. It
// also sets m_pMessageFont and m_fNameScale, which RefreshMessage uses.
void AMobilePhoneUIState2::BuildTexts(TFLOAT a_fPhoneWidth, TFLOAT a_fPhoneHeight)
{
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord26");
  TWCHAR awcPrompt[64];
  // The input tag is passed as an argument, not as part of the format, so its "%c" is copied
  // untouched and is left for FormatInputTags to replace.
  T2String16::Format(awcPrompt, 64, u"%s  %s", u"%c_DialogInputMap[OK]", ALocaleManager::FindStringOrEmpty(CLOSE_TEXT));
  ALocale::FormatInputTags(m_awcOKPrompt, 64, awcPrompt);
  const TFLOAT fPromptWidth = pFont ? pFont->GetTextWidth(m_awcOKPrompt, 1.0f) : 0.0f;
  m_oOKTextBox.Create(pFont, 0.4f * a_fPhoneWidth);
  m_oOKTextBox.SetText(m_awcOKPrompt);
  // Shrinks a prompt that is too long to 0.4 of the phone's width but does not enlarge a short
  // one. On a phone 200 wide the room is 80: a prompt of 100 gets 0.8, one of 60 stays at 1. The
  // first test avoids dividing by a zero width.
  m_oOKTextBox.SetScale(fPromptWidth > 0.0f && 0.4f * a_fPhoneWidth / fPromptWidth < 1.0f ? 0.4f * a_fPhoneWidth / fPromptWidth : 1.0f);
  PhonePlace(m_oOKTextBox, T2GUIATTACHMENT_BOTTOMCENTER, 0.0f, -0.03f * a_fPhoneHeight);

  PhoneFittedBox(m_oTitleTextBox, pFont, ALocaleManager::FindStringOrEmpty(TITLE_TEXT), 0.8f, kPhoneBlue);
  PhonePlace(m_oTitleTextBox, T2GUIATTACHMENT_BOTTOMLEFT, 0.0f, 0.0f);
  PhoneFittedBox(m_oPageTextBox, pFont, m_awcPageText, 0.8f, 0xFFFFF000);
  PhonePlace(m_oPageTextBox, T2GUIATTACHMENT_BOTTOMRIGHT, 0.0f, 0.0f);
  const TFLOAT fTitleHeight = m_oTitleTextBox.GetHeight(), fPageHeight = m_oPageTextBox.GetHeight();
  // As wide as title and counter together and as high as the taller one. With the title at the
  // left edge and the counter at the right, the two stand side by side.
  m_oPageBox.SetDimensions(m_oTitleTextBox.GetWidth() + m_oPageTextBox.GetWidth(), fTitleHeight > fPageHeight ? fTitleHeight : fPageHeight);
  PhonePlace(m_oPageBox, T2GUIATTACHMENT_TOPCENTER, 0.03f * a_fPhoneWidth, 0.19f * a_fPhoneHeight);
  m_oPageBox.AddChildTail(m_oTitleTextBox);
  m_oPageBox.AddChildTail(m_oPageTextBox);

  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  const TINT32 iWeekDay = pTime ? pTime->GetWeekDay() : 0;
  // A day outside 0 to 6 falls back to entry 0, which keeps the index inside the table. Without a
  // time manager the date reads as day 0, morning.
  const TINT32 iDayText = kPhoneWeekdayTexts[iWeekDay >= 0 && iWeekDay < 7 ? iWeekDay : 0];
  const TINT32 iPartText = pTime && pTime->GetCurrentHour() >= 12 ? kPhoneAfternoonText : kPhoneMorningText;
  T2String16::Format(m_awcDateText, 32, u"%s  %s", ALocaleManager::FindStringOrEmpty(iDayText), ALocaleManager::FindStringOrEmpty(iPartText));
  PhoneFittedBox(m_oDateTextBox, pFont, m_awcDateText, 0.5f, kPhoneBlue);
  PhonePlace(m_oDateTextBox, T2GUIATTACHMENT_TOPRIGHT, -0.08f * a_fPhoneWidth, 0.28f * a_fPhoneHeight);

  m_oSenderTextBox.Create(pFont, 0.5f * a_fPhoneWidth);
  m_oSenderTextBox.SetScale(1.4f);
  PhonePlace(m_oSenderTextBox, T2GUIATTACHMENT_TOPLEFT, 0.33f * a_fPhoneWidth, 0.41f * a_fPhoneHeight);
  APlayerSimProfile* pProfile = PhoneProfile();
  const TFLOAT fNameWidth = pFont && pProfile ? pFont->GetTextWidth(pProfile->GetName().GetString(), 1.0f) : 0.0f;
  // Stays at 1 unless the player's name is wider than half the phone: with a phone 200 wide and a
  // name of 125 it becomes 100 / 125 = 0.8. Only the no-message page uses it.
  if (fNameWidth > 0.5f * a_fPhoneWidth) m_fNameScale = 0.5f * a_fPhoneWidth / fNameWidth;

  T2GUIFont* pSmall = T2GUIFontManager::FindFont("Rekord18");
  // The clone belongs to this state, which deletes it in OnRemoval or in the destructor. The wider
  // line margin is set before RefreshMessage measures any text with it.
  m_pMessageFont = pSmall ? pSmall->Clone() : TNULL;
  if (m_pMessageFont && m_pMessageFont->GetFontDef()) m_pMessageFont->GetFontDef()->iLinesMargin += 8;
  m_oMessageTextBox.Create(m_pMessageFont, 0.685f * a_fPhoneWidth);
  m_oMessageTextBox.SetColour(0xFFFFFFFF);
  PhonePlace(m_oMessageTextBox, T2GUIATTACHMENT_TOPCENTER, 0.0f, 0.56f * a_fPhoneHeight);
}

// The order matters: the counter text comes before BuildTexts, which measures it, and
// RefreshMessage comes after BuildTexts, which creates the boxes and the font it needs.
void AMobilePhoneUIState2::OnInsertion()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  TFLOAT fWidth = 0.0f, fHeight = 0.0f;
  if (pGUI) pGUI->GetDimensions(fWidth, fHeight);
  m_oBackground.SetDimensions(fWidth, fHeight);
  m_oBackground.SetColour(0x7F000000);
  if (pRoot) pRoot->AddChildTail(m_oBackground);
  if (ARootTask* pRootTask = ARootTask::GetSingleton()) pRootTask->SetPaused(TTRUE);
  SetKnownInputMap(*this, "DialogInputMap");

  T2GUITextureSection* pScreen = AGUI2Sections::Find("Phone_Screen");
  // Without the section the phone is 1 by 1, so the division for the scale below still has a
  // divisor other than zero.
  const TFLOAT fPhoneWidth = pScreen ? 2.0f * pScreen->GetWidth() - 1.0f : 1.0f;
  const TFLOAT fPhoneHeight = pScreen ? 1.5f * pScreen->GetHeight() : 1.0f;
  APlayerSimProfile* pProfile = PhoneProfile();
  m_iNumMessages = pProfile ? pProfile->GetNumUsedItems() : 0;
  m_iMessage = m_iNumMessages > 0 ? 1 : 0;
  T2String16::Format(m_awcPageText, 16, u" %d/%d", m_iMessage, m_iNumMessages);
  BuildScreen(fPhoneWidth, fPhoneHeight);
  BuildTexts(fPhoneWidth, fPhoneHeight);
  // Makes the phone 80% of the screen's width, with the same factor for the height to keep its
  // shape. A screen 800 wide and a phone of 255 give 640 / 255, about 2.5.
  const TFLOAT fScale = 0.8f * fWidth / fPhoneWidth;
  m_oContainer.GetTransform().SetScale(fScale, fScale);
  RefreshMessage();
  T2GUIElement* apChildren[] = {&m_oScreenRight, &m_oScreenLeft, &m_aoArrows[0], &m_aoArrows[1], &m_oSMSIcon, &m_oPageBox, &m_oDateTextBox, &m_oSenderPicture};
  for (T2GUIElement* pChild : apChildren) m_oContainer.AddChildTail(*pChild);
  if (m_iNumMessages == 0) m_oContainer.AddChildTail(m_oNoMessagePicture);
  m_oContainer.AddChildTail(m_oSenderTextBox);
  m_oContainer.AddChildTail(m_oMessageTextBox);
  m_oContainer.AddChildTail(m_oOKTextBox);
  m_oContainer.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  if (pRoot) pRoot->AddChildTail(m_oContainer);
  AGameState::OnInsertion();
}

// Fills text, sender and picture for m_iMessage. With no message or no profile it falls through to
// the fixed text at the end.
void AMobilePhoneUIState2::RefreshMessage()
{
  // Undoes the shrinking that a previous long message may have left; it is applied again below
  // only when needed.
  m_oMessageTextBox.SetScale(1.0f);
  APlayerSimProfile* pProfile = PhoneProfile();
  if (m_iMessage > 0 && pProfile)
  {
    m_oSenderTextBox.SetScale(1.4f);
    const TWCHAR* wszText = u"";
    TPString8 oSender;
    pProfile->GetUsedItemInfo(m_iMessage, wszText, oSender);
    m_oMessageTextBox.SetText(wszText ? wszText : u"");
    const TFLOAT fHeight = m_pMessageFont ? m_pMessageFont->GetTextHeightWrapped(wszText, m_oMessageTextBox.GetWidth(), 1.0f) : 0.0f;
    // The height at scale 1 picks the limit: 135 or more gives 106, 108 up to 135 gives 85, and
    // less keeps the limit of an earlier message. A height of 150 is scaled by 106 / 150, about
    // 0.71. A height of 100 stays at 1 under the initial FLT_MAX, but gets 0.85 once a message of
    // 120 has set the limit to 85.
    if (fHeight >= 135.0f)
      ms_fHeightLimit = 106.0f;
    else if (fHeight >= 108.0f)
      ms_fHeightLimit = 85.0f;
    if (fHeight > ms_fHeightLimit) m_oMessageTextBox.SetScale(ms_fHeightLimit / fHeight);
    AUnitManager* pUnits = AUnitManager::GetSingleton();
    // The sender is stored as a unit type name; the name on the screen is that type's display
    // name, or empty if the type is not found.
    AUnitType* pType = pUnits && !oSender.IsEmpty() ? pUnits->FindUnitType(oSender.GetCString()) : TNULL;
    const TWCHAR* wszName = pType ? pType->GetDisplayName() : TNULL;
    m_oSenderTextBox.SetText(wszName ? wszName : u"");
    const TINT32 iRow = FindSender(oSender);
    if (iRow >= 0) PhoneSection(m_oSenderPicture, APhoneSenders::GetPicture(iRow), 1.0f);
    return;
  }
  m_oMessageTextBox.SetText(ALocaleManager::FindStringOrEmpty(NO_MESSAGE_TEXT));
  m_oSenderTextBox.SetText(pProfile ? pProfile->GetName().GetString() : u"");
  // The fitted scale replaces the 1.4 used for senders, so that a long player name stays within
  // half the phone's width.
  m_oSenderTextBox.SetScale(m_fNameScale);
}

void AMobilePhoneUIState2::ChangeMessage(TINT32 a_iStep)
{
  // With a single message there is nothing to turn to, and with none the modulo below would divide
  // by zero.
  if (m_iNumMessages <= 1) return;
  // Goes to a base of 0 and back to 1. Adding the count keeps the left side from going negative,
  // where % would give a negative result. With 5 messages, Left from 1 gives (5 - 1 - 1 + 1) % 5 +
  // 1 = 5, and Right from 5 gives 10 % 5 + 1 = 1.
  m_iMessage = (m_iNumMessages + a_iStep - 1 + m_iMessage) % m_iNumMessages + 1;
  T2String16::Format(m_awcPageText, 16, u" %d/%d", m_iMessage, m_iNumMessages);
  m_oPageTextBox.SetText(m_awcPageText);
  RefreshMessage();
}

TBOOL AMobilePhoneUIState2::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  switch (a_eCommand)
  {
    case AInputCommand_OK:
    case AInputCommand_Cancel:
      ASoundService::Get().PlayCue(kPhoneCueClose);
      Remove();
      return TTRUE;
    case AInputCommand_Left:
    case AInputCommand_Right:
      ASoundService::Get().PlayCue(kPhoneCueMove);
      // The cue sounds even when ChangeMessage has no other message to turn to.
      ChangeMessage(a_eCommand == AInputCommand_Left ? -1 : 1);
      return TTRUE;
    case AInputCommand_Context4: ASoundService::Get().PlayCue(kPhoneCueMove); return TTRUE;
    default: return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  }
}

TBOOL AMobilePhoneUIState2::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  if (a_pEvent && a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_MOTION)
  {
    // Only notes the motion; the hit tests wait for OnUpdate, so several motions between two
    // updates cost one test.
    m_bMouseMoved = TTRUE;
    return TTRUE;
  }
  if (a_pEvent && a_pEvent->GetDoodad() == kPhoneMouseButton && a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN)
  {
    // The stop flag is local and its result is dropped. The press counts as handled even when it
    // hits nothing, so the base class does not see it.
    TBOOL bStop = TTRUE;
    if (m_bOKHovered)
      ProcessCommand(AInputCommand_OK, a_pEvent, bStop);
    else if (m_bLeftArrowHovered)
      ProcessCommand(AInputCommand_Left, a_pEvent, bStop);
    else if (m_bRightArrowHovered)
      ProcessCommand(AInputCommand_Right, a_pEvent, bStop);
    return TTRUE;
  }
  return AGameState::ProcessInput(a_pEvent);
}

TBOOL AMobilePhoneUIState2::IsHovered(const T2GUIElement& a_rElement)
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  return pGUI && AGUI2Menu::ContainsPoint(a_rElement, pGUI->GetMouseCursor().GetCursorPos());
}

TBOOL AMobilePhoneUIState2::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (m_bMouseMoved)
  {
    // Tested in the order ProcessInput uses. A flag further down may keep an old value while an
    // earlier one is set, but the earlier one wins the click, and the later ones are tested again
    // once it clears.
    m_bOKHovered = IsHovered(m_oOKTextBox);
    if (!m_bOKHovered) m_bLeftArrowHovered = IsHovered(m_aoArrows[0]);
    if (!m_bOKHovered && !m_bLeftArrowHovered) m_bRightArrowHovered = IsHovered(m_aoArrows[1]);
    m_bMouseMoved = TFALSE;
  }
  return AGameState::OnUpdate(a_fDeltaTime);
}

void AMobilePhoneUIState2::OnActivate()
{
  m_oContainer.Show();
  AGameState::OnActivate();
}

void AMobilePhoneUIState2::OnDeactivate()
{
  // Hides the phone but not the darkened background, which is a separate child of the root.
  m_oContainer.Hide();
  AGameState::OnDeactivate();
}

void AMobilePhoneUIState2::OnRemoval()
{
  m_oContainer.RemoveSelf();
  if (ARootTask* pRootTask = ARootTask::GetSingleton()) pRootTask->SetPaused(TFALSE);
  // The phone goes back from the player's equipment into the inventory.
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  // Each step passes null on, so a missing player, group or phone ends in no item. A non-null
  // pItem implies that pEquip and pInventory are set as well, which is why they are not tested
  // again below.
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  AInventoryGroupComponent* pInventory = pPlayer ? pPlayer->GetComponent<AInventoryGroupComponent>() : TNULL;
  AInventoryComponent* pEquip = pInventory ? pInventory->GetGroup(TPString8("Equip")) : TNULL;
  AInventoryItem* pItem = pEquip ? pEquip->FindItemByTypeName(TPString8("mobile")) : TNULL;
  // AddUnit runs only when PresentPickup returns false, so the dropped unit goes one way or the
  // other and not both.
  if (AUnit* pUnit = pItem ? pEquip->DropItem(pItem) : TNULL)
    if (!AInventoryGroupComponent::PresentPickup(pUnit, TNULL)) pInventory->AddUnit(pUnit, 1);
  delete m_pMessageFont;
  // Cleared so that the destructor does not delete the font again; the text box, created with the
  // same pointer, has to drop it too.
  m_pMessageFont = TNULL;
  m_oMessageTextBox.SetFont(TNULL);
  AGameState::OnRemoval();
}
