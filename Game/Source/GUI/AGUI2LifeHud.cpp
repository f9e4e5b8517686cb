/*
 * Animates a lives counter whose icon and number react to each change. AddLife and LoseLife store
 * the new count at once, then set a target for the frame clock and a one second timer. Tick moves
 * the clock toward that target and swaps the printed number halfway through the timer. Sequences
 * given to PlayFrames use the same clock and replace the life animation while they run. Create
 * comes first, as it allocates the frame table and links the children.
 */
#include "GUI/AGUI2LifeHud.h"

#include <cmath>

#include "ARandom.h"
#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUIFontManager.h"
#include "Math/TMath.h"
#include "Player/APlayerProfileManager.h"
#include "Sound/ASoundManager.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;

namespace {

const char* const s_aszLifeHudFrames[AGUI2LifeHud::DEFAULT_NUM_FRAMES] = {"Loading_1", "Loading_2", "Loading_3", "Loading_4",
                                                                          "Loading_5", "Loading_6", "Loading_7", "Loading_8"};
TFLOAT LifeHudClip(TFLOAT a_fValue, TFLOAT a_fMin, TFLOAT a_fMax)
{
  TMath::Clip(a_fValue, a_fMin, a_fMax);
  return a_fValue;
}

// A random value in [0, 0.1) of the game's generator.
TFLOAT LifeHudJitter()
{
  ARandom* pRandom = ARandom::GetSingleton();
  return pRandom ? TFLOAT(double(pRandom->m_oRandom.RandRaw() >> 1) * 0.1 / 2147483648.0) : 0.0f;
}

}  // namespace

// About 1.414: curves scaled by this overshoot to that value two thirds of the way, then end at 1.
const TFLOAT AGUI2LifeHud::ms_fPopScale = 1.0f / std::sin(3.0f * TMath::PI / 4.0f);

AGUI2LifeHud::AGUI2LifeHud()
    : m_bCreated(TFALSE),
      m_iLives(0),
      m_iShownLives(0),
      m_iNumFrames(DEFAULT_NUM_FRAMES),
      m_iNumLoopFrames(0),
      m_iNumIntroFrames(0),
      m_fFramePos(0.0f),
      m_fFrameTarget(0.0f),
      m_fCountPopTimer(0.0f),
      m_fScale(1.0f),
      m_fIconPulse(1.0f),
      m_fRotation(0.0f),
      m_fWobble(0.0f),
      m_fWobbleTarget(0.0f),
      m_fWobblePhase(0.0f),
      m_afSparkleAngle{},
      m_afSparklePhase{},
      m_afSparkleAlphaPhase{},
      m_fSparkleGrow(0.0f),
      m_fSparkleDuration(0.0f),
      m_fSparkleTimeLeft(0.0f),
      m_fIntroFrameSpeed(0.0f),
      m_fLoopFrameSpeed(0.0f),
      m_fIconOffsetX(-11.0f),
      m_apFrameSections(TNULL),
      m_apLoopFrames(TNULL),
      m_apIntroFrames(TNULL),
      m_wszCount{},
      m_ppszFrameNames(s_aszLifeHudFrames)
{
}

AGUI2LifeHud::~AGUI2LifeHud()
{
  if (m_bCreated) Destroy();
}

