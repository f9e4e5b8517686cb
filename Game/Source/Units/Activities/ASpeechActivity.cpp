/*
 * Plays one spoken line of an interaction sequence: it picks a message at random, expands its
 * placeholders, shows it in the speech dialog and turns the speaker and listeners to each other.
 * Start resets the run data, the first Update shows the line, and later Updates wait for an end
 * condition, send the units back to idle and finish once they have settled. Progress lives in the
 * ASpeechActivityData block of the sequence, so SkipSpeech merely marks that block and the next
 * Update acts on it. The player pointer, the listen animation and the forced message index are
 * kept in the activity itself and change while it runs.
 */
#include "Units/Activities/ASpeechActivity.h"

#include <cfloat>

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/ANamedAnimationSet.h"
#include "Helpers/ASimPersistData.h"
#include "Locale/ALocale.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Quests/AQuest.h"
#include "Quests/AQuestInstance.h"
#include "Quests/AQuestManager.h"
#include "Services/ASoundService.h"
#include "Services/ASpeechCameraService.h"
#include "Services/ASpeechDialogService.h"
#include "Services/AStateStackService.h"
#include "T2Locale/T2Locale.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Components/AUnitFacialComponent.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Core/AUnitType.h"
#include "Units/Core/AVisibleUnit.h"
#include "Units/Interaction/AConversationManager.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Vorlen/T2String16.h"
#include "World/AGopherShopPurchases.h"

using namespace Vorlen;

TDEFINE_CLASS(ASpeechActivity, AInteractionActivity, 0, 1)

namespace {

constexpr const char* kSpeechOwner = "ASpeechActivity";
// Size of the stack arrays that receive the units of a category; the same number has to be passed
// as the limit with each of them.
constexpr TINT32 kSpeechMaxUnits = 32;
// Bit of the cursor's flags: the first update has run.
constexpr TUINT32 kSpeechFirstUpdateDone = 0x1;
// Room for the line after its input tags are expanded; the finished text is bounded separately by
// TEXT_SIZE.
constexpr TINT32 kSpeechFormatSize = 1024;
// The locale ids of the titles of ranks 1 to 5.
constexpr TINT32 s_aiSpeechRankTitles[5] = {267, 268, 269, 270, 270};

// The text begins with the word.
TBOOL SpeechStartsWith(const TWCHAR* a_wszText, const char* a_szWord)
{
  // A text shorter than the word mismatches at its own terminator, so the loop does not read past
  // its end. This is a case-sensitive prefix test: "names" also begins with "name".
  for (; *a_szWord; a_szWord++, a_wszText++)
    if (*a_wszText != TWCHAR(*a_szWord)) return TFALSE;
  return TTRUE;
}

// Appends text to the line while it has room (the last place stays for the
// terminator).
struct SpeechLineWriter
{
  // Must point to at least TEXT_SIZE characters. The caller writes the terminator itself, at
  // pOut[iUsed].
  TWCHAR* pOut;
  // Both the number of characters written and the index of the next one; it stops at TEXT_SIZE -
  // 1.
  TINT32 iUsed;

  void Put(TWCHAR a_c)
  {
    if (iUsed < ASpeechActivityData::TEXT_SIZE - 1) pOut[iUsed++] = a_c;
  }
  void Put(const TWCHAR* a_wszText)
  {
    // A null text writes nothing, so the results of the name and locale lookups can be passed in
    // unchecked.
    for (; a_wszText && *a_wszText; a_wszText++) Put(*a_wszText);
  }
  void PutNumber(TINT32 a_iValue)
  {
    // The longest 32-bit value, -2147483648, takes 11 characters and a terminator, so 16 are
    // enough.
    TWCHAR wszNumber[16];
    T2String16::IntToString(a_iValue, wszNumber, 16, 10);
    Put(wszNumber);
  }
};

const TWCHAR* SpeechProfileName()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  return pProfiles ? static_cast<const TWCHAR*>(pProfiles->GetMainProfile()->GetName()) : TNULL;
}

const TWCHAR* SpeechTypeName(AUnit* a_pUnit)
{
  AUnitType* pType = a_pUnit ? a_pUnit->GetUnitType() : TNULL;
  return pType ? pType->GetDisplayName() : TNULL;
}

// The player's profile name for a player unit, else the type's name.
const TWCHAR* SpeechUnitName(AUnit* a_pUnit)
{
  if (!a_pUnit) return TNULL;
  return a_pUnit->IsA(&TGetClass(AUnitPlayer)) ? SpeechProfileName() : SpeechTypeName(a_pUnit);
}

// Ids outside the string table give null; that includes the -1 of an unfilled message slot.
const TWCHAR* SpeechLocaleString(TINT32 a_iId)
{
  T2Locale* pLocale = T2Locale::GetSingleton();
  if (!pLocale || a_iId < 0 || a_iId >= pLocale->GetNumStrings()) return TNULL;
  return pLocale->GetString(a_iId);
}

// The share of the gopher shop's items bought, in percent.
TINT32 SpeechCompletionPercent()
{
  return AGopherShopPurchases::GetCompletionPercent();
}

