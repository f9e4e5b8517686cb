// A device made for a window that has OpenGL draws into it by itself, and
// Present shows the back buffer there. Windows are SDL's off-screen ones
// (OpenGL through EGL) unless the environment names a video driver.
#include <cstdlib>

#include "GLSceneFixture.h"
#include "Win32/Win32Window.h"

namespace {

// The comma expression makes the call part of a static initialiser, so the variable is set before
// a test creates a window. The last argument 0 leaves a value that is already set alone.
const bool s_bVideoDriver = (setenv("SDL_VIDEODRIVER", "offscreen", 0), true);

LRESULT WindowProc(HWND a_hWnd, UINT a_uiMessage, WPARAM a_wParam, LPARAM a_lParam)
{
  return DefWindowProcA(a_hWnd, a_uiMessage, a_wParam, a_lParam);
}

TEST(GLWindow, DeviceForAnOpenGLWindowDrawsAndPresents)
{
  D3D8Layer::ResetLayer();
  // Switched on before the device exists, because the test reads the presented frame back further
  // down.
  D3D8Layer::KeepPresentedFrames(true);
  WNDCLASSA oClass = {};
  oClass.lpfnWndProc = WindowProc;
  oClass.lpszClassName = "GLWindowTest";
  ASSERT_NE(RegisterClassA(&oClass), 0);
  HWND hWindow = CreateWindowExA(0, "GLWindowTest", "Drawing", WS_POPUP, 0, 0, 96, 64, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hWindow, nullptr);
  ShowWindow(hWindow, SW_SHOW);

  IDirect3D8* pDirect3D = Direct3DCreate8(D3D_SDK_VERSION);
  D3DPRESENT_PARAMETERS oParameters = {};
  // A back buffer half the window's size: Present stretches it.
  oParameters.BackBufferWidth = 48;
  oParameters.BackBufferHeight = 32;
  oParameters.BackBufferFormat = D3DFMT_X8R8G8B8;
  oParameters.BackBufferCount = 1;
  oParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  oParameters.Windowed = TRUE;
  oParameters.hDeviceWindow = hWindow;
  IDirect3DDevice8* pDevice = nullptr;
  ASSERT_EQ(pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, hWindow, D3DCREATE_HARDWARE_VERTEXPROCESSING, &oParameters, &pDevice), D3D_OK);
  EXPECT_NE(D3D8Layer::GetDrawingRenderer(pDevice), "") << "the window's device draws with OpenGL";

  ASSERT_EQ(pDevice->BeginScene(), D3D_OK);
  pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF2040C0u, 1.0f, 0);
  pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
  // With the second argument selected and set to the diffuse colour, the quad shows its vertex
  // colour and needs no texture.
  pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  pDevice->SetVertexShader(kScreenFVF);
  // The top left quarter yellow.
  const ScreenVertex aQuad[4] = {{0, 0, 0.5f, 1, 0xFFFFFF00u, 0, 0},
                                 {24, 0, 0.5f, 1, 0xFFFFFF00u, 0, 0},
                                 {0, 16, 0.5f, 1, 0xFFFFFF00u, 0, 0},
                                 {24, 16, 0.5f, 1, 0xFFFFFF00u, 0, 0}};
  // The corners come in the order top left, top right, bottom left, bottom right, which gives the
  // strip two triangles that cover the rectangle.
  ASSERT_EQ(pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, aQuad, sizeof(ScreenVertex)), D3D_OK);
  ASSERT_EQ(pDevice->EndScene(), D3D_OK);
  ASSERT_EQ(pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

  std::vector<DWORD> aPixels;
  UINT uiWidth = 0, uiHeight = 0;
  ASSERT_TRUE(D3D8Layer::GetPresentedFrame(pDevice, &aPixels, &uiWidth, &uiHeight));
  // The frame must have the size of the window, not of the back buffer.
  ASSERT_EQ(uiWidth, 96u);
  ASSERT_EQ(uiHeight, 64u);
  // The 24 x 16 quad doubles to 48 x 32 in the window, so (10, 10) lies inside it and (80, 50)
  // shows the clear colour. The mask drops the top byte, which carries no colour in X8R8G8B8.
  EXPECT_EQ(aPixels[10 * 96 + 10] & 0xFFFFFFu, 0xFFFF00u) << "top left";
  EXPECT_EQ(aPixels[50 * 96 + 80] & 0xFFFFFFu, 0x2040C0u) << "bottom right";

  // A count of 0 shows that nothing still holds the device. The window class goes last, because it
  // cannot be unregistered while a window still uses it.
  EXPECT_EQ(pDevice->Release(), 0u);
  pDirect3D->Release();
  DestroyWindow(hWindow);
  UnregisterClassA("GLWindowTest", nullptr);
  D3D8Layer::ResetLayer();
}

// Reverses the teardown of the test above: the window goes first, and clearing, presenting and
// releasing must still report success.
TEST(GLWindow, WindowDestroyedBeforeTheDevice)
{
  D3D8Layer::ResetLayer();
  WNDCLASSA oClass = {};
  oClass.lpfnWndProc = WindowProc;
  oClass.lpszClassName = "GLWindowTest2";
  ASSERT_NE(RegisterClassA(&oClass), 0);
  HWND hWindow = CreateWindowExA(0, "GLWindowTest2", "Drawing", WS_POPUP, 0, 0, 32, 32, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hWindow, nullptr);
  IDirect3D8* pDirect3D = Direct3DCreate8(D3D_SDK_VERSION);
  D3DPRESENT_PARAMETERS oParameters = {};
  oParameters.BackBufferWidth = 32;
  oParameters.BackBufferHeight = 32;
  oParameters.BackBufferFormat = D3DFMT_X8R8G8B8;
  oParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  oParameters.Windowed = TRUE;
  IDirect3DDevice8* pDevice = nullptr;
  // hDeviceWindow is left null here, so the device gets its window only through the focus window
  // argument.
  ASSERT_EQ(pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, hWindow, D3DCREATE_HARDWARE_VERTEXPROCESSING, &oParameters, &pDevice), D3D_OK);
  EXPECT_NE(D3D8Layer::GetDrawingRenderer(pDevice), "");
  DestroyWindow(hWindow);
  // Nothing is left to draw into; the device goes on and goes away quietly.
  EXPECT_EQ(pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0), D3D_OK);
  EXPECT_EQ(pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(pDevice->Release(), 0u);
  pDirect3D->Release();
  UnregisterClassA("GLWindowTest2", nullptr);
  D3D8Layer::ResetLayer();
}

}  // namespace
