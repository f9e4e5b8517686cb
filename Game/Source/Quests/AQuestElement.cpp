/*
 * Runs a quest step as a state machine on bytes in the caller's buffer. Update takes a new slice
 * to running, by way of the start sequence if one is named, then asks CheckProgress and goes on to
 * done or to an end or fail sequence. While a sequence is awaited Update changes nothing:
 * GetAwaitedSequence gives the id to watch and FinishSequence moves the slice on. ReadProperties
 * must come first, since it sets the slice offset, and InitInstanceData or LoadInstanceData must
 * fill the slice before Update.
 */
#include "Quests/AQuestElement.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AQuestElement, TObject, 0, 1)

namespace {

// The started sequence's id, or -1 when none started.
TINT32 StartSequence(const TPString8& a_rName)
{
  AInteractionManager* pInteractions = AInteractionManager::GetSingleton();
  AInteractionSequence* pSequence = pInteractions ? pInteractions->AssignInteractionToAnyUnit(a_rName) : TNULL;
  return pSequence ? pSequence->GetId() : -1;
}

}  // namespace

AQuestElement::AQuestElement() : m_bBlock(TFALSE), m_iSliceOffset(-1)
{
  m_awcText[0] = 0;
}

TINT32 AQuestElement::ReserveSlice(TINT32* a_piDataSize, TINT32 a_iSize)
{
  // Rounds up to the next multiple of 8, which works because SLICE_ALIGNMENT is a power of two.
  // From size 20, a 4-byte slice starts at (20 + 7) & ~7 = 24 and leaves the size at 28; a base
  // slice after it starts at 32 and ends at 52.
  const TINT32 iOffset = (*a_piDataSize + SLICE_ALIGNMENT - 1) & ~(SLICE_ALIGNMENT - 1);
  *a_piDataSize = iOffset + a_iSize;
  return iOffset;
}

const char* AQuestElement::MatchKey(const char* a_szName, const char* const* a_ppCandidates, TINT32 a_iNumCandidates)
{
  if (!a_szName || !a_szName[0]) return TNULL;
  // Returns the candidate's own pointer, so callers can tell keys apart by comparing pointers.
  // "bLOCK" matches "block", but "Block" does not.
  for (TINT32 i = 0; i < a_iNumCandidates; i++)
    if (a_szName[0] == a_ppCandidates[i][0] && T2String8::CompareNoCase(a_szName, a_ppCandidates[i]) == 0) return a_ppCandidates[i];
  return TNULL;
}

TPString8 AQuestElement::StringOf(const PBPropertyValue* a_pValue)
{
  return a_pValue ? a_pValue->GetPString() : TPString8();
}

TBOOL AQuestElement::Describe(const TWCHAR** a_ppText, const char* a_szFormat, ...)
{
  // Text beyond 63 characters is cut. The result lives in the element, so the next call overwrites
  // it.
  char szText[TEXT_SIZE];
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  vsnprintf(szText, sizeof(szText), a_szFormat, vArgs);
  va_end(vArgs);
  TINT32 i = 0;
  // The cast to TUINT8 keeps bytes above 127 from being sign-extended when they are widened.
  for (; szText[i] && i < TEXT_SIZE - 1; i++) m_awcText[i] = TWCHAR(TUINT8(szText[i]));
  m_awcText[i] = 0;
  if (a_ppText) *a_ppText = m_awcText;
  return TTRUE;
}