void AGUI2LifeHud::Create(T2GUIElement* a_pParent, const char* const* a_ppszFrameNames, TINT32 a_iNumFrames, const char* a_szPlank,
                          T2GUIATTACHMENT a_eAnchor, T2GUIATTACHMENT a_ePivot, TFLOAT a_fScale, TBOOL a_bIconInFront)
{
  m_fScale = a_fScale;
  m_apLoopFrames = m_apIntroFrames = TNULL;
  m_iNumLoopFrames = m_iNumIntroFrames = 0;
  static const TFLOAT s_afAngles[NUM_SPARKLES] = {0.0f, TMath::PI / 5.0f, TMath::PI / 7.0f};
  static const TFLOAT s_afAlphaPhases[NUM_SPARKLES] = {0.0f, TMath::PI, TMath::PI / 2.0f};
  static const TFLOAT s_afPhases[NUM_SPARKLES] = {0.0f, TMath::PI / 3.0f, TMath::PI / 4.0f};
  for (TINT32 i = 0; i < NUM_SPARKLES; i++)
  {
    m_aSparkles[i].SetDimensions(1.0f, 1.0f);
    m_aSparkles[i].Hide();
    AddChildTail(m_aSparkles[i]);
    m_afSparkleAngle[i] = s_afAngles[i];
    m_afSparkleAlphaPhase[i] = s_afAlphaPhases[i];
    m_afSparklePhase[i] = s_afPhases[i];
  }
  m_bCreated = TTRUE;

  // A table of no frames is refused: the default frames stand in.
  const TBOOL bOwnFrames = a_ppszFrameNames && a_iNumFrames > 0;
  m_ppszFrameNames = bOwnFrames ? a_ppszFrameNames : s_aszLifeHudFrames;
  m_iNumFrames = bOwnFrames ? a_iNumFrames : DEFAULT_NUM_FRAMES;
  // Frees the table of an earlier Create. The array is owned here, the sections are only
  // referenced.
  delete[] m_apFrameSections;
  m_apFrameSections = new T2GUITextureSection*[size_t(m_iNumFrames)];
  for (TINT32 i = 0; i < m_iNumFrames; i++) m_apFrameSections[i] = AGUI2Sections::Find(m_ppszFrameNames[i]);
  m_fFramePos = m_fFrameTarget = 0.0f;

  T2GUITextureSection* pPlank = AGUI2Sections::Find(a_szPlank);
  const TFLOAT fW = AGUI2Sections::Width(pPlank) * 0.71428573f;
  const TFLOAT fH = AGUI2Sections::Height(pPlank);
  SetDimensions(fW, fH);
  SetTextureSection(pPlank);
  SetAttachment(a_eAnchor, a_ePivot);
  // The plank sits half its height away from the edges it is pivoted on. With a height of 64, a
  // bottom-left pivot gives (32, -32) and a top-right one (-32, 32).
  const TBOOL bLeft = a_ePivot == T2GUIATTACHMENT_TOPLEFT || a_ePivot == T2GUIATTACHMENT_MIDDLELEFT || a_ePivot == T2GUIATTACHMENT_BOTTOMLEFT;
  const TBOOL bBottom = a_ePivot == T2GUIATTACHMENT_BOTTOMLEFT || a_ePivot == T2GUIATTACHMENT_BOTTOMCENTER || a_ePivot == T2GUIATTACHMENT_BOTTOMRIGHT;
  SetTranslation(bLeft ? fH / 2.0f : -fH / 2.0f, bBottom ? -fH / 2.0f : fH / 2.0f);
  if (a_pParent) a_pParent->AddChildTail(*this);

  AGUI2Sections::Apply(m_oIcon, m_apFrameSections[0]);
  m_oIcon.GetTransform().Scale(m_fScale, m_fScale);
  m_oCountGroup.SetAttachment(T2GUIATTACHMENT_MIDDLERIGHT, T2GUIATTACHMENT_MIDDLERIGHT);
  m_oCountGroup.SetDimensions(fH, fH);
  m_oCountGroup.SetTranslation(-0.1f * fW, -0.05f * fH);
  if (a_bIconInFront)
  {
    AddChildTail(m_oCountGroup);
    AddChildTail(m_oIcon);
  }
  else
  {
    AddChildTail(m_oIcon);
    AddChildTail(m_oCountGroup);
  }
  m_oCount.SetFont(T2GUIFontManager::FindFont("rekord26"));
  m_oCount.SetColour(0xFFFFFFFF);
  m_oCount.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  m_oCount.SetText(m_wszCount);
  m_oCount.SetScale(COUNT_SCALE);
  m_oCountGroup.AddChildTail(m_oCount);
  m_iLives = m_iShownLives = 0;
  PrintCount(0);
  m_fRotation = m_fWobble = m_fWobbleTarget = m_fWobblePhase = 0.0f;
  m_fSparkleGrow = m_fSparkleDuration = 0.0f;
  m_fIconPulse = 1.0f;
  m_fIconOffsetX = -11.0f;
}

