// Image tests of the shader families' program: each test draws with OpenGL
// (off screen) on a cleared back buffer and compares the result with a
// reference image; the game GUI draws with the demo data's GUI textures
// (and any the test adds) in place of the material libraries.
#pragma once

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "D3D8/D3D8Format.h"
#include "Fixtures/GUIDemoData.h"
#include "GUI/AGUI2.h"
#include "Game/Render/ShaderTestSupport.h"
#include "Platform/DX8/AGUI2RendererDX8.h"
#include "support/TDrawingCapture.h"

namespace shadertest {

class ShaderImages : public ShaderTest
{
protected:
  void SetUp() override
  {
    ShaderTest::SetUp();
    m_bDrawing = testsupport::StartDrawing(Device());
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF405878u, 1.0f, 0);
    Device()->SetRenderState(D3DRS_ZENABLE, TRUE);
  }
  void TearDown() override
  {
    D3D8Layer::SetDrawBackend(Device(), nullptr);
    ShaderTest::TearDown();
  }

  testsupport::TImage Finish()
  {
    Renderer()->EndScene();
    return testsupport::CaptureBackBuffer(Device());
  }

  bool m_bDrawing = false;
};

// The Direct3D 8 GUI renderer with the demo data's GUI textures (decoded
// from their DDS files) in place of the material libraries.
class DemoTexturesGUIRenderer : public AGUI2RendererDX8
{
public:
  DemoTexturesGUIRenderer()
  {
    for (const fixtures::LibraryTexture& rTexture : fixtures::DemoGUITextures())
    {
      const uint8_t* pFile = rTexture.oData.data();
      UINT uiHeight = 0, uiWidth = 0;
      DWORD uiFourCC = 0;
      memcpy(&uiHeight, pFile + 12, 4);
      memcpy(&uiWidth, pFile + 16, 4);
      memcpy(&uiFourCC, pFile + 84, 4);
      // A8R8G8B8 files, or DXT1 blocks of 8 bytes.
      std::vector<DWORD> aPixels(size_t(uiWidth) * uiHeight);
      if (uiFourCC == D3DFMT_DXT1)
        D3D8Format::DecodeImage(D3DFMT_DXT1, pFile + 128, (uiWidth + 3) / 4 * 8, uiWidth, uiHeight, aPixels.data());
      else
        memcpy(aPixels.data(), pFile + 128, aPixels.size() * 4);
      m_oTextures[rTexture.oName] =
          std::make_unique<TImageTexture>(uiWidth, uiHeight, [&](UINT x, UINT y) { return aPixels[size_t(y) * uiWidth + x]; });
    }
  }
  // A texture served under the name besides the demo's; kept by the renderer.
  void AddTexture(const std::string& a_rName, std::unique_ptr<TImageTexture> a_pTexture) { m_oTextures[a_rName] = std::move(a_pTexture); }
  TTexture* GetTexture(const char* a_szName) override
  {
    auto it = a_szName ? m_oTextures.find(a_szName) : m_oTextures.end();
    return it != m_oTextures.end() ? it->second->Texture() : nullptr;
  }

private:
  std::map<std::string, std::unique_ptr<TImageTexture>> m_oTextures;
};

// The game GUI on that renderer, created for its lifetime; the fonts and
// sections are read from the current folder.
class DemoTexturesGUI : public AGUI2
{
public:
  DemoTexturesGUI() { OnCreate(); }
  ~DemoTexturesGUI() override { OnDestroy(); }

  DemoTexturesGUIRenderer& Renderer() { return *static_cast<DemoTexturesGUIRenderer*>(GetRenderer()); }

protected:
  T2GUIRenderer* CreateRenderer() override { return new DemoTexturesGUIRenderer; }
};

}  // namespace shadertest
