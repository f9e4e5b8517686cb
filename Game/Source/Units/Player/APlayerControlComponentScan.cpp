// The context-sensitive half of the player control component: the scan of
// what lies in front of the player five times a second, the prompt it
// shows, and what "Interact" does. The scan asks the interaction manager to
// assign each interaction for real, reads the assigned interaction's text
// and releases that trial sequence (a probe) at once.
#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Helpers/AGateManager.h"
#include "Helpers/AHintManager.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/ATreeManager.h"
#include "Helpers/ATreasureManager.h"
#include "Locale/ALocale.h"
#include "Quests/AQuest.h"
#include "Quests/AQuestManager.h"
#include "Locale/ALocaleManager.h"
#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Services/AGameMode.h"
#include "Services/AHudService.h"
#include "Services/AStateStackService.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/ACarryableUnitHelper.h"
#include "Units/Core/ACharacterUnit.h"
#include "Units/Interaction/AConversationManager.h"
#include "Units/Interaction/AConversationRules.h"
#include "Units/Interaction/AInteraction.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Components/AInventoryItem.h"
#include "Units/Core/AObjectTraits.h"
#include "Units/Player/APlayerControlComponent.h"
#include "Units/Activities/AQuestActivity.h"
#include "Units/Activities/ASpeechActivity.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitHash.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Core/AUnitType.h"
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

namespace {

// UpdateScan adds up frame times until they reach this many seconds; at 60 frames a second a scan
// falls on about every twelfth frame.
constexpr TFLOAT kScanInterval = 0.2f;
// Serves twice in FindTarget: as the radius of the unit query and, squared to 6.25, as the
// distance that the first candidate has to beat.
constexpr TFLOAT kTargetRange = 2.5f;

// Locale text ids. The speech, harvest, talk, object and bike texts go through FormatPrompt, which
// puts a screen name in; the flower, tree, leak, milkweed and no-key texts are shown as they are
// stored.
constexpr TINT32 TEXT_FLOWER_ITEM = 169;
constexpr TINT32 TEXT_ADVANCE_SPEECH = 190;
constexpr TINT32 TEXT_HARVEST_TREE = 191;
constexpr TINT32 TEXT_HARVEST = 192;
constexpr TINT32 TEXT_TALK = 193;
constexpr TINT32 TEXT_OBJECT = 194;
constexpr TINT32 TEXT_LEAK = 197;
constexpr TINT32 TEXT_BIKE = 203;
constexpr TINT32 TEXT_MILKWEED = 347;
constexpr TINT32 TEXT_BIKE_NO_KEY = 3349;

// Pairs of a unit type's display-name id and a complete prompt for it, so display name 370 shows
// text 798. A type without a row falls back to TEXT_OBJECT with its name put in.
constexpr TINT32 s_aiObjectPrompts[][2] = {{370, 798}, {387, 800}, {390, 802}, {391, 804}, {376, 806}, {378, 808},
                                            {389, 810}, {372, 812}, {373, 814}, {384, 816}, {388, 818}, {393, 820}};

// The harvest prompts: a regrowth type's screen-name text id, then its
// prompt.
constexpr TINT32 s_aiHarvestPrompts[][2] = {{419, 822}, {420, 824}, {421, 826}, {422, 828}, {423, 830}, {425, 832}, {426, 834}, {428, 836},
                                             {433, 838}, {436, 840}, {440, 842}, {429, 824}, {427, 828}, {435, 828}, {437, 828}, {438, 828}};

// Several names may share one prompt: 422, 427, 435, 437 and 438 all give 828. The result is -1
// when no row matches, and callers test for >= 0 before they use it as a text id.
TINT32 FindHarvestPrompt(TINT32 a_iScreenNameId)
{
  for (const auto& rRow : s_aiHarvestPrompts)
    if (rRow[0] == a_iScreenNameId) return rRow[1];
  return -1;
}

// The story is at the act and tier of the quest of that name.
TBOOL IsAtQuestTier(AQuestManager* a_pQuests, const char* a_szQuest)
{
  // The order of the tests matters: FindQuestTier has to fill in both numbers before they are
  // compared with the current act and tier. A quest that is not found ends the test at once.
  TINT32 iAct = -1, iTier = -1;
  return a_pQuests->FindQuestTier(a_szQuest, &iAct, &iTier) && iAct == a_pQuests->GetAct() && iTier == a_pQuests->GetTier();
}

TINT32 FindObjectPrompt(TINT32 a_iScreenNameId)
{
  for (const auto& rRow : s_aiObjectPrompts)
    if (rRow[0] == a_iScreenNameId) return rRow[1];
  return -1;
}

// Gives null for no unit and for a unit that is not an AAnimatedUnit, so the cast happens only
// after the class check and callers need no test of their own.
AUnit* PlayerControlComponentScanAttachedAtHand(AUnit* a_pUnit)
{
  static const TPString8 s_oLocator("cb_rlocator");
  return a_pUnit && a_pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(a_pUnit)->GetAttachedUnit(s_oLocator, -1) : TNULL;
}

// Passes null through, which lets callers chain it onto a target or speaker that may be unset.
AInteractionComponent* InteractionOf(AUnit* a_pUnit)
{
  return a_pUnit ? a_pUnit->GetComponent<AInteractionComponent>() : TNULL;
}

// Whether the unit may be given an interaction now.
TBOOL CanTakeInteraction(AUnit* a_pUnit)
{
  return AInteractionComponent::IsUnitAvailable(a_pUnit, TTRUE);
}

const TWCHAR* ScreenName(AUnit* a_pUnit)
{
  AUnitType* pType = a_pUnit ? a_pUnit->GetUnitType() : TNULL;
  // Without a unit or a type the name is an empty string, so a prompt is still formed, with
  // nothing in the place of the name.
  return pType ? pType->GetDisplayName() : u"";
}

TBOOL PlayerControlComponentScanIsBarnExplore()
{
  return AGameMode::IsBarnExploreMiniGame();
}

}  // namespace