AUnitFacialComponent* SpeechFace(AUnit* a_pUnit)
{
  return a_pUnit ? a_pUnit->GetComponent<AUnitFacialComponent>() : TNULL;
}

// Attached to another animatable object.
TBOOL SpeechIsAttached(AUnit* a_pUnit)
{
  if (!a_pUnit || !a_pUnit->IsA(&TGetClass(AAnimatedUnit))) return TFALSE;
  AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject();
  return pObject && pObject->GetAttachedParent() != TNULL;
}

// The type check has to come before the cast; units that are not animated give null, which callers
// treat as having no animations.
AAnimatableObject* SpeechObject(AUnit* a_pUnit)
{
  return a_pUnit && a_pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject() : TNULL;
}

// A unit without steering counts as standing still, so it passes the speed test in PlayAnimation.
TFLOAT SpeechSpeed(AUnit* a_pUnit)
{
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  return pSteer ? pSteer->GetSpeed() : 0.0f;
}

// Without steering the result is the origin, not a failure, so callers cannot tell the two apart.
TVector4 SpeechPosition(AUnit* a_pUnit)
{
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  return pSteer ? pSteer->GetPositionRef() : TVector4(0.0f, 0.0f, 0.0f, 1.0f);
}

}  // namespace

ASpeechActivity::ASpeechActivity()
    : m_TalkAnim("talk_01"),
      m_ListenAnim("idle_lp"),
      m_iForcedMessage(-1),
      m_ui8Flags(SPEECH_BUBBLE_VISIBLE | SPEECH_BUBBLE_VISIBLE_FOR_PLAYER),
      m_ui8NumMessages(0),
      m_ui8CameraSetup(1),
      m_iSfx(-1),
      m_pPlayer(TNULL),
      m_pPlayerFacial(TNULL),
      m_IdleAux("idle_aux"),
      m_IdleLp("idle_lp"),
      m_WalkLp("walk_lp"),
      m_None("none")
{
  // -1 is not a valid locale id, so a slot left unfilled yields no text.
  for (TINT32& riMessage : m_aiMessages) riMessage = -1;
  m_eCategory = 0;
}

// Data

void ASpeechActivity::ParseKey(const char* a_szName, const PBPropertyValue* a_pValue)
{
  TBOOL bValue = TFALSE;
  TINT32 iValue = 0;
  if (AInteractionData::IsKey(a_szName, "message"))
  {
    // A fifth line has no place: it is ignored.
    if (AInteractionData::IsInt(a_pValue) && m_ui8NumMessages < MAX_MESSAGES) m_aiMessages[m_ui8NumMessages++] = a_pValue->GetInteger();
  }
  else if (AInteractionData::IsKey(a_szName, "talkanim"))
    AInteractionData::ReadPString(a_pValue, m_TalkAnim, kSpeechOwner, a_szName);
  else if (AInteractionData::IsKey(a_szName, "listenanim"))
    AInteractionData::ReadPString(a_pValue, m_ListenAnim, kSpeechOwner, a_szName);
  else if (AInteractionData::IsKey(a_szName, "bubblevisible") || AInteractionData::IsKey(a_szName, "bubblevisibleforplayer"))
  {
    // "bubblevisible" has 13 characters, so index 13 is its terminator, while in
    // "bubblevisibleforplayer" it is the 'f'. The index is valid because one of the two names has
    // already matched.
    const TUINT8 uiFlag = a_szName[13] ? SPEECH_BUBBLE_VISIBLE_FOR_PLAYER : SPEECH_BUBBLE_VISIBLE;
    // A value that cannot be read as a boolean leaves the flag as it was.
    if (AInteractionData::ReadBool(a_pValue, bValue, kSpeechOwner, a_szName)) m_ui8Flags = bValue ? (m_ui8Flags | uiFlag) : (m_ui8Flags & ~uiFlag);
  }
  else if (AInteractionData::IsKey(a_szName, "forcenoanim"))
  {
    // The key can only switch the flag on; a false value does not clear it.
    if (AInteractionData::ReadBool(a_pValue, bValue, kSpeechOwner, a_szName) && bValue) m_ui8Flags |= SPEECH_FORCE_NO_ANIM;
  }
  else if (AInteractionData::IsKey(a_szName, "camera"))
  {
    // The value is narrowed to 8 bits, so 0 to 255 are kept unchanged.
    if (AInteractionData::ReadInt(a_pValue, iValue, kSpeechOwner, a_szName)) m_ui8CameraSetup = TUINT8(iValue);
  }
  else if (AInteractionData::IsKey(a_szName, "sfx"))
  {
    if (!AInteractionData::IsInt(a_pValue)) return;
    m_iSfx = TINT16(a_pValue->GetInteger());
    // Update tests this flag and not m_iSfx, so a value that is not an integer leaves the line
    // without a sound.
    m_ui8Flags |= SPEECH_HAS_SFX;
  }
  // "forcevisible" and "speechtype" are known and change nothing.
}

