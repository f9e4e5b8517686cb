// A named part of a GUI texture: what a rectangle shows, with its size in
// pixels.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"

namespace Vorlen {

class T2GUITextureSection
{
public:
  T2GUITextureSection(const char* a_szName, TFLOAT a_fWidth, TFLOAT a_fHeight)
      : m_szName(a_szName), m_fWidth(a_fWidth), m_fHeight(a_fHeight), m_pNext(TNULL)
  {
  }

  const char* GetName() const { return m_szName; }
  TFLOAT GetWidth() const { return m_fWidth; }
  TFLOAT GetHeight() const { return m_fHeight; }

private:
  friend class T2GUITextureSectionManager;

  const char* m_szName;
  TFLOAT m_fWidth;
  TFLOAT m_fHeight;
  T2GUITextureSection* m_pNext;
};

}  // namespace Vorlen
