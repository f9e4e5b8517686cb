/*
 * Runs a menu through a small state machine that OnUpdate steps: the dialog grows, the items fade
 * in, the menu takes input, the items fade out, the dialog shrinks. Insertion builds the element
 * tree around what the subclass put in the menu and the title; activation restarts the sequence.
 * "Cancel" or an activated button only switches the state, and the close hook runs when the
 * animation has ended. The press animation's time, caption position and shadow offset are static,
 * so all menu states share them.
 */
#include "GameInterface/Menus/APstlMenuState.h"

#include <cmath>

#include "GUI/AGUI2.h"
#include "GUI/T2GUIFontManager.h"
#include "GUI/T2GUITextureSection.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "Input/AInputMapManager.h"
#include "Locale/ALocaleManager.h"
#include "Sound/ASoundManager.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(APstlMenuState, AGameState, 0, 1)

const char* const APstlMenuState::ms_aszFrameSections[AGUI2Dialog::NUM_FRAME_PIECES] = {
    "Border_Top_Left",    "Border_Horizontal", "Border_Top_Right",  "Border_Vertical",    "Border_Middle",
    "Border_Vertical",    "Border_Bottom_Left", "Border_Horizontal", "Border_Bottom_Right"};

// About 1.134 (2 - 0.866). The sine passes its peak at pi / 2, so the dialog swells to 1.134 and
// has come back to 0.866 * 1.134 = 0.982 at the end angle, where it is set to 1.
const TFLOAT APstlMenuState::ms_fDialogScale = 2.0f - std::sin(APstlMenuState::DIALOG_END_ANGLE);
TFLOAT APstlMenuState::ms_fAnimationTime = 0.0f;
TFLOAT APstlMenuState::ms_fFocusedButtonAnimSpeed = 20.0f;
TFLOAT APstlMenuState::ms_fFocusedButtonMaxOffset = 3.0f;
TFLOAT APstlMenuState::ms_fFocusedButtonMaxScale = 1.25f;
TFLOAT APstlMenuState::ms_fFocusedButtonTextMaxScale = 1.25f;
TVector2 APstlMenuState::ms_vecActivatedButtonTranslation(0.0f, 0.0f);
TVector2 APstlMenuState::ms_vecActivatedButtonShadow(0.0f, 0.0f);

APstlMenuState::APstlMenuState()
    : m_eMenuState(MENUSTATE_NOTHING),
      m_fDialogAnimTime(0.0f),
      m_fMenuOpacity(0.0f),
      m_fTotalTime(0.0f),
      m_bPulseFocusedItem(TTRUE),
      m_bInputLocked(TFALSE),
      m_pButtonRotations(TNULL),
      m_bHasRectangle2(TFALSE),
      m_pFont(TNULL)
{
}

APstlMenuState::~APstlMenuState()
{
  // No code here allocates the rotations; a subclass that does must use new[] to match, and leaves
  // the array to this destructor.
  delete[] m_pButtonRotations;
  T2GUIFontManager::ReleaseFont(m_pFont);
}

TBOOL APstlMenuState::HasGUI()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  return pGUI && pGUI->GetRootElement();
}

void APstlMenuState::PlayCue(TINT32 a_iCue)
{
  if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->PlayCue(a_iCue);
}

T2GUIFont* APstlMenuState::GetMenuFont()
{
  if (!m_pFont) m_pFont = T2GUIFontManager::FindFont("Rekord26");
  return m_pFont;
}

void APstlMenuState::AddMenuButton(AGUI2Button& a_rButton, TINT32 a_iTextId, TINT32 a_iId, TFLOAT a_fTiltDegrees)
{
  T2GUIFont* pFont = GetMenuFont();
  const TWCHAR* wszText = ALocaleManager::FindString(a_iTextId);
  if (!wszText) wszText = u"";
  a_rButton.Create(pFont, pFont ? pFont->GetTextWidth(wszText, 1.0f) : 0.0f, wszText, 5.0f);
  a_rButton.SetFocusedTextColour(BUTTON_FOCUSED_COLOUR);
  a_rButton.SetTextColour(BUTTON_COLOUR);
  a_rButton.SetDisabledTextColour(BUTTON_DISABLED_COLOUR);
  a_rButton.SetFocusedScale(1.0f);
  a_rButton.OnFocusLost();
  a_rButton.SetId(a_iId);
  a_rButton.GetTransform().Rotate(a_fTiltDegrees / 180.0f * 3.1415927f);
  a_rButton.SetBackgroundTexture("Panel_01", 1.25f, 1.5f);
  AGUI2TextBox& rCaption = a_rButton.GetTextBox();
  rCaption.SetShadow(TTRUE, SHADOW_COLOUR);
  rCaption.SetShadowAlpha(SHADOW_ALPHA);
  rCaption.SetShadowOffset(5.0f, 5.0f);
  m_oMenu.AddMenuItem(a_rButton);
}

