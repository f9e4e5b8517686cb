// The mini-games' lives counter: a wooden plank in a screen corner with an
// animated life icon and the number of lives. A gain spins the icon through
// its frames while it swells and pops the number to its new value; a loss
// spins it backwards with a red tint. It can also wobble, play frame
// sequences on the icon and show three rotating sparkles. The rectangle
// itself is the plank.
#pragma once

#include "GUI/T2GUIRectangle.h"
#include "GUI/T2GUIString.h"
#include "Math/TVector4.h"

class AGUI2LifeHud : public Vorlen::T2GUIRectangle
{
public:
  static constexpr Vorlen::TINT32 MAX_LIVES = 20;
  static constexpr Vorlen::TINT32 DEFAULT_NUM_FRAMES = 8;
  static constexpr Vorlen::TINT32 NUM_SPARKLES = 3;
  static constexpr Vorlen::TINT32 SOUND_GAIN = 179;
  static constexpr Vorlen::TINT32 SOUND_GAIN_MALE = 607;
  static constexpr Vorlen::TINT32 SOUND_GAIN_FEMALE = 641;
  // Resting scale of the number.
  static constexpr Vorlen::TFLOAT COUNT_SCALE = 1.5f;
  // 1 / sin(3 pi / 4): the pop curve settles at 1.
  static const Vorlen::TFLOAT ms_fPopScale;

  AGUI2LifeHud();
  ~AGUI2LifeHud() override;

  // Frame names null (or a count of 0 or less): "Loading_1" to "Loading_8".
  void Create(Vorlen::T2GUIElement* a_pParent, const char* const* a_ppszFrameNames, Vorlen::TINT32 a_iNumFrames, const char* a_szPlank,
              Vorlen::T2GUIATTACHMENT a_eAnchor, Vorlen::T2GUIATTACHMENT a_ePivot, Vorlen::TFLOAT a_fScale, Vorlen::TBOOL a_bIconInFront);
  void Destroy();
  // Shows or hides the counter; the icon shows its first frame.
  void SetVisible(Vorlen::TBOOL a_bVisible);
  // At once: no spin, no pop.
  void SetLives(Vorlen::TINT32 a_iLives);
  // Gains or losses one at a time.
  void ChangeLives(Vorlen::TINT32 a_iDelta);
  void AddLife();
  void AddLifeAt(const Vorlen::TVector4& a_rPosition) { AddLife(); }
  // At most 2.
  void SetWobble(Vorlen::TFLOAT a_fAmount);
  // Null: the sparkles go.
  void SetSparkles(const char* a_szSection, Vorlen::TFLOAT a_fDuration);
  // Frame sequences on the icon in place of the life animation (the intro
  // once, then the loop); both null: back to the life animation. A
  // sequence of no frames counts as none.
  void PlayFrames(Vorlen::T2GUITextureSection** a_ppLoop, Vorlen::T2GUITextureSection** a_ppIntro, Vorlen::TINT32 a_iNumLoop,
                  Vorlen::TINT32 a_iNumIntro, Vorlen::TFLOAT a_fLoopSpeed, Vorlen::TFLOAT a_fIntroSpeed);
  void PlayFrameLoop(Vorlen::T2GUITextureSection** a_ppFrames, Vorlen::TINT32 a_iCount, Vorlen::TFLOAT a_fSpeed)
  {
    PlayFrames(a_ppFrames, a_ppFrames, a_iCount, a_iCount, a_fSpeed, a_fSpeed);
  }
  Vorlen::TBOOL IsPlayingFrames(Vorlen::T2GUITextureSection** a_ppFrames) const
  {
    return a_ppFrames && (a_ppFrames == m_apLoopFrames || a_ppFrames == m_apIntroFrames);
  }

  void Tick(Vorlen::TFLOAT a_fDeltaTime) override;
  // The sparkles under the plank, the plank, then the sparkles once more,
  // brighter, fading with their time.
  void Render() override;

  Vorlen::TINT32 GetLives() const { return m_iLives; }
  const Vorlen::TWCHAR* GetCountText() const { return m_wszCount; }
  Vorlen::TFLOAT GetCountScale() const { return m_oCount.GetScale(); }
  Vorlen::TFLOAT GetFramePos() const { return m_fFramePos; }
  Vorlen::TFLOAT GetRotation() const { return m_fRotation; }
  Vorlen::TINT32 GetNumFrames() const { return m_iNumFrames; }
  Vorlen::T2GUIRectangle& GetIcon() { return m_oIcon; }
  Vorlen::T2GUIString& GetCount() { return m_oCount; }
  Vorlen::T2GUIRectangle& GetSparkle(Vorlen::TINT32 a_iIndex) { return m_aSparkles[a_iIndex]; }

private:
  void SetFrame(Vorlen::T2GUITextureSection* const* a_ppFrames, Vorlen::TINT32 a_iCount, Vorlen::TFLOAT a_fClock);
  void AddToTarget(Vorlen::TFLOAT a_fAmount);
  void LoseLife();
  void PrintCount(Vorlen::TINT32 a_iValue);
  void TickLifeAnimation(Vorlen::TFLOAT a_fDeltaTime);
  void TickFrameSequences(Vorlen::TFLOAT a_fDeltaTime);
  void TickCountPop(Vorlen::TFLOAT a_fDeltaTime);
  void TickWobble(Vorlen::TFLOAT a_fDeltaTime);
  void TickSparkles(Vorlen::TFLOAT a_fDeltaTime);
  void RenderSparkles();

  Vorlen::TBOOL m_bCreated;
  Vorlen::T2GUIRectangle m_aSparkles[NUM_SPARKLES];
  Vorlen::T2GUIElement m_oCountGroup;
  Vorlen::T2GUIRectangle m_oIcon;
  Vorlen::T2GUIString m_oCount;
  Vorlen::TINT32 m_iLives;
  Vorlen::TINT32 m_iShownLives;
  Vorlen::TINT32 m_iNumFrames;
  Vorlen::TINT32 m_iNumLoopFrames;
  Vorlen::TINT32 m_iNumIntroFrames;
  Vorlen::TFLOAT m_fFramePos;
  Vorlen::TFLOAT m_fFrameTarget;
  Vorlen::TFLOAT m_fCountPopTimer;
  Vorlen::TFLOAT m_fScale;
  Vorlen::TFLOAT m_fIconPulse;
  Vorlen::TFLOAT m_fRotation;
  Vorlen::TFLOAT m_fWobble;
  Vorlen::TFLOAT m_fWobbleTarget;
  Vorlen::TFLOAT m_fWobblePhase;
  Vorlen::TFLOAT m_afSparkleAngle[NUM_SPARKLES];
  Vorlen::TFLOAT m_afSparklePhase[NUM_SPARKLES];
  Vorlen::TFLOAT m_afSparkleAlphaPhase[NUM_SPARKLES];
  Vorlen::TFLOAT m_fSparkleGrow;
  Vorlen::TFLOAT m_fSparkleDuration;
  Vorlen::TFLOAT m_fSparkleTimeLeft;
  Vorlen::TFLOAT m_fIntroFrameSpeed;
  Vorlen::TFLOAT m_fLoopFrameSpeed;
  Vorlen::TFLOAT m_fIconOffsetX;
  Vorlen::T2GUITextureSection** m_apFrameSections;
  Vorlen::T2GUITextureSection** m_apLoopFrames;
  Vorlen::T2GUITextureSection** m_apIntroFrames;
  Vorlen::TWCHAR m_wszCount[4];
  const char* const* m_ppszFrameNames;
};