// Prompts

const TWCHAR* APlayerControlComponent::GetInteractionText(AInteraction* a_pInteraction)
{
  // A HUD text id of -1 means that the interaction has no prompt of its own; null is returned
  // then, as it is for no interaction.
  const TINT32 iText = a_pInteraction ? a_pInteraction->GetHudText() : -1;
  return iText == -1 ? TNULL : ALocaleManager::FindString(iText);
}

const TWCHAR* APlayerControlComponent::FormatPrompt(TINT32 a_iTextId, const TWCHAR* a_wszName)
{
  // Looking the text up first turns a missing text into null, which the callers read as "no
  // prompt", and leaves the buffer untouched.
  if (!ALocaleManager::FindString(a_iTextId)) return TNULL;
  // FormatPrompt and CopyPrompt write into the same member buffer and return a pointer to it. The
  // next call of either one therefore changes the text behind a pointer returned earlier; use the
  // result before formatting another prompt.
  ALocale::FormatTags(m_aPromptBuffer, PROMPT_CAPACITY, a_iTextId, PPropertyValue(a_wszName ? a_wszName : u""));
  return m_aPromptBuffer;
}

const TWCHAR* APlayerControlComponent::CopyPrompt(TINT32 a_iTextId)
{
  const TWCHAR* wszText = ALocaleManager::FindString(a_iTextId);
  if (!wszText) return TNULL;
  TINT32 i = 0;
  // Stops after 127 characters at the latest, so the last of the 128 elements is free for the
  // terminating zero; longer text is cut off.
  for (; i < PROMPT_CAPACITY - 1 && wszText[i]; i++) m_aPromptBuffer[i] = wszText[i];
  m_aPromptBuffer[i] = 0;
  return m_aPromptBuffer;
}

void APlayerControlComponent::ShowPrompt(const TWCHAR* a_wszText)
{
  AHudService::Get().ShowInteractionPrompt(a_wszText);
}

// Probes

TBOOL APlayerControlComponent::ReleaseSequenceRef(AInteractionSequence*& a_rpSequence)
{
  // The pointer is taken by reference so that the caller's own variable is cleared. A null pointer
  // counts as already released.
  if (!a_rpSequence) return TTRUE;
  if (a_rpSequence->IsSuspended())
  {
    // A sequence that was asked to stop is ended through the manager. If there is no manager, the
    // pointer is still cleared.
    if (AInteractionManager* pManager = AInteractionManager::GetSingleton()) pManager->FinishSequence(a_rpSequence, TFALSE);
    a_rpSequence = TNULL;
    return TTRUE;
  }
  // A sequence that has an interaction and has not ended is still playing: it stays in the
  // caller's pointer and the caller gets false.
  if (a_rpSequence->GetInteraction() && !a_rpSequence->IsEnded()) return TFALSE;
  a_rpSequence = TNULL;
  return TTRUE;
}

void APlayerControlComponent::Probe(AInteractionSequence* a_pSequence)
{
  // A null offer also lands here: it clears m_pProbe but leaves m_pPrompt alone. ScanContext
  // relies on this when it passes several offers in a row, where a refused one must not wipe the
  // prompt of an earlier one.
  m_pProbe = a_pSequence;
  if (!m_pProbe) return;
  // The text has to be read before ReleaseProbe, which clears m_pProbe. An interaction without a
  // HUD text sets the prompt to null here, so callers that want another text assign it after
  // Probe.
  m_pPrompt = GetInteractionText(m_pProbe->GetInteraction());
  // ReleaseSequenceRef finishes a sequence only when it is suspended. Without this flag the trial
  // interaction, which was really assigned, would stay assigned and go on playing.
  m_pProbe->SetFlags(m_pProbe->GetFlags() | AInteractionSequence::FLAG_SUSPENDED);
  ReleaseProbe();
}

void APlayerControlComponent::UpdateScan(TFLOAT a_fDeltaTime)
{
  m_fScanTimer += a_fDeltaTime;
  // A change of area triggers a scan without waiting for the interval. ScanContext copies the
  // current area to m_pScanArea near its end, and Interact sets m_pScanArea to null to force an
  // early scan in the same way.
  if (m_fScanTimer >= kScanInterval || m_pCurrentArea != m_pScanArea)
  {
    ScanContext();
    // Has to follow the scan, since it chooses the text from the target, speaker and prompt that
    // ScanContext has just left in the members.
    UpdatePrompt();
    // The timer restarts from zero and does not carry the excess over: after a single frame of 0.5
    // seconds there is one scan, not a series of scans to catch up.
    m_fScanTimer = 0.0f;
  }
}