const TWCHAR* APstlMenuState::MenuString(TINT32 a_iTextId)
{
  const TWCHAR* wszText = ALocaleManager::FindString(a_iTextId);
  return wszText ? wszText : u"";
}

void APstlMenuState::AddTextButton(AGUI2Button& a_rButton, const TWCHAR* a_wszText, TINT32 a_iId, TFLOAT a_fWidth, TFLOAT a_fMargin)
{
  T2GUIFont* pFont = GetMenuFont();
  // Only a negative width asks for a measurement; 0 is taken as given. Without a font the measured
  // width is 0.
  const TFLOAT fWidth = a_fWidth >= 0.0f ? a_fWidth : (pFont ? pFont->GetTextWidth(a_wszText, 1.0f) : 0.0f);
  a_rButton.Create(pFont, fWidth, a_wszText, a_fMargin);
  a_rButton.SetFocusedTextColour(BUTTON_FOCUSED_COLOUR);
  a_rButton.SetTextColour(0xFFB56F22);
  a_rButton.SetDisabledTextColour(BUTTON_DISABLED_COLOUR);
  a_rButton.SetFocusedScale(1.0f);
  a_rButton.OnFocusLost();
  a_rButton.SetId(a_iId);
  AGUI2TextBox& rCaption = a_rButton.GetTextBox();
  rCaption.SetShadow(TTRUE, SHADOW_COLOUR);
  rCaption.SetShadowAlpha(SHADOW_ALPHA);
  rCaption.SetShadowOffset(5.0f, 5.0f);
  m_oMenu.AddMenuItem(a_rButton);
}

void APstlMenuState::BuildTitle(T2GUIFont* a_pFont, T2GUITextureSection* a_pPanel)
{
  const TFLOAT fPanelWidth = a_pPanel ? a_pPanel->GetWidth() : 0.0f;
  const TFLOAT fPanelHeight = a_pPanel ? a_pPanel->GetHeight() : 0.0f;
  const TWCHAR* wszTitle = m_oTitleTextBox.GetText();
  // The subclass has set the text by now, so it can be measured; with no text or no font the box
  // takes the panel texture's width.
  const TFLOAT fTextWidth = (wszTitle && a_pFont) ? a_pFont->GetTextWidth(wszTitle, 1.0f) : fPanelWidth;
  m_oTitleTextBox.Create(a_pFont, fTextWidth);
  m_oTitleTextBox.SetColour(TITLE_COLOUR);
  m_oTitleTextBox.SetTransform(0.0f, 2.0f, 0.0f);
  m_oTitleTextBox.GetTransform().Scale(1.1f, 1.1f);
  m_oTitleTextBox.SetShadow(TTRUE, SHADOW_COLOUR);
  m_oTitleTextBox.SetShadowAlpha(SHADOW_ALPHA);
  m_oTitleTextBox.SetShadowOffset(5.0f, 5.0f);

  const TFLOAT fTitleWidth = m_oTitleTextBox.GetWidth() * 1.25f;
  m_oRectangle1.SetTextureSection(a_pPanel);
  // The panel is a quarter wider than the text box but never narrower than its texture: over a
  // 256-wide texture, a box of 300 gives 375 and a box of 200 gives 256, not 250.
  m_oRectangle1.SetDimensions(fTitleWidth > fPanelWidth ? fTitleWidth : fPanelWidth, fPanelHeight);
  m_oRectangle1.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oRectangle1.AddChildTail(m_oTitleTextBox);
}

