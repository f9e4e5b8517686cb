// The Dear ImGui platform back end on the Win32 stand-in's window: the
// display size from the window's client area, the frame time from the
// performance counter, and the key map of virtual-key codes. Input reaches
// ImGui from the game's input events, not from window messages.
#include <backends/imgui_impl_win32.h>
#include <imgui.h>

#include "Win32/Win32Window.h"

namespace {

// Allocated by Init, owned through io.BackendPlatformUserData and freed by Shutdown.
struct ImGui_ImplWin32_Data
{
  HWND hWnd;
  // Counter value at the last NewFrame, or at Init before the first one.
  LONGLONG iTime;
  LONGLONG iTicksPerSecond;
};

// Null without an ImGui context, before Init and after Shutdown.
ImGui_ImplWin32_Data* GetBackendData()
{
  return ImGui::GetCurrentContext() ? static_cast<ImGui_ImplWin32_Data*>(ImGui::GetIO().BackendPlatformUserData) : nullptr;
}

}  // namespace

bool ImGui_ImplWin32_Init(void* hwnd)
{
  ImGuiIO& io = ImGui::GetIO();
  // A second Init is refused and leaves the first one's data in place.
  if (io.BackendPlatformUserData) return false;
  LARGE_INTEGER oFrequency, oTime;
  // Tested before the allocation, so a failure leaves nothing to free.
  if (!QueryPerformanceFrequency(&oFrequency) || !QueryPerformanceCounter(&oTime)) return false;

  ImGui_ImplWin32_Data* pData = IM_NEW(ImGui_ImplWin32_Data)();
  pData->hWnd = static_cast<HWND>(hwnd);
  pData->iTicksPerSecond = oFrequency.QuadPart;
  pData->iTime = oTime.QuadPart;
  io.BackendPlatformUserData = pData;
  io.BackendPlatformName = "imgui_impl_win32";
  io.ImeWindowHandle = hwnd;

  // The values are indices into io.KeysDown, so whoever feeds key events must index that array by
  // virtual-key code.
  io.KeyMap[ImGuiKey_Tab] = VK_TAB;
  io.KeyMap[ImGuiKey_LeftArrow] = VK_LEFT;
  io.KeyMap[ImGuiKey_RightArrow] = VK_RIGHT;
  io.KeyMap[ImGuiKey_UpArrow] = VK_UP;
  io.KeyMap[ImGuiKey_DownArrow] = VK_DOWN;
  io.KeyMap[ImGuiKey_PageUp] = VK_PRIOR;
  io.KeyMap[ImGuiKey_PageDown] = VK_NEXT;
  io.KeyMap[ImGuiKey_Home] = VK_HOME;
  io.KeyMap[ImGuiKey_End] = VK_END;
  io.KeyMap[ImGuiKey_Insert] = VK_INSERT;
  io.KeyMap[ImGuiKey_Delete] = VK_DELETE;
  io.KeyMap[ImGuiKey_Backspace] = VK_BACK;
  io.KeyMap[ImGuiKey_Space] = VK_SPACE;
  io.KeyMap[ImGuiKey_Enter] = VK_RETURN;
  io.KeyMap[ImGuiKey_Escape] = VK_ESCAPE;
  // Win32 has one virtual-key code for both Enter keys.
  io.KeyMap[ImGuiKey_KeyPadEnter] = VK_RETURN;
  io.KeyMap[ImGuiKey_A] = 'A';
  io.KeyMap[ImGuiKey_C] = 'C';
  io.KeyMap[ImGuiKey_V] = 'V';
  io.KeyMap[ImGuiKey_X] = 'X';
  io.KeyMap[ImGuiKey_Y] = 'Y';
  io.KeyMap[ImGuiKey_Z] = 'Z';
  return true;
}

void ImGui_ImplWin32_Shutdown()
{
  ImGui_ImplWin32_Data* pData = GetBackendData();
  if (!pData) return;
  ImGuiIO& io = ImGui::GetIO();
  io.BackendPlatformName = nullptr;
  // Cleared before the delete, so GetBackendData cannot return the freed block.
  io.BackendPlatformUserData = nullptr;
  io.ImeWindowHandle = nullptr;
  IM_DELETE(pData);
}

// Has to run before ImGui::NewFrame, which uses the size and time set here.
void ImGui_ImplWin32_NewFrame()
{
  ImGui_ImplWin32_Data* pData = GetBackendData();
  IM_ASSERT(pData != nullptr && "Did you call ImGui_ImplWin32_Init()?");
  if (!pData) return;
  ImGuiIO& io = ImGui::GetIO();

  RECT oRect = {0, 0, 0, 0};
  // If the call fails, the last display size stays.
  if (GetClientRect(pData->hWnd, &oRect))
    io.DisplaySize = ImVec2(float(oRect.right - oRect.left), float(oRect.bottom - oRect.top));

  LARGE_INTEGER oTime;
  QueryPerformanceCounter(&oTime);
  // Ticks over ticks per second: 200000 ticks at 10000000 per second give 0.02 s.
  const float fDelta = float(oTime.QuadPart - pData->iTime) / float(pData->iTicksPerSecond);
  // ImGui needs a positive step, so a counter that has not advanced counts as one frame at 60 Hz.
  io.DeltaTime = fDelta > 0.0f ? fDelta : 1.0f / 60.0f;
  pData->iTime = oTime.QuadPart;
}