void APlayerControlComponent::ScanContext()
{
  // The results of the previous scan are dropped first, so a unit that has moved away or can no
  // longer be offered does not stay the target of "Interact".
  m_pTarget = TNULL;
  m_pSpeaker = TNULL;
  // Applies the rule of ReleaseSequenceRef to a probe left from before. One that still plays stays
  // in m_pProbe, and as long as m_pProbe is set after FindTarget, the offers below are skipped.
  if (m_pProbe)
  {
    if (m_pProbe->IsSuspended())
    {
      if (AInteractionManager* pManager = AInteractionManager::GetSingleton()) pManager->FinishSequence(m_pProbe, TFALSE);
      m_pProbe = TNULL;
    }
    else if (!m_pProbe->GetInteraction() || m_pProbe->IsEnded())
      m_pProbe = TNULL;
  }
  m_pRegrowthObject = TNULL;
  m_pTree = TNULL;
  m_pPrompt = TNULL;
  m_pLeak = TNULL;

  AUnit* pUnit = GetUnit();
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  if (!pSteer) return;
  AUnit* pCarried = PlayerControlComponentScanAttachedAtHand(pUnit);
  const TVector4& rFacing = pSteer->GetFacingRef();
  const TVector4 vDirection(rFacing.x, 0.0f, rFacing.z, 1.0f);

  // Comes before the other offers because they depend on it: OfferHarvestInteraction gives up when
  // there is a target, and a conversation text left in m_pPrompt keeps the regrowth instance from
  // being tried.
  FindTarget();

  TBOOL bHarvest = TFALSE;
  if (!m_pProbe)
  {
    // With a hand item that can be dropped, leaks, hints, padlocks and harvests are not looked for
    // at all, and m_pLeak stays null, so FixLeak does nothing.
    if (!GetDropItem())
    {
      ATreasureManager* pTreasure = ATreasureManager::GetSingleton();
      ATreasureManager::Treasure* pLeak =
          pTreasure ? pTreasure->FindTreasureInFront(pSteer->GetPositionRef(), TVector2(vDirection.x, vDirection.z), 1.2f, ATreasureManager::KIND_LEAK)
                    : TNULL;
      // Kept for FixLeak, which removes exactly this treasure when "Interact" is pressed.
      m_pLeak = pLeak;
      const TWCHAR* wszLeak = ALocaleManager::FindString(TEXT_LEAK);
      if (pLeak)
        m_pPrompt = wszLeak;
      else if (m_pPrompt && m_pPrompt == wszLeak)
        m_pPrompt = TNULL;
      // A granted offer replaces the prompt and a refused one keeps it, so the text of a padlock
      // takes the place of a hint's text, and either one takes the place of the leak text.
      Probe(OfferHintInteraction());
      Probe(OfferPadlockInteraction());
      if (!pCarried)
      {
        AInteractionSequence* pHarvest = OfferHarvestInteraction();
        if (pHarvest)
        {
          bHarvest = TTRUE;
          // Releases the trial and sets the prompt to the interaction's own text, which both
          // branches below then overwrite.
          Probe(pHarvest);
          ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton();
          // m_iRegrowthType was set by OfferHarvestInteraction just before. With type flag 1 the
          // prompt names the crop: screen name 419 gives text 822, and a name without a row is put
          // into TEXT_HARVEST. Without the flag the general tree text is shown.
          if (pRegrowth && pRegrowth->HasTypeFlag(m_iRegrowthType, 1))
          {
            const TINT32 iName = pRegrowth->GetScreenNameId(m_iRegrowthType);
            const TINT32 iRow = FindHarvestPrompt(iName);
            m_pPrompt = iRow >= 0 ? CopyPrompt(iRow) : FormatPrompt(TEXT_HARVEST, ALocaleManager::FindString(iName));
          }
          else
            m_pPrompt = ALocaleManager::FindString(TEXT_HARVEST_TREE);
        }
      }
    }
    // Growing objects come after everything above: they are tried only if no probe is running and
    // no prompt has been found. Unlike a harvest, this is also tried while something is carried.
    if (!m_pProbe && !m_pPrompt)
    {
      AInteractionSequence* pInstance = OfferRegrowthInstance();
      if (pInstance)
      {
        Probe(pInstance);
        ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton();
        const TPString8 oTypeName = pRegrowth ? pRegrowth->GetUnitType(m_iRegrowthType) : TPString8();
        AUnitManager* pUnits = AUnitManager::GetSingleton();
        // The unit type is needed only for a prompt when the interaction brought no text. An empty
        // type name, or no unit manager or factory, leaves pType null and the prompt unset.
        AUnitType* pType = !oTypeName.IsEmpty() && pUnits && pUnits->GetUnitFactory() ? pUnits->GetUnitFactory()->FindUnitType(oTypeName) : TNULL;
        if (!m_pPrompt && pType)
        {
          const TINT32 iRow = FindObjectPrompt(pType->GetDisplayNameId());
          m_pPrompt = iRow >= 0 ? CopyPrompt(iRow) : FormatPrompt(TEXT_OBJECT, pType->GetDisplayName());
        }
      }
      else
        m_bAreaInteractionOffered = TFALSE;
    }
  }

  // What is carried does not stop the area's own interaction during the
  // two flower quests, nor a milkweed seed in a milkweed area or a token on
  // a coin trail.
  if (pCarried)
  {
    // Setting the local pCarried to null merely lifts the check in front of OfferAreaInteraction
    // below; the object itself stays in the hand.
    AQuestManager* pQuests = AQuestManager::GetSingleton();
    if (pQuests && (IsAtQuestTier(pQuests, "Linnea Flowers For Tovin") || IsAtQuestTier(pQuests, "Linnea Happy Birthday"))) pCarried = TNULL;
  }
  if (pCarried && pCarried->GetUnitType() && m_pCurrentArea && m_pCurrentArea->GetNetwork())
  {
    const char* szArea = m_pCurrentArea->GetNetwork()->GetAreaName(m_pCurrentArea->GetIndex()).GetCString();
    const TPString8& rType = pCarried->GetUnitType()->GetName();
    if (szArea && ((rType == TPString8("milkweed_seed") && strstr(szArea, "mweed")) || (rType == TPString8("goldrush_token") && strstr(szArea, "cointrail"))))
      pCarried = TNULL;
  }
  // A harvest goes before the area's interaction. This return leaves m_pScanArea as it was, so if
  // the player has changed area, UpdateScan still sees a difference and scans again on its next
  // call.
  if (bHarvest) return;
  if (m_pProbe) return;
  // OfferAreaInteraction works on this copy, and so does the conversation branch of FindTarget in
  // the next scan, which skips conversations while it is null.
  m_pScanArea = m_pCurrentArea;
  if (!m_pScanArea || pCarried) return;
  AInteractionSequence* pArea = OfferAreaInteraction();
  // Noted before Probe ends the trial, since Interact starts the area's interaction only when the
  // last scan was granted it.
  m_bAreaInteractionOffered = pArea != TNULL;
  // When the offer is null, Probe keeps the prompt, so the milkweed text that OfferAreaInteraction
  // may have set is still shown.
  Probe(pArea);
}