void APstlMenuState::BuildPanel()
{
  TFLOAT fWidth, fHeight;
  m_oMenu.GetDimensions(fWidth, fHeight);
  // A menu of 500 by 90 is raised to 500 by 128 and reaches LayoutFrame as 628 by 256.
  if (fWidth < MIN_MENU_WIDTH) fWidth = MIN_MENU_WIDTH;
  if (fHeight < MIN_MENU_HEIGHT) fHeight = MIN_MENU_HEIGHT;
  m_oDialog.SetFrameTextures(ms_aszFrameSections);
  m_oDialog.LayoutFrame(fWidth + FRAME_ALLOWANCE, fHeight + FRAME_ALLOWANCE);
  SetDialogScale(0.0f);

  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  // The title panel hangs under the dialog, while the menu is the dialog's sibling in the
  // container: the dialog's scale and the menu's alpha are driven separately.
  m_oContainer.AddChildTail(m_oDialog);
  TFLOAT fRootWidth = 0.0f, fRootHeight = 0.0f;
  if (pRoot) pRoot->GetDimensions(fRootWidth, fRootHeight);
  m_oContainer.SetDimensions(fRootWidth, fRootHeight);
  m_oContainer.AddChildTail(m_oMenu);
  m_oDialog.AddChildTail(m_oRectangle1);
  if (pRoot) pRoot->AddChildTail(m_oContainer);
}

void APstlMenuState::OnInsertion()
{
  ms_fAnimationTime = 0.0f;
  AGUI2* pGUI = AGUI2::GetSingleton();
  // Added to the root before BuildPanel adds the container, so the dim rectangle comes earlier
  // among the root's children.
  if (m_bHasRectangle2 && pGUI && pGUI->GetRootElement())
  {
    TFLOAT fWidth, fHeight;
    pGUI->GetDimensions(fWidth, fHeight);
    m_oRectangle2.SetDimensions(fWidth, fHeight);
    m_oRectangle2.SetColour(DIM_COLOUR);
    pGUI->GetRootElement()->AddChildTail(m_oRectangle2);
  }

  static const TPString8 s_oDialogInputMap("DialogInputMap");
  AInputMapManager* pMaps = AInputMapManager::GetSingleton();
  if (pMaps && pMaps->FindMap(s_oDialogInputMap)) SetInputMap(s_oDialogInputMap);
  if (!HasGUI())
  {
    AGameState::OnInsertion();
    return;
  }

  T2GUIFont* pFont = GetMenuFont();
  T2GUITextureSection* pPanelTexSec = T2GUITextureSectionManager::GetTextureSection("Panel_01");
  TASSERT(TDebug_IsValidAddress( pFont ));
  TASSERT(TDebug_IsValidAddress( pPanelTexSec ));
  BuildTitle(pFont, pPanelTexSec);

  m_oMenu.SetFocus(TTRUE);
  m_oMenu.SetItemActivatedCallback(&APstlMenuState::MenuItemActivationCallback);
  m_oMenu.SetItemFocusedCallback(&APstlMenuState::MenuItemFocusCallback);
  // The callbacks cast this pointer straight back to APstlMenuState, so it has to be passed as
  // exactly that type.
  m_oMenu.SetCallbackUserData(this);
  m_oMenu.SetFocusSound(SOUND_FOCUS);
  m_oMenu.SetActivateSound(SOUND_ACTIVATE);
  m_oMenu.SetBackSound(SOUND_BACK);
  m_oMenu.SetNegativeSound(SOUND_REFUSED);
  // BuildPanel sizes the frame from the menu's dimensions, so the layout comes first.
  m_oMenu.LayoutItems();
  BuildPanel();
  AGameState::OnInsertion();
}

void APstlMenuState::OnRemoval()
{
  if (m_bHasRectangle2) m_oRectangle2.RemoveSelf();
  m_oTitleTextBox.RemoveSelf();
  m_oRectangle1.RemoveSelf();
  m_oDialog.RemoveSelf();
  m_oMenu.RemoveSelf();
  m_oContainer.RemoveSelf();
  AGameState::OnRemoval();
}

void APstlMenuState::OnActivate()
{
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->SetCursorVisible(TTRUE);
  m_eMenuState = MENUSTATE_DIALOG_APPEAR;
  m_oContainer.Show();
  SetDialogScale(0.0f);
  m_oMenu.SetMenuAlpha(0.0f);
  m_fMenuOpacity = 0.0f;
  m_fDialogAnimTime = 0.0f;
  // The lock set by OnButtonActivated can outlast the close; without this the reopened menu would
  // refuse input.
  m_bInputLocked = TFALSE;
  GetHUDParams().SetFlags(HUD_MASK);
  AGameState::OnActivate();
}

