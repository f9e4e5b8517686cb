// OpenGL contexts of the Direct3D 8 stand-in's drawing back end: one on an
// SDL window made with OpenGL, or one off screen through EGL without any
// window (Mesa's software renderer gives one on any machine). Both are 3.3
// core profile; the back end draws into framebuffer objects either way.
#pragma once

#include <string>

struct SDL_Window;

class D3D8GLContext
{
public:
  // Null when the window has no OpenGL or no context can be made; the
  // reason is in *a_pError.
  static D3D8GLContext* CreateForWindow(SDL_Window* a_pWindow, std::string* a_pError);
  static D3D8GLContext* CreateOffscreen(std::string* a_pError);
  ~D3D8GLContext();

  // Makes the context current on this thread (cheap when it is already).
  bool MakeCurrent();
  bool HasWindow() const { return m_pWindow != nullptr; }
  SDL_Window* Window() const { return m_pWindow; }
  // Pixels of the window's drawable; 0 x 0 off screen.
  void GetDrawableSize(int* a_pWidth, int* a_pHeight) const;
  void SetSwapInterval(int a_iInterval);
  void Swap();

private:
  D3D8GLContext() {}

  // The window, while it exists (a window destroyed before the device
  // leaves nothing to draw into).
  SDL_Window* LiveWindow() const;

  SDL_Window* m_pWindow = nullptr;
  unsigned m_uiWindowID = 0;
  void* m_pSDLContext = nullptr;  // SDL_GLContext
  void* m_pEGLContext = nullptr;  // EGLContext
};