// Each property goes through ParseKey first, then the base class reads the same block. With a null
// block the loop does not run, but the base is still called.
TBOOL ASpeechActivity::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
    ParseKey(AInteractionData::GetName(*pProperty), pProperty->GetValue());
  return AInteractionActivity::Parse(a_pBlock);
}

// Picks a message without showing it. With a_bRemember the index is kept for the next ShowMessage,
// so that the line handed out here is the one spoken. The text can be null on success, when the
// locale has no string for the id.
TBOOL ASpeechActivity::GetText(const TWCHAR** a_pwszOut, TBOOL a_bRemember)
{
  if (m_ui8NumMessages == 0) return TFALSE;
  ARandom* pRandom = ARandom::GetSingleton();
  const TINT32 iIndex = pRandom ? pRandom->m_oRandom.GetInt(m_ui8NumMessages) : 0;
  if (a_pwszOut) *a_pwszOut = SpeechLocaleString(m_aiMessages[iIndex]);
  if (a_bRemember) m_iForcedMessage = iIndex;
  return TTRUE;
}

// For category 0 the target is participant 1, if there are at least two participants; for other
// categories it is participant 0.
AUnit* ASpeechActivity::GetTargetUnit(AInteractionSequence* a_pSequence)
{
  if (!a_pSequence) return TNULL;
  if (m_eCategory != 0) return a_pSequence->GetParticipantUnit(0);
  return a_pSequence->GetNumParticipants() >= 2 ? a_pSequence->GetParticipantUnit(1) : TNULL;
}

// The size is checked before the cast, because the block belongs to the sequence. Callers must
// handle null: Update then finishes at once and ShowMessage shows nothing.
ASpeechActivityData* ASpeechActivity::GetData(AInteractionSequence* a_pSequence)
{
  if (!a_pSequence || a_pSequence->GetActivityDataSize() < TINT32(sizeof(ASpeechActivityData))) return TNULL;
  return static_cast<ASpeechActivityData*>(a_pSequence->GetActivityData());
}

// Animations

TBOOL ASpeechActivity::HasAnimation(AUnit* a_pUnit, const TPString8& a_rName)
{
  AAnimatableObject* pObject = SpeechObject(a_pUnit);
  if (!pObject) return TFALSE;
  TObjectRef<ANamedAnimationSet> oSet;
  pObject->GetAnimationInterface().GetAnimationSet(oSet);
  return oSet.Get() && oSet->GetNamedAnimation(a_rName) != TNULL;
}

// Prefers "idle_aux" and falls back to "idle_lp" without checking that the unit has it. The
// reference is to a member, so it stays valid as long as the activity.
const TPString8& ASpeechActivity::GetIdleAnimation(AUnit* a_pUnit) const
{
  return HasAnimation(a_pUnit, m_IdleAux) ? m_IdleAux : m_IdleLp;
}

// Returns whether the animation is playing or queued afterwards. Without a_bForce a unit moving at
// 0.1 or faster is left alone, so its walk is not interrupted.
TBOOL ASpeechActivity::PlayAnimation(AUnit* a_pUnit, const TPString8& a_rName, TBOOL a_bForce)
{
  AAnimatableObject* pObject = SpeechObject(a_pUnit);
  if (!a_bForce && !(pObject && SpeechSpeed(a_pUnit) < 0.1f)) return TFALSE;
  // Also guards the lines below: HasAnimation is false for a unit without an animatable object, so
  // pObject is not null after it.
  if (!HasAnimation(a_pUnit, a_rName)) return TFALSE;
  // Counts as success without queuing again; the idle requests repeated on successive updates
  // would otherwise pile up in the queue.
  if (pObject->GetAnimationInterface().IsAnimationPlaying(a_rName, TFALSE) || pObject->IsAnimationQueued(a_rName)) return TTRUE;
  return pObject->QueueAnimation(a_rName) || pObject->IsAnimationQueued(a_rName);
}

void ASpeechActivity::PlayListenIdle(AUnit* a_pUnit)
{
  if (!(m_ui8Flags & SPEECH_FORCE_NO_ANIM)) PlayAnimation(a_pUnit, GetIdleAnimation(a_pUnit), TTRUE);
}

// Drops the height and scales the rest to length 1: (3, 5, 4) becomes (0.6, 0, 0.8).
void ASpeechActivity::FlattenDirection(TVector4& a_rDirection)
{
  a_rDirection.y = 0.0f;
  const TFLOAT fLengthSq = a_rDirection.x * a_rDirection.x + a_rDirection.z * a_rDirection.z;
  // A direction straight up or down has no ground part; it becomes +z, which avoids a division by
  // zero.
  if (fLengthSq <= 0.0f)
  {
    a_rDirection.x = 0.0f;
    a_rDirection.z = 1.0f;
    return;
  }
  const TFLOAT fLength = TMath::Sqrt(fLengthSq);
  a_rDirection.x /= fLength;
  a_rDirection.z /= fLength;
}

