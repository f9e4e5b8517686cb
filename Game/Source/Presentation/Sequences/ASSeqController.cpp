/*
 * Moves sequence objects between an idle list and a playing list and steps whatever is playing.
 * LoadSequence puts a new object in the idle list, StartSequence moves it to the playing list, and
 * stopping or finishing moves it back, so it can be started again without a reload. Each frame
 * OnUpdate runs the flagged actors, then the sequences, then the fade. The actor table has to be
 * sized with CreateActorSlots before actors or flags can be set, and Reset discards both the
 * sequences and that table.
 */
#include "Presentation/Sequences/ASSeqController.h"

#include "Core/TMemory.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "Presentation/Sequences/ASSeq.h"
#include "FSM/ASSeqActorInterface.h"
#include "Presentation/Sequences/ASSeqFade.h"
#include "GUI/AGUI2.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Play/ASSeqState.h"
#include "GUI/T2GUIFontManager.h"
#include "Locale/ALocaleManager.h"
#include "Render/TAnimation.h"
#include "Render/TSkeleton.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable ASSeqController::ms_oFunctionTable(&TGetClass(ASSeqController), TNULL);

TDEFINE_CLASS_CREATE(ASSeqController)
TDEFINE_CLASS_RECORD(ASSeqController, TTask, 0, 1)

namespace {

// The measured width of this string sets the width of both title card boxes.
constexpr TINT32 kSSeqTitleWidthString = 463;
// Headings and titles are parallel runs of nine locale strings: headings 474 to 482, titles 483 to
// 491. SetTitleCardText relies on the distance of 9 between them.
constexpr TINT32 kSSeqHeadingString = 474;
constexpr TINT32 kSSeqFirstTitleString = 483;

}  // namespace

void ASSeqController::InitialiseClass()
{
  typedef ASSeqController C;
  ms_oFunctionTable.Initialise(&C::GetInstance);
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("StartSSeqState", &C::StartSSeqState));
  // The script name IsSeqPlaying is bound to the wrapper IsSeqPlayingScript, not to the const
  // method of the same name.
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("IsSeqPlaying", &C::IsSeqPlayingScript));
}

void ASSeqController::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

// Script calls run on the singleton whatever table or context is passed in; the result is null
// while no controller exists.
void* ASSeqController::GetInstance(AFunctionTable*, void*)
{
  return GetSingleton();
}

AFunctionTable* ASSeqController::GetFunctionTable()
{
  return &ms_oFunctionTable;
}

ASSeqController::ASSeqController()
    : m_oLoadedSequences(64, 64), m_oPlayingSequences(64, 64), m_iNumActorKinds(0), m_apActors(TNULL), m_auiActorFlags(TNULL), m_pFade(new ASSeqFade)
{
  ASSeqActorInterface::SetDetachHandler(&ASSeqController::DetachActor);
}

ASSeqController::~ASSeqController()
{
  // The handler is global, so it is cleared only if it is still this class's own. This comes
  // before Reset, so that detach requests made during the teardown no longer arrive here.
  if (ASSeqActorInterface::GetDetachHandler() == &ASSeqController::DetachActor) ASSeqActorInterface::SetDetachHandler(TNULL);
  Reset();
  // Reset still uses the fade to lift the black, so the fade is deleted after it.
  delete m_pFade;
}

void ASSeqController::DetachActor(const ASSeqActorInterface* a_pActor)
{
  if (ASSeqController* pController = GetSingleton()) pController->GetAttachmentManager().Detach(a_pActor);
}

// Sequences

TBOOL ASSeqController::Matches(const ASSeq* a_pSequence, const char* a_szName, const char* a_szFileName)
{
  const char* szName = a_pSequence->GetName();
  // A sequence without a name matches nothing, which StopAll has to work around. With a null file
  // name the sequence name alone decides; otherwise both must agree.
  if (!szName || !a_szName || T2String8::CompareNoCase(szName, a_szName) != 0) return TFALSE;
  if (!a_szFileName) return TTRUE;
  return a_pSequence->GetFileName() && T2String8::CompareNoCase(a_pSequence->GetFileName(), a_szFileName) == 0;
}

