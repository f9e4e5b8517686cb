/*
 * Plays a message in a popup together with three flares, under one state value that ShowMessage
 * sets and Tick advances. InitFlares has to run before the first message, since it creates the
 * flares and makes them children. Tick keeps the popup's end point on the target and shows the
 * target again once the text is gone. The flares stay hidden between frames, and Render shows each
 * one just long enough to draw it.
 */
#include "GUI/AGUI2MessagePopupFlare.h"

#include "GUI/AGUI2.h"
#include "Render/TRenderInterface.h"

using namespace Vorlen;

namespace {

// The arguments of AGUI2Flare::Create for one flare, in the same order. The table's rows are
// filled by position, so a field moved here changes their meaning.
struct MessageFlareSetup
{
  TFLOAT fStartAngle;
  TFLOAT fAngleSpeed;
  TFLOAT fStartAlphaPhase;
  TFLOAT fAlphaSpeed;
  TFLOAT fPulse;
  TFLOAT fScaleSpeed;
};

const MessageFlareSetup kMessageFlares[AGUI2MessagePopupFlare::NUM_FLARES] = {
    {0.0f, 0.1f, 0.0f, 0.2f, 0.1f, 0.5f},
    {0.3f, 0.05f, 0.2f, 0.3f, 0.12f, 1.0f},
    {0.9f, -0.2f, 0.5f, 0.3f, 0.13f, 0.6f},
};
constexpr TFLOAT kMessageFlareScale = 5.0f;

}  // namespace

AGUI2MessagePopupFlare::AGUI2MessagePopupFlare()
    : m_pwszText(TNULL), m_fFlareTimer(0.0f), m_fEndScale(1.0f), m_uiColour(0), m_uiEndColour(0), m_eState(STATE_IDLE), m_pTarget(TNULL)
{
  m_oPopup.m_bAttachTopCentre = TFALSE;
  m_oPopup.m_bWhiteOnShow = TFALSE;
  m_oPopup.m_bPlaced = TFALSE;
  m_oPopup.m_eMode = AGUI2AnythingPopup::MODE_PULSE;
}

void AGUI2MessagePopupFlare::InitFlares()
{
  for (TINT32 i = 0; i < NUM_FLARES; i++)
  {
    const MessageFlareSetup& rSetup = kMessageFlares[i];
    m_aFlares[i].Create("Flare", rSetup.fStartAngle, rSetup.fAngleSpeed, rSetup.fStartAlphaPhase, rSetup.fAlphaSpeed, rSetup.fPulse,
                        rSetup.fScaleSpeed, kMessageFlareScale);
    AddChildTail(m_aFlares[i]);
    m_aFlares[i].Hide();
  }
  GetTransform().SetIdentity();
}

TVector2 AGUI2MessagePopupFlare::TargetPosition() const
{
  if (!m_pTarget) return TVector2(0.0f, 0.0f);
  TFLOAT fWidth = 0.0f, fHeight = 0.0f;
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->GetDimensions(fWidth, fHeight);
  // The display counts as the size of the GUI until a real one is known, which makes the
  // conversion below one to one.
  TFLOAT fDisplayWidth = fWidth, fDisplayHeight = fHeight;
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  if (pRenderer && pRenderer->IsDisplayCreated())
  {
    const TRenderInterface::DISPLAYPARAMS* pParams = pRenderer->GetCurrentDisplayParams();
    fDisplayWidth = TFLOAT(pParams->uiWidth);
    fDisplayHeight = TFLOAT(pParams->uiHeight);
  }
  T2GUITransform oScreen;
  m_pTarget->GetScreenTransform(oScreen);
  const TVector2& rScreen = oScreen.GetTranslation();
  // Screen pixels become GUI units, then an offset from the centre. With a GUI 640 wide on a
  // display 1280 wide, x = 960 gives 480, and 480 - 320 = 160 right of the centre. A zero display
  // size skips the division.
  const TFLOAT fX = fDisplayWidth != 0.0f ? rScreen.x * fWidth / fDisplayWidth : 0.0f;
  const TFLOAT fY = fDisplayHeight != 0.0f ? rScreen.y * fHeight / fDisplayHeight : 0.0f;
  return TVector2(fX - 0.5f * fWidth, fY - 0.5f * fHeight);
}

