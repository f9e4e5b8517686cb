// A render interface with a windowed 640 x 480 display, a texture factory in
// its slot and helpers for the resource tests.
#pragma once

#include <cstring>
#include <vector>

#include "../DX8TestSupport.h"
#include "Platform/DX8/TTextureFactoryHAL.h"

namespace dx8test {

class TDisplayTest : public TRendererTest
{
protected:
  void SetUp() override
  {
    TRendererTest::SetUp();
    ASSERT_TRUE(CreateDisplay(Params(640, 480, 32, 3, true)));
    ASSERT_NE(Device(), nullptr);
  }

  // The texture factory as the game's renderer makes it.
  TTextureFactoryHAL* MakeTextureFactory()
  {
    TResource* pFactory = m_pRenderer->CreateResource(&TGetClass(TTextureFactoryHAL), "TextureFactory", TNULL);
    m_pRenderer->SetResourceExplicit(pFactory, TRenderInterface::SYSRESOURCE_TEXTUREFACTORY);
    pFactory->Create();
    return static_cast<TTextureFactoryHAL*>(pFactory);
  }

  // Destroys a resource and deletes it at once.
  void Destroy(TResource* a_pResource)
  {
    m_pRenderer->DestroyResource(a_pResource);
    m_pRenderer->FlushDyingResources();
  }
};

// A DDS image of 32-bit A8R8G8B8 pixels (B, G, R, A in memory), one level.
inline std::vector<TUINT8> MakeDDS(TUINT32 a_uiWidth, TUINT32 a_uiHeight, const std::vector<TUINT32>& a_aPixels)
{
  std::vector<TUINT8> aFile(128 + a_aPixels.size() * 4, 0);
  auto Put = [&](size_t a_uiOffset, TUINT32 a_uiValue) { memcpy(&aFile[a_uiOffset], &a_uiValue, 4); };
  memcpy(&aFile[0], "DDS ", 4);
  Put(4, 124);
  Put(8, 0x1 | 0x2 | 0x4 | 0x1000);
  Put(12, a_uiHeight);
  Put(16, a_uiWidth);
  Put(20, a_uiWidth * 4);
  Put(76, 32);
  Put(80, 0x41);
  Put(88, 32);
  Put(92, 0xFF0000);
  Put(96, 0xFF00);
  Put(100, 0xFF);
  Put(104, 0xFF000000);
  Put(108, 0x1000);
  memcpy(&aFile[128], a_aPixels.data(), a_aPixels.size() * 4);
  return aFile;
}

}  // namespace dx8test