void APstlMenuState::OnDeactivate()
{
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->SetCursorVisible(TFALSE);
  m_oContainer.Hide();
  AGameState::OnDeactivate();
}

TBOOL APstlMenuState::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  if (m_eMenuState == MENUSTATE_MENU_VISIBLE && !m_bInputLocked) m_oMenu.ProcessMouseInput(a_pEvent);
  return AGameState::ProcessInput(a_pEvent);
}

TBOOL APstlMenuState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL&)
{
  if (m_eMenuState != MENUSTATE_MENU_VISIBLE || m_bInputLocked) return TFALSE;
  if (a_eCommand == AInputCommand_Cancel)
  {
    m_eMenuState = MENUSTATE_MENU_DISAPPEAR;
    return TTRUE;
  }
  return m_oMenu.ProcessCommand(a_eCommand, a_pEvent);
}

void APstlMenuState::SetDialogScale(TFLOAT a_fScale)
{
  m_oDialog.GetTransform().SetScale(a_fScale, a_fScale);
}

void APstlMenuState::SetDialogOpacity(TFLOAT a_fAlpha)
{
  m_oDialog.SetAlpha(a_fAlpha < 0.0f ? 0.0f : (a_fAlpha > 1.0f ? 1.0f : a_fAlpha));
}

void APstlMenuState::UpdateMenuOpacity()
{
  if (m_fMenuOpacity < 0.0f) m_fMenuOpacity = 0.0f;
  if (m_fMenuOpacity > 1.0f) m_fMenuOpacity = 1.0f;
  // The shadow is kept at 0.6 of the items' alpha: half faded in, the two are 0.5 and 0.3.
  m_oMenu.SetMenuAlpha(m_fMenuOpacity, s_fShadowAlpha * m_fMenuOpacity);
}

void APstlMenuState::FinishClose()
{
  m_oContainer.Hide();
  // Set before the hook, so that a state chosen inside the hook is not overwritten. The hook comes
  // last because it may remove this state; on the way back through OnUpdate no member is touched.
  m_eMenuState = MENUSTATE_NOTHING;
  OnMenuClose();
}

void APstlMenuState::UpdateDialogAppear(TFLOAT a_fDeltaTime)
{
  // At 6 radians per second the 2.094 radians take about 0.35 seconds.
  m_fDialogAnimTime += DIALOG_ANIM_SPEED * a_fDeltaTime;
  if (m_fDialogAnimTime <= DIALOG_END_ANGLE)
  {
    SetDialogScale(std::sin(m_fDialogAnimTime) * ms_fDialogScale);
    SetDialogOpacity(m_oDialog.GetAlpha() + FADE_SPEED * a_fDeltaTime);
    return;
  }
  m_fDialogAnimTime = DIALOG_END_ANGLE;
  SetDialogScale(1.0f);
  m_fMenuOpacity = 0.0f;
  m_eMenuState = MENUSTATE_MENU_APPEAR;
}

void APstlMenuState::UpdateMenuDisappear(TBOOL& a_rbClosed, TFLOAT a_fDeltaTime)
{
  m_fMenuOpacity -= FADE_SPEED * a_fDeltaTime;
  if (m_fMenuOpacity > 0.0f)
  {
    UpdateMenuOpacity();
    return;
  }
  m_fMenuOpacity = 0.0f;
  m_oMenu.SetMenuAlpha(0.0f);
  // A hidden dialog has nothing to shrink, so the close ends in this frame.
  if (m_oDialog.IsVisible())
  {
    m_fDialogAnimTime = DIALOG_END_ANGLE;
    m_eMenuState = MENUSTATE_DIALOG_DISAPPEAR;
    return;
  }
  FinishClose();
  a_rbClosed = TTRUE;
}