// Compares unit ids, which match the speaker's id that ShowMessage hands to the camera.
TBOOL ASpeechActivity::IsSpeechCameraOnParticipant(AInteractionSequence* a_pSequence)
{
  ASpeechCameraService& rCamera = ASpeechCameraService::Get();
  if (!a_pSequence || !rCamera.IsCurrent()) return TFALSE;
  const TINT32 iShown = rCamera.GetShownUnitId();
  AUnit* apUnits[kSpeechMaxUnits];
  const TINT32 iCount = a_pSequence->GetCategoryUnits(AInteractionSequence::CATEGORY_ALL, apUnits, kSpeechMaxUnits);
  for (TINT32 i = 0; i < iCount; i++)
    if (apUnits[i]->GetId() == iShown) return TTRUE;
  return TFALSE;
}

// The run

TINT32 ASpeechActivity::Start(AInteractionSequence* a_pSequence)
{
  // No aiming while a line is spoken.
  AScreenRequest oArrows(AScreenRequest::KIND_TARGET_ARROWS);
  oArrows.bFlag = TFALSE;
  AStateStackService::Get().Request(oArrows);
  if (ASpeechActivityData* pData = GetData(a_pSequence))
  {
    // Clears what an earlier run left in the block; a leftover m_bDone would make Update skip the
    // end of the line.
    pData->m_iMessageIndex = -1;
    pData->m_iDialogId = -1;
    pData->m_bDone = TFALSE;
    pData->m_bSkipped = TFALSE;
    pData->m_wszSpeakerName[0] = 0;
    pData->m_wszText[0] = 0;
  }
  // Looked up anew for each run, so no pointer from an earlier sequence is used. If several player
  // units take part, the last one found is kept.
  m_pPlayer = TNULL;
  m_pPlayerFacial = TNULL;
  AUnit* apUnits[kSpeechMaxUnits];
  const TINT32 iCount = a_pSequence ? a_pSequence->GetCategoryUnits(AInteractionSequence::CATEGORY_ALL, apUnits, kSpeechMaxUnits) : 0;
  for (TINT32 i = 0; i < iCount; i++)
    if (apUnits[i]->IsA(&TGetClass(AUnitPlayer)))
    {
      m_pPlayer = apUnits[i];
      m_pPlayerFacial = static_cast<AUnitFacialComponent*>(apUnits[i]->GetComponentExact(&TGetClass(AUnitFacialComponent)));
    }
  // Start has nothing to wait for; the line itself is shown by the first Update.
  return RESULT_FINISHED;
}

void ASpeechActivity::StartListeners(AInteractionSequence* a_pSequence, AUnit* a_pLookTarget, const TVector4& a_rSpeakerHead,
                                     const TVector4& a_rSpeakerHeadWorld)
{
  // When the whole sequence speaks, nobody is left to listen.
  if (m_eCategory == AInteractionSequence::CATEGORY_ALL) return;
  for (TINT32 iCategory = 0; iCategory <= AInteractionSequence::CATEGORY_AUXILIARY; iCategory++)
  {
    if (iCategory == m_eCategory) continue;
    AUnit* apUnits[kSpeechMaxUnits];
    const TINT32 iCount = a_pSequence->GetCategoryUnits(iCategory, apUnits, kSpeechMaxUnits);
    for (TINT32 i = 0; i < iCount; i++)
    {
      AUnit* pListener = apUnits[i];
      // Settles the animation for this listener. The two idle names are swapped according to what
      // the unit has, while another configured name is kept for units other than the player. The
      // choice stays in the member, so it is the starting point for the next listener and is read
      // again by AreParticipantsSettled.
      if (pListener->IsPlayer())
        m_ListenAnim = m_IdleLp;
      else if (m_ListenAnim == m_IdleLp && HasAnimation(pListener, m_IdleAux))
        m_ListenAnim = m_IdleAux;
      else if (m_ListenAnim == m_IdleAux && !HasAnimation(pListener, m_IdleAux))
        m_ListenAnim = m_IdleLp;
      // Not forced, so a listener still walking keeps its movement.
      PlayAnimation(pListener, m_ListenAnim, TFALSE);

      AUnitFacialComponent* pFace = SpeechFace(pListener);
      if (!pFace || !pListener->IsA(&TGetClass(AAnimatedUnit)) || SpeechIsAttached(pListener)) continue;
      // There is no target when the speaker is missing, its head was not found or animations are
      // switched off; a look from before is then ended.
      if (!a_pLookTarget)
      {
        pFace->StopLook();
        continue;
      }
      if (pListener == a_pLookTarget) continue;
      TVector4 vHead;
      TVector4 vDirection = a_rSpeakerHeadWorld;
      const TVector4 vPosition = SpeechPosition(pListener);
      // The head position is an offset from the unit's position, so both are subtracted. With a
      // listener at the origin, its head at (0, 1.7, 0) and the speaker's head at (0, 1.7, 4), the
      // direction is (0, 0, 4), flattened to (0, 0, 1).
      if (AUnitFacialComponent::GetHeadPosition(pListener, vHead))
        vDirection = TVector4(vDirection.x - vPosition.x - vHead.x, vDirection.y - vPosition.y - vHead.y, vDirection.z - vPosition.z - vHead.z, 1.0f);
      else
      {
        // Without a head to measure from, the direction runs between the two unit positions.
        const TVector4 vSpeaker = SpeechPosition(a_pLookTarget);
        vDirection = TVector4(vSpeaker.x - vPosition.x, vSpeaker.y - vPosition.y, vSpeaker.z - vPosition.z, 1.0f);
      }
      FlattenDirection(vDirection);
      ASteer* pSteer = pListener->GetSteer();
      // A listener without steering has no facing; 0 fails the test below, so it does not look.
      const TFLOAT fDot = pSteer ? TVector4::DotProduct3(pSteer->GetFacingRef(), vDirection) : 0.0f;
      AAnimatableObject* pSpeakerObject = SpeechObject(a_pLookTarget);
      const TBOOL bSpeakerOnListener = pSpeakerObject && pSpeakerObject->GetAttachedParent() == SpeechObject(pListener);
      // 0.7071 is the cosine of 45 degrees, so with a facing of length 1 the listener looks only
      // at a speaker within 45 degrees of straight ahead. A speaker attached to this listener is
      // left out.
      if (fDot > 0.70710677f && !bSpeakerOnListener) pFace->LookAtUnit(a_pLookTarget, a_rSpeakerHead, -1.0f);
    }
  }
}