void APlayerControlComponent::FindTarget()
{
  m_bConversationTarget = TFALSE;
  // Distances are compared squared, starting at 6.25. Each accepted unit lowers the limit, so the
  // nearest one wins in whatever order the query returns them.
  m_fBestDistanceSq = kTargetRange * kTargetRange;
  AUnit* pUnit = GetUnit();
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pSteer || !pUnits) return;
  const TVector4 p = pSteer->GetPositionRef();
  const TVector4 f = pSteer->GetFacingRef();
  // The front half, units exactly abeam included: the cosine of the
  // single-precision quarter turn is a hair below 0.
  static const TFLOAT s_fAbeam = TMath::Cos(1.5707964f);

  TUINT32 uiCount = 0;
  AUnitHashResult* pResults = pUnits->FindUnitsInRange(p, kTargetRange, uiCount, 0, 420, 0, TNULL);
  for (TUINT32 i = 0; pResults && i < uiCount; i++)
  {
    AUnit* u = pResults[i].m_pUnit;
    if (!u || u == pUnit || !u->GetSteer()) continue;
    TVector4 d = u->GetSteer()->GetPositionRef() - p;
    // Accepts units from 2 below to 1 above the player, both limits excluded. A unit 0.5 higher up
    // passes; one on a floor 3 above does not, though it may be near on the ground plane.
    if (!(d.y > -2.0f && d.y < 1.0f)) continue;
    // With the height removed before normalising, the dot product measures the direction on the
    // ground plane alone, and the vertical part of the facing adds nothing.
    d.y = 0.0f;
    d.Normalise();
    if (!(TVector4::DotProduct3(f, d) > s_fAbeam)) continue;
    // Measured again from the positions because d has been flattened and normalised.
    const TFLOAT q = TVector4::DistanceSq(p, u->GetSteer()->GetPositionRef());

    // A unit that cannot interact may still be a speaker whose line can be advanced. It needs a
    // component that allows conversation and a current speech activity without the no-advance
    // flag, and it has to be nearer than the best so far. Speaker and target exclude each other,
    // so setting one clears the other.
    if (!u->CanInteract())
    {
      AInteractionComponent* pComponent = InteractionOf(u);
      AInteractionSequence* pSequence = pComponent ? pComponent->GetCurrentInteraction() : TNULL;
      AInteractionActivity* pActivity = pSequence ? pSequence->GetCurrentActivity() : TNULL;
      if (pComponent && pComponent->IsAllowConversation() && pActivity && pActivity->IsA(&TGetClass(ASpeechActivity)) &&
          !(static_cast<ASpeechActivity*>(pActivity)->GetFlags() & ASpeechActivity::FLAG_NO_ADVANCE) && q < m_fBestDistanceSq)
      {
        m_pSpeaker = u;
        m_pTarget = TNULL;
        m_fBestDistanceSq = q;
      }
      continue;
    }
    if (!(q < m_fBestDistanceSq)) continue;
    if (u->GetCarryableHelper())
    {
      // A carryable object becomes the target only if the manager really grants the interaction.
      // The trial is suspended and released at once; what remains is the target and its distance.
      m_pProbe = OfferObjectInteraction(u, TPString8("playerobject"));
      if (m_pProbe)
      {
        m_pProbe->SetFlags(m_pProbe->GetFlags() | AInteractionSequence::FLAG_SUSPENDED);
        ReleaseProbe();
        m_pTarget = u;
        m_pSpeaker = TNULL;
        m_fBestDistanceSq = q;
      }
    }
    else if (m_pScanArea)
    {
      m_pProbe = GetConversationInteraction(u, TFALSE);
      if (!m_pProbe) continue;
      // Marked to stop now but not ended until ReleaseProbe below, after the quest checks, so a
      // refused conversation is released just like an allowed one.
      m_pProbe->SetFlags(m_pProbe->GetFlags() | AInteractionSequence::FLAG_SUSPENDED);
      AInteraction* pInteraction = m_pProbe->GetInteraction();
      TBOOL bAllowed = TTRUE;
      // While quests are assigned, no conversation that hands a quest out is
      // offered.
      AQuestManager* pQuests = AQuestManager::GetSingleton();
      // A single activity that assigns a quest is enough to refuse the conversation. With no
      // assigned quest the loop is skipped.
      if (pQuests && pInteraction && pQuests->GetNumAssignedQuests() > 0)
        for (TINT32 j = 0; j < pInteraction->GetNumActivities(); j++)
        {
          AInteractionActivity* pActivity = pInteraction->GetActivity(j);
          if (pActivity && pActivity->IsA(&TGetClass(AQuestActivity)) && static_cast<AQuestActivity*>(pActivity)->IsQuestAssignment()) bAllowed = TFALSE;
        }
      // A mission conversation is not offered while an unavailable quest of
      // the current tier involves the unit (the bull excepted).
      AUnitType* pType = u->GetUnitType();
      if (pQuests && pInteraction && (pInteraction->GetFlags() & 0x1000) && !(pType && pType->GetName() == TPString8("nb_bull")))
      {
        AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
        const TPString8 oName = pNames ? pNames->GetUnitName(u->GetId()) : TPString8();
        AQuestManager::QuestTier* pTier = pQuests->GetCurrentQuestTier();
        for (TINT32 j = 0; pTier && j < pTier->m_uiCount; j++)
        {
          AQuest* pQuest = pQuests->GetQuest(pTier->m_auiQuests[j]);
          if (pQuest && pQuests->IsQuestUnavailable(pQuest) && pQuest->IsUnitInvolved(oName)) bAllowed = TFALSE;
        }
      }
      ReleaseProbe();
      // A refused unit leaves the target and the best distance as they were, so a unit farther
      // away can still be chosen.
      if (!bAllowed) continue;
      // A conversation without its own text keeps the earlier prompt. If that is null,
      // UpdatePrompt supplies the general talk text later.
      if (const TWCHAR* wszText = GetInteractionText(pInteraction)) m_pPrompt = wszText;
      m_pTarget = u;
      m_pSpeaker = TNULL;
      m_fBestDistanceSq = q;
      m_bConversationTarget = TTRUE;
    }
  }
}

