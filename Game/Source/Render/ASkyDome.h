// The sky: a hemisphere of rings and segments around the viewer, drawn in
// two layers (a colour gradient, and a cloud texture that turns slowly),
// each also mirrored below the horizon, and an optional star model. The
// time-of-day effects set its colours with SetSkyColors, which cross-fades
// from the present colours over a given time. Drawn with the Sys family
// before anything else of the world pass, with fog off.
//
// A colour matrix holds four colours as rows: the top at the front
// (segment 0), the top at the back (segment S/2), the horizon at the front,
// the horizon at the back.
#pragma once

#include "Math/TMatrix44.h"
#include "Math/TVector3.h"
#include "Math/TVector4.h"

namespace Vorlen {
class TMaterial;
class TMesh;
class TTexture;
}
class AMaterialLibrary;
class AModelInstance;

class ASkyDome
{
public:
  enum Flags : Vorlen::TUINT8
  {
    // The cross-fade does not advance.
    FLAG_FREEZE_FADE = 0x01,
    FLAG_DRAW = 0x02,
    // The cloud layer turns.
    FLAG_ROTATE = 0x04,
  };

  // Sky index of the cloud textures.
  enum SkyIndex : Vorlen::TINT32
  {
    SKY_SUNNY = 0,
    SKY_NIGHT = 1,
    NUM_SKIES = 2,
  };

  // The dome fills of one frame: every DrawFancyDome of a frame fills its
  // own mesh, so that each draws what it was filled with.
  static constexpr Vorlen::TINT32 NUM_DOME_MESHES = 4;

  ASkyDome();
  // Meshes, textures and materials.
  virtual ~ASkyDome();
  ASkyDome(const ASkyDome&) = delete;
  ASkyDome& operator=(const ASkyDome&) = delete;

  // The dome's shape (z up in its own space, ring 0 the horizon), its
  // materials, meshes and cloud textures ("Data\Sky\sky.mlq").
  void Create(Vorlen::TFLOAT a_fRadius, Vorlen::TFLOAT a_fHeight, Vorlen::TINT32 a_iSegments, Vorlen::TINT32 a_iRings);
  Vorlen::TBOOL IsCreated() const { return m_pDomeVertices != TNULL; }
  // Turns the clouds and advances the cross-fade; true.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime);
  // The sky (only with FLAG_DRAW).
  void Render1();
  // Rebuilds a dirty cached gradient outside a cross-fade (only with
  // FLAG_DRAW); draws nothing.
  void Render2();

  // A cross-fade to the colours and cloud texture over a_fDuration,
  // a_fTime of it already passed; it starts from the colours of the
  // moment, also half way through another.
  void SetSkyColors(Vorlen::TFLOAT a_fDuration, const Vorlen::TMatrix44* a_pGradient, const Vorlen::TMatrix44* a_pClouds, Vorlen::TFLOAT a_fValue,
                    Vorlen::TINT32 a_iSkyIndex, Vorlen::TFLOAT a_fTime);
  // Rebuilt before it is drawn next (after the device was found again).
  void SetDirty() { m_bDirty = TTRUE; }
  Vorlen::TBOOL IsDirty() const { return m_bDirty; }

  // The star model "data\models\stars" and its libraries.
  void LoadStars();
  void UnloadStars();
  AModelInstance* GetStars() const { return m_pStars; }

  Vorlen::TUINT8 GetFlags() const { return m_uiFlags; }
  void SetFlags(Vorlen::TUINT8 a_uiFlags) { m_uiFlags = a_uiFlags; }
  void SetRotationSpeed(Vorlen::TFLOAT a_fSpeed) { m_fRotationSpeed = a_fSpeed; }
  Vorlen::TFLOAT GetRotationAngle() const { return m_fRotationAngle; }
  void SetStarsOpacity(Vorlen::TFLOAT a_fOpacity) { m_fStarsOpacity = a_fOpacity; }
  Vorlen::TFLOAT GetStarsOpacity() const { return m_fStarsOpacity; }
  void SetSunDirection(const Vorlen::TVector4& a_rDirection) { m_vSunDirection = a_rDirection; }
  const Vorlen::TVector4& GetSunDirection() const { return m_vSunDirection; }
  void SetSunMin(Vorlen::TFLOAT a_fValue) { m_fSunMin = a_fValue; }
  void SetSunMax(Vorlen::TFLOAT a_fValue) { m_fSunMax = a_fValue; }
  void SetTint(const Vorlen::TVector4& a_rTint) { m_vTint = a_rTint; }

