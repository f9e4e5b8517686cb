/*
 * Makes OpenGL 3.3 core contexts of two kinds, one drawing to an SDL window and one made through
 * EGL with no surface, and switches between them. Both factories return null with a reason in the
 * error string, or a context that is already current on the calling thread. A per-thread pointer
 * remembers the current context so that MakeCurrent can skip needless switches, while the EGL
 * display and config are shared by the whole process.
 */
#include "D3D8/D3D8GLContext.h"

#include <cstring>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>

namespace {

// Holds true only while switches on this thread go through this class; a context made current
// directly with SDL or EGL would leave it stale.
thread_local const D3D8GLContext* t_pCurrent = nullptr;

EGLDisplay s_hDisplay = EGL_NO_DISPLAY;
EGLConfig s_hConfig = nullptr;
bool s_bDisplayTried = false;
std::string s_oDisplayError;

// One EGL display for the process: Mesa's surfaceless platform when it is
// there (no window system needed), else the default display.
bool OpenDisplay()
{
  // A failed attempt is remembered too: later calls return false at once, and s_oDisplayError
  // still holds the first reason.
  if (s_bDisplayTried) return s_hDisplay != EGL_NO_DISPLAY;
  s_bDisplayTried = true;
  // A non-null pointer from eglGetProcAddress does not prove support, so the extension string is
  // checked as well.
  auto pfnGetPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  const char* szClientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  EGLDisplay hDisplay = EGL_NO_DISPLAY;
  if (pfnGetPlatformDisplay && szClientExtensions && strstr(szClientExtensions, "EGL_MESA_platform_surfaceless"))
  {
    hDisplay = pfnGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint iMajor = 0, iMinor = 0;
    // Resetting the handle after a failed initialisation lets the default display below have its
    // turn.
    if (hDisplay != EGL_NO_DISPLAY && !eglInitialize(hDisplay, &iMajor, &iMinor)) hDisplay = EGL_NO_DISPLAY;
  }
  if (hDisplay == EGL_NO_DISPLAY)
  {
    hDisplay = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint iMajor = 0, iMinor = 0;
    if (hDisplay != EGL_NO_DISPLAY && !eglInitialize(hDisplay, &iMajor, &iMinor)) hDisplay = EGL_NO_DISPLAY;
  }
  if (hDisplay == EGL_NO_DISPLAY)
  {
    s_oDisplayError = "no EGL display";
    return false;
  }
  const char* szExtensions = eglQueryString(hDisplay, EGL_EXTENSIONS);
  // Off-screen contexts are made current with EGL_NO_SURFACE, which needs this extension.
  if (!szExtensions || !strstr(szExtensions, "EGL_KHR_surfaceless_context") || !eglBindAPI(EGL_OPENGL_API))
  {
    s_oDisplayError = "EGL cannot make OpenGL contexts without a surface";
    eglTerminate(hDisplay);
    return false;
  }
  const EGLint aConfig[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLint iCount = 0;
  if (!eglChooseConfig(hDisplay, aConfig, &s_hConfig, 1, &iCount) || iCount == 0) s_hConfig = nullptr;  // EGL_KHR_no_config_context
  s_hDisplay = hDisplay;
  return true;
}

}  // namespace

D3D8GLContext* D3D8GLContext::CreateForWindow(SDL_Window* a_pWindow, std::string* a_pError)
{
  if (!a_pWindow || !(SDL_GetWindowFlags(a_pWindow) & SDL_WINDOW_OPENGL))
  {
    *a_pError = "the window has no OpenGL";
    return nullptr;
  }
  // SDL reads these attributes when it creates the context, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GLContext hContext = SDL_GL_CreateContext(a_pWindow);
  if (!hContext)
  {
    *a_pError = SDL_GetError();
    return nullptr;
  }
  D3D8GLContext* pContext = new D3D8GLContext();
  pContext->m_pWindow = a_pWindow;
  pContext->m_uiWindowID = SDL_GetWindowID(a_pWindow);
  pContext->m_pSDLContext = hContext;
  t_pCurrent = pContext;  // SDL made it current
  return pContext;
}

D3D8GLContext* D3D8GLContext::CreateOffscreen(std::string* a_pError)
{
  if (!OpenDisplay())
  {
    *a_pError = s_oDisplayError;
    return nullptr;
  }
  // The bound API is per-thread state in EGL, and OpenDisplay binds it only on the thread that
  // first ran it.
  eglBindAPI(EGL_OPENGL_API);
  const EGLint aAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext hContext = eglCreateContext(s_hDisplay, s_hConfig, EGL_NO_CONTEXT, aAttributes);
  if (hContext == EGL_NO_CONTEXT)
  {
    *a_pError = "eglCreateContext failed";
    return nullptr;
  }
  D3D8GLContext* pContext = new D3D8GLContext();
  pContext->m_pEGLContext = hContext;
  if (!pContext->MakeCurrent())
  {
    delete pContext;
    *a_pError = "eglMakeCurrent failed";
    return nullptr;
  }
  return pContext;
}

D3D8GLContext::~D3D8GLContext()
{
  // Otherwise a later context allocated at the same address would pass for the current one.
  if (t_pCurrent == this) t_pCurrent = nullptr;
  if (m_pSDLContext) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_pSDLContext));
  if (m_pEGLContext)
  {
    eglMakeCurrent(s_hDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(s_hDisplay, static_cast<EGLContext>(m_pEGLContext));
  }
}

// Looks the window up by its ID, so a destroyed window gives null without its stale pointer being
// dereferenced.
SDL_Window* D3D8GLContext::LiveWindow() const
{
  return m_pWindow && SDL_GetWindowFromID(m_uiWindowID) == m_pWindow ? m_pWindow : nullptr;
}

bool D3D8GLContext::MakeCurrent()
{
  // Even the current context reports failure once its window is gone.
  if (t_pCurrent == this) return !m_pWindow || LiveWindow();
  if (m_pWindow && !LiveWindow()) return false;
  // SDL signals success with 0, EGL with EGL_TRUE.
  bool bMade = m_pSDLContext ? SDL_GL_MakeCurrent(m_pWindow, static_cast<SDL_GLContext>(m_pSDLContext)) == 0
                             : eglMakeCurrent(s_hDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(m_pEGLContext)) == EGL_TRUE;
  if (bMade) t_pCurrent = this;
  return bMade;
}

// Gives 0 by 0 for an off-screen context or a closed window.
void D3D8GLContext::GetDrawableSize(int* a_pWidth, int* a_pHeight) const
{
  *a_pWidth = 0;
  *a_pHeight = 0;
  if (LiveWindow()) SDL_GL_GetDrawableSize(m_pWindow, a_pWidth, a_pHeight);
}

void D3D8GLContext::SetSwapInterval(int a_iInterval)
{
  // The interval applies to the current context, hence the switch first.
  if (m_pWindow && MakeCurrent()) SDL_GL_SetSwapInterval(a_iInterval);
}

void D3D8GLContext::Swap()
{
  if (LiveWindow()) SDL_GL_SwapWindow(m_pWindow);
}