TBOOL AQuestElement::ReadProperties(const PBProperties* a_pProperties, TINT32* a_piDataSize)
{
  // The branches below refer to these keys by index, so a change of order here has to be made
  // there too.
  static const char* const s_aszKeys[] = {"block", "endseq", "failseq", "name", "startseq", "worldlocation"};
  m_bBlock = TFALSE;
  m_strStartSequence = TPString8();
  m_strEndSequence = TPString8();
  m_strFailSequence = TPString8();
  m_strName = TPString8();
  TPString8 oLocation;
  for (TUINT32 i = 0; a_pProperties && i < a_pProperties->GetPropertyCount(); i++)
  {
    const PBProperties::PBProperty& rProperty = (*a_pProperties)[i];
    const char* szName = rProperty.GetName() ? rProperty.GetName()->GetString() : TNULL;
    // Only keys from 'b' to 'w' are looked at.
    if (!szName || szName[0] < 'b' || szName[0] > 'w') continue;
    const char* szKey = MatchKey(szName, s_aszKeys, TINT32(sizeof(s_aszKeys) / sizeof(s_aszKeys[0])));
    if (!szKey) continue;
    const PBPropertyValue* pValue = rProperty.GetValue();
    if (!pValue) continue;
    if (szKey == s_aszKeys[0])
      m_bBlock = pValue->GetPayload() != 0;
    else if (szKey == s_aszKeys[1])
      m_strEndSequence = StringOf(pValue);
    else if (szKey == s_aszKeys[2])
      m_strFailSequence = StringOf(pValue);
    else if (szKey == s_aszKeys[3])
      m_strName = StringOf(pValue);
    else if (szKey == s_aszKeys[4])
      m_strStartSequence = StringOf(pValue);
    else
      oLocation = StringOf(pValue);
  }
  // Set after the loop so that a block without the key also resets the locator to none.
  m_oLocator.SetLocation(oLocation.GetCString());
  // Kinds with data of their own reserve it before they call this method, so the base slice
  // follows theirs.
  m_iSliceOffset = ReserveSlice(a_piDataSize, TINT32(sizeof(BaseSlice)));
  return TTRUE;
}

TBOOL AQuestElement::InitInstanceData(TUINT8* a_pData)
{
  BaseSlice* pSlice = GetBaseSlice(a_pData);
  pSlice->m_iState = STATE_NEW;
  pSlice->m_iStartSequence = -1;
  pSlice->m_iEndSequence = -1;
  pSlice->m_iFailSequence = -1;
  pSlice->m_uiComplete = 0;
  pSlice->m_uiFailed = 0;
  pSlice->m_uiFinal = 0;
  pSlice->m_uiPadding = 0;
  return TTRUE;
}

void AQuestElement::SaveInstanceData(AHackedQuickSave::Buffer* a_pBuffer, TUINT8* a_pData)
{
  const BaseSlice* pSlice = GetBaseSlice(a_pData);
  // LoadInstanceData reads the same fields in the same order. The padding byte is not written;
  // loading sets it to 0.
  a_pBuffer->WriteInt32(pSlice->m_iState);
  a_pBuffer->WriteInt32(pSlice->m_iStartSequence);
  a_pBuffer->WriteInt32(pSlice->m_iEndSequence);
  a_pBuffer->WriteInt32(pSlice->m_iFailSequence);
  a_pBuffer->WriteUInt8(pSlice->m_uiComplete);
  a_pBuffer->WriteUInt8(pSlice->m_uiFailed);
  a_pBuffer->WriteUInt8(pSlice->m_uiFinal);
}

void AQuestElement::LoadInstanceData(AHackedQuickSave::Buffer* a_pBuffer, TUINT8* a_pData)
{
  BaseSlice* pSlice = GetBaseSlice(a_pData);
  pSlice->m_iState = a_pBuffer->ReadInt32();
  pSlice->m_iStartSequence = a_pBuffer->ReadInt32();
  pSlice->m_iEndSequence = a_pBuffer->ReadInt32();
  pSlice->m_iFailSequence = a_pBuffer->ReadInt32();
  pSlice->m_uiComplete = a_pBuffer->ReadUInt8();
  pSlice->m_uiFailed = a_pBuffer->ReadUInt8();
  pSlice->m_uiFinal = a_pBuffer->ReadUInt8();
  pSlice->m_uiPadding = 0;
}