// Closes the gap and keeps the order, so index 0 of the playing list remains the sequence started
// earliest. The object is not deleted; the caller must put it in the other list or it loses its
// owner. The index must be valid, since the last slot is popped in any case.
void ASSeqController::RemoveAt(TArray<ASSeq*>& a_rList, TINT32 a_iIndex)
{
  for (TINT32 i = a_iIndex; i + 1 < a_rList.Size(); i++) a_rList[i] = a_rList[i + 1];
  a_rList.Pop();
}

void ASSeqController::DeleteSequences(TArray<ASSeq*>& a_rList)
{
  while (a_rList.Size() > 0)
  {
    ASSeq* pSequence = a_rList[a_rList.Size() - 1];
    // The pointer leaves the list before the delete, so the list does not hold a dead object while
    // the destructor runs.
    a_rList.Pop();
    delete pSequence;
  }
}

TBOOL ASSeqController::LoadSequence(const char* a_szFileName, const TVector4& a_rOrigin)
{
  for (TINT32 i = 0; i < m_oLoadedSequences.Size(); i++)
  {
    const char* szFile = m_oLoadedSequences[i]->GetFileName();
    // A file that already has an idle sequence counts as success; the existing object is kept and
    // the new origin is not applied.
    if (szFile && a_szFileName && T2String8::CompareNoCase(szFile, a_szFileName) == 0) return TTRUE;
  }
  ASSeq* pSequence = new ASSeq(this);
  // The object enters a list only after both checks pass, so a failed load is deleted here and
  // leaves no trace.
  if (!pSequence->Load(a_szFileName, a_rOrigin) || !pSequence->IsLoaded())
  {
    delete pSequence;
    return TFALSE;
  }
  m_oLoadedSequences.Push(pSequence);
  return TTRUE;
}

// Only an idle sequence can be started, and the first match wins. TFALSE covers two cases: the
// sequence is already playing, which leaves the title card alone, or it is unknown, which hides
// the card.
TBOOL ASSeqController::StartSequence(const char* a_szName, const char* a_szFileName, TFLOAT a_fFadeTime, TFLOAT a_fSyncRate)
{
  for (TINT32 i = 0; i < m_oLoadedSequences.Size(); i++)
  {
    ASSeq* pSequence = m_oLoadedSequences[i];
    if (!Matches(pSequence, a_szName, a_szFileName)) continue;
    RemoveAt(m_oLoadedSequences, i);
    // The sequence is in the playing list before Start runs, so IsSeqPlaying and
    // GetPlayingSequenceName already account for it during the call.
    m_oPlayingSequences.Push(pSequence);
    pSequence->Start(a_fFadeTime, a_fSyncRate);
    return TTRUE;
  }
  TBOOL bPlaying = TFALSE;
  for (TINT32 i = 0; i < m_oPlayingSequences.Size(); i++) bPlaying = bPlaying || Matches(m_oPlayingSequences[i], a_szName, a_szFileName);
  if (!bPlaying) ShowTitleCard(TFALSE);
  return TFALSE;
}

// The title card is hidden even if nothing matches. All matching sequences are stopped, not just
// the first.
void ASSeqController::StopSequence(const char* a_szName, const char* a_szFileName)
{
  ShowTitleCard(TFALSE);
  for (TINT32 i = 0; i < m_oPlayingSequences.Size();)
  {
    ASSeq* pSequence = m_oPlayingSequences[i];
    if (!Matches(pSequence, a_szName, a_szFileName))
    {
      i++;
      continue;
    }
    pSequence->Stop();
    // The next sequence slides into slot i, so the index does not advance after a removal.
    RemoveAt(m_oPlayingSequences, i);
    m_oLoadedSequences.Push(pSequence);
  }
}