// Returns both sides to rest and closes the dialog. It has to run once per line; setting m_bDone
// at the end is what keeps Update from calling it again.
void ASpeechActivity::EndLine(AInteractionSequence* a_pSequence, ASpeechActivityData& a_rData, TFLOAT a_fMaxDistSq)
{
  AUnit* apUnits[kSpeechMaxUnits];
  TINT32 iCount = a_pSequence->GetCategoryUnits(m_eCategory, apUnits, kSpeechMaxUnits);
  for (TINT32 i = 0; i < iCount; i++) PlayListenIdle(apUnits[i]);
  // With CATEGORY_ALL the loop above has already handled the units, so this one is skipped.
  for (TINT32 iCategory = 0; m_eCategory != AInteractionSequence::CATEGORY_ALL && iCategory <= AInteractionSequence::CATEGORY_AUXILIARY; iCategory++)
  {
    if (iCategory == m_eCategory) continue;
    iCount = a_pSequence->GetCategoryUnits(iCategory, apUnits, kSpeechMaxUnits);
    for (TINT32 i = 0; i < iCount; i++)
    {
      // Below FLT_MAX each listener goes to idle; at that limit only those standing still do, and
      // moving ones get the walk loop.
      const TBOOL bIdle = a_fMaxDistSq < FLT_MAX || SpeechSpeed(apUnits[i]) <= 0.001f;
      PlayAnimation(apUnits[i], bIdle ? GetIdleAnimation(apUnits[i]) : m_WalkLp, TTRUE);
    }
  }
  if (ASpeechDialogService* pDialogs = &ASpeechDialogService::Get()) pDialogs->EndSpeech(a_rData.m_iDialogId);
  a_rData.m_bDone = TTRUE;
}

// Tells whether the units have left their talk and listen animations. It is called again on each
// update after the line ends and repeats the idle request each time, so a unit that could not
// change earlier gets another chance.
TBOOL ASpeechActivity::AreParticipantsSettled(AInteractionSequence* a_pSequence)
{
  const TBOOL bNoAnim = (m_ui8Flags & SPEECH_FORCE_NO_ANIM) != 0;
  AUnit* pSpeaker = a_pSequence->GetCategoryUnit(m_eCategory);
  TBOOL bSettled = TTRUE;
  AUnit* apUnits[kSpeechMaxUnits];
  const TINT32 iCount = a_pSequence->GetCategoryUnits(AInteractionSequence::CATEGORY_ALL, apUnits, kSpeechMaxUnits);
  for (TINT32 i = 0; i < iCount; i++)
  {
    AUnit* pUnit = apUnits[i];
    const TBOOL bTalker = pUnit == pSpeaker;
    // A talk animation of "none" exempts the speaker, and with CATEGORY_ALL everyone, since there
    // was no animation to leave.
    if (!(m_TalkAnim != m_None || (!bTalker && m_eCategory != AInteractionSequence::CATEGORY_ALL))) continue;
    // In the same way a listen animation of "none" exempts those who are not the speaker.
    if (!(m_ListenAnim != m_None || bTalker)) continue;
    const TPString8& rIdle = GetIdleAnimation(pUnit);
    if (!bNoAnim) PlayAnimation(pUnit, rIdle, TTRUE);
    AAnimatableObject* pObject = SpeechObject(pUnit);
    // A unit without the idle animation cannot be waited for and counts as settled. HasAnimation
    // comes first because it also proves that pObject is not null.
    if (!HasAnimation(pUnit, rIdle) || pObject->IsAnimationPlaying(rIdle, 1.0f)) continue;
    // For a unit not yet in its idle, the walk loop is accepted as settled too. A unit that has no
    // walk loop holds up the end only while it stands still.
    if (!HasAnimation(pUnit, m_WalkLp))
    {
      if (SpeechSpeed(pUnit) <= 0.001f) bSettled = TFALSE;
    }
    else if (!pObject->IsAnimationPlaying(m_WalkLp, 0.0f))
      bSettled = TFALSE;
  }
  // With animations switched off no idle was requested, so waiting for one could last forever.
  return bNoAnim || bSettled;
}