void AGUI2LifeHud::Destroy()
{
  m_bCreated = TFALSE;
  RemoveSelf();
  delete[] m_apFrameSections;
  m_apFrameSections = TNULL;
}

void AGUI2LifeHud::PrintCount(TINT32 a_iValue)
{
  T2String16::Format(m_wszCount, 4, u"%d", a_iValue);
  m_oCount.SetText(m_wszCount);
}

// Maps a clock to a frame, one full pass per 1.0: with 8 frames, 1.3 gives 10, and 10 % 8 shows
// frame 2. Without frames the icon stays as it is.
void AGUI2LifeHud::SetFrame(T2GUITextureSection* const* a_ppFrames, TINT32 a_iCount, TFLOAT a_fClock)
{
  if (!a_ppFrames || a_iCount <= 0) return;
  TINT32 iFrame = TINT32(TFLOAT(a_iCount) * a_fClock) % a_iCount;
  // The remainder is negative for a clock running backwards: -0.3 with 8 frames gives -2, which
  // becomes frame 6.
  if (iFrame < 0) iFrame += a_iCount;
  m_oIcon.SetTextureSection(a_ppFrames[iFrame]);
}

void AGUI2LifeHud::SetVisible(TBOOL a_bVisible)
{
  T2GUIElement::SetVisible(a_bVisible);
  if (m_apFrameSections) m_oIcon.SetTextureSection(m_apFrameSections[0]);
}

void AGUI2LifeHud::SetLives(TINT32 a_iLives)
{
  m_iLives = m_iShownLives = a_iLives;
  m_fFramePos = m_fFrameTarget = 0.0f;
  PrintCount(a_iLives);
}

// Keeps the target within -12 to 12 by moving clock and target together, so the distance left is
// unchanged. Steps of 3 are whole passes, so the icon does not jump: clock 9.5 and target 14
// become 6.5 and 11.
void AGUI2LifeHud::AddToTarget(TFLOAT a_fAmount)
{
  m_fFrameTarget += a_fAmount;
  while (m_fFrameTarget > 12.0f)
  {
    m_fFramePos -= 3.0f;
    m_fFrameTarget -= 3.0f;
  }
  while (m_fFrameTarget < -12.0f)
  {
    m_fFramePos += 3.0f;
    m_fFrameTarget += 3.0f;
  }
}

void AGUI2LifeHud::AddLife()
{
  if (m_iLives >= MAX_LIVES) return;
  m_iShownLives = m_iLives;
  m_iLives++;
  m_fFramePos = m_fFrameTarget = 0.0f;
  AddToTarget(3.0f);
  m_fCountPopTimer = 1.0f;
  if (ASoundManager* pSound = ASoundManager::GetSingleton())
  {
    if (pSound->FindPlayingCue(SOUND_GAIN) == -1) pSound->PlayCue(SOUND_GAIN);
    APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
    pSound->PlayCue(pProfiles && pProfiles->GetMainGender() == 0 ? SOUND_GAIN_MALE : SOUND_GAIN_FEMALE);
  }
}

// Stops at 0 lives, where the number stays the same but the backward spin and the pop still run.
void AGUI2LifeHud::LoseLife()
{
  const TINT32 iNew = m_iLives - 1 < 0 ? 0 : m_iLives - 1;
  m_iShownLives = m_iLives;
  m_iLives = iNew;
  m_fFramePos = m_fFrameTarget = 0.0f;
  AddToTarget(-3.0f);
  m_fCountPopTimer = 1.0f;
}

// At most one of the loops runs, depending on the sign. Each step restarts the animation, so going
// from 2 by +3 shows a single spin and one change from 2 to 5.
void AGUI2LifeHud::ChangeLives(TINT32 a_iDelta)
{
  for (TINT32 i = 0; i < a_iDelta; i++) AddLife();
  for (TINT32 i = 0; i < -a_iDelta; i++) LoseLife();
}

void AGUI2LifeHud::SetWobble(TFLOAT a_fAmount)
{
  m_fWobbleTarget = a_fAmount > 2.0f ? 2.0f : a_fAmount;
}

