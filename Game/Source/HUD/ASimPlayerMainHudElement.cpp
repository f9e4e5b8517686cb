/*
 * Runs a panel with a milk bar and a row of stamina segments, and a message icon that is attached
 * separately. SetStamina only stores a clamped fraction, which Update turns into segment alphas
 * over several frames, while SetMilkAmmo passes its amounts straight to the bar. In Update the
 * flash must come before the stamina fade: it overwrites each segment's whole colour, alpha
 * included, and the fade then works from that alpha.
 */
#include "HUD/ASimPlayerMainHudElement.h"

#include <cmath>

#include "GUI/AGUI2Sections.h"
#include "GameInterface/Play/ASSeqState.h"
#include "HUD/AHudManager.h"
#include "HUD/AHudRoot.h"
#include "Helpers/ABikeManager.h"
#include "Math/TMath.h"
#include "Player/APlayerManager.h"
#include "Services/ALoadScreenService.h"
#include "Services/ASoundService.h"
#include "Units/Core/AUnit.h"
#include "Units/Player/APlayerControlComponent.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AProjectileLauncher.h"

using namespace Vorlen;

TDEFINE_CLASS(ASimPlayerMainHudElement, AHudElement, 0, 1)

namespace {

// The colour a fraction t of the way from one colour to another, per
// channel, alpha included.
TUINT32 PlayerPanelBlend(TUINT32 a_uiFrom, TUINT32 a_uiTo, TFLOAT a_fT)
{
  TUINT32 uiResult = 0;
  for (TINT32 iShift = 0; iShift < 32; iShift += 8)
  {
    const TFLOAT fFrom = TFLOAT((a_uiFrom >> iShift) & 0xFF), fTo = TFLOAT((a_uiTo >> iShift) & 0xFF);
    // The fraction is cut off: half way from 0 to 255 is 127.5 and is stored as 127. t must lie
    // within 0 to 1 for the channel to fit its byte.
    uiResult |= (TUINT32(TMath::Lerp(fFrom, fTo, a_fT)) & 0xFF) << iShift;
  }
  return uiResult;
}

// Limits the result at both ends, so an alpha of 0 left by ShowStaminaNow rises to at least a_fLow
// on the next call.
TFLOAT PlayerPanelFade(TFLOAT a_fAlpha, TFLOAT a_fChange, TFLOAT a_fLow, TFLOAT a_fHigh)
{
  a_fAlpha += a_fChange;
  return a_fAlpha < a_fLow ? a_fLow : (a_fAlpha > a_fHigh ? a_fHigh : a_fAlpha);
}

}  // namespace

ASimPlayerMainHudElement::~ASimPlayerMainHudElement()
{
  Deinitialise();
}