void AGUI2MessagePopupFlare::ShowMessage(const TWCHAR* a_wszText, TFLOAT a_fEndScale, T2GUIElement* a_pTarget, TUINT32 a_uiColour, TUINT32 a_uiEndColour)
{
  for (AGUI2Flare& rFlare : m_aFlares) rFlare.SetActive(TTRUE, FLARE_FADE_IN_SPEED);
  m_pwszText = a_wszText;
  m_fEndScale = a_fEndScale;
  m_pTarget = a_pTarget;
  m_uiColour = a_uiColour;
  m_uiEndColour = a_uiEndColour;
  m_fFlareTimer = FLARE_TIME;
  m_eState = STATE_STARTING;
  if (m_pTarget) m_pTarget->Hide();

  const TVector2 vTarget = TargetPosition();
  m_oPopup.ShowIfSet();
  m_oPopup.m_eMode = AGUI2AnythingPopup::MODE_GROW_HOLD_MOVE;
  m_oPopup.m_fDelay = 0.0f;
  m_oPopup.m_fStartScale = 0.0f;
  m_oPopup.m_fFullScale = 1.5f;
  m_oPopup.SetPosition(TVector2(0.0f, 0.0f));
  m_oPopup.m_vEndPosition = vTarget;
  m_oPopup.m_fPulseRate = 1.0f;
  m_oPopup.m_fMoveTime = 0.5f;
  m_oPopup.m_fShowTime = 0.6f;
  m_oPopup.Show(a_wszText, a_uiColour, this);
  m_oPopup.m_fHoldTime = 1.0f;
  m_oPopup.m_fEndScale = a_fEndScale;
  m_oPopup.m_uiEndColour = a_uiEndColour;
  m_eState = STATE_SHOWING;
}

void AGUI2MessagePopupFlare::Tick(TFLOAT a_fDeltaTime)
{
  if (m_eState == STATE_IDLE) return;
  m_fFlareTimer -= a_fDeltaTime;
  // With ticks of 0.1 s the 0.54 s timer first drops below zero on the sixth. The state test lets
  // this happen once per message, although the timer keeps falling.
  if (m_fFlareTimer < 0.0f && m_eState == STATE_SHOWING)
  {
    for (AGUI2Flare& rFlare : m_aFlares) rFlare.SetActive(TFALSE, FLARE_FADE_OUT_SPEED);
    m_eState = STATE_FLARES_FADING;
  }
  T2GUIElement::Tick(a_fDeltaTime);
  // The text follows a target that moves.
  if (m_pTarget) m_oPopup.m_vEndPosition = TargetPosition();
  // Updated after the end point is refreshed, so this frame's move already aims at the target's
  // new place.
  m_oPopup.Update(a_fDeltaTime);
  // The target reappears when the flares have begun to fade and the popup has no text left.
  if (m_pTarget && m_eState == STATE_FLARES_FADING && !m_oPopup.GetPopupText())
  {
    m_pTarget->Show();
    m_eState = STATE_IDLE;
  }
}

void AGUI2MessagePopupFlare::Render()
{
  if (m_eState == STATE_IDLE) return;
  T2GUIElement::Render();
  // The first flare answers for all three, as they are switched on and off together.
  if (!m_aFlares[0].GetSprite().IsVisible()) return;
  for (AGUI2Flare& rFlare : m_aFlares)
  {
    rFlare.SetAlpha(1.0f);
    rFlare.Show();
    rFlare.PreRender();
    rFlare.Render();
    rFlare.PostRender();
    rFlare.Hide();
  }
}