  Vorlen::TFLOAT GetRadius() const { return m_fRadius; }
  Vorlen::TFLOAT GetHeight() const { return m_fHeight; }
  Vorlen::TINT32 GetSegments() const { return m_iSegments; }
  Vorlen::TINT32 GetRings() const { return m_iRings; }
  const Vorlen::TMatrix44& GetGradientColours() const { return m_oGradientColours; }
  const Vorlen::TMatrix44& GetCloudColours() const { return m_oCloudColours; }
  Vorlen::TFLOAT GetCurrentValue() const { return m_fCurrentValue; }
  Vorlen::TBOOL IsFading() const { return m_bFading; }
  Vorlen::TINT32 GetCurrentSkyIndex() const { return m_iCurrentSkyIndex; }
  Vorlen::TINT32 GetPreviousSkyIndex() const { return m_iPreviousSkyIndex; }
  Vorlen::TMaterial* GetGradientMaterial() const { return m_pGradientMaterial; }
  Vorlen::TMaterial* GetCloudMaterial(Vorlen::TINT32 a_iIndex) const { return m_apCloudMaterials[a_iIndex]; }
  Vorlen::TTexture* GetCloudTexture(Vorlen::TINT32 a_iIndex) const { return m_apCloudTextures[a_iIndex]; }
  Vorlen::TMesh* GetCachedMesh() const { return m_ppCachedMeshes ? m_ppCachedMeshes[0] : TNULL; }

  // The fixed turn from the dome's space (z up) to the world's (-y up).
  static const Vorlen::TMatrix44 DOME_TO_WORLD;

private:
  void GenerateDomeVertices();
  void CreateMesh1();
  void CreateMesh2();
  // Fills the frame's next dome mesh with the colours and draws it with the
  // material. The weight and the mode are not used by the fill.
  void DrawFancyDome(const Vorlen::TVector4& a_rC0, const Vorlen::TVector4& a_rC1, const Vorlen::TVector4& a_rC2, const Vorlen::TVector4& a_rC3,
                     Vorlen::TMaterial* a_pMaterial, Vorlen::TFLOAT a_fWeight, Vorlen::TINT32 a_iMode);
  void DrawFancyDome(const Vorlen::TMatrix44& a_rColours, Vorlen::TMaterial* a_pMaterial, Vorlen::TFLOAT a_fWeight, Vorlen::TINT32 a_iMode);
  // The cached gradient with the target colours, its material that of the
  // sky index; not drawn.
  void UpdateCachedMeshData(Vorlen::TINT32 a_iSkyIndex);
  // Writes the dome's vertices and strip into a locked mesh.
  Vorlen::TBOOL FillDome(Vorlen::TMesh* a_pMesh, const Vorlen::TVector4& a_rC0, const Vorlen::TVector4& a_rC1, const Vorlen::TVector4& a_rC2,
                         const Vorlen::TVector4& a_rC3);
  void Render1_Impl();
  void Render2_Impl();
  void RenderStars();
  void ResetMaterials();
  void DestroyMeshes();
  void DestroyResources();
  Vorlen::TUINT32 GetNumVertices() const { return Vorlen::TUINT32(m_iRings * (m_iSegments + 1) + 1); }
  Vorlen::TUINT32 GetNumIndices() const { return Vorlen::TUINT32((m_iRings - 1) * (m_iSegments + 1) * 2); }

  Vorlen::TINT32 m_iNumCachedMeshes;
  Vorlen::TINT32 m_iNumMeshes;
  Vorlen::TINT32 m_iRings;
  Vorlen::TINT32 m_iSegments;
  Vorlen::TFLOAT m_fHeight;
  Vorlen::TFLOAT m_fRadius;
  Vorlen::TINT32 m_iPreviousSkyIndex;
  Vorlen::TINT32 m_iCurrentSkyIndex;
  Vorlen::TMatrix44 m_oGradientColours;
  Vorlen::TMatrix44 m_oCloudColours;
  Vorlen::TFLOAT m_fCurrentValue;
  Vorlen::TMatrix44 m_oTargetGradientColours;
  Vorlen::TMatrix44 m_oTargetCloudColours;
  Vorlen::TFLOAT m_fTargetValue;
  Vorlen::TMesh** m_ppCachedMeshes;
  Vorlen::TMesh* m_apDomeMeshes[NUM_DOME_MESHES];
  Vorlen::TINT32 m_iNextDomeMesh;
  AMaterialLibrary* m_pTextureLibrary;
  Vorlen::TMaterial* m_pGradientMaterial;
  Vorlen::TMaterial* m_apCloudMaterials[NUM_SKIES];
  Vorlen::TTexture* m_apCloudTextures[NUM_SKIES];
  Vorlen::TVector3* m_pDomeVertices;
  Vorlen::TFLOAT m_fFadeDuration;
  Vorlen::TFLOAT m_fFadeTime;
  Vorlen::TBOOL m_bFading;
  Vorlen::TBOOL m_bDirty;
  Vorlen::TVector4 m_vTint;
  Vorlen::TFLOAT m_fStarsOpacity;
  Vorlen::TFLOAT m_fRotationAngle;
  Vorlen::TFLOAT m_fRotationSpeed;
  Vorlen::TVector4 m_vSunDirection;
  Vorlen::TFLOAT m_fSunMin;
  Vorlen::TFLOAT m_fSunMax;
  AModelInstance* m_pStars;
  Vorlen::TUINT8 m_uiFlags;
};
