/*
 * Drives the scene's light, fog, sky and rain from the table of looks. OnUpdate follows the game
 * clock, which may start a blend through BlendToPeriod, then advances it, mixes m_oFrom and m_oTo
 * into m_oCurrent and hands the result to Apply. The sky dome's colours go another way: SetSky
 * sends them once per change, with the blend's duration and the time already run. An override
 * replaces what is shown while the blend goes on beneath it; a pause stops the clock and the
 * blend, but not the applying.
 */
#include "FX/AGameTimeFXManager.h"

#include <string.h>
#include <strings.h>

#include "Helpers/AGameTimeManager.h"
#include "Helpers/AWeatherManager.h"
#include "Platform/DX8/AWorldShaderHAL.h"
#include "Render/ARainEffect.h"
#include "Render/ARenderer.h"
#include "Render/ASkyDome.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TViewport.h"

using namespace Vorlen;

TDEFINE_CLASS(AGameTimeFXManager, TTask, 0, 1)

ASkyDome* AGameTimeFXManager::GetSkyDome() const
{
  if (m_pSkyDome) return m_pSkyDome;
  ARenderer* pRenderer = ARenderer::GetSingleton();
  return pRenderer ? pRenderer->GetSkyDome() : TNULL;
}

AGameTimeFXManager::AGameTimeFXManager()
    : m_pSkyDome(TNULL), m_pTable(TNULL), m_iNumRows(0), m_pNamed(TNULL), m_iNumNamed(0), m_oFrom(), m_oTo(), m_oCurrent(), m_fBlendTime(0.0f),
      m_fBlendDuration(0.0f), m_oOverride(), m_bOverride(TFALSE), m_iPeriod(-1), m_iRow(0), m_iClockPhase(-1), m_iClockRestores(0), m_fTransitionTime(0.0f), m_bPaused(TFALSE), m_bWasPaused(TFALSE),
      m_uiSkyFlags(0), m_bInBarn(TFALSE), m_uiAreaFlags(0), m_iAreaSection(-1)
{
}

AGameTimeFXManager::~AGameTimeFXManager()
{
  Clear();
}

TBOOL AGameTimeFXManager::OnCreate()
{
  Load(FILE_NAME);
  return TTask::OnCreate();
}

// The clock, the blend and the look

TINT32 AGameTimeFXManager::CurrentRow() const
{
  AWeatherManager* pWeather = AWeatherManager::GetSingleton();
  const TINT32 iWeather = pWeather ? pWeather->GetWeather() : 0;
  // The weather number is the table's row; a number without a row of its own, or no weather
  // manager, uses row 0.
  return iWeather >= 0 && iWeather < m_iNumRows ? iWeather : 0;
}

TBOOL AGameTimeFXManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (!HasLooks()) return TTask::OnUpdate(a_fDeltaTime);
  if (!m_bPaused)
  {
    FollowClock();
    if (IsBlending())
    {
      m_fBlendTime += a_fDeltaTime;
      if (m_fBlendTime > m_fBlendDuration) m_fBlendTime = m_fBlendDuration;
    }
  }
  // Until a period is chosen (no clock, as in the front end) the scene keeps
  // the light it has.
  if (m_iPeriod < 0 && !m_bOverride) return TTask::OnUpdate(a_fDeltaTime);
  // Without a duration the target look is taken whole, which also keeps a zero out of the
  // division.
  if (m_fBlendDuration > 0.0f)
    AGameTimeFX::Blend(m_oFrom, m_oTo, m_fBlendTime / m_fBlendDuration, m_oCurrent);
  else
    m_oCurrent = m_oTo;
  Apply(m_bOverride ? m_oOverride : m_oCurrent);
  return TTask::OnUpdate(a_fDeltaTime);
}

