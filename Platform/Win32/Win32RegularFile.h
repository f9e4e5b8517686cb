// The one open of every file the program names: only a regular file is kept.
//
// A folder, a pipe, a socket or a device (or a link to one) is refused
// without waiting: the name is looked at before it is opened, the open does
// not wait for a pipe's other end, and the opened file is checked again. A
// refused name fails with errno EISDIR (a folder) or EACCES (anything else).
// Names are native paths: resolve a game's name first (Win32Layer::ResolvePath).
#pragma once

#include <cstdio>
#include <string>
#include <sys/types.h>

namespace Win32Layer {

// open(2) with a_iFlags (close-on-exec added); -1 with errno when refused or
// failed. Once open the descriptor blocks as usual.
int OpenRegularFile(const char* a_szPath, int a_iFlags, mode_t a_uiMode = 0666);

// The same as a stdio stream. a_szMode is fopen's: 'r', 'w' or 'a', then
// any of '+', 'b', 'x' (the name must not exist yet).
FILE* OpenRegularStream(const char* a_szPath, const char* a_szMode);

// Appends the rest of a stream to a_rText; false, with a_rText as it was,
// when the memory cannot hold it (or the read fails).
bool ReadWholeStream(FILE* a_pFile, std::string& a_rText);

// True when the name is a regular file (links followed); false with errno.
bool IsRegularFile(const char* a_szPath);

}  // namespace Win32Layer
