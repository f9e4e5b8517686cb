// Tyre tracks: a fixed ring of short textured quads (segments), each laid by
// the steering code between a wheel's previous and current ground contact,
// kept for 60 seconds and drawn with the Sys family. The oldest segment is
// always the next one handed out. A game-system task and singleton.
//
//   if (AVehicleSkidManager::Segment* pMark = pSkids->NewSegment()) { pMark->m_vPosition = ...; }
#pragma once

#include <cfloat>

#include "Math/TVector4.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

namespace Vorlen {
class TTexture;
}
class ASysMaterial;
class ASysMesh;

class AVehicleSkidManager : public Vorlen::TTask, public Vorlen::TSingleton<AVehicleSkidManager>
{
  TDECLARE_CLASS(AVehicleSkidManager, Vorlen::TTask)

public:
  // The track texture, found through the material-library manager.
  static constexpr const char* TEXTURE_NAME = "Particles\\tyretrack.tga";

  struct Segment
  {
    Segment();
    // Destroys the mesh.
    ~Segment();
    Segment(const Segment&) = delete;
    Segment& operator=(const Segment&) = delete;

    ASysMesh* m_pMesh;
    Vorlen::TUINT32 m_uiUnused;
    // The start of the mark (the wheel's current contact).
    Vorlen::TVector4 m_vPosition;
    // The surface normal.
    Vorlen::TVector4 m_vUp;
    // Unit vector from the start towards the previous contact.
    Vorlen::TVector4 m_vForward;
    Vorlen::TFLOAT m_fWidth;
    Vorlen::TFLOAT m_fLength;
    Vorlen::TUINT32 m_uiColour;
    // Texture v at the start point.
    Vorlen::TFLOAT m_fTexOffset;
    Vorlen::TFLOAT m_fAge;
    Vorlen::TFLOAT m_fLifetime;
  };

  AVehicleSkidManager();
  // The segments and the material.
  ~AVehicleSkidManager() override;

  Vorlen::TBOOL OnCreate() override { return TTRUE; }
  // Ages the segments still alive; the oldest becomes the next.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;

  // The task's own Create stays callable beside the segments' one.
  using Vorlen::TTask::Create;
  // The shared material (first time only) and a_iNumSegments segments,
  // each with its mesh of four vertices and four indices.
  void Create(Vorlen::TINT32 a_iNumSegments);
  // The oldest segment, made new (age and texture offset 0) for the caller
  // to fill; null without the texture or the material.
  Segment* NewSegment();
  void FindOldest();
  // Every segment ages to its lifetime: none is drawn.
  void ExpireAll();
  // The track texture, once; the asset loader calls it with a library's
  // assets.
  void LoadTexture();
  // ExpireAll and forget the texture.
  void ReleaseTexture();
  // Draws every living segment in view.
  void Render();

  // Four values in 0..1 as one colour: alpha in the top byte, then red,
  // green and blue.
  static Vorlen::TUINT32 PackColour(Vorlen::TFLOAT a_fR, Vorlen::TFLOAT a_fG, Vorlen::TFLOAT a_fB, Vorlen::TFLOAT a_fA);
  // The texture offset after a segment of that length and width: the
  // fractional part of offset + length / width, always in [0, 1).
  static Vorlen::TFLOAT AdvanceTexOffset(Vorlen::TFLOAT a_fOffset, Vorlen::TFLOAT a_fLength, Vorlen::TFLOAT a_fWidth);

  Vorlen::TTexture* GetTexture() const { return m_pTexture; }
  ASysMaterial* GetMaterial() const { return m_pMaterial; }
  Vorlen::TINT32 GetNumSegments() const { return m_iNumSegments; }
  Segment* GetSegment(Vorlen::TINT32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < m_iNumSegments ? &m_pSegments[a_iIndex] : TNULL; }
  Segment* GetNextSegment() const { return m_pNextSegment; }

private:
  // Hidden when some culling plane of the particle library has the segment
  // more than its length behind it, or when there is no particle library.
  static Vorlen::TBOOL IsVisible(const Segment& a_rSegment);
  static void Draw(Segment& a_rSegment);

  ASysMaterial* m_pMaterial;
  Vorlen::TTexture* m_pTexture;
  Segment* m_pSegments;
  Segment* m_pNextSegment;
  Vorlen::TINT32 m_iNumSegments;
};
