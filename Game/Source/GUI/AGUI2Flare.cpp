/*
 * Drives one child sprite from phases advanced in Tick: it turns, swells and shrinks along a sine,
 * and its size also follows a fade level that is capped at 1. Create sets the texture, speeds and
 * start phases, SetActive chooses the direction of the fade, and a Tick that shows the sprite
 * rebuilds its transform from identity, so no error builds up in the transform itself. Render
 * draws nothing while the sprite is hidden.
 */
#include "GUI/AGUI2Flare.h"

#include <cmath>
#include <cstdlib>

#include "GUI/T2GUITextureSection.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "Math/TRandom.h"

using namespace Vorlen;

namespace {
constexpr TFLOAT kFlarePi = 3.1415927f;
}

AGUI2Flare::AGUI2Flare()
    : m_fAngle(0.0f),
      m_fAngleSpeed(0.0f),
      m_fScalePhase(0.0f),
      m_fAlphaPhase(0.0f),
      m_fAlphaSpeed(0.0f),
      m_fLevel(0.0f),
      m_fScaleSpeed(0.0f),
      m_fPulse(0.0f),
      m_fFadeSpeed(0.0f)
{
}

// One generator serves every flare, so flares ticked in turn draw successive numbers from it and
// their breathing drifts apart.
TRandom& AGUI2Flare::Random()
{
  static TRandom s_oRandom;
  return s_oRandom;
}

void AGUI2Flare::Create(const char* a_szSection, TFLOAT a_fStartAngle, TFLOAT a_fAngleSpeed, TFLOAT a_fStartAlphaPhase, TFLOAT a_fAlphaSpeed,
                        TFLOAT a_fPulse, TFLOAT a_fScaleSpeed, TFLOAT a_fScale)
{
  m_oSprite.SetDimensions(1.0f, 1.0f);
  m_oSprite.Hide();
  SetTexture(a_szSection);
  AddChildTail(m_oSprite);
  m_fAngle = kFlarePi * a_fStartAngle;
  m_fAlphaPhase = kFlarePi * a_fStartAlphaPhase;
  m_fAngleSpeed = a_fAngleSpeed;
  m_fAlphaSpeed = a_fAlphaSpeed;
  m_fPulse = a_fPulse;
  m_fScaleSpeed = a_fScaleSpeed;
  m_fScalePhase = 0.0f;
  m_fLevel = 0.0f;
  m_fFadeSpeed = 0.0f;
  GetTransform().SetIdentity();
  GetTransform().Scale(a_fScale, a_fScale);
  m_oSprite.GetTransform().SetZero();
}

void AGUI2Flare::SetTexture(const char* a_szSection)
{
  T2GUITextureSection* pSection = a_szSection ? T2GUITextureSectionManager::GetTextureSection(a_szSection) : TNULL;
  if (!pSection)
  {
    m_oSprite.Hide();
    return;
  }
  m_oSprite.SetTextureSection(pSection);
  // abs keeps the size positive for a section whose edges are stored mirrored.
  m_oSprite.SetDimensions(TFLOAT(abs(pSection->GetRight() - pSection->GetLeft())), TFLOAT(abs(pSection->GetBottom() - pSection->GetTop())));
}

void AGUI2Flare::SetActive(TBOOL a_bOn, TFLOAT a_fFadeSpeed)
{
  if (!a_bOn)
  {
    m_fFadeSpeed = -fabsf(a_fFadeSpeed);
    return;
  }
  m_fFadeSpeed = fabsf(a_fFadeSpeed);
  m_fScalePhase = 0.0f;
  m_fLevel = a_fFadeSpeed == 0.0f ? 1.0f : 0.0f;
  m_oSprite.GetTransform().SetIdentity();
  m_oSprite.GetTransform().Scale(0.0f, 0.0f);
  m_oSprite.Hide();
}

void AGUI2Flare::UpdateFlare(TFLOAT a_fDeltaTime)
{
  m_fLevel += a_fDeltaTime * m_fFadeSpeed;
  TFLOAT fStrength = 1.0f;
  if (m_fFadeSpeed != 0.0f)
  {
    if (m_fLevel <= 0.0f)
    {
      m_oSprite.Hide();
      return;
    }
    // Without this cap a flare held on for 10 s at speed 2 would stand at 20 and need almost
    // another 10 s before its fade-out showed.
    if (m_fLevel > 1.0f) m_fLevel = 1.0f;
    fStrength = m_fLevel;
  }
  m_fAngle += a_fDeltaTime * m_fAngleSpeed;
  m_fAlphaPhase += a_fDeltaTime * m_fAlphaSpeed;
  TFLOAT fAlpha = (fabsf(sinf(m_fAlphaPhase)) + 1.0f) * 0.5f;
  fAlpha = fAlpha < 0.4f ? 0.4f : (fAlpha > 0.5f ? 0.5f : fAlpha);
  m_oSprite.GetTransform().SetIdentity();
  m_oSprite.GetTransform().Rotate(m_fAngle);
  m_fScalePhase += (Random().GetFloat() * 0.1f + m_fScaleSpeed) * a_fDeltaTime;
  // With a pulse of 0.2 the size swings between 0.8 and 1.0; a level of 0.5 halves that to between
  // 0.4 and 0.5.
  TFLOAT fScale = (fabsf(sinf(m_fScalePhase)) * m_fPulse + 1.0f - m_fPulse) * fStrength;
  fScale = fScale < 0.0f ? 0.0f : (fScale > 1.0f ? 1.0f : fScale);
  m_oSprite.GetTransform().Scale(fScale, fScale);
  m_oSprite.SetAlpha(fAlpha);
  m_oSprite.SetVisible(fScale > 0.0f && fAlpha > 0.0f);
}

void AGUI2Flare::Tick(TFLOAT a_fDeltaTime)
{
  UpdateFlare(a_fDeltaTime);
  T2GUIElement::Tick(a_fDeltaTime);
}

void AGUI2Flare::Render()
{
  if (m_oSprite.IsVisible()) T2GUIElement::Render();
}
