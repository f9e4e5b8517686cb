// The player's settings: volumes, language, controls and display. The
// display settings come from the registry key "Software\Qorvant\Pastrel";
// all but the grass and controller switches travel with the save data as a
// 44-byte block.
#pragma once

#include <cstddef>

#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class AOptions : public Vorlen::TObject, public Vorlen::TSingleton<AOptions>
{
  TDECLARE_CLASS(AOptions, Vorlen::TObject)

public:
  // Which settings ApplySettings must pass on.
  enum CHANGED : Vorlen::TUINT32
  {
    CHANGED_VOLUMES = 1,
    CHANGED_LANGUAGE = 2,
    CHANGED_CONTROLS = 4,
    CHANGED_ALL = 7
  };

  enum CONTROL : Vorlen::TUINT32
  {
    CONTROL_RUMBLE = 1,
    CONTROL_INVERT_MOUSE = 2
  };

  // The block kept in the save data, little-endian, in this order.
  struct SavedSettings
  {
    Vorlen::TINT32 m_iLeadingWord;
    Vorlen::TINT32 m_iSfxVolume;
    Vorlen::TINT32 m_iMusicVolume;
    Vorlen::TINT32 m_iVOVolume;
    Vorlen::TINT32 m_iLanguage;
    Vorlen::TUINT32 m_uiControlBits;
    Vorlen::TFLOAT m_fGamma;
    Vorlen::TUINT8 m_uiForcedWindowed;  // any byte but 0 means windowed
    Vorlen::TUINT8 m_aPadding[3];
    Vorlen::TINT32 m_iWidth;
    Vorlen::TINT32 m_iHeight;
    Vorlen::TFLOAT m_fSensitivity;
  };
  static constexpr Vorlen::TUINT32 SAVED_SETTINGS_SIZE = 44;

  AOptions();
  ~AOptions() override;

  // Passes the changed settings on and clears the changed bits; true.
  virtual Vorlen::TBOOL ApplySettings();
  // Where the rumble setting goes: the input handler sets a listener while
  // it exists.
  typedef void (*t_RumbleListener)(Vorlen::TBOOL a_bEnabled);
  static void SetRumbleListener(t_RumbleListener a_fnListener) { ms_fnRumbleListener = a_fnListener; }

  // The display defaults, then the registry.
  void LoadSettings();
  // LoadSettings, then everything is marked changed.
  void ReloadSettings();

  // Copy the saved-settings block out of and into a buffer of at least
  // SAVED_SETTINGS_SIZE bytes; a shorter buffer is refused (false).
  Vorlen::TBOOL SaveSettings(void* a_pBuffer, Vorlen::TUINT32 a_uiSize) const;
  Vorlen::TBOOL LoadSavedSettings(const void* a_pBuffer, Vorlen::TUINT32 a_uiSize);

  static Vorlen::TBOOL IsResolutionCompatible(Vorlen::TINT32 a_iWidth, Vorlen::TINT32 a_iHeight)
  {
    return a_iWidth > 0 && a_iHeight > 0;
  }

  Vorlen::TINT32 GetSfxVolume() const { return m_oSaved.m_iSfxVolume; }
  Vorlen::TINT32 GetMusicVolume() const { return m_oSaved.m_iMusicVolume; }
  Vorlen::TINT32 GetVOVolume() const { return m_oSaved.m_iVOVolume; }
  Vorlen::TINT32 GetLanguage() const { return m_oSaved.m_iLanguage; }
  Vorlen::TFLOAT GetGamma() const { return m_oSaved.m_fGamma; }
  Vorlen::TINT32 GetWidth() const { return m_oSaved.m_iWidth; }
  Vorlen::TINT32 GetHeight() const { return m_oSaved.m_iHeight; }
  Vorlen::TFLOAT GetSensitivity() const { return m_oSaved.m_fSensitivity; }
  Vorlen::TBOOL IsRumbleEnabled() const { return (m_oSaved.m_uiControlBits & CONTROL_RUMBLE) != 0; }
  Vorlen::TBOOL IsMouseInverted() const { return (m_oSaved.m_uiControlBits & CONTROL_INVERT_MOUSE) != 0; }
  Vorlen::TBOOL IsHighDetailGrassEnabled() const { return m_bHighDetailGrass; }
  Vorlen::TBOOL IsControllerEnabled() const { return m_bControllerEnabled; }
  static Vorlen::TBOOL IsBorderless() { return ms_bBorderless; }
  // The CHANGED bits not yet applied.
  Vorlen::TUINT32 GetChangedSettings() const { return m_uiChangedBits; }

  void SetSfxVolume(Vorlen::TINT32 a_iVolume);
  void SetMusicVolume(Vorlen::TINT32 a_iVolume);
  void SetVOVolume(Vorlen::TINT32 a_iVolume);
  void SetLanguage(Vorlen::TINT32 a_iLanguage);
  void SetSensitivity(Vorlen::TFLOAT a_fSensitivity);
  void SetMouseInverted(Vorlen::TBOOL a_bInverted);
  // Marks nothing changed.
  void SetDisplay(Vorlen::TINT32 a_iWidth, Vorlen::TINT32 a_iHeight, Vorlen::TBOOL a_bWindowed, Vorlen::TBOOL a_bBorderless);

  // "-windowed" or "-background" on the command line, a debugger, or the
  // forced-windowed setting.
  Vorlen::TBOOL IsWindowed() const;

  // 1.0, or "-renderdistance N" / 100 for N from 25 to 100; the command line
  // is read on the first call only.
  static Vorlen::TFLOAT GetRenderDistanceScale();

  static Vorlen::TBOOL ms_bBorderless;

private:
  SavedSettings m_oSaved;
  Vorlen::TBOOL m_bHighDetailGrass;
  Vorlen::TBOOL m_bControllerEnabled;
  Vorlen::TUINT32 m_uiChangedBits;
  static inline t_RumbleListener ms_fnRumbleListener = TNULL;
};

static_assert(sizeof(AOptions::SavedSettings) == AOptions::SAVED_SETTINGS_SIZE);
static_assert(offsetof(AOptions::SavedSettings, m_fGamma) == 24);
static_assert(offsetof(AOptions::SavedSettings, m_uiForcedWindowed) == 28);
static_assert(offsetof(AOptions::SavedSettings, m_iWidth) == 32);
static_assert(offsetof(AOptions::SavedSettings, m_fSensitivity) == 40);