void APstlMenuState::UpdateDialogDisappear(TBOOL& a_rbClosed, TFLOAT a_fDeltaTime)
{
  // Checked before the step, so the frame that first goes below zero is shown at scale 0 and the
  // close ends one update later.
  if (m_fDialogAnimTime < 0.0f)
  {
    m_fDialogAnimTime = 0.0f;
    m_fMenuOpacity = 1.0f;
    FinishClose();
    a_rbClosed = TTRUE;
    return;
  }
  m_fDialogAnimTime -= DIALOG_ANIM_SPEED * a_fDeltaTime;
  // The angle runs back over the opening curve: the dialog swells from 0.982 to 1.134 before it
  // shrinks.
  const TFLOAT fScale = std::sin(m_fDialogAnimTime > 0.0f ? m_fDialogAnimTime : 0.0f) * ms_fDialogScale;
  SetDialogScale(fScale);
  // The fade begins below half scale, at an angle of about 0.46, some 0.08 seconds before the end.
  if (fScale < 0.5f) SetDialogOpacity(m_oDialog.GetAlpha() - FADE_SPEED * a_fDeltaTime);
}

TBOOL APstlMenuState::OnUpdate(TFLOAT a_fDeltaTime)
{
  m_fTotalTime += a_fDeltaTime;
  TBOOL bClosed = TFALSE;
  switch (m_eMenuState)
  {
    case MENUSTATE_DIALOG_APPEAR: UpdateDialogAppear(a_fDeltaTime); break;
    case MENUSTATE_MENU_APPEAR:
      m_fMenuOpacity += FADE_SPEED * a_fDeltaTime;
      UpdateMenuOpacity();
      if (m_fMenuOpacity >= 1.0f)
      {
        m_fMenuOpacity = 1.0f;
        m_fDialogAnimTime = 0.0f;
        m_eMenuState = MENUSTATE_MENU_VISIBLE;
        OnMenuOpen();
      }
      break;
    case MENUSTATE_MENU_VISIBLE:
      if (m_bPulseFocusedItem)
        if (AGUI2MenuItem* pFocused = m_oMenu.GetFocusedItem())
        {
          // One pulse per second, between 0.95 and 1.05. The clock is the state's total time, so
          // the phase does not restart when the focus moves.
          const TFLOAT fPulse = 1.0f + 0.05f * std::sin(6.2831855f * m_fTotalTime);
          pFocused->GetTransform().SetScale(fPulse, fPulse);
        }
      m_oMenu.Update(a_fDeltaTime);
      break;
    case MENUSTATE_MENU_DISAPPEAR: UpdateMenuDisappear(bClosed, a_fDeltaTime); break;
    case MENUSTATE_DIALOG_DISAPPEAR: UpdateDialogDisappear(bClosed, a_fDeltaTime); break;
    case MENUSTATE_NOTHING: break;
  }
  // OnMenuClose may have removed the state or pushed another over it, so the base update is left
  // out for this frame.
  if (bClosed) return TTRUE;
  return AGameState::OnUpdate(a_fDeltaTime);
}

void APstlMenuState::OnMenuItemFocused(AGUI2MenuItem& a_rOldItem, AGUI2MenuItem&)
{
  // OnUpdate rescales only the focused item, so the old one would stay at the size its pulse had
  // reached, say 1.03.
  if (m_bPulseFocusedItem) a_rOldItem.GetTransform().SetScale(1.0f, 1.0f);
}

void APstlMenuState::OnButtonActivated(AGUI2Button* a_pButton)
{
  if (m_bInputLocked) return;
  // The lock turns a second activation into a no-op, so the values saved below stay those of the
  // caption at rest.
  m_bInputLocked = TTRUE;
  m_eMenuState = MENUSTATE_MENU_DISAPPEAR;
  if (!a_pButton) return;
  AGUI2TextBox& rCaption = a_pButton->GetTextBox();
  ms_vecActivatedButtonTranslation = rCaption.GetTransform().GetTranslation();
  ms_fAnimationTime = 0.0f;
  ms_vecActivatedButtonShadow.Set(rCaption.GetShadowOffsetX(), rCaption.GetShadowOffsetY());
}

TFLOAT APstlMenuState::Approach(TFLOAT a_fCurrent, TFLOAT a_fTarget, TFLOAT a_fRate)
{
  // A rate above 1, from a long frame, would step past the target: from 1 towards 1.25 at rate 2
  // gives 1.5, which is cut to 1.25.
  const TFLOAT fNext = a_fCurrent + (a_fTarget - a_fCurrent) * a_fRate;
  if (a_fCurrent <= a_fTarget) return fNext > a_fTarget ? a_fTarget : fNext;
  return fNext < a_fTarget ? a_fTarget : fNext;
}

