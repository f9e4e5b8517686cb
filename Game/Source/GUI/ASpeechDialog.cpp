/*
 * Lays out the speech box and decides when its text has to scroll. Create must come first, because
 * it sets the text width used for wrapping and the visible height that texts are compared with.
 * SetText measures each text and, when it has outgrown the height covered so far, sets a target
 * that Update moves the text towards. Once that scroll rests and the owner is waiting, Update
 * hands the text's position to the player's controller. Visible height and automatic scroll speed
 * are static, so all dialogs share the values written last.
 */
#include "GUI/ASpeechDialog.h"

#include <cmath>

#include "GUI/T2GUI.h"
#include "GUI/T2GUIContext.h"
#include "GUI/T2GUIFontManager.h"
#include "GUI/T2GUITextureSection.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "Input/AInputHandler.h"
#include "Input/TInputDeviceController.h"
#include "Locale/ALocale.h"

using namespace Vorlen;

// The y here is also the upper limit of scrolling: the text starts at it and is never scrolled
// above that value.
const TVector2 ASpeechDialog::ms_vTextOrigin(20.0f, 10.0f);
TFLOAT ASpeechDialog::ms_fVisibleHeight = 0.0f;
TFLOAT ASpeechDialog::ms_fScrollSpeed = ASpeechDialog::MIN_SCROLL_SPEED;
const TFLOAT ASpeechDialog::ms_fManualScrollSpeed = 60.0f;

namespace {

constexpr TFLOAT kSpeechDialogArrowScale = 0.45f;
constexpr TFLOAT kSpeechDialogQuarterTurn = 1.5707964f;

T2GUIElement* SpeechDialogRoot()
{
  T2GUIContext* pContext = T2GUI::GetContext();
  return pContext ? pContext->GetRootElement() : TNULL;
}

}  // namespace

ASpeechDialog::ASpeechDialog()
    : m_pTextFont(TNULL), m_fTimer(0.0f), m_fPromptBob(0.0f), m_pOwner(TNULL), m_bAtRest(TTRUE), m_fScrollTarget(0.0f), m_fScrollHeight(0.0f)
{
  m_wszPrompt[0] = 0;
}

ASpeechDialog::~ASpeechDialog()
{
  // Children are unlinked before the frame that holds them, and all of them before the members are
  // destroyed.
  m_oText.RemoveSelf();
  m_oName.RemoveSelf();
  m_oPrompt.RemoveSelf();
  m_aArrows[ARROW_UP].RemoveSelf();
  m_aArrows[ARROW_DOWN].RemoveSelf();
  m_oDialog.RemoveSelf();
}

void ASpeechDialog::ResetShared()
{
  // With the visible height at 0, Create has to run again before texts are fitted, since dialogs
  // keep their own m_fScrollHeight from before.
  ms_fVisibleHeight = 0.0f;
  ms_fScrollSpeed = MIN_SCROLL_SPEED;
}

void ASpeechDialog::Create(const char* a_szNameFont, T2GUIFont* a_pTextFont)
{
  T2GUIElement* pRoot = SpeechDialogRoot();
  const TFLOAT fWidth = pRoot ? pRoot->GetWidth() : 0.0f;
  const TFLOAT fHeight = pRoot ? pRoot->GetHeight() : 0.0f;
  m_fTimer = 0.0f;

  m_oDialog.SetFrameTextures(AGUI2Dialog::ms_aszBorderSections);
  m_oDialog.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  // The frame takes 30 percent of the root's height, so a root 600 high gives 180. The middle
  // piece is measured only after this call, as its size comes from the layout.
  m_oDialog.LayoutFrame(fWidth - 4.0f, 0.3f * fHeight);
  m_oDialog.GetTransform().SetIdentity();
  m_oDialog.GetTransform().Scale(1.0f, 1.0f);
  T2GUIRectangle& rMiddle = m_oDialog.GetFramePiece(AGUI2Dialog::PIECE_CENTRE);
  const TFLOAT fMiddleWidth = rMiddle.GetWidth();
  const TFLOAT fMiddleHeight = rMiddle.GetHeight();

  T2GUIFont* pNameFont = T2GUIFontManager::FindFont(a_szNameFont);
  const TFLOAT fNameHeight = pNameFont ? pNameFont->GetLineHeight() : 0.0f;
  m_oName.Create(pNameFont, 0.5f * fMiddleWidth);
  m_oName.SetScale(1.4f);
  m_oName.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
  m_oName.SetTextAlign(T2GUIFont::TextAlign_Left);
  m_oName.SetTranslation(-6.0f, 0.0f);
  m_oName.SetSize(0.5f * fMiddleWidth, fNameHeight, TTRUE);

  m_pTextFont = a_pTextFont;
  m_oText.Create(m_pTextFont, 100.0f);
  m_oText.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
  m_oText.SetTextAlign(T2GUIFont::TextAlign_Left);

  // The prompt is formatted into a member buffer, so the pointer given to the box stays valid
  // after this call.
  ALocale::FormatInputTags(m_wszPrompt, PROMPT_SIZE, PROMPT_STRING);
  m_oPrompt.Create(pNameFont, 0.5f * fMiddleWidth);
  m_oPrompt.SetText(m_wszPrompt);
  m_oPrompt.SetAttachment(T2GUIATTACHMENT_TOPRIGHT, T2GUIATTACHMENT_TOPRIGHT);
  m_oPrompt.SetTextAlign(T2GUIFont::TextAlign_Right);
  m_oPrompt.SetTranslation(-10.0f, 0.0f);
  m_oPrompt.Hide();
  m_oDialog.AddToFramePiece(m_oPrompt, AGUI2Dialog::PIECE_BOTTOM);
  m_fPromptBob = 0.002f * fHeight;

  // Whole lines of text below the name.
  const TFLOAT fLine = m_pTextFont ? m_pTextFont->GetLineHeight() + m_pTextFont->GetLinesMargin() : 0.0f;
  // With a middle piece 150 high, a name of 20 and lines of 24, 130 / 24 is cut to 5 lines, giving
  // 120. Cutting to whole lines avoids a half line at the lower edge; a line height of 0 is kept
  // out of the division.
  ms_fVisibleHeight = fLine > 0.0f ? fLine * TFLOAT(TINT32((fMiddleHeight - fNameHeight) / fLine)) : 0.0f;
  // Starting at the visible height means that only text beyond it counts as overflow.
  m_fScrollHeight = ms_fVisibleHeight;

  // SetText wraps against this width, not the 100 passed to Create above.
  m_oText.SetSize(fMiddleWidth - 60.0f, 500.0f, TTRUE);
  m_oText.SetTranslation(ms_vTextOrigin);
  CreateArrows();
  m_oDialog.AddToFramePiece(m_oText, AGUI2Dialog::PIECE_CENTRE);
  m_oDialog.AddToFramePiece(m_oName, AGUI2Dialog::PIECE_TOP);
  m_oDialog.SetClipMiddle(TTRUE);
}

