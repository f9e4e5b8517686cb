// GLSL of the device's shader programs for the OpenGL back end: each vertex
// program (with its declaration) and pixel program is translated once and
// kept by handle (handles are never reused by a device).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "D3D8/D3D8.h"

namespace D3D8Impl {
class Device;
}

class D3D8GLShaders
{
public:
  // Null when the program cannot be translated (reported once per program).
  const std::string* VertexSource(D3D8Impl::Device* a_pDevice, DWORD a_uiHandle);
  // a_aKinds: the kind of texture bound at stages 0-5 (D3D8GLPipeline::TextureKind).
  const std::string* PixelSource(D3D8Impl::Device* a_pDevice, DWORD a_uiHandle, const uint8_t a_aKinds[6]);

private:
  struct Translation
  {
    bool bOk;
    std::string oSource;
  };
  std::unordered_map<DWORD, Translation> m_oVertex;
  std::map<std::pair<DWORD, uint32_t>, Translation> m_oPixel;
};