void AGUI2LifeHud::SetSparkles(const char* a_szSection, TFLOAT a_fDuration)
{
  if (!a_szSection)
  {
    for (T2GUIRectangle& rSparkle : m_aSparkles) rSparkle.Hide();
    return;
  }
  T2GUITextureSection* pSection = AGUI2Sections::Find(a_szSection);
  m_fSparkleTimeLeft = a_fDuration;
  for (T2GUIRectangle& rSparkle : m_aSparkles)
  {
    rSparkle.Show();
    AGUI2Sections::Apply(rSparkle, pSection);
  }
  m_fSparkleDuration = a_fDuration;
  m_fSparkleGrow = 0.0f;
}

// Takes over the frame clock from the life animation. The arrays are kept by pointer, so they must
// stay alive while they play.
void AGUI2LifeHud::PlayFrames(T2GUITextureSection** a_ppLoop, T2GUITextureSection** a_ppIntro, TINT32 a_iNumLoop, TINT32 a_iNumIntro, TFLOAT a_fLoopSpeed,
                              TFLOAT a_fIntroSpeed)
{
  // A sequence without frames becomes null, so Tick can choose its path by the pointers alone.
  m_apLoopFrames = a_iNumLoop > 0 ? a_ppLoop : TNULL;
  m_apIntroFrames = a_iNumIntro > 0 ? a_ppIntro : TNULL;
  m_iNumLoopFrames = a_iNumLoop;
  m_iNumIntroFrames = a_iNumIntro;
  m_fLoopFrameSpeed = a_fLoopSpeed;
  m_fIntroFrameSpeed = a_fIntroSpeed;
  m_fFramePos = 0.0f;
  if (!m_apLoopFrames && !m_apIntroFrames)
  {
    // Clock and target meet at 0, so the life animation resumes at rest instead of spinning toward
    // an old target.
    m_fFrameTarget = 0.0f;
    if (m_apFrameSections) m_oIcon.SetTextureSection(m_apFrameSections[0]);
  }
}

void AGUI2LifeHud::TickLifeAnimation(TFLOAT a_fDeltaTime)
{
  // The speed falls from about 3.1 per second at a distance of 3 to 0.5 near the end; the constant
  // part makes the clock arrive.
  const TFLOAT fStep = (TMath::Sqrt(TMath::Abs(m_fFrameTarget - m_fFramePos)) * 1.5f + 0.5f) * a_fDeltaTime;
  if (m_fFramePos < m_fFrameTarget)
  {
    // Clamped to the exact target, since the final branch, which clears the tint, relies on
    // equality.
    m_fFramePos = m_fFramePos + fStep > m_fFrameTarget ? m_fFrameTarget : m_fFramePos + fStep;
    SetFrame(m_apFrameSections, m_iNumFrames, m_fFramePos);
    // One pulse per 3 units of clock: a gain from 0 to 3 swells the icon to 1.5 at the halfway
    // point and ends at 1 again.
    TFLOAT fPulse = TMath::FMod(TMath::PI * m_fFramePos / 3.0f, TMath::PI);
    if (fPulse < 0.0f) fPulse += TMath::PI;
    m_fIconPulse = 1.0f + 0.5f * TMath::Sin(fPulse);
    m_oIcon.SetColour(0xFFFFFFFF);
  }
  else if (m_fFramePos > m_fFrameTarget)
  {
    m_fFramePos = m_fFramePos - fStep < m_fFrameTarget ? m_fFrameTarget : m_fFramePos - fStep;
    SetFrame(m_apFrameSections, m_iNumFrames, m_fFramePos);
    // A loss starts no swell of its own. It only carries on one that a gain left unfinished, which
    // shows in the icon scale from the previous tick.
    if (m_fScale != 0.0f && m_oIcon.GetTransform().GetScaleX() / m_fScale > 1.0f)
    {
      TFLOAT fPulse = TMath::FMod(TMath::PI * m_fFramePos / 3.0f, TMath::PI);
      if (fPulse < 0.0f) fPulse += TMath::PI;
      m_fIconPulse = 1.0f + 0.5f * TMath::Sin(fPulse);
    }
    // Fades from white to red and back over 3 units. At clock -1.5 the sine is 1 and the colour
    // 255, 5, 0; at 0 and -3 the sine is 0 and the icon is white.
    TFLOAT fTint = TMath::FMod(m_fFramePos / 3.0f, 1.0f) * TMath::PI;
    if (fTint < 0.0f) fTint += TMath::PI;
    const TFLOAT fSin = TMath::Sin(fTint);
    const TFLOAT fWhite = (1.0f - fSin) * 255.0f;
    m_oIcon.SetColour(0xFF000000 | (TUINT32(fSin * 255.0f + fWhite) & 0xFF) << 16 | (TUINT32(fSin * 5.0f + fWhite) & 0xFF) << 8 |
                      (TUINT32(fWhite) & 0xFF));
  }
  else
    m_oIcon.SetColour(0xFFFFFFFF);
}