void ASSeqController::StopAll()
{
  ShowTitleCard(TFALSE);
  while (m_oPlayingSequences.Size() > 0)
  {
    const TINT32 iBefore = m_oPlayingSequences.Size();
    ASSeq* pFirst = m_oPlayingSequences[0];
    // One call may stop several sequences of the same name. Stopped objects are moved and not
    // deleted, so pFirst is still valid afterwards, and each pass removes at least one entry,
    // which ends the loop.
    StopSequence(pFirst->GetName(), TNULL);
    // A sequence whose name matches nothing (no name) still stops.
    if (m_oPlayingSequences.Size() == iBefore)
    {
      pFirst->Stop();
      RemoveAt(m_oPlayingSequences, 0);
      m_oLoadedSequences.Push(pFirst);
    }
  }
}

// Idle sequences are searched before playing ones. The controller keeps ownership of the result,
// which Reset deletes.
ASSeq* ASSeqController::FindSequence(const char* a_szName, const char* a_szFileName)
{
  for (TINT32 i = 0; i < m_oLoadedSequences.Size(); i++)
    if (Matches(m_oLoadedSequences[i], a_szName, a_szFileName)) return m_oLoadedSequences[i];
  for (TINT32 i = 0; i < m_oPlayingSequences.Size(); i++)
    if (Matches(m_oPlayingSequences[i], a_szName, a_szFileName)) return m_oPlayingSequences[i];
  return TNULL;
}

const char* ASSeqController::GetPlayingSequenceName() const
{
  // The earliest started sequence still playing speaks for all of them; the attachment manager
  // uses this name to choose its bone swaps.
  return m_oPlayingSequences.Size() > 0 ? m_oPlayingSequences[0]->GetName() : TNULL;
}

// Actors

void ASSeqController::CreateActorSlots(TINT32 a_iCount)
{
  // Resizing drops all earlier bindings and flags. A count of 0 or less leaves no table.
  DestroyActorSlots();
  if (a_iCount <= 0) return;
  m_apActors = static_cast<ASSeqActorInterface**>(TMalloc(TUINT32(a_iCount) * sizeof(ASSeqActorInterface*)));
  m_auiActorFlags = static_cast<TUINT32*>(TMalloc(TUINT32(a_iCount) * sizeof(TUINT32)));
  // The arrays come from TMalloc as raw memory, so each slot must be filled before the count below
  // opens them to the accessors.
  for (TINT32 i = 0; i < a_iCount; i++)
  {
    m_apActors[i] = TNULL;
    m_auiActorFlags[i] = 0;
  }
  m_iNumActorKinds = a_iCount;
}

// Frees the table but not the actors in it, which the controller does not own. A count of 0 then
// makes the range checks turn away each kind.
void ASSeqController::DestroyActorSlots()
{
  TFree(m_apActors);
  TFree(m_auiActorFlags);
  m_apActors = TNULL;
  m_auiActorFlags = TNULL;
  m_iNumActorKinds = 0;
}

void ASSeqController::SetActor(TINT32 a_iKind, ASSeqActorInterface* a_pActor)
{
  if (!TVERIFY_MSG(a_iKind >= 0 && a_iKind < m_iNumActorKinds, "Actor kind outside the actor table")) return;
  m_apActors[a_iKind] = a_pActor;
}

ASSeqActorInterface* ASSeqController::GetActor(TINT32 a_iKind) const
{
  // A kind outside the table counts as unbound.
  return a_iKind >= 0 && a_iKind < m_iNumActorKinds ? m_apActors[a_iKind] : TNULL;
}

void ASSeqController::ClearActorFlags()
{
  for (TINT32 i = 0; i < m_iNumActorKinds; i++) m_auiActorFlags[i] = 0;
}

void ASSeqController::SetActorFlagBit(TINT32 a_iKind, TINT32 a_iBit)
{
  if (a_iKind < 0 || a_iKind >= m_iNumActorKinds) return;
  // The argument is a bit index, while ACTOR_FLAG_UPDATE is a mask: its value 2 is bit 1. The
  // index wraps at 32, so 33 also sets bit 1 and the shift stays in range.
  m_auiActorFlags[a_iKind] |= 1u << (TUINT32(a_iBit) % 32);
}

