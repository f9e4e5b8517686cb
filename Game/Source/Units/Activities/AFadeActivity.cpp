/*
 * Drives a black overlay from one level to the other by sending requests to the state stack. Parse
 * fixes the direction and speed, Start writes the first level into the sequence's scratch block,
 * and Update moves it until the end is reached and held. Start must run before Update, as it sets
 * that level and clears the progress flags kept in the object.
 */
#include "Units/Activities/AFadeActivity.h"

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Services/AMiniGameService.h"
#include "Services/AStateStackService.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS(AFadeActivity, AInteractionActivity, 0, 1)

TBOOL AFadeActivity::Parse(const PBProperties* a_pBlock)
{
  if (a_pBlock)
  {
    const char* szFade = AInteractionData::AsString(a_pBlock->GetProperty("fade"));
    if (szFade && T2String8::Compare(szFade, "in") == 0) m_uiFadeFlags |= FLAG_FADE_IN;
    if (szFade && T2String8::Compare(szFade, "out") == 0) m_uiFadeFlags |= FLAG_FADE_OUT;
    TFLOAT fTime = 0.0f;
    // The speed is in levels per second: a time of 2 gives 0.5. Zero, negative or unreadable times
    // leave it at -1, which means no fade.
    if (const PBPropertyValue* pValue = a_pBlock->GetProperty("time"))
      if (AInteractionData::ReadNumber(pValue, fTime, "AFadeActivity", "time") && fTime > 0.0f) m_fSpeed = 1.0f / fTime;
  }
  return AInteractionActivity::Parse(a_pBlock);
}

void AFadeActivity::WriteLevel(TFLOAT a_fLevel)
{
  AScreenRequest oRequest(AScreenRequest::KIND_BLACK_OVERLAY_LEVEL);
  oRequest.fValue = a_fLevel;
  AStateStackService::Get().Request(oRequest);
}

void AFadeActivity::SetBlack(TBOOL a_bBlack)
{
  AStateStackService::Get().Request(AScreenRequest::Flag(AScreenRequest::KIND_CURRENT_OVERLAY, a_bBlack));
}

TINT32 AFadeActivity::Start(AInteractionSequence* a_pSequence)
{
  // Only the progress bits are cleared, so the activity can be started again with its parsed
  // direction; left set, they would make Update skip the fade.
  m_uiFadeFlags &= TUINT8(~(FLAG_END_REACHED | FLAG_HOLD_DONE));
  TFLOAT& rLevel = *static_cast<TFLOAT*>(a_pSequence->GetActivityData());
  if (m_uiFadeFlags & FLAG_FADE_IN)
    rLevel = m_fSpeed > 0.0f ? 1.0f : 0.0f;
  else if (m_uiFadeFlags & FLAG_FADE_OUT)
    rLevel = m_fSpeed > 0.0f ? 0.0f : 1.0f;
  else
    return RESULT_FINISHED;
  if (m_fSpeed <= 0.0f) m_uiFadeFlags |= FLAG_END_REACHED;
  // A fade out while the black start flag is set draws nothing here; Update then clears the flag
  // and finishes at once.
  if (!(AMiniGameService::IsBlackStart() && (m_uiFadeFlags & FLAG_FADE_OUT)))
  {
    WriteLevel(rLevel);
    SetBlack(TTRUE);
  }
  return RESULT_FINISHED;
}

TINT32 AFadeActivity::Update(AInteractionSequence* a_pSequence)
{
  TFLOAT& rLevel = *static_cast<TFLOAT*>(a_pSequence->GetActivityData());
  const TFLOAT fDeltaTime = *a_pSequence->GetFrameTime();
  if (m_uiFadeFlags & FLAG_FADE_IN)
  {
    AMiniGameService::SetBlackStart(TFALSE);
    if (!(m_uiFadeFlags & FLAG_END_REACHED))
    {
      // At speed 0.5 a frame of 0.1 seconds lowers the level by 0.05.
      rLevel -= fDeltaTime * m_fSpeed;
      if (rLevel <= 0.0f)
      {
        rLevel = 0.0f;
        m_uiFadeFlags |= FLAG_END_REACHED;
      }
    }
    else if (!(m_uiFadeFlags & FLAG_HOLD_DONE))
      m_uiFadeFlags |= FLAG_HOLD_DONE;
    else
    {
      // Reached two updates after the end level: the first sets FLAG_HOLD_DONE and still writes
      // the level, the second removes the overlay.
      SetBlack(TFALSE);
      return RESULT_FINISHED;
    }
  }
  else if (!(m_uiFadeFlags & FLAG_FADE_OUT))
  {
    // No direction was parsed, so Start left the level unset; it must not be written here.
    SetBlack(TFALSE);
    return RESULT_FINISHED;
  }
  else
  {
    if (AMiniGameService::IsBlackStart())
    {
      AMiniGameService::SetBlackStart(TFALSE);
      return RESULT_FINISHED;
    }
    if (!(m_uiFadeFlags & FLAG_END_REACHED))
    {
      rLevel += fDeltaTime * m_fSpeed;
      if (rLevel >= 1.0f)
      {
        rLevel = 1.0f;
        m_uiFadeFlags |= FLAG_END_REACHED;
      }
    }
    else if (!(m_uiFadeFlags & FLAG_HOLD_DONE))
      m_uiFadeFlags |= FLAG_HOLD_DONE;
    else
    {
      SetBlack(TFALSE);
      WriteLevel(rLevel);
      return RESULT_FINISHED;
    }
  }
  WriteLevel(rLevel);
  return RESULT_RUNNING;
}
