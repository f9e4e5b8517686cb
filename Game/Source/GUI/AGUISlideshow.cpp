/*
 * Steps through a list of picture names on a timer and drives a black overlay for the fades. Setup
 * and AddImage come first, Start shows the beginning, and Update then advances the clock, moves to
 * the next picture when its time is up and has UpdateFade turn the clock into the overlay's
 * opacity. The pictures themselves are shown by AGUISystem, which holds one at a time. Without
 * looping, an index past the last picture is the end; with looping, the ended flag or the duration
 * is.
 */
#include "GUI/AGUISlideshow.h"

#include "GUI/AGUI2.h"
#include "GUI/AGUISystem.h"
#include "Input/AInputCommand.h"
#include "Locale/ALocaleManager.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS(AGUISlideshow, TObject, 0, 1)

AGUISlideshow::AGUISlideshow()
    : m_pOwner(TNULL),
      m_Images(64, 0),
      m_iCurrent(0),
      m_uiFlags(0),
      m_bIsActive(TFALSE),
      m_fSlideTime(0.0f),
      m_fTotalTime(0.0f),
      m_fHoldTime(1.0f),
      m_fFadeInTime(0.0f),
      m_fFadeOutTime(0.0f),
      m_fDuration(-1.0f),
      m_bFadeToBlackFirst(TFALSE),
      m_bLocaliseFirst(TFALSE)
{
}

TBOOL AGUISlideshow::Setup(void* a_pOwner, const Settings& a_rSettings, TBOOL a_bLocaliseFirst)
{
  if (m_pOwner || a_rSettings.eType != 0) return TFALSE;
  // The stored owner doubles as the mark of having been set up.
  m_pOwner = a_pOwner;
  m_uiFlags = 0;
  if (a_rSettings.bAdvanceOnInput) m_uiFlags |= FLAG_ADVANCE_ON_INPUT;
  if (a_rSettings.bEndOnCancel) m_uiFlags |= FLAG_END_ON_CANCEL;
  if (a_rSettings.bEndOnInput) m_uiFlags |= FLAG_END_ON_INPUT;
  // The fade arithmetic reads only the times, not the fade flags. A fade that is off keeps the
  // constructor's 0 and so takes no time.
  if (a_rSettings.bHasFadeIn)
  {
    m_uiFlags |= FLAG_FADE_IN;
    m_fFadeInTime = a_rSettings.fFadeInTime;
  }
  if (a_rSettings.bHasFadeOut)
  {
    m_uiFlags |= FLAG_FADE_OUT;
    m_fFadeOutTime = a_rSettings.fFadeOutTime;
  }
  if (a_rSettings.bLoop) m_uiFlags |= FLAG_LOOP;
  m_bFadeToBlackFirst = a_rSettings.bFadeToBlackFirst;
  m_fHoldTime = a_rSettings.fHoldTime;
  m_fDuration = a_rSettings.fDuration;
  m_bLocaliseFirst = a_bLocaliseFirst;
  TFLOAT fWidth = 0.0f, fHeight = 0.0f;
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->GetDimensions(fWidth, fHeight);
  m_oFade.SetDimensions(fWidth, fHeight);
  m_oFade.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oFade.Hide();
  return TTRUE;
}

void AGUISlideshow::AddImage(const TPString8& a_rName)
{
  m_Images.Push(a_rName);
}

// For a name "intro" and a language called "French" the result is "introF". Without a locale the
// language counts as 0, which keeps the plain name.
void AGUISlideshow::LocaliseName(TPString8& a_rOut, const TPString8& a_rName)
{
  T2Locale* pLocale = T2Locale::GetSingleton();
  const TINT32 iLanguage = pLocale ? pLocale->GetLanguage() : 0;
  const char* szLanguage = iLanguage != 0 && iLanguage != 1 ? ALocaleManager::GetLanguageName(iLanguage) : TNULL;
  if (!szLanguage || !szLanguage[0])
  {
    a_rOut = a_rName;
    return;
  }
  char szName[256];
  const char szLetter[2] = {szLanguage[0], '\0'};
  T2String8::Format(szName, TINT32(sizeof(szName)), "%s%s", a_rName.GetString(), szLetter);
  szName[sizeof(szName) - 1] = '\0';
  a_rOut = TPString8(szName);
}

void AGUISlideshow::ShowCurrent(TBOOL a_bLocalise)
{
  AGUISystem* pSystem = AGUISystem::GetSingleton();
  if (!pSystem || m_iCurrent < 0 || m_iCurrent >= m_Images.Size()) return;
  TPString8 oName = m_Images[m_iCurrent];
  if (a_bLocalise) LocaliseName(oName, m_Images[m_iCurrent]);
  pSystem->SetPicture(oName);
}

void AGUISlideshow::Start()
{
  TASSERT(m_Images.Size() > 0);
  if (m_Images.Size() <= 0) return;
  m_iCurrent = 0;
  m_fSlideTime = 0.0f;
  m_fTotalTime = 0.0f;
  // With a fade to black first, the picture is held back until UpdateFade reaches full black.
  if (!m_bFadeToBlackFirst) ShowCurrent(m_bLocaliseFirst);
  // Gives the overlay its opacity at once instead of at the first Update.
  UpdateFade();
  m_bIsActive = TTRUE;
}

