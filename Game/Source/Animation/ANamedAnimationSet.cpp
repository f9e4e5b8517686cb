/*
 * Builds a set of named animations from property data and links them with transitions. The set's
 * map owns the animations; each transition is stored in the animation it leaves, under its
 * target's name. Create first adds the built-in "null" animation, then the data's animations, and
 * last the transitions, because these find both their ends in the map. AddSoundBreakpoints works
 * on the animations already in the map, so it has to run after Create to reach those from the
 * data.
 */
#include "Animation/ANamedAnimationSet.h"

#include "Animation/AAnimSoundBreakpoint.h"
#include "Animation/AAnimationBreakpoint.h"
#include "Animation/AAnimationBreakpointSoundParticle.h"
#include "Animation/AAnimationDataReader.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Services/AGameMode.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(ANamedAnimationSet, TObject, 0, 1)

namespace {

constexpr const char* kNamedAnimationSetReader = "ANamedAnimationSet";

struct OverlayFlag
{
  const char* szName;
  TUINT32 uiFlag;
};

// The set's flag for each overlay name. ReadNamedAnimation raises a flag once an overlay of
// exactly that name has been added.
constexpr OverlayFlag kOverlayFlags[] = {
    {"blink", ANamedAnimationSet::SETFLAG_BLINK}, {"lookl", ANamedAnimationSet::SETFLAG_LOOKL}, {"lookr", ANamedAnimationSet::SETFLAG_LOOKR},
    {"looku", ANamedAnimationSet::SETFLAG_LOOKU}, {"lookd", ANamedAnimationSet::SETFLAG_LOOKD},
};

// Sequences the barn-explore game plays without their sound breakpoints.
constexpr const char* kBarnSilentAnimations[] = {"yuk", "Idle1_Loop", "Idle1_Start"};

char NamedAnimationSetFirstChar(const PBProperties::PBProperty& a_rProperty)
{
  const PBPropertyName* pName = a_rProperty.GetName();
  const char* szName = pName ? pName->GetString() : TNULL;
  return szName ? szName[0] : '\0';
}

const char* NamedAnimationSetNameOf(const PBProperties::PBProperty& a_rProperty)
{
  const PBPropertyName* pName = a_rProperty.GetName();
  return pName && pName->GetString() ? pName->GetString() : "";
}

// Null for a missing value as well as for one of another kind, so callers need only one check.
const PBProperties* BlockOf(const PBProperties::PBProperty& a_rProperty)
{
  const PBPropertyValue* pValue = a_rProperty.GetValue();
  return pValue && pValue->GetType() == PBPropertyValue::Type::Properties ? pValue->GetProperties() : TNULL;
}

}  // namespace

ANamedAnimationSet::ANamedAnimationSet() : ANamedAnimationSet(GetGlobalAllocator()) {}

// A null allocator falls back to the global one, for the map and for the animations created later.
ANamedAnimationSet::ANamedAnimationSet(T2Allocator* a_pAllocator)
    : m_oAnimations(a_pAllocator ? a_pAllocator : GetGlobalAllocator()), m_pAllocator(a_pAllocator ? a_pAllocator : GetGlobalAllocator()), m_uiSetFlags(0)
{
}

ANamedAnimationSet::~ANamedAnimationSet()
{
  DeleteAnimations();
  m_strName = TNULL;
  m_uiSetFlags = 0;
}

// The map holds plain pointers, so the animations are deleted before the entries go.
void ANamedAnimationSet::DeleteAnimations()
{
  for (auto it = m_oAnimations.Begin(); it != m_oAnimations.End(); ++it) delete it->second;
  m_oAnimations.DeleteAll();
}

ANamedAnimation* ANamedAnimationSet::GetNamedAnimation(const TPString8& a_rName) const
{
  auto it = m_oAnimations.Find(a_rName);
  return it == m_oAnimations.End() ? TNULL : it->second;
}

// The "null" animation is not an overlay, so it counts too.
TINT32 ANamedAnimationSet::GetBaseAnimationCount() const
{
  TINT32 iCount = 0;
  for (auto it = m_oAnimations.Begin(); it != m_oAnimations.End(); ++it)
    if (it->second && !it->second->IsOverlay()) iCount++;
  return iCount;
}

// The index follows the map's order, not the data's, and can shift when an animation is added.
ANamedAnimation* ANamedAnimationSet::GetBaseAnimation(TINT32 a_iIndex) const
{
  if (a_iIndex < 0) return TNULL;
  for (auto it = m_oAnimations.Begin(); it != m_oAnimations.End(); ++it)
  {
    if (!it->second || it->second->IsOverlay()) continue;
    // Overlays use up no index. With a base animation, an overlay and another base animation,
    // index 1 drops to 0 at the first, passes over the second and returns the third.
    if (a_iIndex-- == 0) return it->second;
  }
  return TNULL;
}