void AGameTimeFXManager::FollowClock()
{
  AGameTimeManager* pClock = AGameTimeManager::GetSingleton();
  if (!pClock) return;
  const TINT32 iPhase = pClock->GetCurrentDayPhase();
  // The first look, and the phase of a clock restored from a save, come at
  // once, the time already spent in the phase taken into account.
  if (m_iPeriod < 0 || pClock->GetNumRestores() != m_iClockRestores)
  {
    m_iClockPhase = iPhase;
    m_iClockRestores = pClock->GetNumRestores();
    BlendToPeriod(iPhase, TTRUE, pClock->GetTimeInPhase());
    return;
  }
  if (iPhase != m_iClockPhase)
  {
    m_iClockPhase = iPhase;
    BlendToPeriod(iPhase, TFALSE, 0.0f);
  }
  else if (CurrentRow() != m_iRow)
  {
    // Uses m_iPeriod, not the clock's phase, because StartTransition may have moved the period
    // ahead of the clock; a change of weather then keeps that period and changes only the row.
    BlendToPeriod(m_iPeriod, TFALSE, 0.0f);
  }
}

void AGameTimeFXManager::BlendToPeriod(TINT32 a_iPeriod, TBOOL a_bAtOnce, TFLOAT a_fOffset)
{
  const TINT32 iRow = CurrentRow();
  const AGameTimeFX* pTo = GetSettings(iRow, a_iPeriod);
  if (!pTo) return;
  const TBOOL bFirst = m_iPeriod < 0;
  m_iPeriod = a_iPeriod;
  m_iRow = iRow;
  // Starting from what is mixed now lets a blend be interrupted halfway without a jump. The first
  // period has no such look, so it starts from its target.
  m_oFrom = bFirst ? *pTo : m_oCurrent;
  m_oTo = *pTo;
  TFLOAT fDuration = m_fTransitionTime > 0.0f ? m_fTransitionTime : pTo->fBlendTime;
  // A transition time serves one blend; after that the look's own time counts again.
  m_fTransitionTime = 0.0f;
  if (a_bAtOnce || fDuration < 0.0f) fDuration = 0.0f;
  m_fBlendDuration = fDuration;
  m_fBlendTime = a_fOffset > 0.0f ? (a_fOffset < fDuration ? a_fOffset : fDuration) : 0.0f;
  if (m_fBlendDuration <= 0.0f) m_oCurrent = m_oTo;
  // While an override shows, the sky is left alone; ClearOverrideFX sends it these values later.
  if (!m_bOverride) SetSky(m_oTo, m_fBlendDuration, m_fBlendTime);
}

void AGameTimeFXManager::StartTransition(TFLOAT a_fTime)
{
  m_fTransitionTime = a_fTime;
  // The column after the last wraps to 0. FollowClock leaves the new period in place until the
  // clock reaches another phase or is restored.
  BlendToPeriod(m_iPeriod < 0 ? 0 : (m_iPeriod + 1) % NUM_COLUMNS, TFALSE, 0.0f);
}

void AGameTimeFXManager::ResetEffects()
{
  if (m_iPeriod >= 0) BlendToPeriod(m_iPeriod, TTRUE, 0.0f);
}

void AGameTimeFXManager::SetSky(const AGameTimeFX& a_rFX, TFLOAT a_fDuration, TFLOAT a_fTime)
{
  if (ASkyDome* pSky = GetSkyDome())
    pSky->SetSkyColors(a_fDuration, &a_rFX.oSkyGradient, &a_rFX.oSkyClouds, a_rFX.fSkyValue, a_rFX.iSkyIndex, a_fTime);
}

void AGameTimeFXManager::Apply(const AGameTimeFX& a_rFX)
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  TViewport* pViewport = pRenderer ? pRenderer->GetMainViewport() : TNULL;
  if (TRenderContext* pContext = pViewport ? pViewport->GetRenderContext() : TNULL)
  {
    pContext->SetFogColor(a_rFX.vFogColour);
    pContext->SetFogDistance(a_rFX.fFogStart, a_rFX.fFogEnd);
    pContext->SetAmbientColour(a_rFX.vUnitAmbient);
  }
  AWorldShader* pWorld = AWorldShader::GetSingleton();
  if (pWorld && pWorld->IsA(&TGetClass(AWorldShaderHAL))) static_cast<AWorldShaderHAL*>(pWorld)->SetColours(a_rFX.vShadowColour, a_rFX.vAmbientColour);
  if (TRenderInterface* pInterface = TRenderInterface::GetSingleton())
  {
    TMatrix44 oLight = pInterface->GetLightColour();
    // Only the first row's colour is replaced; its fourth number and the other rows go back as
    // they were read.
    oLight.AsBasisVector4(0) = TVector4(a_rFX.vLightColour.x, a_rFX.vLightColour.y, a_rFX.vLightColour.z, oLight.m_f14);
    pInterface->SetLightColourMatrix(oLight);
  }
  if (ASkyDome* pSky = GetSkyDome())
  {
    pSky->SetTint(a_rFX.vSkyTint);
    pSky->SetStarsOpacity(a_rFX.fStarsOpacity);
  }
  if (ARainEffect* pRain = ARainEffect::GetSingleton())
  {
    AWeatherManager* pWeather = AWeatherManager::GetSingleton();
    const TBOOL bRain = pWeather && pWeather->IsRaining() && !m_bInBarn;
    // A look with a rain intensity of 0.8 gives 0.8 in heavy rain, 0.4 in lighter rain and 0 in
    // the barn.
    const TFLOAT fStrength = pWeather && pWeather->IsHeavyRain() ? 1.0f : 0.5f;
    pRain->SetIntensity(bRain ? a_rFX.fRainIntensity * fStrength : 0.0f);
  }
}