void APlayerControlComponent::UpdatePrompt()
{
  if (m_bPromptEnabled)
  {
    // The fixed prompt is shown even while the unit plays an interaction, since it is tested
    // first. An empty string counts as no fixed prompt.
    if (m_pFixedPrompt && m_pFixedPrompt[0])
    {
      ShowPrompt(m_pFixedPrompt);
      return;
    }
    AUnit* pUnit = GetUnit();
    AInteractionComponent* pOwn = InteractionOf(pUnit);
    // While the player's unit has a current interaction no computed prompt is chosen, and control
    // falls through to the call at the end that hides the element.
    if (!pOwn || !pOwn->GetCurrentInteraction())
    {
      const TBOOL bDrop = GetDropItem() != TNULL;
      // A speaker's line takes the prompt unless the hand item can be dropped; in that case the
      // target branches are used even though someone is speaking.
      if (!GetSpeakerSequence() || bDrop)
      {
        // For a conversation partner, the conversation's own text found by the scan goes before
        // the general talk text.
        if (m_pTarget && m_pTarget->CanInteract() && AConversationRules::CanConverseWith(m_pTarget))
        {
          const TWCHAR* wszTalk = FormatPrompt(TEXT_TALK, ScreenName(m_pTarget));
          if (!m_pPrompt) m_pPrompt = wszTalk;
        }
        else if (m_pTarget && !bDrop && !m_pTarget->IsA(&TGetClass(ACharacterUnit)) && CanTakeInteraction(m_pTarget))
        {
          AUnitType* pType = m_pTarget->GetUnitType();
          if (pType && pType->GetName() == TPString8("bike"))
          {
            AInventoryGroupComponent* pInventory =
                static_cast<AInventoryGroupComponent*>(pUnit->GetComponentExact(&TGetClass(AInventoryGroupComponent)));
            // One "bikekey" or more gives the ride text with the bike's name; none, or no
            // inventory component, gives the text for a missing key.
            m_pPrompt = pInventory && pInventory->GetCountOfType(TPString8("bikekey")) > 0 ? FormatPrompt(TEXT_BIKE, ScreenName(m_pTarget))
                                                                                        : ALocaleManager::FindString(TEXT_BIKE_NO_KEY);
          }
          else
          {
            AObjectTraits* pTraits = pType ? static_cast<AObjectTraits*>(pType->GetStaticData(&TGetClass(AObjectTraits))) : TNULL;
            // An object that is picked up by walking over it gets no prompt here, as there is
            // nothing to press for it.
            if (!pTraits || !pTraits->IsAutoPickup())
            {
              // A known display name gives its complete prompt, for example 387 gives 800. An
              // object without a type has no row and gets the general text with an empty name.
              const TINT32 iRow = pType ? FindObjectPrompt(pType->GetDisplayNameId()) : -1;
              m_pPrompt = iRow >= 0 ? CopyPrompt(iRow) : FormatPrompt(TEXT_OBJECT, ScreenName(m_pTarget));
            }
          }
        }
      }
      else
        m_pPrompt = FormatPrompt(TEXT_ADVANCE_SPEECH, ScreenName(m_pSpeaker));
      // The flower item text is the last choice, used when neither the scan nor the branches above
      // left a prompt.
      if (!m_pPrompt && HasFlowerItemInHand()) m_pPrompt = ALocaleManager::FindString(TEXT_FLOWER_ITEM);
      if (m_pPrompt)
      {
        ShowPrompt(m_pPrompt);
        return;
      }
    }
  }
  // Reached when prompts are switched off, when the unit is busy with an interaction, or when no
  // text was found; null hides the element.
  ShowPrompt(TNULL);
}

TBOOL APlayerControlComponent::HasFlowerItemInHand() const
{
  AInventoryItem* pItem = GetHandItem(GetUnit());
  AUnit* pObject = pItem ? pItem->GetUnit() : TNULL;
  ACarryableUnitHelper* pHelper = pObject ? pObject->GetCarryableHelper() : TNULL;
  AObjectTraits* pTraits = pHelper ? pHelper->GetObjectTraits() : TNULL;
  // The chain above stops at the first missing link, so an empty hand or an object without
  // carryable traits ends here.
  if (!pTraits) return TFALSE;
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  // Tested before the store, so while this quest is assigned even an item that belongs in the
  // flower pack or knapsack brings up no prompt.
  if (pQuests && pQuests->FindAssignedQuest(TPString8("Linnea Flowers For Tovin"), 1)) return TFALSE;
  const TPString8& rStore = pTraits->GetInventoryForStore();
  return rStore == TPString8("FlowerPack") || rStore == TPString8("Knapsack");
}

