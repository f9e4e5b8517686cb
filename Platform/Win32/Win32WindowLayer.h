// Controls of the window side of the Win32 stand-in that have no Win32
// equivalent: the SDL objects behind handles (for the other platform layers)
// and the injection points and message-box record that tests use.
//
// The message pump takes every event from SDL's queue. Other layers that
// need SDL events (input devices, ImGui) watch them with SDL_AddEventWatch or
// read SDL's device state; they must not poll SDL's queue themselves.
#pragma once

#include "Win32/Win32Window.h"

#include <string>
#include <vector>

struct SDL_Window;

namespace Win32Layer {

// The SDL window behind a window handle (null for other handles).
SDL_Window* GetSDLWindow(HWND a_hWnd);

// Monitor handles are SDL display indices.
HMONITOR GetMonitorOfDisplay(int a_iDisplay);
int GetDisplayOfMonitor(HMONITOR a_hMonitor);  // -1 for an unknown handle

// Injection: each is queued behind the events already waiting and takes
// effect when the message pump reaches it, as the system's own would.
// A message posted as if the system had sent it (retrieved by PeekMessageA).
void PostSystemMessage(HWND a_hWnd, UINT a_uiMessage, WPARAM a_wParam, LPARAM a_lParam);
// The user closes the window (close box, Alt+F4): WM_SYSCOMMAND SC_CLOSE is
// sent to the window procedure.
void SimulateClose(HWND a_hWnd);
// Another application takes the focus: the active window is deactivated.
void SimulateFocusLoss();
// The user brings a window of ours to the front: it is activated.
void SimulateFocusGain(HWND a_hWnd);

// Message boxes are never shown. Each MessageBoxA is recorded; with a
// responder installed the responder gives the answer, otherwise the box is
// printed to stderr and answered with its default button.
struct MessageBoxRecord
{
  HWND hOwner;
  std::string oText;
  std::string oCaption;
  UINT uiType;
  int iAnswer;
};
typedef int (*MessageBoxResponder)(const MessageBoxRecord& a_rBox, void* a_pUser);
void SetMessageBoxResponder(MessageBoxResponder a_pfnResponder, void* a_pUser);
// The most recent boxes, oldest first (at most 256 are kept).
const std::vector<MessageBoxRecord>& GetMessageBoxes();
void ClearMessageBoxes();

}  // namespace Win32Layer