TBOOL ANamedAnimationSet::Create(const PBProperties* a_pProperties, TSkeleton* a_pSkeleton)
{
  if (!a_pProperties) return TFALSE;
  AAnimationDataReader::ReadString(a_pProperties, kNamedAnimationSetReader, "Name", m_strName);

  const TPString8 strNull("null");
  // A set that already has a "null" animation keeps it, along with the transitions stored in it.
  if (!GetNamedAnimation(strNull))
  {
    ANamedAnimation* pNull = new ANamedAnimation(m_pAllocator);
    pNull->m_strExportedName = strNull;
    pNull->m_strName = strNull;
    pNull->m_iSequence = -1;
    // Assigned as a whole, which also drops the looping flag the constructor sets.
    pNull->m_uiFlags = TUINT16(ANamedAnimation::FLAG_NULL) | TUINT16(ANamedAnimation::FINISH_ON_REQUEST);
    if (!m_oAnimations.Insert(strNull, pNull)) delete pNull;
  }

  for (const PBProperties::PBProperty* pProperty = a_pProperties->Begin(); pProperty != a_pProperties->End(); pProperty++)
  {
    if (NamedAnimationSetFirstChar(*pProperty) != 'N') continue;
    // "Name" shares the first letter with the animation blocks. It was read above, so it is the
    // one non-block passed over without a log entry.
    if (const PBProperties* pBlock = BlockOf(*pProperty))
      ReadNamedAnimation(pBlock, a_pSkeleton);
    else if (T2String8::Compare(NamedAnimationSetNameOf(*pProperty), "Name") != 0)
      AAnimationDataReader::LogWrongKind(kNamedAnimationSetReader, NamedAnimationSetNameOf(*pProperty), "a block");
  }

  // A pass of its own, so a transition may stand in the data before the animations it links.
  for (const PBProperties::PBProperty* pProperty = a_pProperties->Begin(); pProperty != a_pProperties->End(); pProperty++)
  {
    if (NamedAnimationSetFirstChar(*pProperty) != 'A') continue;
    const PBProperties* pBlock = BlockOf(*pProperty);
    if (!pBlock)
    {
      AAnimationDataReader::LogWrongKind(kNamedAnimationSetReader, NamedAnimationSetNameOf(*pProperty), "a block");
      continue;
    }
    // A refused transition is raised by the assert only; the result of Create does not carry it.
    const TBOOL bRes = ReadTransition(pBlock);
    TASSERT(bRes == TTRUE);
  }
  return TTRUE;
}

void ANamedAnimationSet::ReadNamedAnimation(const PBProperties* a_pProperties, TSkeleton* a_pSkeleton)
{
  TPString8 strKey;
  AAnimationDataReader::ReadString(a_pProperties, kNamedAnimationSetReader, "Name", strKey);
  ANamedAnimation* pNamedAnimation = new (std::nothrow) ANamedAnimation(m_pAllocator);
  if (!pNamedAnimation) return;
  // Insert is tried only after Create succeeds. Either failure leaves the animation outside the
  // map, so it is deleted here.
  if (!pNamedAnimation->Create(a_pProperties, a_pSkeleton) || !m_oAnimations.Insert(strKey, pNamedAnimation))
  {
    delete pNamedAnimation;
    return;
  }
  // Known only after Create, which takes the overlay flag from the skeleton's sequence. An
  // ordinary animation called "blink" sets no flag.
  if (!pNamedAnimation->IsOverlay()) return;
  for (const OverlayFlag& rFlag : kOverlayFlags)
    if (T2String8::Compare(pNamedAnimation->GetName().GetString(), rFlag.szName) == 0) m_uiSetFlags |= rFlag.uiFlag;
}