TBOOL ASimPlayerMainHudElement::Initialise()
{
  m_oMilkBar.Create(BOTTLE_HEIGHT, BOTTLE_OFFSET, DIMMED_ALPHA);
  m_oMilkBar.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
  m_oMilkBar.SetTransform(45.5f, 6.5f, 0.0f);
  m_oPanel.AddChildTail(m_oMilkBar);
  const TFLOAT fMilkWidth = m_oMilkBar.GetWidth();

  m_pStaminaSection = AHudRoot::Section("Stamina_Bar");
  const TFLOAT fSectionHeight = AGUI2Sections::Height(m_pStaminaSection);
  // Keeps the picture's proportions: one of 20 by 40 gets half of SEGMENT_HEIGHT. A height of 0
  // gives width 0 instead of a division by zero.
  const TFLOAT fWidth = fSectionHeight > 0.0f ? AGUI2Sections::Width(m_pStaminaSection) / fSectionHeight * SEGMENT_HEIGHT : 0.0f;
  for (TINT32 i = 0; i < NUM_SEGMENTS; i++)
  {
    T2GUIRectangle& rSegment = m_aSegments[i];
    rSegment.SetDimensions(fWidth, SEGMENT_HEIGHT);
    rSegment.SetTextureSection(m_pStaminaSection);
    rSegment.SetColour(STAMINA_COLOUR);
    // Neighbours overlap by 1, and the even segments sit 1.3 lower: segment 0 at 46.15, segment 1
    // at 44.85.
    rSegment.SetTransform(45.5f + TFLOAT(i) * (fWidth - 1.0f), 44.85f + 1.3f * TFLOAT((i + 1) % 2), 0.0f);
    rSegment.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
    m_oPanel.AddChildTail(rSegment);
  }

  m_oPanel.SetTextureSection(AHudRoot::Section("Score_Wood"));
  const TFLOAT fRowWidth = 45.5f + 5.0f * (fWidth - 1.0f);
  // Sized to the wider of its two contents, hence after both are built. A milk bar of 100 and a
  // segment width of 21 give a row of 145.5 and a panel of 171.5.
  m_oPanel.SetDimensions((fMilkWidth > fRowWidth ? fMilkWidth : fRowWidth) + 26.0f, 65.0f);
  m_oPanel.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
  m_oPanel.SetTransform(20.0f, 0.0f, 0.0f);
  AHudRoot::Attach(m_oPanel);

  AGUI2Sections::Apply(m_oMessageIcon, AHudRoot::Section("MSG"));
  m_oMessageIcon.SetAttachment(T2GUIATTACHMENT_BOTTOMRIGHT, T2GUIATTACHMENT_BOTTOMRIGHT);
  m_oMessageIcon.Hide();
  AHudRoot::Attach(m_oMessageIcon);

  if (!MatchesMask(AHudManager::GetCurrentHUDMask())) Hide();
  return TTRUE;
}

void ASimPlayerMainHudElement::Deinitialise()
{
  m_oMilkBar.RemoveSelf();
  for (T2GUIRectangle& rSegment : m_aSegments) rSegment.RemoveSelf();
  m_oPanel.RemoveSelf();
  m_oMessageIcon.RemoveSelf();
}

// The message icon is left alone; only ShowMessageIcon brings it up, so a message cut off by Hide
// does not return.
void ASimPlayerMainHudElement::Show()
{
  m_oPanel.Show();
  AHudElement::Show();
}

void ASimPlayerMainHudElement::Hide()
{
  m_oPanel.Hide();
  m_oMessageIcon.Hide();
  AHudElement::Hide();
}

void ASimPlayerMainHudElement::SetStamina(TFLOAT a_fStamina)
{
  m_fStamina = a_fStamina < 0.0f ? 0.0f : (a_fStamina > 1.0f ? 1.0f : a_fStamina);
}

void ASimPlayerMainHudElement::SetMilkAmmo(AProjectileLauncher* a_pLauncher)
{
  ALaunchAmmo* pAmmo = a_pLauncher ? a_pLauncher->GetAmmo() : TNULL;
  // Without a launcher or ammo the bar keeps its last amounts.
  if (pAmmo) m_oMilkBar.SetAmmo(pAmmo->GetAmount(), pAmmo->GetMaxAmount());
}

void ASimPlayerMainHudElement::ShowStaminaNow()
{
  // Rounded up, so any stamina above 0 lights at least one segment. Unlike UpdateStamina this
  // skips the fade and has no low-stamina cut-off.
  const TINT32 iLit = TINT32(std::ceil(TFLOAT(NUM_SEGMENTS) * m_fStamina));
  for (TINT32 i = 0; i < NUM_SEGMENTS; i++) m_aSegments[i].SetAlpha(i < iLit ? 1.0f : 0.0f);
}

void ASimPlayerMainHudElement::ShowMessageIcon()
{
  // A message arriving now is dropped, not kept for later.
  if (IsHidden() || ASSeqState::IsActive() || ALoadScreenService::Get().IsLoadScreenShown()) return;
  m_oMessageIcon.SetAlpha(1.0f);
  m_oMessageIcon.Show();
  T2GUITransform& rTransform = m_oMessageIcon.GetTransform();
  // Enlarged for emphasis; UpdateMessageIcon shrinks it back to 1. The factor builds on the
  // current scale, so two calls in a row from 1 give 1.5625.
  rTransform.SetScale(rTransform.GetScaleX() * 1.25f, rTransform.GetScaleY() * 1.25f);
  m_fMessageTime = MESSAGE_TIME;
  ASoundService::Get().PlayCue(SOUND_MESSAGE);
}