void APstlMenuState::UpdateMenuButtons(TFLOAT a_fDeltaTime)
{
  AGUI2MenuItem* pFirst = m_oMenu.GetFirstItem();
  if (!pFirst) return;
  AGUI2MenuItem* pItem = pFirst;
  do
  {
    AGUI2Button* pButton = static_cast<AGUI2Button*>(pItem);
    const TBOOL bFocused = pItem == m_oMenu.GetFocusedItem();
    // At 60 frames a second the focused button covers a sixth of the remaining distance per frame,
    // 1 to 1.042, and the others a third, 1.25 to 1.167, so shrinking is quicker than growing.
    const TFLOAT fRate = (bFocused ? 10.0f : 20.0f) * a_fDeltaTime;
    T2GUITransform& rImage = pButton->GetBackground().GetTransform();
    const TFLOAT fImage = Approach(rImage.GetScaleX(), bFocused ? ms_fFocusedButtonMaxScale : 1.0f, fRate);
    rImage.SetScale(fImage, fImage);
    T2GUITransform& rCaption = pButton->GetTextBox().GetTransform();
    const TFLOAT fTextTarget = bFocused ? ms_fFocusedButtonTextMaxScale : 1.0f;
    rCaption.SetScale(Approach(rCaption.GetScaleX(), fTextTarget, fRate), Approach(rCaption.GetScaleY(), fTextTarget, fRate));
    pItem = pItem->GetNextItem();
  } while (pItem && pItem != pFirst);
}

// Relies on OnButtonActivated having saved the caption's position and shadow offset and set the
// time to 0.
void APstlMenuState::UpdateFocusedButton(TFLOAT a_fDeltaTime)
{
  AGUI2Button* pButton = static_cast<AGUI2Button*>(m_oMenu.GetFocusedItem());
  ms_fAnimationTime += a_fDeltaTime;
  const TFLOAT fSin = std::sin(ms_fFocusedButtonAnimSpeed * ms_fAnimationTime);
  // Half a sine wave, pi / 20 or about 0.157 seconds. In the middle the caption is 3 units off on
  // both axes and the shadow offset is 0.
  if (ms_fAnimationTime < 3.1415927f / ms_fFocusedButtonAnimSpeed)
  {
    if (!pButton) return;
    AGUI2TextBox& rCaption = pButton->GetTextBox();
    const TFLOAT fOffset = ms_fFocusedButtonMaxOffset * fSin;
    rCaption.SetTranslation(ms_vecActivatedButtonTranslation.x + fOffset, ms_vecActivatedButtonTranslation.y + fOffset);
    pButton->SetShadowAlpha(1.0f - fSin);
    rCaption.SetShadowOffsetUnscaled(ms_vecActivatedButtonShadow.x * (1.0f - fSin), ms_vecActivatedButtonShadow.y * (1.0f - fSin));
    return;
  }
  // The menu stays shut to input after this, since input also needs MENUSTATE_MENU_VISIBLE.
  m_bInputLocked = TFALSE;
  m_eMenuState = MENUSTATE_MENU_DISAPPEAR;
  if (!pButton) return;
  AGUI2TextBox& rCaption = pButton->GetTextBox();
  rCaption.SetShadowOffsetUnscaled(ms_vecActivatedButtonShadow.x, ms_vecActivatedButtonShadow.y);
  rCaption.SetTranslation(ms_vecActivatedButtonTranslation);
}

void APstlMenuState::MenuItemActivationCallback(void* a_pUserData, AGUI2MenuItem* a_pItem)
{
  static_cast<APstlMenuState*>(a_pUserData)->OnMenuItemActivated(a_pItem);
}

void APstlMenuState::MenuItemFocusCallback(void* a_pUserData, AGUI2MenuItem* a_pOldItem, AGUI2MenuItem* a_pNewItem)
{
  // The hook takes references, so a focus change with no old or no new item does not reach it.
  if (a_pOldItem && a_pNewItem) static_cast<APstlMenuState*>(a_pUserData)->OnMenuItemFocused(*a_pOldItem, *a_pNewItem);
}