AInteractionSequence* APlayerControlComponent::GetSpeakerSequence() const
{
  // The speaker dates from the last scan, so its state is read afresh: one that can interact
  // again, or whose current activity is no longer speech, gives null.
  if (!m_pSpeaker || m_pSpeaker->CanInteract()) return TNULL;
  AInteractionComponent* pComponent = InteractionOf(m_pSpeaker);
  AInteractionSequence* pSequence = pComponent ? pComponent->GetCurrentInteraction() : TNULL;
  AInteractionActivity* pActivity = pSequence ? pSequence->GetCurrentActivity() : TNULL;
  return pActivity && pActivity->IsA(&TGetClass(ASpeechActivity)) ? pSequence : TNULL;
}

TBOOL APlayerControlComponent::AdvanceSpeech()
{
  AInteractionSequence* pSequence = GetSpeakerSequence();
  if (!pSequence) return TFALSE;
  // The speech is advanced by making the speaker's sequence the active conversation. The result is
  // true even without a conversation manager, so Interact treats the press as used.
  if (AConversationManager* pConversations = AConversationManager::GetSingleton()) pConversations->SetActiveConversation(pSequence->GetId());
  return TTRUE;
}

// Offers

AInteractionSequence* APlayerControlComponent::OfferObjectInteraction(AUnit* a_pObject, const TPString8& a_rName)
{
  AInteractionComponent* pComponent = InteractionOf(a_pObject);
  // Objects whose component allows conversation are refused, since they are reached through
  // GetConversationInteraction. The null test may come after InteractionOf because that accepts
  // null.
  if (!a_pObject || (pComponent && pComponent->IsAllowConversation())) return TNULL;
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  AUnit* pUnit = GetUnit();
  if (!pManager || !pUnit) return TNULL;
  AInteractionSequence* pSequence = pComponent ? pComponent->GetCurrentInteraction() : TNULL;
  // There are two ways in. An object with no sequence, or with one that already has an
  // interaction, needs a new assignment for both units, and both must be available. A sequence
  // without an interaction is reused: the player joins it and the next interaction is chained on.
  if (!pSequence || pSequence->GetInteraction())
  {
    if (!CanTakeInteraction(a_pObject) || !CanTakeInteraction(pUnit)) return TNULL;
    AUnit* apUnits[2] = {a_pObject, pUnit};
    return pManager->AssignInteractionToUnits(apUnits, 2, a_rName, 5);
  }
  pSequence->AddParticipant(pUnit);
  // The held flag covers just the call that chains the interaction and is cleared right after it,
  // whether the chaining succeeded or not.
  pSequence->SetFlags(pSequence->GetFlags() | AInteractionSequence::FLAG_HELD);
  const TBOOL bStarted = pManager->ChainInteraction(pSequence, TPString8());
  pSequence->SetFlags(pSequence->GetFlags() & ~TUINT32(AInteractionSequence::FLAG_HELD));
  return bStarted ? pSequence : TNULL;
}

AInteractionSequence* APlayerControlComponent::GetConversationInteraction(AUnit* a_pUnit, TBOOL a_bForce)
{
  AUnit* pUnit = GetUnit();
  if (!m_bConversationEnabled || !a_pUnit || !pUnit || !a_pUnit->CanInteract() || !AConversationRules::CanConverseWith(a_pUnit)) return TNULL;
  AInteractionComponent* pOwn = InteractionOf(pUnit);
  if (pUnit->IsInteracting() || (pOwn && pOwn->IsInteractionDisabled())) return TNULL;
  ASteer* pSteer = pUnit->GetSteer();
  ACommonSteer* pCommon = pSteer && pSteer->IsA(&TGetClass(ACommonSteer)) ? static_cast<ACommonSteer*>(pSteer) : TNULL;
  const TBOOL bWalkingInArea = pCommon && pCommon->GetCurrentArea() &&
                               (!pSteer->IsA(&TGetClass(APlayerSteer)) || static_cast<APlayerSteer*>(pSteer)->GetState() == APlayerSteer::STATE_WALKING);
  // Normally the player must be inside an area and, with a player steer, be walking. a_bForce
  // lifts this one condition; the checks above still apply.
  if (!a_bForce && !bWalkingInArea) return TNULL;
  return AConversationRules::StartConversation(a_pUnit, pUnit);
}

AInteractionSequence* APlayerControlComponent::OfferDropInteraction()
{
  AUnit* pDrop = GetDropItem();
  return pDrop ? OfferObjectInteraction(pDrop, TPString8("ondrop_heavy")) : TNULL;
}

AInteractionSequence* APlayerControlComponent::OfferHintInteraction()
{
  AUnit* pUnit = GetUnit();
  AHintManager* pHints = AHintManager::GetSingleton();
  // Stored before the other conditions are tested, so the member tells whether a hint is being
  // faced even when no interaction can be offered.
  m_bFacingHint = pHints && pHints->IsFacingHint(pUnit);
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  if (!m_bFacingHint || !pManager || !CanTakeInteraction(pUnit)) return TNULL;
  return pManager->AssignInteractionToUnits(&pUnit, 1, TPString8("trigger_hint"), 5);
}

AInteractionSequence* APlayerControlComponent::OfferPadlockInteraction()
{
  AUnit* pUnit = GetUnit();
  AGateManager* pGates = AGateManager::GetSingleton();
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  if (!pGates || !pGates->GetNearbyPadlock() || !pManager || !CanTakeInteraction(pUnit)) return TNULL;
  return pManager->AssignInteractionToUnits(&pUnit, 1, TPString8("trigger_gate"), 5);
}

