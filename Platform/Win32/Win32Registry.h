// The registry, kept as a text file in the user's configuration folder:
// $XDG_CONFIG_HOME/pastrel/registry.txt, or ~/.config/pastrel/registry.txt.
// The file is parsed once and read again when it changes; every change
// rewrites it (a temporary file renamed over the old one). Key and value
// names compare regardless of case. A file that is no regular file, or one
// past 4 MiB, 16,384 lines or 1,024 keys, reads as empty (a line says so,
// Win32Layer::Notice) and the next change replaces it; a change that would
// pass those bounds is not written (ERROR_WRITE_FAULT).
//
// The file holds one section per key and one line per value:
//
//   [HKEY_CURRENT_USER\Software\Qorvant\Pastrel]
//   "Gamma"="0,75"
//   "Width"=dword:00000320
//   "Blob"=hex:01,02,03
//   "Other"=hex(7):41,00,00
//
// Texts escape '\\' and '"' with a backslash and other bytes outside printable
// ASCII as \xNN. "@" names the key's default value. Lines it cannot read
// are kept as they are.
#pragma once

#include "Win32/Win32.h"

struct HKEY__;
typedef HKEY__* HKEY;
typedef HKEY* PHKEY;
typedef LONG LSTATUS;
typedef DWORD REGSAM;
typedef BYTE* LPBYTE;
typedef const BYTE* LPCBYTE;
typedef uintptr_t ULONG_PTR;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)0x80000000u)
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001u)
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)0x80000002u)
#define HKEY_USERS ((HKEY)(ULONG_PTR)0x80000003u)

#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_READ 0x20019u
#define KEY_WRITE 0x20006u
#define KEY_ALL_ACCESS 0xF003Fu

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u

#define REG_OPTION_NON_VOLATILE 0u
#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u

#define ERROR_WRITE_FAULT 29

// ERROR_FILE_NOT_FOUND for a missing key; ERROR_INVALID_HANDLE for a bad parent.
LSTATUS RegOpenKeyExA(HKEY a_hKey, LPCSTR a_szSubKey, DWORD a_uiOptions, REGSAM a_uiDesired, PHKEY a_phResult);
// Creates the key and the keys above it when missing; ERROR_WRITE_FAULT when
// the file cannot be written.
LSTATUS RegCreateKeyExA(HKEY a_hKey, LPCSTR a_szSubKey, DWORD a_uiReserved, LPSTR a_szClass, DWORD a_uiOptions,
                        REGSAM a_uiDesired, LPSECURITY_ATTRIBUTES a_pAttributes, PHKEY a_phResult, LPDWORD a_pDisposition);
// The value's type and data. Without a data buffer only the size is given;
// a buffer that is too small gives ERROR_MORE_DATA and the size needed. Texts
// come with their terminator. ERROR_ACCESS_DENIED without KEY_QUERY_VALUE.
LSTATUS RegQueryValueExA(HKEY a_hKey, LPCSTR a_szValueName, LPDWORD a_pReserved, LPDWORD a_pType, LPBYTE a_pData,
                         LPDWORD a_pDataSize);
// REG_DWORD takes exactly 4 bytes; a text is stored up to its terminator.
// ERROR_ACCESS_DENIED without KEY_SET_VALUE.
LSTATUS RegSetValueExA(HKEY a_hKey, LPCSTR a_szValueName, DWORD a_uiReserved, DWORD a_uiType, LPCBYTE a_pData,
                       DWORD a_uiDataSize);
LSTATUS RegCloseKey(HKEY a_hKey);

namespace Win32Layer {

// Tests: keep the registry in this file instead (null: the user's file).
void SetRegistryFile(const char* a_szPath);
// The file the registry is kept in; false when a_uiSize is too short or no
// configuration folder is known.
bool GetRegistryFile(char* a_szPath, size_t a_uiSize);

}  // namespace Win32Layer