// Overrides

void AGameTimeFXManager::SetOverrideFX(const AGameTimeFX* a_pFX)
{
  if (!a_pFX)
  {
    ClearOverrideFX();
    return;
  }
  m_oOverride = *a_pFX;
  m_bOverride = TTRUE;
  // The sky has to be sent here, since OnUpdate repeats Apply but not SetSky.
  SetSky(m_oOverride, 0.0f, 0.0f);
  Apply(m_oOverride);
}

void AGameTimeFXManager::ClearOverrideFX()
{
  if (!m_bOverride) return;
  m_bOverride = TFALSE;
  if (m_iPeriod < 0) return;
  // The blend may have run on beneath the override, so the sky joins it at the time it has
  // reached.
  SetSky(m_oTo, m_fBlendDuration, m_fBlendTime);
  Apply(m_oCurrent);
}

// Holding

void AGameTimeFXManager::Pause(TBOOL a_bSky)
{
  // An earlier hold is remembered, so two Pauses take two Resumes. The sky's flags are saved by
  // the first alone; the second would save the frozen flags as the ones to restore.
  m_bWasPaused = m_bPaused;
  m_bPaused = TTRUE;
  ASkyDome* pSky = GetSkyDome();
  if (!pSky || m_bWasPaused) return;
  m_uiSkyFlags = pSky->GetFlags();
  TUINT8 uiFlags = TUINT8(m_uiSkyFlags | ASkyDome::FLAG_FREEZE_FADE);
  if (a_bSky) uiFlags = TUINT8(uiFlags & ~ASkyDome::FLAG_ROTATE);
  pSky->SetFlags(uiFlags);
}

void AGameTimeFXManager::Resume()
{
  if (!m_bPaused) return;
  // A hold that was there before the last one stays.
  m_bPaused = m_bWasPaused;
  m_bWasPaused = TFALSE;
  if (m_bPaused) return;
  if (ASkyDome* pSky = GetSkyDome()) pSky->SetFlags(m_uiSkyFlags);
}

// Areas

void AGameTimeFXManager::SetAreaName(const char* a_szArea)
{
  // Starting from 0 makes a null name clear the flags.
  m_uiAreaFlags = 0;
  if (!a_szArea) return;
  auto fnIs = [a_szArea](const char* a_szName) { return strcasecmp(a_szArea, a_szName) == 0; };
  // Only the prefix's length is compared, ignoring case, so "woodsnorth" counts as Woods.
  auto fnStarts = [a_szArea](const char* a_szPrefix) { return strncasecmp(a_szArea, a_szPrefix, strlen(a_szPrefix)) == 0; };
  if (fnIs("Junkyard")) m_uiAreaFlags |= AREA_JUNKYARD;
  if (fnStarts("JunkE") || fnStarts("Gulch")) m_uiAreaFlags |= AREA_JUNKYARD_ENTRANCE;
  if (fnStarts("Woods")) m_uiAreaFlags |= AREA_WOODS;
  if (fnIs("Hilltop") || fnIs("Hillbase") || fnIs("Meadowsouth")) m_uiAreaFlags |= AREA_HILL;
  if (fnStarts("Barn")) m_uiAreaFlags |= AREA_BARN;
}
