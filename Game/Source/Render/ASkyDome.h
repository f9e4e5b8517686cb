// The sky dome with its star field.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"

class ASkyDome
{
public:
  ASkyDome() : m_fRadius(0.0f), m_fHeight(0.0f), m_iSegments(0), m_iRings(0), m_bStarsLoaded(TFALSE), m_bDirty(TTRUE) {}
  virtual ~ASkyDome() = default;
  ASkyDome(const ASkyDome&) = delete;
  ASkyDome& operator=(const ASkyDome&) = delete;

  void Create(Vorlen::TFLOAT a_fRadius, Vorlen::TFLOAT a_fHeight, Vorlen::TINT32 a_iSegments, Vorlen::TINT32 a_iRings)
  {
    m_fRadius = a_fRadius;
    m_fHeight = a_fHeight;
    m_iSegments = a_iSegments;
    m_iRings = a_iRings;
  }
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) { return TTRUE; }
  // The two layers; nothing is drawn yet, the cached dome counts as rebuilt.
  void Render1() { m_bDirty = TFALSE; }
  void Render2() {}

  void LoadStars() { m_bStarsLoaded = TTRUE; }
  Vorlen::TBOOL AreStarsLoaded() const { return m_bStarsLoaded; }
  // Rebuilt before it is drawn next (after the device was found again).
  void SetDirty() { m_bDirty = TTRUE; }
  Vorlen::TBOOL IsDirty() const { return m_bDirty; }

  Vorlen::TFLOAT GetRadius() const { return m_fRadius; }
  Vorlen::TFLOAT GetHeight() const { return m_fHeight; }
  Vorlen::TINT32 GetSegments() const { return m_iSegments; }
  Vorlen::TINT32 GetRings() const { return m_iRings; }

private:
  Vorlen::TFLOAT m_fRadius;
  Vorlen::TFLOAT m_fHeight;
  Vorlen::TINT32 m_iSegments;
  Vorlen::TINT32 m_iRings;
  Vorlen::TBOOL m_bStarsLoaded;
  Vorlen::TBOOL m_bDirty;
};