void AGUISlideshow::Stop()
{
  TASSERT(TTRUE == m_bIsActive);
  m_bIsActive = TFALSE;
  if (AGUISystem* pSystem = AGUISystem::GetSingleton()) pSystem->SetPicture(TPString8());
  m_uiFlags |= FLAG_ENDED;
  // The overlay leaves the GUI with the slideshow.
  m_oFade.RemoveSelf();
}

void AGUISlideshow::Reset()
{
  // Rewinds only the index and the clocks; the shown picture, the flags and the active state stay.
  m_iCurrent = 0;
  m_fSlideTime = 0.0f;
  m_fTotalTime = 0.0f;
}

void AGUISlideshow::End()
{
  // The index ends a slideshow that doesn't loop, the flag one that does, so both are set.
  m_iCurrent = m_Images.Size();
  m_uiFlags |= FLAG_ENDED;
}

TBOOL AGUISlideshow::IsFinished() const
{
  // Without looping only the index counts and the duration has no effect.
  if (!(m_uiFlags & FLAG_LOOP)) return m_iCurrent >= m_Images.Size();
  return (m_uiFlags & FLAG_ENDED) || (m_fDuration > 0.0f && m_fTotalTime > m_fDuration);
}

void AGUISlideshow::Update(TFLOAT a_fDeltaTime)
{
  if (!m_bIsActive || IsFinished())
  {
    // Only the overlay goes here; the picture stays until Stop is called.
    m_oFade.RemoveSelf();
    return;
  }
  m_fSlideTime += a_fDeltaTime;
  if (!m_bFadeToBlackFirst)
  {
    m_fTotalTime += a_fDeltaTime;
    // With fades of 0.5 and a hold of 2, the next picture comes at 3. The opening fade to black
    // counts neither here nor in the total time.
    if (m_fSlideTime >= m_fFadeOutTime + m_fFadeInTime + m_fHoldTime) NextImage();
  }
  UpdateFade();
}

void AGUISlideshow::NextImage()
{
  if (m_iCurrent < m_Images.Size()) m_iCurrent++;
  if (m_iCurrent >= m_Images.Size())
  {
    if (!(m_uiFlags & FLAG_LOOP)) return;
    m_iCurrent = 0;
  }
  m_fSlideTime = 0.0f;
  // m_bLocaliseFirst matters only for a picture shown by Start itself; later ones, even the first
  // one again after a loop, are localised.
  ShowCurrent(TTRUE);
}

// With fades of 0.5 and a hold of 2, the opacity is 0.5 at 0.25, 0 from 0.5 to 2.5, and 0.5 again
// at 2.75.
void AGUISlideshow::UpdateFade()
{
  TFLOAT fOpacity;
  if (m_bFadeToBlackFirst)
  {
    // A fade of no length is instant.
    fOpacity = m_fFadeInTime > 0.0f ? m_fSlideTime / m_fFadeInTime : 1.0f;
    if (fOpacity >= 1.0f)
    {
      // The picture is swapped under full black, and the clock restarts so that the normal fade in
      // follows.
      ShowCurrent(TTRUE);
      m_bFadeToBlackFirst = TFALSE;
      m_fSlideTime = 0.0f;
      fOpacity = 1.0f;
    }
  }
  else if (m_fSlideTime < m_fFadeInTime)
    fOpacity = 1.0f - m_fSlideTime / m_fFadeInTime;
  else if (m_fSlideTime <= m_fFadeInTime + m_fHoldTime)
    fOpacity = 0.0f;
  else
  {
    fOpacity = m_fFadeOutTime > 0.0f ? (m_fSlideTime - m_fFadeInTime - m_fHoldTime) / m_fFadeOutTime : 1.0f;
    // A long frame can carry the clock past the end of the fade.
    if (fOpacity > 1.0f) fOpacity = 1.0f;
  }
  TASSERT(fOpacity <= 1.0f);
  // The opacity goes into the top byte over black: 0.5 gives 127, so 0x7F000000.
  m_oFade.SetColour(TUINT32(TUINT8(TINT32(fOpacity * 255.0f))) << 24);
  // Removed and added again each time, which keeps the overlay the root's last child even when
  // other elements were added since.
  m_oFade.RemoveSelf();
  if (AGUI2* pGUI = AGUI2::GetSingleton())
    if (T2GUIElement* pRoot = pGUI->GetRootElement()) pRoot->AddChildTail(m_oFade);
  m_oFade.Show();
}

TBOOL AGUISlideshow::TakeInput()
{
  // Ending wins over advancing when both flags are set.
  if (m_uiFlags & FLAG_END_ON_INPUT)
  {
    End();
    return TTRUE;
  }
  if (m_uiFlags & FLAG_ADVANCE_ON_INPUT)
  {
    NextImage();
    return TTRUE;
  }
  return TFALSE;
}

TBOOL AGUISlideshow::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  // Only the press counts, so its release doesn't advance a second time.
  if (!a_pEvent || a_pEvent->GetEventType() != TInputInterface::EVENT_TYPE_DOWN) return TFALSE;
  return TakeInput();
}

TBOOL AGUISlideshow::ProcessCommand(TINT32 a_iCommand)
{
  const TBOOL bCancel = a_iCommand == AInputCommand_Cancel || a_iCommand == AInputCommand_Back || a_iCommand == AInputCommand_Quit;
  if (bCancel && (m_uiFlags & FLAG_END_ON_CANCEL))
  {
    End();
    return TTRUE;
  }
  // A cancel command without its flag is treated like any other input.
  return TakeInput();
}