TINT32 ASpeechActivity::Update(AInteractionSequence* a_pSequence)
{
  // Without this flag the activity ends at once, whoever the speaker is: no text, no sound and no
  // animation.
  if (!(m_ui8Flags & SPEECH_BUBBLE_VISIBLE_FOR_PLAYER)) return RESULT_FINISHED;
  ASpeechActivityData* pData = GetData(a_pSequence);
  if (!pData) return RESULT_FINISHED;
  TVector4 vPlayerHead(0.0f, 0.0f, 0.0f, 1.0f);
  if (m_pPlayer) AUnitFacialComponent::GetHeadPosition(m_pPlayer, vPlayerHead);
  // The sequence's id doubles as the dialog id; EndLine and SkipSpeech read it from the block to
  // close the same speech.
  pData->m_iDialogId = a_pSequence->GetId();
  const TBOOL bNoAnim = (m_ui8Flags & SPEECH_FORCE_NO_ANIM) != 0;

  // The first-update flag has to be set in the sequence's own cursor, which is handed out as
  // const.
  AInteractionActivityCursor& rCursor = const_cast<AInteractionActivityCursor&>(a_pSequence->GetCursor());
  if (!(rCursor.m_uiFlags & kSpeechFirstUpdateDone))
  {
    pData->m_iMessageIndex = -1;
    AUnit* pLookTarget = TNULL;
    TVector4 vSpeakerHead(0.0f, 0.0f, 0.0f, 1.0f);
    TVector4 vSpeakerHeadWorld(0.0f, 0.0f, 0.0f, 1.0f);
    AUnit* apSpeaker[1];
    AUnit* pSpeaker = a_pSequence->GetCategoryUnits(m_eCategory, apSpeaker, 1) == 1 ? apSpeaker[0] : TNULL;
    if (pSpeaker)
    {
      // The player's flag is known to be set here, so a player's bubble is visible; for other
      // speakers SPEECH_BUBBLE_VISIBLE decides. A hidden line is still sent to the dialog service,
      // marked as hidden.
      const TBOOL bVisible = (m_ui8Flags & (pSpeaker->IsPlayer() ? SPEECH_BUBBLE_VISIBLE_FOR_PLAYER : SPEECH_BUBBLE_VISIBLE)) != 0;
      AUnitFacialComponent* pFace = SpeechFace(pSpeaker);
      if (!bNoAnim)
      {
        PlayAnimation(pSpeaker, m_TalkAnim, TFALSE);
        if (pFace && pSpeaker->IsA(&TGetClass(AVisibleUnit)))
        {
          if (pSpeaker != m_pPlayer && m_pPlayer && !SpeechIsAttached(pSpeaker)) pFace->LookAtUnit(m_pPlayer, vPlayerHead, -1.0f);
          if (AUnitFacialComponent::GetHeadPosition(pSpeaker, vSpeakerHead))
          {
            // Set only once the head is found, because listeners aim at that point; otherwise
            // StartListeners ends their looks.
            pLookTarget = pSpeaker;
            const TVector4 vPosition = SpeechPosition(pSpeaker);
            vSpeakerHeadWorld = TVector4(vPosition.x + vSpeakerHead.x, vPosition.y + vSpeakerHead.y, vPosition.z + vSpeakerHead.z, 1.0f);
          }
        }
      }
      // -1 means nothing was shown, and the end test below then closes the line in this same
      // update.
      pData->m_iMessageIndex = ShowMessage(a_pSequence, pSpeaker, pData->m_iDialogId, bVisible);
    }
    StartListeners(a_pSequence, pLookTarget, vSpeakerHead, vSpeakerHeadWorld);
    if (m_ui8Flags & SPEECH_HAS_SFX) ASoundService::Get().PlayVoiceOverCue(m_iSfx, 0);
    rCursor.m_uiFlags |= kSpeechFirstUpdateDone;
  }

  // Largest squared ground distance of a listener from participant 0: an offset of 3 in x and 4 in
  // z gives 25. It is compared only with FLT_MAX, so ordinary distances do not end the line.
  TFLOAT fMaxDistSq = 0.0f;
  const TVector4 vAnchor = SpeechPosition(a_pSequence->GetParticipantUnit(0));
  for (TINT32 iCategory = 0; iCategory <= AInteractionSequence::CATEGORY_AUXILIARY; iCategory++)
  {
    if (iCategory == m_eCategory) continue;
    AUnit* apUnits[kSpeechMaxUnits];
    const TINT32 iCount = a_pSequence->GetCategoryUnits(iCategory, apUnits, kSpeechMaxUnits);
    for (TINT32 i = 0; i < iCount; i++)
    {
      const TVector4 vPosition = SpeechPosition(apUnits[i]);
      const TFLOAT fX = vPosition.x - vAnchor.x;
      const TFLOAT fZ = vPosition.z - vAnchor.z;
      if (fX * fX + fZ * fZ > fMaxDistSq) fMaxDistSq = fX * fX + fZ * fZ;
    }
  }

  const TBOOL bCameraOn = IsSpeechCameraOnParticipant(a_pSequence);
  ASpeechDialogService* pDialogs = &ASpeechDialogService::Get();
  // Once the text is done the speaker stops talking, though the line itself stays open while the
  // camera is on a participant.
  if (bCameraOn && (!pDialogs || pDialogs->IsSpeechDone(pData->m_iDialogId)))
    if (AUnit* pSpeaker = a_pSequence->GetCategoryUnit(m_eCategory)) PlayAnimation(pSpeaker, GetIdleAnimation(pSpeaker), TTRUE);

  const TFLOAT fTime = rCursor.m_fActivityTime;
  // Ends the line on a skip, when no message was shown, when LINE_TIME has passed, or at the
  // distance limit. The time counts only while the speech camera is not on a participant; with the
  // camera on, the line waits for the skip.
  if (!pData->m_bDone && (pData->m_bSkipped || pData->m_iMessageIndex < 0 || (!bCameraOn && fTime >= LINE_TIME) ||
                          (fMaxDistSq >= FLT_MAX && fTime > 0.01f)))
    EndLine(a_pSequence, *pData, fMaxDistSq);
  if (!pData->m_bDone) return RESULT_RUNNING;
  // EndLine may have run just now, so the idles often need further updates to take over.
  if (!AreParticipantsSettled(a_pSequence)) return RESULT_RUNNING;
  ASoundService::Get().StopVoiceOver();
  return RESULT_FINISHED;
}