void ASpeechDialog::CreateArrows()
{
  T2GUITextureSection* pSection = T2GUITextureSectionManager::GetTextureSection("left_arrow");
  // Both arrows use the same texture section, turned a quarter turn in opposite directions below.
  // They stay hidden until UpdateManualScroll shows them.
  for (T2GUIRectangle& rArrow : m_aArrows)
  {
    if (pSection) rArrow.SetDimensions(kSpeechDialogArrowScale * pSection->GetWidth(), kSpeechDialogArrowScale * pSection->GetHeight());
    rArrow.SetTextureSection(pSection);
    rArrow.Hide();
  }
  m_aArrows[ARROW_UP].SetAttachment(T2GUIATTACHMENT_TOPRIGHT, T2GUIATTACHMENT_MIDDLERIGHT);
  m_aArrows[ARROW_UP].SetTransform(-39.0f, -15.0f, kSpeechDialogQuarterTurn);
  m_oDialog.AddToFramePiece(m_aArrows[ARROW_UP], AGUI2Dialog::PIECE_RIGHT);
  m_aArrows[ARROW_DOWN].SetAttachment(T2GUIATTACHMENT_BOTTOMRIGHT, T2GUIATTACHMENT_MIDDLELEFT);
  m_aArrows[ARROW_DOWN].SetTransform(-38.0f, -57.0f, -kSpeechDialogQuarterTurn);
  m_oDialog.AddToFramePiece(m_aArrows[ARROW_DOWN], AGUI2Dialog::PIECE_BOTTOM_RIGHT);
}

void ASpeechDialog::Reset()
{
  m_fTimer = 0.0f;
  m_oText.SetText(TNULL);
  SetScale(1.0f);
  m_oText.SetTranslation(ms_vTextOrigin);
  // Forgets the overflow of the previous text. The scroll target may stay stale, because SetText
  // ignores it while the text is at rest.
  m_fScrollHeight = ms_fVisibleHeight;
  m_bAtRest = TTRUE;
  m_aArrows[ARROW_UP].Hide();
  m_aArrows[ARROW_DOWN].Hide();
  m_oPrompt.Hide();
}

void ASpeechDialog::Open()
{
  if (T2GUIElement* pRoot = SpeechDialogRoot()) pRoot->AddChildTail(m_oDialog);
  // Restarts the prompt's bobbing; the scroll state is left to Reset.
  m_fTimer = 0.0f;
}

void ASpeechDialog::Close()
{
  m_oName.SetText(TNULL);
  m_oText.SetText(TNULL);
  m_oDialog.RemoveSelf();
  m_fTimer = 0.0f;
}

