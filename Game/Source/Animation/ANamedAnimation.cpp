/*
 * Reads one named animation from its property block and ties it to a sequence of the skeleton.
 * Create reads the plain values and counts the breakpoint blocks, looks up the sequence by its
 * exported name, then reserves room and builds the breakpoints in a second pass. AddBreakpoint
 * keeps them sorted by time and takes ownership, whether they come from the data or from a caller.
 * Transitions are only looked up here, by target name; ANamedAnimationSet fills them in.
 */
#include "Animation/ANamedAnimation.h"

#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAnimationBreakpoint.h"
#include "Animation/AAnimationDataReader.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Render/TSkeleton.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

constexpr const char* kNamedAnimationReader = "ANamedAnimation";
constexpr TFLOAT kDefaultBlendTime = 0.3f;

// A property without a name gives '\0', which matches no key letter, so the readers pass over it.
char NamedAnimationFirstChar(const PBProperties::PBProperty& a_rProperty)
{
  const PBPropertyName* pName = a_rProperty.GetName();
  const char* szName = pName ? pName->GetString() : TNULL;
  return szName ? szName[0] : '\0';
}

// Gives "" instead of null, so the result can go straight into the comparisons and the log.
const char* NamedAnimationNameOf(const PBProperties::PBProperty& a_rProperty)
{
  const PBPropertyName* pName = a_rProperty.GetName();
  return pName && pName->GetString() ? pName->GetString() : "";
}

// False for a property without a value, so a true result means that GetValue can be followed.
TBOOL IsBlock(const PBProperties::PBProperty& a_rProperty)
{
  return a_rProperty.GetValue() && a_rProperty.GetValue()->GetType() == PBPropertyValue::Type::Properties;
}

}  // namespace

// No finish type is set yet: GetFinishType gives 0 until Create or the set assigns one. The
// transitions keep a pointer back to this object.
ANamedAnimation::ANamedAnimation(T2Allocator* a_pAllocator)
    : m_iSequence(-1),
      m_uiFlags(FLAG_LOOPING),
      m_oTransitions(this, a_pAllocator),
      m_fDefaultBlendOutTime(kDefaultBlendTime),
      m_fDefaultBlendInTime(kDefaultBlendTime),
      m_fDefaultWeight(1.0f),
      m_fDefaultSpeed(1.0f),
      m_fDuration(0.0f),
      m_pAllocator(a_pAllocator),
      m_vecBreakpoints(a_pAllocator, 0)
{
}

ANamedAnimation::~ANamedAnimation()
{
  for (TINT32 i = 0; i < m_vecBreakpoints.Size(); i++) m_vecBreakpoints[i]->Delete();
  m_vecBreakpoints.Clear();
}