void AGUI2LifeHud::TickFrameSequences(TFLOAT a_fDeltaTime)
{
  m_fFramePos += (m_apIntroFrames ? m_fIntroFrameSpeed : m_fLoopFrameSpeed) * a_fDeltaTime;
  // The intro ends after one pass. The clock is not reset, so at 1.05 a loop of 20 frames starts
  // with frame 1.
  if (m_fFramePos >= 1.0f) m_apIntroFrames = TNULL;
  if (m_apIntroFrames)
    SetFrame(m_apIntroFrames, m_iNumIntroFrames, m_fFramePos);
  else
    SetFrame(m_apLoopFrames, m_iNumLoopFrames, m_fFramePos);
}

// Shrinks the number for half a second, then grows the new one. The scale is 0.75 with 0.75 s
// left, 0 at 0.5 s, about 2.12 with 0.17 s left and 1.5 at the end.
void AGUI2LifeHud::TickCountPop(TFLOAT a_fDeltaTime)
{
  if (m_fCountPopTimer <= 0.0f) return;
  const TFLOAT fTime = m_fCountPopTimer - a_fDeltaTime;
  m_fCountPopTimer = fTime;
  if (fTime > 0.5f)
  {
    m_oCount.SetScale((fTime - 0.5f) / 0.5f * COUNT_SCALE);
    return;
  }
  // The text changes once the old number has shrunk away, also when a long frame steps over the
  // midpoint.
  if (m_iShownLives != m_iLives)
  {
    m_iShownLives = m_iLives;
    PrintCount(m_iLives);
  }
  m_oCount.SetScale(fTime < 0.0f ? COUNT_SCALE : TMath::Sin((0.5f - fTime) / 0.5f * (3.0f * TMath::PI / 4.0f)) * ms_fPopScale * COUNT_SCALE);
}

void AGUI2LifeHud::TickWobble(TFLOAT a_fDeltaTime)
{
  if (m_fWobble < m_fWobbleTarget)
    m_fWobble = m_fWobble + a_fDeltaTime > m_fWobbleTarget ? m_fWobbleTarget : m_fWobble + a_fDeltaTime;
  else if (m_fWobble > m_fWobbleTarget)
    m_fWobble = m_fWobble - a_fDeltaTime < m_fWobbleTarget ? m_fWobbleTarget : m_fWobble - a_fDeltaTime;
  // The phase runs faster with the wobble, up to 4 radians per second from a wobble of 1. The
  // swing grows with the square: 0.5 at a wobble of 1, 2 at a wobble of 2.
  m_fWobblePhase += (m_fWobble < 1.0f ? m_fWobble : 1.0f) * a_fDeltaTime * 4.0f;
  m_fRotation = TMath::Sin(m_fWobblePhase) * m_fWobble * m_fWobble * 0.5f;
}