// The line

TINT32 ASpeechActivity::ShowMessage(AInteractionSequence* a_pSequence, AUnit* a_pSpeaker, TINT32 a_iDialogId, TBOOL a_bVisible)
{
  // -1 tells Update that there is no line to wait for.
  if (!a_pSpeaker || !a_pSpeaker->IsA(&TGetClass(AVisibleUnit)) || m_ui8NumMessages == 0) return -1;
  ASpeechActivityData* pData = GetData(a_pSequence);
  if (!pData) return -1;
  ARandom* pRandom = ARandom::GetSingleton();
  TINT32 iIndex = pRandom ? pRandom->m_oRandom.GetInt(m_ui8NumMessages) : 0;
  // The index remembered by GetText replaces the random one and is used once. An index beyond the
  // message count falls back to the random choice.
  if (m_iForcedMessage >= 0)
  {
    iIndex = m_iForcedMessage < m_ui8NumMessages ? m_iForcedMessage : iIndex;
    m_iForcedMessage = -1;
  }
  // The result points into the run data of the sequence, not to a local buffer.
  const TWCHAR* wszText = FormatMessage(a_pSequence, iIndex);

  static const TWCHAR* const s_awszPlaceholders[] = {u"Auto-complete my quest?", u"Commencement Dialogue.", u"Intermediate Dialogue."};
  // Static, so the text outlives this call; the next quest line of any speech activity overwrites
  // it.
  static TWCHAR s_wszQuestLine[ASpeechActivityData::TEXT_SIZE];
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  for (const TWCHAR* wszPlaceholder : s_awszPlaceholders)
  {
    // The whole formatted line must equal the placeholder; a line that merely contains it is shown
    // unchanged.
    if (!pQuests || T2String16::Compare(wszText, wszPlaceholder) != 0) continue;
    AUnit* pOwner = GetUnit(a_pSequence);
    const AQuest* pQuest = TNULL;
    for (TINT32 i = 0; i < pQuests->GetNumAssignedQuests(); i++)
    {
      AQuestInstance* pInstance = pQuests->GetAssignedQuest(i);
      // The loop does not stop at a match, so of several quests given by this unit the last
      // assigned one is named.
      if (pInstance && pOwner && pInstance->GetGiverUnit() == pOwner && pInstance->GetQuest()) pQuest = pInstance->GetQuest();
    }
    // Without a quest from this unit the placeholder text is shown as it is.
    if (!pQuest) break;
    TWCHAR wszQuest[ASpeechActivityData::TEXT_SIZE];
    const char* szQuest = pQuest->GetName().GetCString();
    TINT32 n = 0;
    // The unsigned cast keeps characters above 127 from being sign-extended: 0xE9 becomes 0x00E9,
    // not 0xFFE9. The bound leaves a place for the terminator.
    for (; szQuest && szQuest[n] && n < ASpeechActivityData::TEXT_SIZE - 1; n++) wszQuest[n] = TWCHAR(TUINT8(szQuest[n]));
    wszQuest[n] = 0;
    // A line too long for the buffer keeps what fits.
    if (T2String16::Format(s_wszQuestLine, ASpeechActivityData::TEXT_SIZE, u"%s (%s)", wszText, wszQuest) < 0)
      s_wszQuestLine[ASpeechActivityData::TEXT_SIZE - 1] = 0;
    wszText = s_wszQuestLine;
    break;
  }

  const TWCHAR* wszName = a_pSpeaker->IsPlayer() ? SpeechProfileName() : SpeechTypeName(a_pSpeaker);
  // Emptied first because the name can be null, and the upper-case step needs a terminated string
  // in either case.
  pData->m_wszSpeakerName[0] = 0;
  if (wszName) T2String16::CopySafe(pData->m_wszSpeakerName, wszName, ASpeechActivityData::NAME_SIZE);
  T2String16::ToUpperCase(pData->m_wszSpeakerName);

  if (ASpeechDialogService* pDialogs = &ASpeechDialogService::Get())
    pDialogs->ShowSpeech(pData->m_wszSpeakerName, wszText, a_pSpeaker, a_iDialogId, !a_bVisible);
  ASpeechCameraService::Get().SetShot(-1, m_ui8CameraSetup, a_pSpeaker->GetId(), TTRUE);
  return iIndex;
}