TBOOL ANamedAnimation::Create(const PBProperties* a_pProperties, TSkeleton* a_pSkeleton)
{
  // The constructor starts as looping, but the data has to ask for it: a block without the key
  // gives an animation that does not loop.
  SetFlag(FLAG_LOOPING, TFALSE);
  m_fDefaultBlendInTime = kDefaultBlendTime;
  m_fDefaultBlendOutTime = kDefaultBlendTime;
  m_fDefaultWeight = 1.0f;
  TINT32 iNumBreakpoints = 0;
  TPString8 strFinishType;
  if (!a_pProperties) return TFALSE;

  for (const PBProperties::PBProperty* pProperty = a_pProperties->Begin(); pProperty != a_pProperties->End(); pProperty++)
  {
    const char* szName = NamedAnimationNameOf(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    TBOOL bFlag = TFALSE;
    // Keys are told apart by their first letter, and under E, L, N and R that letter alone
    // decides. A new key starting with one of these would be read as the existing one unless the
    // full names are compared, as under D and S.
    switch (NamedAnimationFirstChar(*pProperty))
    {
    case 'B':
      if (IsBlock(*pProperty))
        iNumBreakpoints++;
      else
        AAnimationDataReader::LogWrongKind(kNamedAnimationReader, szName, "a block");
      break;
    case 'D':
      if (T2String8::Compare(szName, "DefaultBlendInTime") == 0)
        AAnimationDataReader::ReadFloat(pValue, kNamedAnimationReader, szName, m_fDefaultBlendInTime);
      else if (T2String8::Compare(szName, "DefaultBlendOutTime") == 0)
        AAnimationDataReader::ReadFloat(pValue, kNamedAnimationReader, szName, m_fDefaultBlendOutTime);
      else if (T2String8::Compare(szName, "DefaultFinishType") == 0)
        AAnimationDataReader::ReadString(pValue, kNamedAnimationReader, szName, strFinishType);
      else if (T2String8::Compare(szName, "DefaultWeight") == 0)
        AAnimationDataReader::ReadFloat(pValue, kNamedAnimationReader, szName, m_fDefaultWeight);
      else if (T2String8::Compare(szName, "DefaultSpeed") == 0)
        AAnimationDataReader::ReadFloat(pValue, kNamedAnimationReader, szName, m_fDefaultSpeed);
      break;
    case 'E': AAnimationDataReader::ReadString(pValue, kNamedAnimationReader, szName, m_strExportedName); break;
    case 'L':
      if (AAnimationDataReader::ReadBool(pValue, kNamedAnimationReader, szName, bFlag)) SetFlag(FLAG_LOOPING, bFlag);
      break;
    case 'N': AAnimationDataReader::ReadString(pValue, kNamedAnimationReader, szName, m_strName); break;
    case 'R':
      if (AAnimationDataReader::ReadBool(pValue, kNamedAnimationReader, szName, bFlag)) SetFlag(FLAG_REVERSED, bFlag);
      break;
    case 'S':
      if (T2String8::Compare(szName, "Static") == 0)
      {
        if (AAnimationDataReader::ReadBool(pValue, kNamedAnimationReader, szName, bFlag)) SetFlag(FLAG_STATIC, bFlag);
      }
      else if (T2String8::Compare(szName, "Speed") == 0)
      {
        // Fills the same field as "DefaultSpeed"; if a block has both, the later one wins.
        AAnimationDataReader::ReadFloat(pValue, kNamedAnimationReader, szName, m_fDefaultSpeed);
      }
      break;
    default: break;
    }
  }

  TASSERT(!m_strName.IsEmpty());
  TASSERT(!m_strExportedName.IsEmpty());

  // A missing skeleton or an empty exported name gives -1 and fails like an unknown sequence. The
  // upper bound is there because the index is stored in 16 signed bits: 32767 still fits, 32768
  // would turn negative.
  const TINT32 iSequence = (a_pSkeleton && !m_strExportedName.IsEmpty()) ? a_pSkeleton->GetSequenceID(m_strExportedName.GetString(), 0) : -1;
  if (iSequence < 0 || iSequence > 0x7FFF)
  {
    TUtil::Log(TUtil::LogType_Warning, "Couldn't get '%s' (Exported Name: '%s') animation from an animation set!\n", m_strName.GetString(),
               m_strExportedName.GetString());
    return TFALSE;
  }
  m_iSequence = TINT16(iSequence);
  const TSkeletonSequence* pSequence = a_pSkeleton->GetSequence(iSequence);
  SetFlag(FLAG_OVERLAY, pSequence->IsOverlay());
  m_fDuration = pSequence->GetDuration();
  // A missing or different finish type means blending out on request. The string is kept until
  // here because the flags take only one of the two types.
  SetFinishType(T2String8::Compare(strFinishType.GetString(), "EndOfAnim") == 0 ? FINISH_END_OF_ANIM : FINISH_ON_REQUEST);

  // Room for the data's breakpoints and the sound breakpoints added later.
  TINT32 iSoundBreakpoints = 0;
  // The model's name stands two blocks up, in the type's block. Without that block or the manager,
  // no sound breakpoints are counted.
  const PBProperties* pSetBlock = a_pProperties->GetParent();
  const PBProperties* pTypeBlock = pSetBlock ? pSetBlock->GetParent() : TNULL;
  AAnimatableObjectManager* pManager = AAnimatableObjectManager::GetSingleton();
  if (pTypeBlock && pManager)
  {
    // The type's reader reports a "Model" of the wrong kind.
    TPString8 strModel;
    const PBPropertyValue* pModel = pTypeBlock->GetProperty("Model");
    if (pModel && pModel->GetType() == PBPropertyValue::Type::String) strModel = pModel->GetString();
    iSoundBreakpoints = pManager->CountSoundBreakpoints(strModel, this);
  }
  m_vecBreakpoints.Reallocate(iNumBreakpoints + iSoundBreakpoints + 4);

  for (const PBProperties::PBProperty* pProperty = a_pProperties->Begin(); pProperty != a_pProperties->End(); pProperty++)
  {
    if (NamedAnimationFirstChar(*pProperty) != 'B' || !IsBlock(*pProperty)) continue;
    if (AAnimationBreakpoint* pBreakpoint = CreateBreakpoint(pProperty->GetValue()->GetProperties(), TTRUE)) AddBreakpoint(pBreakpoint);
  }
  return TTRUE;
}

void ANamedAnimation::AddBreakpoint(AAnimationBreakpoint* a_pBreakpoint)
{
  if (!TVERIFY(TDebug_IsValidAddress( a_pBreakpoint ))) return;
  // Searches from the end and stops at the first time that is not later. With 0.2, 0.5 and 0.5
  // held, a new 0.3 goes to index 1 and a new 0.5 to index 3, behind its equals.
  TINT32 iIndex = m_vecBreakpoints.Size();
  while (iIndex > 0 && m_vecBreakpoints[iIndex - 1]->GetTime() > a_pBreakpoint->GetTime()) iIndex--;
  // A vector that cannot grow keeps what it has; the breakpoint goes.
  if (!m_vecBreakpoints.InsertGap(iIndex, 1))
  {
    a_pBreakpoint->Delete();
    return;
  }
  m_vecBreakpoints[iIndex] = a_pBreakpoint;
}

const ANamedAnimation::Transition* ANamedAnimation::GetAutoTransition() const
{
  if (m_oTransitions.m_strAutoTransition.IsEmpty()) return TNULL;
  return FindTransition(m_oTransitions.m_strAutoTransition);
}

// The result points into this animation's map, so the caller must not delete it.
const ANamedAnimation::Transition* ANamedAnimation::FindTransition(const TPString8& a_rTarget) const
{
  auto it = m_oTransitions.m_oTransitions.Find(a_rTarget);
  return it == m_oTransitions.m_oTransitions.End() ? TNULL : &it->second;
}

// The caller owns the result until it hands it to AddBreakpoint; nothing is added to an animation
// here.
AAnimationBreakpoint* ANamedAnimation::CreateBreakpoint(const PBProperties* a_pProperties, TBOOL a_bTimed)
{
  if (!a_pProperties) return TNULL;
  TPString8 strType;
  if (!AAnimationDataReader::ReadString(a_pProperties, "AAnimationBreakpoint", "Type", strType))
  {
    TUtil::Log(TUtil::LogType_Warning, "AAnimationBreakpoint: a breakpoint without \"Type\"; skipped\n");
    return TNULL;
  }
  AAnimationBreakpoint* pBreakpoint = AAnimationBreakpoint::CreateByType(strType, a_bTimed);
  if (!pBreakpoint)
  {
    TUtil::Log(TUtil::LogType_Warning, "AAnimationBreakpoint: unknown breakpoint type '%s'; skipped\n", strType.GetString());
    return TNULL;
  }
  pBreakpoint->Create(a_pProperties);
  return pBreakpoint;
}