TUINT32 ASSeqController::GetActorFlags(TINT32 a_iKind) const
{
  return a_iKind >= 0 && a_iKind < m_iNumActorKinds ? m_auiActorFlags[a_iKind] : 0;
}

// The task

TBOOL ASSeqController::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (m_oPlayingSequences.Size() > 0)
  {
    // Actors are updated before the sequences, and only while something is playing, even if their
    // flag is set.
    for (TINT32 i = 0; i < m_iNumActorKinds; i++)
      if ((m_auiActorFlags[i] & ACTOR_FLAG_UPDATE) && m_apActors[i]) m_apActors[i]->Update(a_fDeltaTime);
    for (TINT32 i = 0; i < m_oPlayingSequences.Size(); i++)
    {
      ASSeq* pSequence = m_oPlayingSequences[i];
      pSequence->Update(a_fDeltaTime);
      if (pSequence->IsPlaying()) continue;
      RemoveAt(m_oPlayingSequences, i);
      m_oLoadedSequences.Push(pSequence);
      // Removal has shifted the list under the loop, so it stops here. At most one sequence
      // retires per frame, and those behind it get their next update in the following frame.
      break;
    }
  }
  // The fade runs outside the check above, so it can finish after the last sequence has ended.
  m_pFade->Update(a_fDeltaTime);
  return TTask::OnUpdate(a_fDeltaTime);
}

// Deletes the sequences outright instead of moving them back to idle, so pointers from
// FindSequence become invalid. The fade object is kept and only its black is switched off.
TBOOL ASSeqController::Reset()
{
  ShowTitleCard(TFALSE);
  DeleteSequences(m_oPlayingSequences);
  DeleteSequences(m_oLoadedSequences);
  DestroyActorSlots();
  if (m_pFade) m_pFade->SetBlack(TFALSE);
  return TTRUE;
}

void ASSeqController::OnActivate()
{
  // The title is a child of the heading, so the heading alone is shown or hidden. It comes back
  // only if a sequence is playing.
  if (IsSeqPlaying()) m_oTitleHeading.Show();
  TTask::OnActivate();
}

void ASSeqController::OnDeactivate()
{
  m_oTitleHeading.Hide();
  TTask::OnDeactivate();
}

TBOOL ASSeqController::OnCreate()
{
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord26");
  // Without the font the boxes are created with width 0.
  const TFLOAT fWidth = pFont ? pFont->GetTextWidth(ALocaleManager::FindStringOrEmpty(kSSeqTitleWidthString), 1.0f) : 0.0f;
  m_oTitleHeading.Create(pFont, fWidth);
  m_oTitleHeading.SetText(ALocaleManager::FindStringOrEmpty(kSSeqHeadingString));
  m_oTitleHeading.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  if (AGameStateController* pStates = AGameStateController::GetSingleton()) pStates->GetOverlayElement().AddChildTail(m_oTitleHeading);
  m_oTitleText.Create(pFont, fWidth);
  m_oTitleText.SetText(ALocaleManager::FindStringOrEmpty(kSSeqFirstTitleString));
  m_oTitleText.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_TOPCENTER);
  // The title sits a quarter of the heading's height away from its attachment point.
  m_oTitleText.SetTranslation(0.0f, 0.25f * m_oTitleHeading.GetHeight());
  m_oTitleHeading.AddChildHead(m_oTitleText);
  m_oTitleHeading.Hide();
  return TTRUE;
}

void ASSeqController::OnDestroy()
{
  // The boxes are members of the controller, so they are unlinked from the GUI tree before they
  // can be destroyed; the title leaves the heading first.
  m_oTitleText.RemoveSelf();
  m_oTitleHeading.RemoveSelf();
}

// The title card

void ASSeqController::ShowTitleCard(TBOOL a_bShow)
{
  if (!a_bShow)
  {
    m_oTitleHeading.Hide();
    return;
  }
  m_oTitleHeading.Show();
  if (AGameStateController* pStates = AGameStateController::GetSingleton())
  {
    // Removing and adding again makes the heading the last child of the overlay. It also links it
    // when no state controller existed during OnCreate.
    m_oTitleHeading.RemoveSelf();
    pStates->GetOverlayElement().AddChildTail(m_oTitleHeading);
  }
  // An earlier SetTitleCardAlpha may have left the card faded, so both lines go back to opaque.
  m_oTitleHeading.SetAlpha(1.0f);
  m_oTitleText.SetAlpha(1.0f);
}