AInteractionSequence* APlayerControlComponent::OfferHarvestInteraction()
{
  // A unit or object in front goes before a harvest, which is why FindTarget has to run earlier in
  // the scan.
  if (m_pTarget) return TNULL;
  AUnit* pUnit = GetUnit();
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  if (!pSteer) return TNULL;
  if (pSteer->IsA(&TGetClass(APlayerSteer)))
  {
    // The walking and game-mode conditions bind only a unit with a player steer; a unit with
    // another steer goes straight to the search.
    if (static_cast<APlayerSteer*>(pSteer)->GetState() != APlayerSteer::STATE_WALKING || pUnit->IsInteracting()) return TNULL;
    if (AGameMode::IsCurrent(AGameMode::MODE_TREE_SHAKE) || AGameMode::IsCurrent(AGameMode::MODE_COIN_PICKUP)) return TNULL;
  }
  ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton();
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  if (!pRegrowth || !pManager) return TNULL;
  const TVector4& rFacing = pSteer->GetFacingRef();
  const TVector2 vDirection(rFacing.x, rFacing.z);
  m_iRegrowthType = -1;
  ATreeManager* pTrees = ATreeManager::GetSingleton();
  ATreeManager::TreeInstance* pTree = pTrees ? pTrees->FindTreeInFront(pSteer->GetPositionRef(), vDirection, 2.5f) : TNULL;
  if (pTree)
  {
    TINT32 iStageType = -1;
    // Group 255 marks a tree without a regrowth group, so no type is looked up for it.
    const TINT32 iType = pTree->m_uiGroup == 255 ? -1 : pRegrowth->FindTypeOfGroup(pTree->m_uiGroup);
    // The group is tested first, so the later calls are not made for group 255. A tree that lacks
    // type flag 0, or has no object at the wanted stage, is dropped, and the search goes on to the
    // crates.
    if (pTree->m_uiGroup == 255 || !pRegrowth->HasTypeFlag(iType, 0) || !pRegrowth->FindRandomObjectAtStage(pTree->m_uiGroup, 10000, iStageType))
      pTree = TNULL;
    else
      m_iRegrowthType = iType;
  }
  m_pTree = pTree;
  // A usable tree goes before a crate, even if a crate is nearer.
  if (pTree) return pManager->AssignInteractionForced(pUnit, pRegrowth->GetInteraction(m_iRegrowthType));
  TINT32 iType = -1;
  ARegrowthManager::TypeMask oCrates;
  oCrates.Crates();
  ARegrowthManager::GrowthObject* pObject = pRegrowth->FindObjectInFront(pSteer->GetPositionRef(), vDirection, oCrates, iType, 0.9f, 0.8f);
  // ScanContext reads this type for the prompt, so it has to match the object whose interaction is
  // returned below.
  m_iRegrowthType = iType;
  if (!pObject) return TNULL;
  return pManager->AssignInteractionForced(pUnit, pRegrowth->GetInteraction(iType));
}

AInteractionSequence* APlayerControlComponent::OfferRegrowthInstance()
{
  if (AGameMode::IsCurrent(AGameMode::MODE_COIN_PICKUP)) return TNULL;
  AUnit* pUnit = GetUnit();
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton();
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  // Cleared before the checks, so a missing steer or manager does not leave the type of an earlier
  // search behind.
  m_iRegrowthType = -1;
  if (!pSteer || !pRegrowth || !pManager) return TNULL;
  const TVector4& rFacing = pSteer->GetFacingRef();
  const TVector2 vDirection(rFacing.x, rFacing.z);
  TINT32 iType = -1;
  ARegrowthManager::TypeMask oNonTrees;
  oNonTrees.NonTrees();
  // Uses the same reach values as the crate search, but with the mask for non-trees. The object is
  // stored even if the unit turns out not to be available for the interaction.
  m_pRegrowthObject = pRegrowth->FindObjectInFront(pSteer->GetPositionRef(), vDirection, oNonTrees, iType, 0.9f, 0.8f);
  m_iRegrowthType = iType;
  if (!m_pRegrowthObject || !CanTakeInteraction(pUnit)) return TNULL;
  return pManager->AssignInteractionToUnits(&pUnit, 1, TPString8("playerinstance"), 5);
}

AInteractionSequence* APlayerControlComponent::OfferAreaInteraction()
{
  AUnit* pUnit = GetUnit();
  AInteriorNetwork* pNetwork = m_pScanArea ? m_pScanArea->GetNetwork() : TNULL;
  // Works on the area noted by the scan, not on the current one. Interact sets that to null after
  // using it, and then nothing is offered until the next scan.
  if (!pNetwork || !pUnit || pUnit->IsInteracting()) return TNULL;
  const TPString8& rName = pNetwork->GetAreaName(m_pScanArea->GetIndex());
  if (rName.IsEmpty()) return TNULL;
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  if (!pManager) return TNULL;

  if (m_pScanArea->HasFlag(AInteriorArea::FLAG_SPECIAL) && m_pScanArea->HasFlag(0x400))
  {
    AStateStackService& rStates = AStateStackService::Get();
    AScreenRequest oTracked(AScreenRequest::KIND_COLLECTIBLE_TRACKED);
    rStates.Request(oTracked);
    // The request object carries the answer back: bResult is read directly after Request. The
    // second question is asked only when the first one is answered with yes.
    if (oTracked.bResult)
    {
      // The seventh character of the area's name names the entry.
      AScreenRequest oKnown(AScreenRequest::KIND_COLLECTIBLE_KNOWN);
      oKnown.szName = rName.GetCString();
      rStates.Request(oKnown);
      if (!oKnown.bResult)
      {
        AInventoryGroupComponent* pInventory =
            static_cast<AInventoryGroupComponent*>(pUnit->GetComponentExact(&TGetClass(AInventoryGroupComponent)));
        // With a seed in the inventory the "milkweed" interaction is assigned at once. Without one
        // only the prompt is set, and the flag test below then returns null.
        if (pInventory && pInventory->GetCountOfType(TPString8("milkweed_seed")) > 0) return pManager->AssignInteractionForced(pUnit, TPString8("milkweed"));
        m_pPrompt = ALocaleManager::FindString(TEXT_MILKWEED);
      }
    }
  }
  // An area with this flag does not offer the interaction of its own name; the milkweed case above
  // is the only one it can give.
  if (m_pScanArea->HasFlag(0x400)) return TNULL;
  // The area's name doubles as the name of the interaction, which is why an unnamed area was
  // turned away earlier.
  return pManager->AssignInteractionForced(pUnit, rName);
}