TINT32 AQuestElement::GetAwaitedSequence(const TUINT8* a_pData) const
{
  // The ids stay in the slice after their sequence has ended, so the state, not the id, tells
  // whether one is awaited.
  const BaseSlice* pSlice = GetBaseSlice(a_pData);
  switch (pSlice->m_iState)
  {
    case STATE_START_SEQUENCE: return pSlice->m_iStartSequence;
    case STATE_END_SEQUENCE: return pSlice->m_iEndSequence;
    case STATE_FAIL_SEQUENCE: return pSlice->m_iFailSequence;
    default: return -1;
  }
}

TBOOL AQuestElement::FinishSequence(TUINT8* a_pData) const
{
  BaseSlice* pSlice = GetBaseSlice(a_pData);
  switch (pSlice->m_iState)
  {
    case STATE_START_SEQUENCE: pSlice->m_iState = STATE_RUNNING; return TTRUE;
    case STATE_END_SEQUENCE: pSlice->m_iState = STATE_DONE; return TTRUE;
    case STATE_FAIL_SEQUENCE:
      if (pSlice->m_uiFinal)
        pSlice->m_iState = STATE_FAILED;
      else
      {
        // Without this the next update would see the flag and fail again before CheckProgress
        // could run.
        pSlice->m_uiFailed = 0;
        pSlice->m_iState = STATE_RUNNING;
      }
      return TTRUE;
    default: return TFALSE;
  }
}

TBOOL AQuestElement::Update(TUINT8* a_pData, TFLOAT)
{
  BaseSlice* pSlice = GetBaseSlice(a_pData);
  switch (pSlice->m_iState)
  {
    case STATE_NEW:
    {
      if (m_strStartSequence.IsEmpty())
      {
        pSlice->m_iState = STATE_RUNNING;
        return TFALSE;
      }
      // If the sequence does not start, the state stays STATE_NEW and the next update tries again.
      const TINT32 iSequence = StartSequence(m_strStartSequence);
      if (iSequence != -1)
      {
        pSlice->m_iStartSequence = iSequence;
        pSlice->m_iState = STATE_START_SEQUENCE;
      }
      return TFALSE;
    }
    case STATE_RUNNING:
    {
      TINT32 iProgress = PROGRESS_RUNNING;
      // The slice's flags come before CheckProgress, and complete beats failed. With either set,
      // CheckProgress and its side effects are skipped.
      if (pSlice->m_uiComplete)
        iProgress = PROGRESS_COMPLETE;
      else if (pSlice->m_uiFailed)
        iProgress = PROGRESS_FAILED;
      else
        iProgress = CheckProgress(a_pData);

      if (iProgress == PROGRESS_COMPLETE)
      {
        if (!m_strEndSequence.IsEmpty())
        {
          // An end sequence that does not start is not retried: the step is done at once.
          const TINT32 iSequence = StartSequence(m_strEndSequence);
          if (iSequence != -1)
          {
            pSlice->m_iEndSequence = iSequence;
            pSlice->m_iState = STATE_END_SEQUENCE;
            return TFALSE;
          }
        }
        pSlice->m_iState = STATE_DONE;
        return TTRUE;
      }
      if (iProgress == PROGRESS_FAILED)
      {
        if (!m_strFailSequence.IsEmpty())
        {
          // If this does not start, the slice stays in STATE_RUNNING and is judged afresh at the
          // next update.
          const TINT32 iSequence = StartSequence(m_strFailSequence);
          if (iSequence != -1)
          {
            pSlice->m_iFailSequence = iSequence;
            pSlice->m_iState = STATE_FAIL_SEQUENCE;
          }
        }
        return TFALSE;
      }
      if (pSlice->m_uiFinal) pSlice->m_iState = STATE_FAILED;
      return TFALSE;
    }
    // Keeps returning true on later updates; RemoveMarker does nothing once the marker is gone.
    case STATE_DONE:
      m_oLocator.RemoveMarker();
      return TTRUE;
    default:
      return TFALSE;
  }
}
