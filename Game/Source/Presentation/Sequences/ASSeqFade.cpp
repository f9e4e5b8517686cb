/*
 * Runs one fade timer and turns its progress into the black overlay's level. FadeIn and FadeOut
 * only set the direction and the time and switch the overlay on; the level moves in Update, which
 * has to be called until IsDone holds. The level is shared through the game state controller's
 * overlay parameters, while showing or hiding the overlay is a call on the current state, skipped
 * when there is none.
 */
#include "Presentation/Sequences/ASSeqFade.h"

#include <cmath>

#include "GameInterface/Stack/AGameStateController.h"

using namespace Vorlen;

TDEFINE_CLASS(ASSeqFade, TObject, 0, 1)

namespace {

// A fade time from sequence data: one that is not a finite number of seconds is none.
TFLOAT SSeqFadeSeconds(TFLOAT a_fSeconds)
{
  // Negative times count as none too. A zero duration makes IsDone true at once, so Update returns
  // before it divides by the duration.
  return std::isfinite(a_fSeconds) && a_fSeconds > 0.0f ? a_fSeconds : 0.0f;
}

}  // namespace

ASSeqFade::ASSeqFade() : m_auiColour{255, 0, 0, 0}, m_bFadingIn(TFALSE), m_fDuration(0.0f), m_fElapsed(0.0f) {}

void ASSeqFade::SetStateOverlay(TUINT32 a_eOverlay)
{
  AGameStateController* pStates = AGameStateController::GetSingleton();
  if (AGameState* pState = pStates ? pStates->GetCurrentState() : TNULL) pState->SetOverlay(a_eOverlay);
}

void ASSeqFade::WriteOverlay()
{
  AGameStateController::OverlayData oData;
  oData.m_uiAlpha = m_auiColour[0];
  oData.m_uiRed = m_auiColour[1];
  oData.m_uiGreen = m_auiColour[2];
  oData.m_uiBlue = m_auiColour[3];
  AGameStateController::SetOverlayParams(AGameState::OVERLAY_BLACK, oData);
}

void ASSeqFade::SetBlack(TBOOL a_bBlack)
{
  m_auiColour[0] = a_bBlack ? 255 : 0;
  m_bFadingIn = !a_bBlack;
  m_fElapsed = 0.0f;
  m_fDuration = 0.0f;
  WriteOverlay();
  SetStateOverlay(AGameState::OVERLAY_BLACK);
}

void ASSeqFade::FadeIn(TFLOAT a_fSeconds)
{
  if (m_bFadingIn && !IsDone()) return;
  m_bFadingIn = TTRUE;
  m_fElapsed = 0.0f;
  m_fDuration = SSeqFadeSeconds(a_fSeconds);
  SetStateOverlay(AGameState::OVERLAY_BLACK);
}

void ASSeqFade::FadeOut(TFLOAT a_fSeconds)
{
  if (!m_bFadingIn && !IsDone()) return;
  m_bFadingIn = TFALSE;
  m_fElapsed = 0.0f;
  m_fDuration = SSeqFadeSeconds(a_fSeconds);
  SetStateOverlay(AGameState::OVERLAY_BLACK);
}

void ASSeqFade::Update(TFLOAT a_fDeltaTime)
{
  if (IsDone()) return;
  m_fElapsed += a_fDeltaTime;
  // At exactly the full time this is false, and the end level is written below.
  if (m_fElapsed > m_fDuration)
  {
    if (m_bFadingIn)
    {
      m_fDuration = 0.0f;
      m_fElapsed = 0.0f;
      SetStateOverlay(AGameState::OVERLAY_NONE);
      return;
    }
    // Holding the time at the duration makes fT exactly 1, so the last level written is 255 and
    // IsDone becomes true.
    m_fElapsed = m_fDuration;
  }
  const TFLOAT fT = m_fElapsed / m_fDuration;
  // Half a second into a two second fade, fT is 0.25: a fade to black writes 63 (63.75 cut off), a
  // fade from black 191.
  m_auiColour[0] = TUINT8(TINT32((m_bFadingIn ? 1.0f - fT : fT) * 255.0f));
  WriteOverlay();
}