// False only when an animation named as an end is not in the set. A missing "LinkFrom", or one of
// the wrong kind, adds nothing and still returns true.
TBOOL ANamedAnimationSet::ReadTransition(const PBProperties* a_pProperties)
{
  TFLOAT fBlendInTime = 0.0f;
  TFLOAT fBlendOutTime = 0.0f;
  // Whether the key was read is kept apart from the value, because 0 is a valid time: a given 0
  // stays 0, while an absent key takes the animation's default, such as 0.3.
  const TBOOL bBlendIn = AAnimationDataReader::ReadFloat(a_pProperties, kNamedAnimationSetReader, "BlendInTime", fBlendInTime);
  const TBOOL bBlendOut = AAnimationDataReader::ReadFloat(a_pProperties, kNamedAnimationSetReader, "BlendOutTime", fBlendOutTime);
  TPString8 strTransitionName;
  AAnimationDataReader::ReadString(a_pProperties, kNamedAnimationSetReader, "TransitionName", strTransitionName);
  TBOOL bAuto = TFALSE;
  AAnimationDataReader::ReadBool(a_pProperties, kNamedAnimationSetReader, "AutoTransition", bAuto);
  TPString8 strFinishType;
  const TBOOL bFinishType = AAnimationDataReader::ReadString(a_pProperties, kNamedAnimationSetReader, "FinishType", strFinishType);
  TPString8 strLinkTo;
  AAnimationDataReader::ReadString(a_pProperties, kNamedAnimationSetReader, "LinkTo", strLinkTo);

  ANamedAnimation* pTarget = GetNamedAnimation(strLinkTo);
  if (!pTarget)
  {
    TUtil::Log(TUtil::LogType_Warning, "ANamedAnimationSet: a transition to '%s', which the set lacks\n", strLinkTo.GetString());
    return TFALSE;
  }

  // The sources: one String, or an Array of Strings taken in order.
  const PBPropertyValue* pLinkFrom = a_pProperties->GetProperty("LinkFrom");
  if (!pLinkFrom) return TTRUE;
  const PBPropertyValue* pSingle = TNULL;
  const PBPropertyValueArray* pArray = TNULL;
  if (pLinkFrom->GetType() == PBPropertyValue::Type::String)
    pSingle = pLinkFrom;
  else if (pLinkFrom->GetType() == PBPropertyValue::Type::Array)
    pArray = pLinkFrom->GetArray();
  else
  {
    AAnimationDataReader::LogWrongKind(kNamedAnimationSetReader, "LinkFrom", "a String or an Array");
    return TTRUE;
  }

  // An empty array gives no transitions, and entries that cannot be read as strings are passed
  // over.
  const TUINT32 uiCount = pArray ? pArray->GetSize() : 1;
  for (TUINT32 i = 0; i < uiCount; i++)
  {
    TPString8 strSource;
    if (!AAnimationDataReader::ReadString(pArray ? pArray->GetValue(i) : pSingle, kNamedAnimationSetReader, "LinkFrom", strSource)) continue;
    ANamedAnimation* pSource = GetNamedAnimation(strSource);
    if (!pSource)
    {
      TUtil::Log(TUtil::LogType_Warning, "ANamedAnimationSet: a transition from '%s', which the set lacks\n", strSource.GetString());
      // Sources handled before this one keep their new transitions; those after it get none.
      return TFALSE;
    }

    ANamedAnimation::Transition oTransition;
    oTransition.m_strName = strTransitionName;
    // Each default comes from the animation it concerns: blending in from the target, blending out
    // from the source.
    oTransition.m_fBlendInTime = bBlendIn ? fBlendInTime : pTarget->GetDefaultBlendInTime();
    oTransition.m_fBlendOutTime = bBlendOut ? fBlendOutTime : pSource->GetDefaultBlendOutTime();
    oTransition.m_strTarget = pTarget->GetName();
    oTransition.m_bAutoTransition = bAuto;
    // A finish type in the data overrides the source's own: any string but "EndOfAnim" gives
    // false, even if the source finishes at the end of its cycle.
    oTransition.m_bEndOfAnim = bFinishType ? T2String8::Compare(strFinishType.GetString(), "EndOfAnim") == 0
                                           : pSource->GetFinishType() == ANamedAnimation::FINISH_END_OF_ANIM;

    // One record per pair: a second one replaces the first in place.
    ANamedAnimation::t_TransitionMap& rMap = pSource->m_oTransitions.m_oTransitions;
    auto it = rMap.Find(pTarget->GetName());
    if (it != rMap.End())
      it->second = oTransition;
    else if (!rMap.Insert(pTarget->GetName(), oTransition))
      continue;
    // Reached only when the record is stored, so a failed insert does not mark the target.
    pTarget->SetFlag(ANamedAnimation::FLAG_TRANSITION_TARGET, TTRUE);
    // A source has one automatic target, and the last one read wins. After automatic transitions
    // to "a" and then "b", GetAutoTransition returns the record for "b".
    if (bAuto) pSource->m_oTransitions.m_strAutoTransition = pTarget->GetName();
  }
  return TTRUE;
}

void ANamedAnimationSet::AddSoundBreakpoints(const AAnimSoundBreakpoint* a_pEntry, TSkeleton* a_pSkeleton)
{
  if (!a_pEntry || !a_pEntry->m_szAnimationName) return;
  const char* szAnimation = a_pEntry->m_szAnimationName;
  if (AGameMode::IsBarnExploreMiniGame())
    for (const char* szSilent : kBarnSilentAnimations)
      if (T2String8::CompareNoCase(szAnimation, szSilent) == 0) return;

  const TPString8 strType("SoundParticle");
  // Several named animations can share one exported sequence. Each gets a breakpoint of its own,
  // since each deletes its breakpoints when destroyed.
  for (auto it = m_oAnimations.Begin(); it != m_oAnimations.End(); ++it)
  {
    ANamedAnimation* pNamedAnimation = it->second;
    if (!pNamedAnimation || T2String8::CompareNoCase(pNamedAnimation->GetExportedName().GetString(), szAnimation) != 0) continue;
    AAnimationBreakpoint* pBreakpoint = AAnimationBreakpoint::CreateByType(strType, TTRUE);
    // The class is checked before the cast below; an object of another class is deleted and this
    // animation goes without.
    if (!pBreakpoint || !pBreakpoint->IsA(&TGetClass(AAnimationBreakpointSoundParticle)))
    {
      if (pBreakpoint) pBreakpoint->Delete();
      continue;
    }
    // Filled in before it is added, because AddBreakpoint sorts by the time the breakpoint has at
    // that moment.
    static_cast<AAnimationBreakpointSoundParticle*>(pBreakpoint)->CreateFromSoundTable(a_pEntry);
    pNamedAnimation->AddBreakpoint(pBreakpoint);
  }
}
