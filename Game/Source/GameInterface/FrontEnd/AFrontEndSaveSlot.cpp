/*
 * Turns a stored save slot into a menu button with the player's name, a portrait and the date of
 * the save. AFrontEnd_BuildSlotButton drives the work: for a used slot it has
 * AFrontEnd_ReadSaveSlot copy the profile and format the date, then looks up the portrait, and
 * only then measures and lays out the button. The name and date go into buffers of the caller,
 * each FRONTEND_SLOT_LINE_LENGTH characters long. The widest portrait and caption are gathered
 * over successive calls.
 */
#include "GameInterface/FrontEnd/AFrontEndSaveSlot.h"

#include <cstring>

#include "GUI/T2GUIFontManager.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "Locale/ALocaleManager.h"
#include "Player/APlayerProfileManager.h"
#include "T2Locale/T2Locale.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;

namespace {

constexpr TWCHAR kFrontEndSlotEmpty[] = u"";

// Gives an empty string for a missing text, so the result is never null and can go straight into a
// format or copy.
const TWCHAR* FrontEndSlotString(TINT32 a_iId)
{
  const TWCHAR* wszText = ALocaleManager::FindString(a_iId);
  return wszText ? wszText : kFrontEndSlotEmpty;
}

}  // namespace

// The date holds the year in its upper 16 bits, then a month counted from 0, then the day; the
// time holds the hour in its top byte and the minute in the next. Date 0x07D80B05 with time
// 0x0D070000 is 5 December 2008, 13:07: language 3 gives "5/12/08 13:07" in brackets, language 0
// gives "12/5/08  1:07" and the afternoon text.
void AFrontEnd_FormatSaveDate(TUINT32 a_uiDate, TUINT32 a_uiTime, TINT32 a_iLanguage, TWCHAR* a_wszDate)
{
  const TINT32 iYear = TINT32(a_uiDate >> 16) % 100;
  const TINT32 iMonth = TINT32((a_uiDate >> 8) & 0xFF) + 1;
  const TINT32 iDay = TINT32(a_uiDate & 0xFF);
  const TINT32 iHour = TINT32(a_uiTime >> 24);
  const TINT32 iMinute = TINT32((a_uiTime >> 16) & 0xFF);
  // Hour 0 becomes 12, 12 stays and 13 becomes 1.
  const TINT32 iHour12 = iHour == 0 ? 12 : (iHour > 12 ? iHour - 12 : iHour);

  a_wszDate[0] = 0;
  // These languages use the 24-hour clock, so the bracket closes here. The other formats leave it
  // open for the mark added at the end.
  if (a_iLanguage >= 3 && a_iLanguage <= 6)
  {
    T2String16::Format(a_wszDate, FRONTEND_SLOT_LINE_LENGTH, u"  (%d/%d/%02d %2d:%02d)", iDay, iMonth, iYear, iHour, iMinute);
    return;
  }
  if (a_iLanguage == 0)
    T2String16::Format(a_wszDate, FRONTEND_SLOT_LINE_LENGTH, u"  (%d/%d/%02d %2d:%02d", iMonth, iDay, iYear, iHour12, iMinute);
  else if (a_iLanguage == 2)
    T2String16::Format(a_wszDate, FRONTEND_SLOT_LINE_LENGTH, u"  (%02d/%d/%d %2d:%02d", iYear, iMonth, iDay, iHour12, iMinute);
  else
    T2String16::Format(a_wszDate, FRONTEND_SLOT_LINE_LENGTH, u"  (%d/%d/%02d %2d:%02d", iDay, iMonth, iYear, iHour12, iMinute);
  // The morning or afternoon mark, within what is left of the line.
  const TINT32 iUsed = TINT32(T2String16::Length(a_wszDate));
  // Stops when there is no room for even one more character and the terminator.
  if (iUsed >= FRONTEND_SLOT_LINE_LENGTH - 1) return;
  T2String16::Format(a_wszDate + iUsed, FRONTEND_SLOT_LINE_LENGTH - iUsed, u"%s)", FrontEndSlotString(iHour < 12 ? 1176 : 1175));
  a_wszDate[FRONTEND_SLOT_LINE_LENGTH - 1] = 0;
}

// The slot must not be null. The profile is read as two integers followed by the name, which ends
// at its first zero or is cut to leave room for the terminator. Without a locale, language 1
// applies: day first, 12-hour clock.
void AFrontEnd_ReadSaveSlot(const APlayerProgress::SaveSlot* a_pSlot, TWCHAR* a_wszName, TWCHAR* a_wszDate, TINT32& a_riA, TINT32& a_riB)
{
  // The profile sits at an odd offset: copied out, never read in place.
  const TUINT8* pProfile = reinterpret_cast<const TUINT8*>(a_pSlot) + FRONTEND_SLOT_PROFILE_OFFSET;
  std::memcpy(&a_riA, pProfile, sizeof(TINT32));
  std::memcpy(&a_riB, pProfile + sizeof(TINT32), sizeof(TINT32));
  TINT32 i = 0;
  for (; i < FRONTEND_SLOT_LINE_LENGTH - 1; i++)
  {
    TWCHAR cChar;
    std::memcpy(&cChar, pProfile + 2 * sizeof(TINT32) + i * sizeof(TWCHAR), sizeof(TWCHAR));
    if (!cChar) break;
    a_wszName[i] = cChar;
  }
  a_wszName[i] = 0;
  T2Locale* pLocale = T2Locale::GetSingleton();
  AFrontEnd_FormatSaveDate(a_pSlot->GetSaveDate(), a_pSlot->GetSaveTime(), pLocale ? pLocale->GetLanguage() : 1, a_wszDate);
}

