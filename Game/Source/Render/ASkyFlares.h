// The sun, a corona streak around it, and the moon, drawn as screen-space
// sprites over the sky. The sun moves across the sky by the time of day, is
// hidden behind collision geometry and fades in and out; the sprites are
// drawn with an orthographic projection of screen pixels, the corona with
// the scene's. A singleton made and deleted by the renderer; its Render runs
// once per frame in the world pass.
#pragma once

#include "Math/TVector4.h"
#include "Vorlen/TSingleton.h"

namespace Vorlen {
class TMaterial;
class TMesh;
class TTexture;
}
class AMaterialLibrary;

class ASkyFlares : public Vorlen::TSingleton<ASkyFlares>
{
public:
  enum Sprite : Vorlen::TINT32
  {
    SPRITE_SUN,
    SPRITE_CORONA,
    SPRITE_MOON,
    NUM_SPRITES
  };

  // Sprite sizes and the ray that tests the sun's line of sight.
  static constexpr Vorlen::TFLOAT SUN_SPRITE_SIZE = 100.0f;
  static constexpr Vorlen::TFLOAT MOON_SPRITE_SIZE = 260.0f;
  static constexpr Vorlen::TFLOAT SKY_DISTANCE = 180.0f;

  // Textures ("Data\MiscTextures\SunflaretexWin.mlq"), materials and meshes.
  ASkyFlares();
  ~ASkyFlares();
  ASkyFlares(const ASkyFlares&) = delete;
  ASkyFlares& operator=(const ASkyFlares&) = delete;

  // Nothing while disabled, without terrain, or with both opacities at
  // 0.01 or below.
  void Render();
  // Moves the sun, tests what is seen and fills the sprites.
  void Update();

  // The screen position of a direction in the sky (pixels, z = 1); false
  // behind the viewer, off the screen by more than half the sprite, or
  // (with the test) when the line of sight from the camera is blocked.
  Vorlen::TBOOL ProjectToScreen(Vorlen::TVector4& a_rOut, const Vorlen::TVector4& a_rDirection, Vorlen::TBOOL& a_rbUnoccluded,
                                Vorlen::TBOOL a_bTestOcclusion, Vorlen::TFLOAT a_fWidth, Vorlen::TFLOAT a_fHeight);
  void DrawSprite(const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fAlpha, Vorlen::TBOOL a_bMoon);
  void DrawCorona(const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fAlpha);

  // What the time-of-day effects and the mini-games set.
  void SetLowSunDirection(const Vorlen::TVector4& a_rDirection) { m_vLowSunDirection = a_rDirection; }
  void SetHighSunDirection(const Vorlen::TVector4& a_rDirection) { m_vHighSunDirection = a_rDirection; }
  void SetMoonDirection(const Vorlen::TVector4& a_rDirection) { m_vMoonDirection = a_rDirection; }
  void SetSunOpacity(Vorlen::TFLOAT a_fOpacity) { m_fSunOpacity = a_fOpacity; }
  void SetMoonOpacity(Vorlen::TFLOAT a_fOpacity) { m_fMoonOpacity = a_fOpacity; }
  // While on, the sky shows this time of day instead of the clock's (the
  // sleep's fast forward).
  void SetTimeOverride(Vorlen::TBOOL a_bOn, Vorlen::TUINT32 a_uiHour, Vorlen::TUINT32 a_uiMinute, Vorlen::TUINT32 a_uiSecond)
  {
    m_bTimeOverride = a_bOn;
    m_uiOverrideSeconds = a_uiHour * 3600u + a_uiMinute * 60u + a_uiSecond;
  }
  Vorlen::TBOOL HasTimeOverride() const { return m_bTimeOverride; }
  Vorlen::TUINT32 GetTimeOverrideSeconds() const { return m_uiOverrideSeconds; }
  void SetEnabled(Vorlen::TBOOL a_bEnabled) { m_bEnabled = a_bEnabled; }
  // The time used in place of the game clock, or the clock again.
  void SetFixedTime(Vorlen::TINT32 a_iHour, Vorlen::TINT32 a_iMinute, Vorlen::TINT32 a_iSecond);
  void ClearFixedTime() { m_bFixedTime = TFALSE; }