void ASpeechDialog::SetText(const TWCHAR* a_wszText, TUINT32 a_uiColour)
{
  m_oText.SetText(a_wszText);
  const TFLOAT fHeight = m_pTextFont && a_wszText ? m_pTextFont->GetTextHeightWrapped(a_wszText, m_oText.GetWidth(), 1.0f) : 0.0f;
  // m_fScrollHeight is the text height already provided for, so a text that grows in steps adds
  // only its new part, and a shorter text changes nothing. With 120 visible and a text of 168, the
  // overflow is 48: from y 10 the target becomes -38 and the height 168.
  if (fHeight > m_fScrollHeight)
  {
    const TFLOAT fOverflow = fHeight - m_fScrollHeight;
    // A scroll that runs is extended from its own target.
    const TFLOAT fStart = m_bAtRest ? TextY() : m_fScrollTarget;
    m_bAtRest = TFALSE;
    m_fScrollTarget = fStart - fOverflow;
    m_fScrollHeight += fOverflow;
    // The speed equals the distance left, so the scroll takes about a second: 48 units run at 48
    // per second. A distance of 10 is raised to the minimum of 20 and takes half a second.
    ms_fScrollSpeed = TextY() - m_fScrollTarget;
    if (ms_fScrollSpeed < MIN_SCROLL_SPEED) ms_fScrollSpeed = MIN_SCROLL_SPEED;
  }
  m_oText.SetColour(a_uiColour);
}

void ASpeechDialog::SetName(const TWCHAR* a_wszName, TUINT32 a_uiColour)
{
  m_oName.SetText(a_wszName);
  m_oName.SetColour(a_uiColour);
}

void ASpeechDialog::SetScale(TFLOAT a_fScale)
{
  const TFLOAT fScale = a_fScale < MIN_SCALE ? MIN_SCALE : a_fScale;
  m_oDialog.GetTransform().SetIdentity();
  m_oDialog.GetTransform().Scale(fScale, fScale);
}

void ASpeechDialog::SetTextY(TFLOAT a_fY) { m_oText.SetTranslation(m_oText.GetTransform().GetTranslation().x, a_fY); }

TINT32 ASpeechDialog::ReadScrollDirection() const
{
  AInputHandler* pInput = AInputHandler::GetSingleton();
  const TInputDeviceController* pController = pInput ? pInput->GetMainController() : TNULL;
  if (!pController) return 0;
  // Down is tested first and wins when both directions are held. It gives -1 because the text's y
  // falls as its later lines come into view.
  if (pController->IsDown(TInputDeviceController::BUTTON_DPAD_DOWN) || pController->IsDown(TInputDeviceController::VIRTBTN_STICK_LEFT_DOWN)) return -1;
  if (pController->IsDown(TInputDeviceController::BUTTON_DPAD_UP) || pController->IsDown(TInputDeviceController::VIRTBTN_STICK_LEFT_UP)) return 1;
  return 0;
}

void ASpeechDialog::UpdateManualScroll(TFLOAT a_fDeltaTime, TFLOAT a_fTop, TFLOAT a_fBottom)
{
  m_aArrows[ARROW_UP].Show();
  m_aArrows[ARROW_DOWN].Show();
  // Half a second of holding down moves the text by 30 units, then the limits apply.
  TFLOAT fY = TextY() + ms_fManualScrollSpeed * a_fDeltaTime * TFLOAT(ReadScrollDirection());
  if (fY < a_fBottom) fY = a_fBottom;
  if (fY > a_fTop) fY = a_fTop;
  SetTextY(fY);
  // The exact comparison works because clamping assigns the limit itself. At either end the arrow
  // for the direction that is used up is hidden.
  if (fY == a_fTop)
    m_aArrows[ARROW_UP].Hide();
  else if (fY == a_fBottom)
    m_aArrows[ARROW_DOWN].Hide();
}

void ASpeechDialog::Update(TFLOAT a_fDeltaTime)
{
  m_fTimer += a_fDeltaTime;
  const TFLOAT fTop = ms_vTextOrigin.y;
  // For a text height of 168 and 120 visible, the lower limit is 10 - 48 = -38, where the last
  // line is in view.
  const TFLOAT fBottom = fTop - (m_fScrollHeight - ms_fVisibleHeight);
  if (!m_bAtRest)
  {
    TFLOAT fY = TextY() - ms_fScrollSpeed * a_fDeltaTime;
    // Passing the target ends the scroll, and the overshoot is trimmed to the limits: with both
    // target and lower limit at -38, a step to -39 ends at -38.
    if (m_fScrollTarget > fY)
    {
      if (fY < fBottom) fY = fBottom;
      if (fY > fTop) fY = fTop;
      m_bAtRest = TTRUE;
    }
    SetTextY(fY);
  }
  // The owner is not owned here but is asked on updates at rest, so it must outlive this dialog or
  // be replaced through SetOwner. The height test keeps the two limits apart.
  if (m_bAtRest && m_pOwner && m_pOwner->GetState() == Owner::STATE_WAITING && m_fScrollHeight > ms_fVisibleHeight)
  {
    UpdateManualScroll(a_fDeltaTime, fTop, fBottom);
  }
  // The sine less 1 runs from -2 to 0, so the prompt only moves up from y 8. With a bob of 2 it
  // swings between 4 and 8.
  if (m_oPrompt.IsVisible()) m_oPrompt.SetTranslation(-10.0f, 8.0f + m_fPromptBob * (sinf(8.0f * m_fTimer) - 1.0f));
}