TFLOAT ASSeqController::GetTitleScale(TFLOAT a_fTitleWidth, TFLOAT a_fTopWidth)
{
  if (a_fTopWidth <= 0.0f || a_fTitleWidth <= a_fTopWidth) return 1.0f;
  // The excess width is taken as a share of the top width. A title of 800 under a top of 640 gives
  // 1 - 160 / 640 = 0.75 and is drawn 600 wide; a title of 640 or less keeps scale 1.
  return 1.0f - (a_fTitleWidth - a_fTopWidth) / a_fTopWidth;
}

void ASSeqController::SetTitleCardText(const char* a_szSequenceName)
{
  static const char* const s_aNames[] = {"SS01_start", "SS02_rac", "SS03", "SS04", "SS05", "SS06", "SS07a", "SS08", "SS09"};
  TINT32 iTitle = -1;
  for (TINT32 i = 0; i < TINT32(sizeof(s_aNames) / sizeof(s_aNames[0])); i++)
    if (a_szSequenceName && T2String8::CompareNoCase(a_szSequenceName, s_aNames[i]) == 0) iTitle = kSSeqFirstTitleString + i;
  if (iTitle < 0) return;
  // The scale is set again below only when it differs from 1, so the reduction for an earlier long
  // title must be undone here.
  m_oTitleText.SetScale(1.0f);
  m_oTitleHeading.SetText(ALocaleManager::FindStringOrEmpty(iTitle - 9));
  m_oTitleText.SetText(ALocaleManager::FindStringOrEmpty(iTitle));
  m_oTitleHeading.SetAlpha(1.0f);
  m_oTitleText.SetAlpha(1.0f);
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pTop = pGUI ? pGUI->GetRootElement() : TNULL;
  const TFLOAT fScale = GetTitleScale(m_oTitleText.GetWidth(), pTop ? pTop->GetWidth() : 0.0f);
  if (fScale != 1.0f) m_oTitleText.SetScale(fScale);
}

void ASSeqController::SetTitleCardAlpha(TFLOAT a_fAlpha)
{
  // Values outside 0 to 1 are clamped, so 1.5 becomes 1 and -0.2 becomes 0.
  const TFLOAT fAlpha = a_fAlpha < 0.0f ? 0.0f : (a_fAlpha > 1.0f ? 1.0f : a_fAlpha);
  m_oTitleHeading.SetAlpha(fAlpha);
  m_oTitleText.SetAlpha(fAlpha);
}

TBOOL ASSeqController::WillAnimationEnd(const TAnimation* a_pAnimation, TFLOAT a_fDeltaTime)
{
  return ASSeqActorInterface::WillAnimationEnd(a_pAnimation, a_fDeltaTime);
}

// Script functions

TBOOL ASSeqController::StartSSeqState(TPString8 a_strFile, TPString8 a_strSequence, TPString8 a_strCamera, TBOOL a_bDeleteUnits, TBOOL a_bMusic)
{
  // The result is TFALSE whether or not a state was pushed, so a script cannot tell from it if the
  // call worked.
  AGameStateController* pStates = AGameStateController::GetSingleton();
  if (!pStates) return TFALSE;
  ASSeqState* pState = new ASSeqState(a_strFile.GetCString(), a_strSequence.GetCString(), a_strCamera.GetCString(), TVector4(0.0f, 0.0f, 0.0f, 0.0f), 0,
                                      1, a_bDeleteUnits, a_bMusic, 0, TFALSE, 0, 1, 0);
  // The sequence is not started here; the pushed state receives the file, sequence and camera
  // names, with a zero origin, and the controller keeps no pointer to it.
  pStates->PushState(pState);
  return TFALSE;
}