  const Vorlen::TVector4& GetSunDirection() const { return m_vSunDirection; }
  const Vorlen::TVector4& GetMoonDirection() const { return m_vMoonDirection; }
  const Vorlen::TVector4& GetLowSunDirection() const { return m_vLowSunDirection; }
  const Vorlen::TVector4& GetHighSunDirection() const { return m_vHighSunDirection; }
  Vorlen::TBOOL IsSunVisible() const { return m_bSunVisible; }
  Vorlen::TBOOL IsMoonVisible() const { return m_bMoonVisible; }
  Vorlen::TBOOL IsSunUnoccluded() const { return m_bSunUnoccluded; }
  Vorlen::TFLOAT GetFadeTimer() const { return m_fFadeTimer; }
  // The alphas of the last update.
  Vorlen::TFLOAT GetSunAlpha() const { return m_fSunAlpha; }
  Vorlen::TFLOAT GetMoonAlpha() const { return m_fMoonAlpha; }
  Vorlen::TBOOL IsEnabled() const { return m_bEnabled; }
  Vorlen::TMesh* GetMesh(Vorlen::TINT32 a_iSprite) const { return m_apMeshes[a_iSprite]; }
  Vorlen::TMaterial* GetMaterial(Vorlen::TINT32 a_iSprite) const { return m_apMaterials[a_iSprite]; }

  // The start of every direction: (0, 0, 1) turned by a fixed rotation.
  static Vorlen::TVector4 InitialDirection();

private:
  Vorlen::TVector4 m_vSunDirection;
  Vorlen::TVector4 m_vMoonDirection;
  Vorlen::TVector4 m_vLowSunDirection;
  Vorlen::TVector4 m_vHighSunDirection;
  Vorlen::TMesh* m_apMeshes[NUM_SPRITES];
  Vorlen::TMaterial* m_apMaterials[NUM_SPRITES];
  Vorlen::TTexture* m_apTextures[NUM_SPRITES];
  Vorlen::TFLOAT m_fSunOpacity;
  Vorlen::TFLOAT m_fSunWidthFactor;
  Vorlen::TFLOAT m_fSunHeightFactor;
  Vorlen::TFLOAT m_fFadeReset;
  Vorlen::TFLOAT m_fFadeRate;
  Vorlen::TFLOAT m_fFadeTimer;
  Vorlen::TBOOL m_bSunVisible;
  Vorlen::TBOOL m_bMoonVisible;
  Vorlen::TBOOL m_bSunUnoccluded;
  Vorlen::TUINT32 m_uiCollisionTypeMask;
  Vorlen::TFLOAT m_fMoonOpacity;
  Vorlen::TBOOL m_bTimeOverride = TFALSE;
  Vorlen::TUINT32 m_uiOverrideSeconds = 0;
  AMaterialLibrary* m_pTextureLibrary;
  Vorlen::TBOOL m_bEnabled;
  Vorlen::TINT32 m_iHour;
  Vorlen::TINT32 m_iMinute;
  Vorlen::TINT32 m_iSecond;
  Vorlen::TBOOL m_bFixedTime;
  Vorlen::TFLOAT m_fSunAlpha;
  Vorlen::TFLOAT m_fMoonAlpha;
  Vorlen::TVector4 m_vSunPosition;
  Vorlen::TVector4 m_vMoonPosition;
  // The corona's scale factors, fixed by the resolution of their first use.
  Vorlen::TBOOL m_bCoronaScaleSet;
  Vorlen::TFLOAT m_fCoronaScaleX;
  Vorlen::TFLOAT m_fCoronaScaleY;
};