// Builds the text in the run data. A placeholder is '%', a unit, one separator character and a
// word: in "Hi %s.name!" the 's' picks participant 1, the '.' is skipped and the unit's name is
// written, followed by "!".
const TWCHAR* ASpeechActivity::FormatMessage(AInteractionSequence* a_pSequence, TINT32 a_iIndex)
{
  ASpeechActivityData* pData = GetData(a_pSequence);
  // An empty string and not null, because the caller compares the result with the placeholders.
  if (!pData) return u"";
  TWCHAR wszBuffer[kSpeechFormatSize];
  wszBuffer[0] = 0;
  // An index out of range becomes -1, which has no locale string, so the line comes out empty.
  const TINT32 iId = a_iIndex >= 0 && a_iIndex < m_ui8NumMessages ? m_aiMessages[a_iIndex] : -1;
  if (const TWCHAR* wszLine = SpeechLocaleString(iId)) ALocale::FormatInputTags(wszBuffer, kSpeechFormatSize, wszLine);
  wszBuffer[kSpeechFormatSize - 1] = 0;

  SpeechLineWriter oOut = {pData->m_wszText, 0};
  for (const TWCHAR* p = wszBuffer; *p;)
  {
    if (*p != u'%')
    {
      oOut.Put(*p++);
      continue;
    }
    // A '%' that ends the line ends it there.
    if (!*++p) break;
    AUnit* pUnit = TNULL;
    // Tested before the single letters, since "player" also begins with 'p' and would be taken for
    // participant 0.
    if (SpeechStartsWith(p, "player"))
    {
      APlayerManager* pPlayers = APlayerManager::GetSingleton();
      pUnit = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
      p += 6;
    }
    else if (*p == u'a' || *p == u's' || *p == u'p')
    {
      // 'a' is participant 2, 's' is 1 and 'p' is 0.
      const TINT32 iParticipant = *p == u'a' ? 2 : (*p == u's' ? 1 : 0);
      pUnit = a_pSequence->GetParticipantUnit(iParticipant);
      p++;
    }
    // The separator.
    if (!*p) break;
    // The character is not checked, so anything can separate unit and word. An unknown word after
    // it is copied as ordinary text: "%s.foo" writes "foo".
    p++;
    if (SpeechStartsWith(p, "name"))
    {
      oOut.Put(SpeechUnitName(pUnit));
      p += 4;
    }
    else if (SpeechStartsWith(p, "species"))
    {
      oOut.Put(SpeechTypeName(pUnit));
      p += 7;
    }
    else if (SpeechStartsWith(p, "nbpc"))
    {
      // This word and "rank" ignore the unit but still need a separator before them, as in
      // "%.nbpc".
      oOut.PutNumber(SpeechCompletionPercent());
      p += 4;
    }
    else if (SpeechStartsWith(p, "rank"))
    {
      ASimPersistData* pPersist = ASimPersistData::GetSingleton();
      const TINT32 iRank = pPersist ? pPersist->GetChampionRank() : 0;
      // The title follows the number directly, with no space added here. Without persistent data
      // the rank is 0 and "0" is written.
      oOut.PutNumber(iRank);
      // A rank without a title is written as the number alone.
      if (iRank >= 1 && iRank <= 5) oOut.Put(SpeechLocaleString(s_aiSpeechRankTitles[iRank - 1]));
      p += 4;
    }
  }
  // The writer stops at TEXT_SIZE - 1, so the terminator always fits.
  oOut.pOut[oOut.iUsed] = 0;
  return pData->m_wszText;
}

// The player's skip

TBOOL ASpeechActivity::SkipSpeech(AInteractionSequence* a_pSequence)
{
  ASpeechActivityData* pData = GetData(a_pSequence);
  if (!pData) return TFALSE;
  ASpeechDialogService* pDialogs = &ASpeechDialogService::Get();
  // When AdvanceSpeech returns false the line is not ended yet, but the skip still counts as
  // handled.
  if (pDialogs && !pDialogs->AdvanceSpeech(pData->m_iDialogId)) return TTRUE;
  // Only a mark: the next Update sees it and runs EndLine, which brings the units back to idle.
  pData->m_bSkipped = TTRUE;
  if (AConversationManager* pConversations = AConversationManager::GetSingleton()) pConversations->EndConversation(pData->m_iDialogId);
  if (pDialogs) pDialogs->EndSpeech(pData->m_iDialogId);
  return TTRUE;
}