void ASimPlayerMainHudElement::Update(TFLOAT a_fDeltaTime)
{
  UpdateMilkDimming();
  UpdateFlash(a_fDeltaTime);
  UpdateStamina(a_fDeltaTime);
  UpdateMessageIcon(a_fDeltaTime);
}

void ASimPlayerMainHudElement::UpdateMilkDimming()
{
  ABikeManager* pBikes = ABikeManager::GetSingleton();
  if (pBikes && pBikes->IsActive())
  {
    m_oMilkBar.SetDimmed(TTRUE);
    return;
  }
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  APlayerControlComponent* pControl = pPlayer ? pPlayer->GetComponent<APlayerControlComponent>() : TNULL;
  // A player without a control component leaves the bar undimmed.
  m_oMilkBar.SetDimmed(pControl ? !pControl->IsWearingSunglasses() : TFALSE);
}

void ASimPlayerMainHudElement::UpdateFlash(TFLOAT a_fDeltaTime)
{
  // A negative time means that no flash is running.
  if (m_fFlashTime < 0.0f) return;
  m_fFlashTime += a_fDeltaTime;
  for (TINT32 r = 0; r < NUM_SEGMENTS; r++)
  {
    // Each segment starts 0.1 after the one before and takes 0.75. At time 0.475 segment 1 has t =
    // 0.5 and scale 1.1. Outside its own span t is 1, the resting colour and size.
    TFLOAT t = (m_fFlashTime - 0.1f * TFLOAT(r)) * 1.3333334f;
    if (t < 0.0f || t > 1.0f) t = 1.0f;
    T2GUIRectangle& rSegment = m_aSegments[r];
    // Alpha included: a flashing segment is opaque.
    rSegment.SetColour(PlayerPanelBlend(FLASH_COLOUR, STAMINA_COLOUR, t));
    const TFLOAT fScale = 1.0f + 0.2f * (1.0f - t);
    rSegment.GetTransform().SetScale(fScale, fScale);
  }
  // FLASH_TIME must cover the last segment's start plus 0.75, or that segment stops part-way,
  // still enlarged.
  if (m_fFlashTime > FLASH_TIME) m_fFlashTime = -1.0f;
}

void ASimPlayerMainHudElement::UpdateStamina(TFLOAT a_fDeltaTime)
{
  // At or below LOW_STAMINA no segment counts as lit, and all fade to DIMMED_ALPHA.
  const TINT32 iLit = m_fStamina > LOW_STAMINA ? TINT32(std::ceil(TFLOAT(NUM_SEGMENTS) * m_fStamina)) : 0;
  for (TINT32 i = 0; i < NUM_SEGMENTS; i++)
  {
    const TFLOAT fChange = (i < iLit ? 2.0f : -2.0f) * a_fDeltaTime;
    m_aSegments[i].SetAlpha(PlayerPanelFade(m_aSegments[i].GetAlpha(), fChange, DIMMED_ALPHA, 1.0f));
  }
}

void ASimPlayerMainHudElement::UpdateMessageIcon(TFLOAT a_fDeltaTime)
{
  if (!m_oMessageIcon.IsVisible()) return;
  m_fMessageTime -= a_fDeltaTime;
  // The timer keeps running below 0, and from then on alpha falls by 2 per unit of time, so a full
  // icon is gone after 0.5.
  if (m_fMessageTime <= 0.0f)
  {
    const TFLOAT fAlpha = m_oMessageIcon.GetAlpha() - 2.0f * a_fDeltaTime;
    m_oMessageIcon.SetAlpha(fAlpha);
    if (fAlpha <= 0.0f) m_oMessageIcon.Hide();
  }
  T2GUITransform& rTransform = m_oMessageIcon.GetTransform();
  // The step passes 1 when a frame lasts longer than 0.1, hence the form that cannot overshoot.
  const TFLOAT fScale = TMath::LerpNoOvershoot(rTransform.GetScaleX(), 1.0f, 10.0f * a_fDeltaTime);
  rTransform.SetScale(fScale, fScale);
}