namespace {

void FrontEndSlotPortrait(T2GUIRectangle& a_rPortrait, TINT32 a_iA, TINT32 a_iB, TFLOAT a_fDateLineHeight)
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  // The two values go in swapped, a_iB before a_iA.
  const char* szSection = pProfiles ? pProfiles->GetMainProfile()->GetHideTextureName(a_iB, a_iA) : TNULL;
  // A portrait missing from the GUI data leaves the rectangle empty.
  if (T2GUITextureSection* pSection = szSection ? T2GUITextureSectionManager::GetTextureSection(szSection) : TNULL)
    a_rPortrait.SetTextureSectionAndSize(pSection);
  a_rPortrait.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLERIGHT);
  a_rPortrait.SetTranslation(0.0f, -a_fDateLineHeight * 0.5f);
}

}  // namespace

// A null slot means a free one: it gets a fixed text as its name, an empty date and no portrait.
// The two widest values only ever grow, so the caller sets them to 0 before the first slot.
void AFrontEnd_BuildSlotButton(const AFrontEndSlotLine& a_rLine, TINT32 a_iSlot, const APlayerProgress::SaveSlot* a_pSlot, AGUI2Menu& a_rMenu,
                               TFLOAT& a_rfWidestPortrait, TFLOAT& a_rfWidestCaption)
{
  T2GUIFont* pCaptionFont = T2GUIFontManager::FindFont("Rekord26");
  T2GUIFont* pDateFont = T2GUIFontManager::FindFont("Rekord18");
  const TFLOAT fCaptionHeight = pCaptionFont ? pCaptionFont->GetLineHeight() : 0.0f;
  const TFLOAT fDateHeight = pDateFont ? pDateFont->GetLineHeight() : 0.0f;
  AGUI2Button& rButton = *a_rLine.m_pButton;

  TINT32 iA = 0, iB = 0;
  if (a_pSlot)
  {
    AFrontEnd_ReadSaveSlot(a_pSlot, a_rLine.m_wszName, a_rLine.m_wszDate, iA, iB);
    FrontEndSlotPortrait(*a_rLine.m_pPortrait, iA, iB, fDateHeight);
  }
  else
  {
    T2String16::CopySafe(a_rLine.m_wszName, FrontEndSlotString(1283), FRONTEND_SLOT_LINE_LENGTH);
    a_rLine.m_wszDate[0] = 0;
  }
  const TFLOAT fPortraitHeight = a_pSlot ? a_rLine.m_pPortrait->GetHeight() : 0.0f;
  // A portrait taller than the caption widens the margin by a quarter of the difference: heights
  // 64 and 32 give 8 + 4 = 12. A free slot has height 0, so the difference is not positive and the
  // margin stays 4.
  const TFLOAT fSpare = (fPortraitHeight - fCaptionHeight) * 0.25f;
  const TFLOAT fMargin = (fSpare > 0.0f ? fSpare : 0.0f) + 4.0f;
  const TFLOAT fCaptionWidth = pCaptionFont ? pCaptionFont->GetTextWidth(a_rLine.m_wszName, 1.0f) : 0.0f;
  rButton.Create(pCaptionFont, fCaptionWidth, a_rLine.m_wszName, fMargin);
  rButton.SetFocusedTextColour(0xFFFFFFFF);
  rButton.SetTextColour(0xFFB56F22);
  rButton.SetDisabledTextColour(0xFF4B4B4B);
  rButton.SetFocusedScale(1.0f);
  rButton.SetUnfocusedScale(0.8f);
  rButton.SetScaleOnFocus(TTRUE);
  rButton.SetId(a_iSlot);
  AGUI2TextBox& rCaption = rButton.GetTextBox();
  rCaption.SetTextAlign(T2GUIFont::TextAlign_Left);
  rCaption.SetShadow(TTRUE, 0xA0000000);
  rCaption.SetShadowAlpha(0.6f);
  rCaption.SetShadowOffset(5.0f, 5.0f);
  if (a_pSlot) rButton.AddChildTail(*a_rLine.m_pPortrait);

  AGUI2TextBox& rDate = *a_rLine.m_pDateTextBox;
  rDate.Create(pDateFont, pDateFont ? pDateFont->GetTextWidth(a_rLine.m_wszDate, 1.0f) : 0.0f);
  rDate.SetText(a_rLine.m_wszDate);
  // The date hangs under the caption as its child and takes over its scale here.
  rDate.SetScale(rCaption.GetScale());
  rDate.SetShadow(TTRUE, 0xA0000000);
  rDate.SetShadowAlpha(0.6f);
  rDate.SetShadowOffset(5.0f, 5.0f);
  rDate.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_TOPCENTER);
  rDate.SetTranslation(0.0f, 8.0f - fDateHeight * 0.5f);
  rCaption.AddChildTail(rDate);

  // Starts the button in its unfocused look; the menu's owner picks the focused one afterwards.
  rButton.OnFocusLost();
  a_rMenu.AddMenuItem(rButton);
  if (a_pSlot && a_rLine.m_pPortrait->GetWidth() > a_rfWidestPortrait) a_rfWidestPortrait = a_rLine.m_pPortrait->GetWidth();
  if (fCaptionWidth > a_rfWidestCaption) a_rfWidestCaption = fCaptionWidth;
  // The text boxes keep the fonts; the font file stays open with the GUI.
  T2GUIFontManager::ReleaseFont(pCaptionFont);
  T2GUIFontManager::ReleaseFont(pDateFont);
}
