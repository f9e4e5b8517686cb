// Helpers of the D3DX 8 stand-in that D3DX has no equivalent for.
#pragma once

#include <string>

namespace D3DX8Layer {

// The path of an existing file for a name given to D3DX: '\\' becomes '/',
// and when the exact name is missing every component is matched regardless
// of letter case. Empty when no file matches.
std::string ResolvePath(const char* a_szPath);

}  // namespace D3DX8Layer