TBOOL APlayerControlComponent::FixLeak()
{
  ATreasureManager* pTreasure = ATreasureManager::GetSingleton();
  // Uses the leak found by the last scan. A target in front goes first, so the leak is left alone
  // while there is one.
  if (m_pTarget || !m_pLeak || !pTreasure) return TFALSE;
  pTreasure->RemoveTreasure(static_cast<ATreasureManager::Treasure*>(m_pLeak));
  // Cleared right after the removal, so a second press before the next scan cannot hand the same
  // treasure over again.
  m_pLeak = TNULL;
  // Counted after the removal, so fixing the last leak gives 0. Round 1 then starts
  // "allleaksfixed" and round 2 "allleaksfixed2"; any other round starts nothing.
  if (pTreasure->CountTreasures(ATreasureManager::KIND_LEAK) == 0)
  {
    AInteractionManager* pManager = AInteractionManager::GetSingleton();
    const TINT32 iRound = pTreasure->GetLeakRound();
    if (pManager && iRound == 1) pManager->AssignInteractionToAnyUnit(TPString8("allleaksfixed"));
    if (pManager && iRound == 2) pManager->AssignInteractionToAnyUnit(TPString8("allleaksfixed2"));
  }
  return TTRUE;
}

// "Interact"

void APlayerControlComponent::Interact()
{
  // Tries the possible actions in a fixed order and stops at the first that takes the press. It
  // calls the same offer methods as the scan but does not suspend the sequences, so here they go
  // on to play.
  AUnit* pUnit = GetUnit();
  if (!pUnit) return;
  AUnit* pCarried = PlayerControlComponentScanAttachedAtHand(pUnit);
  if (!PlayerControlComponentScanIsBarnExplore() && pUnit->IsA(&TGetClass(AUnitPlayer)))
  {
    // While an aimed squirt launcher is active the press is ignored, except in the barn
    // exploration game.
    AProjectileLauncher* pLauncher = static_cast<AUnitPlayer*>(pUnit)->GetActiveLauncher();
    if (pLauncher && pLauncher->IsA(&TGetClass(AAimedSquirtProjectileLauncher))) return;
  }
  if (IsInInteraction())
  {
    AInteractionComponent* pOwn = InteractionOf(pUnit);
    AInteractionActivity* pActivity = TNULL;
    // During an interaction of the unit itself, the press can do no more than skip its current
    // speech.
    if (pOwn && pOwn->GetSpeechActivity(pActivity)) ASpeechActivity::SkipSpeech(pOwn->GetCurrentInteraction());
    return;
  }
  // The target comes from the last scan and may be null, which GetConversationInteraction answers
  // with null.
  if (AInteractionSequence* pConversation = GetConversationInteraction(m_pTarget, TFALSE))
  {
    // The conversation has already been started; the request passes the partner and the sequence
    // on to the screen side.
    AScreenRequest oConversation(AScreenRequest::KIND_CONVERSATION);
    oConversation.pUnit = m_pTarget;
    oConversation.pSequence = pConversation;
    AStateStackService::Get().Request(oConversation);
    return;
  }
  if (OfferDropInteraction()) return;
  if (OfferObjectInteraction(m_pTarget, TPString8("playerobject"))) return;
  if (FixLeak())
  {
    // The leak is gone by now, so the animation is an extra: a unit without an animatable object
    // still uses up the press.
    if (pUnit->IsA(&TGetClass(AAnimatedUnit)))
      if (AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(pUnit)->GetAnimatableObject()) pObject->QueueAnimation(TPString8("fixpipe"));
    return;
  }
  // Hint, padlock and harvest are asked in turn, each only if the one before gave nothing, so at
  // most one of them is assigned.
  AInteractionSequence* pOffer = OfferHintInteraction();
  if (!pOffer) pOffer = OfferPadlockInteraction();
  TBOOL bHarvest = TFALSE;
  if (!pOffer)
  {
    pOffer = OfferHarvestInteraction();
    bHarvest = pOffer != TNULL;
  }
  // A harvest while something is carried goes on to the next step.
  if (pOffer && !(bHarvest && pCarried)) return;
  if (OfferRegrowthInstance()) return;
  if (AdvanceSpeech()) return;
  if (m_bAreaInteractionOffered && OfferAreaInteraction() && !pCarried)
  {
    // With no scan area, UpdateScan sees a difference from the current area and scans on its next
    // call instead of waiting up to 0.2 seconds. Clearing the flag keeps a press before that scan
    // from starting the area's interaction again.
    m_pScanArea = TNULL;
    m_bAreaInteractionOffered = TFALSE;
  }
}