void AGUI2LifeHud::TickSparkles(TFLOAT a_fDeltaTime)
{
  if (!m_aSparkles[0].IsVisible()) return;
  m_fSparkleGrow = LifeHudClip(m_fSparkleGrow + 3.0f * a_fDeltaTime, 0.0f, 1.0f);
  const TFLOAT fGrow = TMath::Sin(3.0f * TMath::PI / 4.0f * m_fSparkleGrow) * ms_fPopScale;
  m_fSparkleTimeLeft -= a_fDeltaTime;
  m_afSparkleAngle[0] += 0.3f * a_fDeltaTime;
  m_afSparkleAngle[1] -= 0.4f * a_fDeltaTime;
  m_afSparkleAngle[2] -= 0.2f * a_fDeltaTime;
  // Sparkles without a duration have no life.
  TFLOAT fLife = m_fSparkleDuration > 0.0f ? m_fSparkleTimeLeft / m_fSparkleDuration + 0.5f : 0.0f;
  // With a duration of 4 s the life is 1 until 2 s are left, 0.5 at 0 s and 0 another 2 s later.
  if (fLife > 1.0f) fLife = 1.0f;
  for (TINT32 i = 0; i < NUM_SPARKLES; i++)
  {
    T2GUIRectangle& rSparkle = m_aSparkles[i];
    m_afSparkleAlphaPhase[i] += 0.3f * a_fDeltaTime;
    const TFLOAT fAlpha = LifeHudClip((TMath::Abs(TMath::Sin(m_afSparkleAlphaPhase[i])) + 1.0f) * 0.5f, 0.2f, 0.4f);
    T2GUITransform& rTransform = rSparkle.GetTransform();
    rTransform.SetIdentity();
    rTransform.SetTranslation(m_fIconOffsetX, 0.0f);
    rTransform.Rotate(m_afSparkleAngle[i]);
    m_afSparklePhase[i] += (0.4f + LifeHudJitter()) * a_fDeltaTime;
    // The pulse moves between 0.9 and 1. The clip cuts off the overshoot of the growth curve and a
    // life below 0.
    const TFLOAT fScale = LifeHudClip((TMath::Abs(TMath::Sin(m_afSparklePhase[i])) * 0.1f + 0.9f) * fLife * fGrow, 0.0f, 1.0f);
    rTransform.Scale(fScale, fScale);
    rSparkle.SetAlpha(fAlpha);
  }
}

void AGUI2LifeHud::Tick(TFLOAT a_fDeltaTime)
{
  if (!m_apLoopFrames && !m_apIntroFrames)
    TickLifeAnimation(a_fDeltaTime);
  else
    TickFrameSequences(a_fDeltaTime);
  TickCountPop(a_fDeltaTime);
  TickWobble(a_fDeltaTime);
  TickSparkles(a_fDeltaTime);
  // TickLifeAnimation reads the scale of the previous tick from this transform, so it is rebuilt
  // only afterwards.
  T2GUITransform& rIcon = m_oIcon.GetTransform();
  rIcon.SetIdentity();
  rIcon.Rotate(m_fRotation);
  rIcon.SetTranslation(m_fIconOffsetX, 0.0f);
  rIcon.Scale(m_fIconPulse * m_fScale, m_fIconPulse * m_fScale);
  T2GUIRectangle::Tick(a_fDeltaTime);
}

void AGUI2LifeHud::RenderSparkles()
{
  for (T2GUIRectangle& rSparkle : m_aSparkles)
  {
    if (!rSparkle.IsVisible()) continue;
    rSparkle.PreRender();
    rSparkle.Render();
    rSparkle.PostRender();
  }
}

void AGUI2LifeHud::Render()
{
  const TBOOL bSparkles = m_aSparkles[0].IsVisible();
  if (bSparkles) RenderSparkles();
  T2GUIRectangle::Render();
  if (!bSparkles) return;
  const TFLOAT fLeft = m_fSparkleDuration > 0.0f ? LifeHudClip(m_fSparkleTimeLeft / m_fSparkleDuration, 0.0f, 1.0f) : 0.0f;
  TFLOAT afAlphas[NUM_SPARKLES];
  for (TINT32 i = 0; i < NUM_SPARKLES; i++)
  {
    afAlphas[i] = m_aSparkles[i].GetAlpha();
    // The cube makes the second pass fade fast: an alpha of 0.4 becomes 0.5 at full time and about
    // 0.06 with half the time left.
    m_aSparkles[i].SetAlpha(afAlphas[i] * fLeft * fLeft * fLeft * 1.25f);
  }
  RenderSparkles();
  // The pass before the plank needs the unfaded alphas again in the next frame, even if no Tick
  // comes in between.
  for (TINT32 i = 0; i < NUM_SPARKLES; i++) m_aSparkles[i].SetAlpha(afAlphas[i]);
}
