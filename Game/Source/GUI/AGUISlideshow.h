// A slideshow of full-screen pictures shown through the GUI system: each
// picture fades in from black, stays, and fades out to black, optionally
// looping; input may advance or end it. Picture names are localised by
// language. A black rectangle over the whole GUI area makes the fades.
#pragma once

#include "GUI/T2GUIRectangle.h"
#include "Input/TInputInterface.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"

class AGUISlideshow : public Vorlen::TObject
{
  TDECLARE_CLASS(AGUISlideshow, Vorlen::TObject)

public:
  static constexpr Vorlen::TUINT32 FLAG_ADVANCE_ON_INPUT = 0x01;
  static constexpr Vorlen::TUINT32 FLAG_END_ON_CANCEL = 0x02;
  static constexpr Vorlen::TUINT32 FLAG_END_ON_INPUT = 0x04;
  static constexpr Vorlen::TUINT32 FLAG_FADE_IN = 0x08;
  static constexpr Vorlen::TUINT32 FLAG_FADE_OUT = 0x10;
  static constexpr Vorlen::TUINT32 FLAG_LOOP = 0x20;
  static constexpr Vorlen::TUINT32 FLAG_ENDED = 0x40;

  struct Settings
  {
    Vorlen::TINT32 eType;  // must be 0
    Vorlen::TBOOL bAdvanceOnInput;
    Vorlen::TBOOL bEndOnCancel;
    Vorlen::TBOOL bEndOnInput;
    Vorlen::TBOOL bHasFadeIn;
    Vorlen::TBOOL bHasFadeOut;
    Vorlen::TBOOL bLoop;
    Vorlen::TBOOL bFadeToBlackFirst;
    Vorlen::TFLOAT fHoldTime;
    Vorlen::TFLOAT fFadeInTime;
    Vorlen::TFLOAT fFadeOutTime;
    Vorlen::TFLOAT fDuration;  // not positive: none
  };

  AGUISlideshow();
  ~AGUISlideshow() override = default;

  // False when set up already or for a type other than 0.
  Vorlen::TBOOL Setup(void* a_pOwner, const Settings& a_rSettings, Vorlen::TBOOL a_bLocaliseFirst);
  void AddImage(const Vorlen::TPString8& a_rName);
  // Requires a picture.
  void Start();
  // Requires an active slideshow; hides the picture and the overlay.
  void Stop();
  void Reset();
  void Update(Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent);
  Vorlen::TBOOL ProcessCommand(Vorlen::TINT32 a_iCommand);
  Vorlen::TBOOL IsFinished() const;

  // With a language other than 0 and 1, the name followed by the first
  // letter of the language's name.
  static void LocaliseName(Vorlen::TPString8& a_rOut, const Vorlen::TPString8& a_rName);

  Vorlen::TINT32 GetNumImages() const { return m_Images.Size(); }
  const Vorlen::TPString8& GetImage(Vorlen::TINT32 a_iIndex) const { return m_Images[a_iIndex]; }
  Vorlen::TINT32 GetCurrentIndex() const { return m_iCurrent; }
  Vorlen::TUINT32 GetFlags() const { return m_uiFlags; }
  Vorlen::TBOOL IsActive() const { return m_bIsActive; }
  Vorlen::TFLOAT GetSlideTime() const { return m_fSlideTime; }
  Vorlen::TFLOAT GetTotalTime() const { return m_fTotalTime; }
  const Vorlen::T2GUIRectangle& GetFade() const { return m_oFade; }

private:
  void NextImage();
  void UpdateFade();
  void End();
  // Any input: the end, or the next picture, as the flags say.
  Vorlen::TBOOL TakeInput();
  // The current picture, its name localised or not.
  void ShowCurrent(Vorlen::TBOOL a_bLocalise);

  void* m_pOwner;
  Vorlen::TArray<Vorlen::TPString8> m_Images;
  Vorlen::TINT32 m_iCurrent;
  Vorlen::TUINT32 m_uiFlags;
  Vorlen::TBOOL m_bIsActive;
  Vorlen::TFLOAT m_fSlideTime;
  Vorlen::TFLOAT m_fTotalTime;
  Vorlen::TFLOAT m_fHoldTime;
  Vorlen::TFLOAT m_fFadeInTime;
  Vorlen::TFLOAT m_fFadeOutTime;
  Vorlen::TFLOAT m_fDuration;
  Vorlen::T2GUIRectangle m_oFade;
  Vorlen::TBOOL m_bFadeToBlackFirst;
  Vorlen::TBOOL m_bLocaliseFirst;
};
